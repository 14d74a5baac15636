/*
 * Turns lines of address blocks and country codes into hash tables grouped by prefix length, then
 * answers a lookup from the most specific block outward. IPv4 and IPv6 share one 16-byte form, so
 * loading and lookup use the same parsing and masking; a block is found only because both sides
 * mask alike. One bad line discards the whole table, including the blocks already added.
 */
#include "server/CountryTable.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "server/Log.h"

namespace server {

std::optional<CountryTable> CountryTable::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("country table: cannot read " + path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::optional<CountryTable> CountryTable::Parse(const std::string& text) {
    CountryTable table;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        for (char& c : line) {
            if (c == ',' || c == '\t' || c == '\r') c = ' ';
        }
        std::istringstream fields(line);
        std::string cidr, country, extra;
        // Blank and comment-only lines have no first field and are skipped, but still count in the
        // line number.
        if (!(fields >> cidr)) continue;
        if (!(fields >> country) || (fields >> extra) || !table.Add(cidr, country)) {
            Log::Error("country table: bad line " + std::to_string(number) + ": expected \"CIDR CC\"");
            return std::nullopt;
        }
    }
    return table;
}

bool CountryTable::Add(const std::string& cidr, const std::string& country) {
    if (country.size() != 2 || !std::isupper(static_cast<unsigned char>(country[0])) ||
        !std::isupper(static_cast<unsigned char>(country[1])))
        return false;
    std::size_t slash = cidr.find('/');
    bool isV4 = false;
    auto address = ParseAddress(cidr.substr(0, slash), isV4);
    if (!address) return false;
    int prefix = isV4 ? 32 : 128;
    if (slash != std::string::npos) {
        std::string bits = cidr.substr(slash + 1);
        // from_chars stops at the first character that is not a digit, so "8x" fails the end
        // check; it accepts a minus sign, hence the test for a negative prefix.
        auto [end, error] = std::from_chars(bits.data(), bits.data() + bits.size(), prefix);
        if (error != std::errc() || end != bits.data() + bits.size() || bits.empty()) return false;
        if (prefix < 0 || prefix > (isV4 ? 32 : 128)) return false;
    }
    if (isV4) prefix += 96;
    blocks[prefix][Mask(*address, prefix)] = country;
    return true;
}

std::string CountryTable::Lookup(const std::string& text) const {
    bool isV4 = false;
    auto address = ParseAddress(text, isV4);
    if (!address) return "";
    static const Address kLoopbackV6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    bool loopback = (isV4 && (*address)[12] == 127) || *address == kLoopbackV6;
    for (const auto& [prefix, table] : blocks) {
        auto found = table.find(Mask(*address, prefix));
        if (found != table.end()) return found->second;
    }
    return loopback ? loopbackDefault : "";
}

std::optional<CountryTable::Address> CountryTable::ParseAddress(const std::string& text, bool& isV4) {
    Address address{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        isV4 = true;
        address[10] = 0xff;
        address[11] = 0xff;
        std::memcpy(address.data() + 12, &v4, 4);
        return address;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(address.data(), &v6, 16);
        // An IPv4-mapped IPv6 address is the IPv4 address.
        static const std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        isV4 = std::memcmp(address.data(), kMapped, 12) == 0;
        return address;
    }
    return std::nullopt;
}

CountryTable::Address CountryTable::Mask(Address address, int prefix) {
    for (int i = 0; i < 16; ++i) {
        // With prefix 100, byte 12 keeps 100 - 96 = 4 bits: 0xff00 >> 4 is 0x0ff0, cut to 0xf0.
        // Earlier bytes keep 8 bits, later ones 0, which clears them.
        int keep = std::clamp(prefix - i * 8, 0, 8);
        address[static_cast<std::size_t>(i)] &= static_cast<std::uint8_t>(0xff00 >> keep);
    }
    return address;
}

std::size_t CountryTable::AddressHash::operator()(const Address& address) const {
    std::uint64_t high = 0, low = 0;
    std::memcpy(&high, address.data(), 8);
    std::memcpy(&low, address.data() + 8, 8);
    return std::hash<std::uint64_t>()(high * 0x9e3779b97f4a7c15ULL ^ low);
}

}  // namespace server
