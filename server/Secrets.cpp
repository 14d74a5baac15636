/*
 * Loads a secret from a file, takes a token from a header and compares two such texts. Empty means
 * no secret throughout: ReadFile refuses it, BearerToken returns it when there is no token, and
 * Equal never matches it.
 */
#include "server/Secrets.h"

#include <fstream>

#include "server/Log.h"

namespace server {
namespace {

// The result points into the caller's text, so it must not outlive it.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> Secrets::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        Log::Error("cannot read the secret file " + path.string());
        return std::nullopt;
    }
    std::string secret(Trim(line));
    if (secret.empty()) {
        Log::Error("the secret file " + path.string() + " is empty");
        return std::nullopt;
    }
    return secret;
}

bool Secrets::Equal(std::string_view given, std::string_view expected) {
    // Walk the expected length every time; a length mismatch only sets a bit.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    // A zero fills in past the end of a shorter text; "abc" against "abc\0" then differs only by
    // the size bit.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= g ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0 && !expected.empty();
}

std::string_view Secrets::BearerToken(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    // "Bearer " alone, seven characters, holds no token. The scheme is matched case-sensitively.
    if (header.size() <= kScheme.size() || header.substr(0, kScheme.size()) != kScheme) return {};
    return Trim(header.substr(kScheme.size()));
}

}  // namespace server
