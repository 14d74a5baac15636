#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

// Address → two-letter country code, from a table of CIDR blocks (IPv4 and
// IPv6), longest prefix first. Loopback callers get the configured default.
// A text table, one "CIDR CC" per line; '#' starts a comment.
class CountryTable {
public:
    // nullopt (logged, with the line number) when the file cannot be read or holds a bad line.
    static std::optional<CountryTable> Load(const std::filesystem::path& path);
    static std::optional<CountryTable> Parse(const std::string& text);

    bool Add(const std::string& cidr, const std::string& country);
    void SetLoopbackDefault(std::string country) { loopbackDefault = std::move(country); }
    // Empty when the address is unknown or not an address.
    std::string Lookup(const std::string& address) const;

private:
    using Address = std::array<std::uint8_t, 16>;  // IPv4 as ::ffff:a.b.c.d
    static std::optional<Address> ParseAddress(const std::string& text, bool& isV4);
    static Address Mask(Address address, int prefix);
    struct AddressHash {
        std::size_t operator()(const Address& address) const;
    };

    // Prefix length (over the 128-bit form) → masked block → country; longest first.
    std::map<int, std::unordered_map<Address, std::string, AddressHash>, std::greater<int>> blocks;
    std::string loopbackDefault;
};

}  // namespace server
