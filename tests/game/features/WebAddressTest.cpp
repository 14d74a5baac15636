/*
 * Runs a table of addresses through IsWebAddress and compares each verdict with the expected one.
 * Accepted addresses have an http or https scheme in either case, two slashes and a host.
 */
#include "game/features/WebAddress.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://www.instagram.com/brevantagame", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"https://user@example.org/", true},
        {"https://example.org:8443/path", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://@/", false},
        {"https://:80/", false},
        {"https:example.org", false},
        {"//example.org", false},
        {"www.example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.brevanta.flags", false},
        {"mailto:studio@example.org", false},
        {"ftp://example.org", false},
        {"httpx://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org\t", false},
        {"https://exa\x7Fmple.org", false},
        {"https://example.org\\@evil.org", false},
        {" https://example.org", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << '"' << c.url << '"';
}

}  // namespace
}  // namespace game
