#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"

namespace game {

// The studio server that every endpoint setting points under, and the country lookup's access
// key. The base comes from --server, else BREVANTA_SERVER, else the local server of `make play`;
// one given by the user is explicit and wins over the addresses in settings documents, so a game
// pointed at another server stays there. The key comes from BREVANTA_COUNTRY_KEY, else from the
// file named by BREVANTA_COUNTRY_KEY_FILE; it is never logged.
class ServerAddress {
public:
    static constexpr std::string_view kDefaultBase = "http://127.0.0.1:8640/";
    static constexpr std::string_view kServerVariable = "BREVANTA_SERVER";
    static constexpr std::string_view kCountryKeyVariable = "BREVANTA_COUNTRY_KEY";
    static constexpr std::string_view kCountryKeyFileVariable = "BREVANTA_COUNTRY_KEY_FILE";
    // The connectivity probe asks a host other than the studio server, so a server that is down
    // does not read as no internet; BREVANTA_PROBE_URL points it elsewhere (tests: loopback).
    static constexpr std::string_view kDefaultProbeUrl = "https://connectivitycheck.gstatic.com/generate_204";
    static constexpr std::string_view kProbeVariable = "BREVANTA_PROBE_URL";

    // Nothing (logged) when the base that was given is not an http or https address.
    static std::optional<ServerAddress> Resolve(const std::optional<std::string>& commandLine,
                                                const engine::EnvironmentLookup& environment);

    // The address of this run: what Configure chose, else resolved from the process environment
    // at first use (an unusable BREVANTA_SERVER is logged and the default taken).
    static const ServerAddress& Current();
    // For the program's start, before the settings are created. False when Resolve fails.
    static bool Configure(const std::optional<std::string>& commandLine,
                          const engine::EnvironmentLookup& environment = engine::ProcessEnvironment());
    // Tests set the address directly.
    static void Use(ServerAddress address);

    ServerAddress() = default;
    ServerAddress(std::string baseUrl, bool givenByUser, std::string accessKey = {},
                  std::string probe = std::string(kDefaultProbeUrl));

    // Ends in "/".
    const std::string& Base() const { return base; }
    bool IsExplicit() const { return isExplicit; }
    const std::string& CountryKey() const { return countryKey; }

    std::string TimerUrl() const { return base + "get_time"; }
    std::string ImageBaseUrl() const { return base + "images/"; }
    // With the configured key, else with `fallbackKey` (the key a settings document carried).
    std::string IpLink(std::string_view fallbackKey = {}) const;
    std::string LeaderboardUrl() const { return base; }
    const std::string& ProbeUrl() const { return probeUrl; }

    // The value of the `key` parameter of a country-lookup address, or empty.
    static std::string KeyOfIpLink(std::string_view link);

private:
    std::string base{kDefaultBase};
    bool isExplicit = false;
    std::string countryKey;
    std::string probeUrl;
};

}  // namespace game
