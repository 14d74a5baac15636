/*
 * Checks how a server address is settled from a command-line value and a table of environment
 * settings, and which URLs and key can then be read from it. Resolve gives an optional: a server
 * URL that cannot be used yields nothing, while an unusable probe URL or country key costs just
 * that one setting. Two tests build or parse values directly, without Resolve. The table tests
 * print the input with a failure, so a broken row can be found.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/startup/ServerAddress.h"
#include "tests/game/startup/StartupFixture.h"

namespace game {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

TEST(ServerAddress, CommandLineThenEnvironmentThenDefault) {
    struct Case {
        std::optional<std::string> commandLine;
        Table environment;
        std::optional<std::string> base;  // nothing: refused
        bool isExplicit;
    };
    const Case cases[] = {
        {std::nullopt, {}, "http://127.0.0.1:8640/", false},
        {std::nullopt, {{"BREVANTA_SERVER", ""}}, "http://127.0.0.1:8640/", false},
        {std::nullopt, {{"BREVANTA_SERVER", "https://studio.example:9000"}}, "https://studio.example:9000/", true},
        {"http://10.0.0.2:8640/api/", {{"BREVANTA_SERVER", "https://studio.example/"}}, "http://10.0.0.2:8640/api/",
         true},
        {"http://10.0.0.2:8640", {}, "http://10.0.0.2:8640/", true},
        {"ftp://10.0.0.2/", {}, std::nullopt, false},
        {"10.0.0.2:8640", {}, std::nullopt, false},
        {"http://", {}, std::nullopt, false},
        {"http:///path", {}, std::nullopt, false},
        {"http://host/?key=1", {}, std::nullopt, false},
        {"http://host/#top", {}, std::nullopt, false},
        {"http://ho st/", {}, std::nullopt, false},
        {std::nullopt, {{"BREVANTA_SERVER", "not a url"}}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto address = ServerAddress::Resolve(c.commandLine, engine::EnvironmentFromTable(c.environment));
        const std::string label = c.commandLine.value_or("(no --server)");
        // Stops the test on a mismatch, because the lines below dereference both optionals.
        // Refused rows leave the loop here, so their isExplicit value is not compared.
        ASSERT_EQ(address.has_value(), c.base.has_value()) << label;
        if (!address) continue;
        EXPECT_EQ(address->Base(), *c.base) << label;
        EXPECT_EQ(address->IsExplicit(), c.isExplicit) << label;
    }
}

TEST(ServerAddress, EndpointsHangUnderTheBase) {
    // The base must already end in a slash: the endpoint paths are expected directly after it.
    const ServerAddress address("http://10.1.2.3:8000/", true, "K3y");
    EXPECT_EQ(address.TimerUrl(), "http://10.1.2.3:8000/get_time");
    EXPECT_EQ(address.ImageBaseUrl(), "http://10.1.2.3:8000/images/");
    EXPECT_EQ(address.IpLink(), "http://10.1.2.3:8000/country/?key=K3y");
    EXPECT_EQ(address.LeaderboardUrl(), "http://10.1.2.3:8000/");
    // The probe never asks the studio server: with both on one host, a server that is down would
    // read as no internet.
    EXPECT_EQ(address.ProbeUrl(), ServerAddress::kDefaultProbeUrl);

    // Without a configured key, the key a settings document carried stays in the link.
    const ServerAddress noKey("http://10.1.2.3:8000/", true);
    // The argument is a fallback for an address built without a key.
    EXPECT_EQ(noKey.IpLink("fromDocument"), "http://10.1.2.3:8000/country/?key=fromDocument");
}

TEST(ServerAddress, TheProbeIsASettingOfItsOwn) {
    // Server and probe come from different sources here, and neither disturbs the other.
    const auto loopback = ServerAddress::Resolve(
        "http://10.1.2.3:8000/", engine::EnvironmentFromTable({{"BREVANTA_PROBE_URL", "http://127.0.0.1:9/healthz"}}));
    ASSERT_TRUE(loopback);
    EXPECT_EQ(loopback->ProbeUrl(), "http://127.0.0.1:9/healthz");
    // A wrong scheme, a missing scheme and a space in the host each bring back the default probe,
    // and the address itself still resolves.
    for (const char* bad : {"file:///etc/passwd", "127.0.0.1", "http://a b/"}) {
        const auto address =
            ServerAddress::Resolve(std::nullopt, engine::EnvironmentFromTable({{"BREVANTA_PROBE_URL", bad}}));
        ASSERT_TRUE(address) << bad;
        EXPECT_EQ(address->ProbeUrl(), ServerAddress::kDefaultProbeUrl) << bad;
    }
}

TEST(ServerAddress, KeyOfIpLink) {
    EXPECT_EQ(ServerAddress::KeyOfIpLink("http://h/country/?key=abc"), "abc");
    EXPECT_EQ(ServerAddress::KeyOfIpLink("http://h/country/?a=1&key=abc&b=2"), "abc");
    // "monkey=abc" contains "key=abc", so a plain substring search would wrongly return abc. The
    // parameter name has to match as a whole.
    EXPECT_EQ(ServerAddress::KeyOfIpLink("http://h/country/?monkey=abc"), "");
    EXPECT_EQ(ServerAddress::KeyOfIpLink("http://h/country/"), "");
}

TEST(ServerAddress, CountryKeyFromEnvironmentOrFile) {
    testing::TempFolder folder;
    const auto keyFile = folder.path / "country-key";
    // The spaces around the key and the second line must both be dropped, leaving
    // "fileKey_50chars".
    std::ofstream(keyFile) << "  fileKey_50chars  \nsecond line\n";
    const auto badFile = folder.path / "bad-key";
    std::ofstream(badFile) << "a&b=c\n";

    struct Case {
        Table environment;
        std::string key;
    };
    // The variable wins over the file when both are set. A missing file or a key holding "&" or
    // "=" ends as an empty key.
    const Case cases[] = {
        {{}, ""},
        {{{"BREVANTA_COUNTRY_KEY", "envKey"}}, "envKey"},
        {{{"BREVANTA_COUNTRY_KEY", "envKey"}, {"BREVANTA_COUNTRY_KEY_FILE", keyFile.string()}}, "envKey"},
        {{{"BREVANTA_COUNTRY_KEY_FILE", keyFile.string()}}, "fileKey_50chars"},
        {{{"BREVANTA_COUNTRY_KEY_FILE", (folder.path / "missing").string()}}, ""},
        // A key that would change the query is not used.
        {{{"BREVANTA_COUNTRY_KEY_FILE", badFile.string()}}, ""},
        {{{"BREVANTA_COUNTRY_KEY", "k&admin=1"}}, ""},
    };
    for (const auto& c : cases) {
        const auto address = ServerAddress::Resolve(std::nullopt, engine::EnvironmentFromTable(c.environment));
        // A key that cannot be used must not make the address itself fail.
        ASSERT_TRUE(address);
        EXPECT_EQ(address->CountryKey(), c.key);
    }
}

}  // namespace
}  // namespace game
