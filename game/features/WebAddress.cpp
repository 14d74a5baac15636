/*
 * Checks an address by plain text scanning: unwanted bytes are refused first, then the scheme is
 * matched without regard to case, and last the host is cut out and must not be empty.
 */
#include "game/features/WebAddress.h"

#include <cctype>

namespace game {

bool IsWebAddress(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Browsers read a backslash as a slash, so "a.org\@b.org" would not go where it reads.
        if (byte <= 0x20 || byte == 0x7F || c == '\\') return false;
    }
    const auto startsWith = [url](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::string_view rest;
    if (startsWith("https://")) {
        rest = url.substr(8);
    } else if (startsWith("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

}  // namespace game
