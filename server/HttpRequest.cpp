/*
 * Turns a request target into a decoded path and a parameter map, and looks up headers and
 * parameters by name. SetTarget splits on the raw delimiters first and decodes each piece
 * afterwards, so an escaped "&" or "=" ends up inside a name or value instead of dividing it.
 * Lookups give an empty string for an absent name.
 */
#include "server/HttpRequest.h"

namespace server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// In a query a "+" stands for a space; in a path it is itself.
std::optional<std::string> Decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both hex digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it,
            // while "%41" gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoringCase(key, name)) return value;
    }
    return {};
}

std::string HttpRequest::Param(const std::string& name) const {
    auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

bool HttpRequest::SetTarget(std::string_view target) {
    if (target.empty() || target.front() != '/') return false;
    std::size_t question = target.find('?');
    auto decodedPath = Decode(target.substr(0, question), false);
    if (!decodedPath) return false;
    path = std::move(*decodedPath);
    params.clear();
    if (question == std::string_view::npos) return true;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        std::size_t equals = pair.find('=');
        auto key = Decode(pair.substr(0, equals), true);
        // A name without "=" gets an empty value: "?a&b=1" stores a as empty and b as "1".
        // HasParam tells such a name from an absent one.
        auto value = Decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
        if (!key || !value) return false;
        params.emplace(std::move(*key), std::move(*value));  // the first of repeated names counts
    }
    return true;
}

}  // namespace server
