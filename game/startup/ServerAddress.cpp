/*
 * Works out the run's base address, country key and probe address from the command line, the
 * environment and the defaults, and keeps the result in one process-wide slot. Configure and Use
 * fill that slot; Current resolves it at first use if it is still empty. Only an unusable base
 * makes Resolve fail: a bad key or probe address is logged and replaced by an empty key or the
 * default probe.
 */
#include "game/startup/ServerAddress.h"

#include <fstream>

#include "engine/core/Log.h"

namespace game {
namespace {

// Empty until an address is chosen. Current returns a reference into this slot, so a later
// Configure or Use changes what an earlier caller's reference shows.
std::optional<ServerAddress>& Configured() {
    static std::optional<ServerAddress> configured;
    return configured;
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Paths are appended to the base, so it may carry no query, fragment or white space.
std::optional<std::string> NormalisedBase(std::string_view text) {
    text = Trim(text);
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (text.starts_with(scheme)) rest = text.substr(scheme.size());
    }
    if (rest.empty() || rest.front() == '/') return std::nullopt;
    for (char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be refused as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#' || c == 0x7f) return std::nullopt;
    }
    std::string base(text);
    if (base.back() != '/') base += '/';
    return base;
}

// The key sits in a query parameter: only characters that need no escaping there.
bool IsUsableKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (!unreserved) return false;
    }
    return true;
}

std::string CountryKeyFrom(const engine::EnvironmentLookup& environment) {
    std::optional<std::string> key = environment(ServerAddress::kCountryKeyVariable);
    // The variable takes precedence over the file whenever the lookup returns a value, even an
    // empty one: that is refused below and the file is not tried.
    if (!key) {
        const auto file = environment(ServerAddress::kCountryKeyFileVariable);
        if (!file) return {};
        std::ifstream in(*file);
        std::string line;
        if (!in || !std::getline(in, line)) {
            engine::Log::Warning("cannot read the country key file " + *file);
            return {};
        }
        // Only the first line counts, and trimming keeps a carriage return or trailing space out
        // of the key.
        key = std::string(Trim(line));
    }
    if (!IsUsableKey(*key)) {
        engine::Log::Warning("the country lookup's key is empty or holds characters a query cannot carry; not used");
        return {};
    }
    return *key;
}

}  // namespace

ServerAddress::ServerAddress(std::string baseUrl, bool givenByUser, std::string accessKey, std::string probe)
    : base(std::move(baseUrl)), isExplicit(givenByUser), countryKey(std::move(accessKey)), probeUrl(std::move(probe)) {
    if (base.empty() || base.back() != '/') base += '/';
}

std::optional<ServerAddress> ServerAddress::Resolve(const std::optional<std::string>& commandLine,
                                                    const engine::EnvironmentLookup& environment) {
    std::string key = CountryKeyFrom(environment);
    std::string probe(kDefaultProbeUrl);
    if (const auto configuredProbe = environment(kProbeVariable)) {
        // NormalisedBase is only a check here. The probe keeps its own trimmed text, since an
        // added "/" would change a path such as "/generate_204".
        if (NormalisedBase(*configuredProbe)) {
            probe = std::string(Trim(*configuredProbe));
        } else {
            engine::Log::Error(std::string(kProbeVariable) + ": '" + *configuredProbe +
                               "' is not an http or https address; probing " + probe);
        }
    }
    std::optional<std::string> given = commandLine;
    std::string_view from = "--server";
    if (!given) {
        given = environment(kServerVariable);
        from = kServerVariable;
    }
    if (!given) return ServerAddress(std::string(kDefaultBase), false, std::move(key), std::move(probe));
    auto base = NormalisedBase(*given);
    // A bad --server ends the resolution; the environment variable is not tried in its place.
    if (!base) {
        engine::Log::Error(std::string(from) + ": '" + *given + "' is not an http or https base address");
        return std::nullopt;
    }
    return ServerAddress(std::move(*base), true, std::move(key), std::move(probe));
}

const ServerAddress& ServerAddress::Current() {
    auto& configured = Configured();
    if (!configured) {
        const auto environment = engine::ProcessEnvironment();
        configured = Resolve(std::nullopt, environment);
        if (!configured) {
            engine::Log::Warning("using the default server " + std::string(kDefaultBase));
            // Filling the slot with the default keeps later calls from resolving, and logging the
            // same error, again.
            configured = ServerAddress(std::string(kDefaultBase), false, CountryKeyFrom(environment));
        }
    }
    return *configured;
}

bool ServerAddress::Configure(const std::optional<std::string>& commandLine,
                              const engine::EnvironmentLookup& environment) {
    // Resolved into a local first, so a failure leaves the address already in use untouched.
    auto resolved = Resolve(commandLine, environment);
    if (!resolved) return false;
    Configured() = std::move(resolved);
    return true;
}

void ServerAddress::Use(ServerAddress address) { Configured() = std::move(address); }

std::string ServerAddress::IpLink(std::string_view fallbackKey) const {
    return base + "country/?key=" + (countryKey.empty() ? std::string(fallbackKey) : countryKey);
}

std::string ServerAddress::KeyOfIpLink(std::string_view link) {
    const auto query = link.find('?');
    if (query == std::string_view::npos) return {};
    std::string_view rest = link.substr(query + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        // The whole name must match at the start of a pair: "?a=1&key=abc" gives "abc", while
        // "?apikey=abc" gives nothing. The first match wins, and its value is returned without
        // unescaping.
        if (pair.starts_with("key=")) return std::string(pair.substr(4));
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return {};
}

}  // namespace game
