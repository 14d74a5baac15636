/*
 * Checks which addresses UrlOpener accepts, what command it builds for them and how a program is
 * really started. The first tests pass in their own launcher, so no browser opens; the last one
 * starts real processes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/UrlOpener.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::UrlOpener;

struct UrlCase {
    std::string url;
    bool opened;
};

// The scheme decides, in upper or lower case, and something must follow it. A space is fine in a
// mail subject but not in a scheme, and a line break is refused. The last row gives a length of
// 26, the 25 visible characters plus the NUL, because a plain literal would end before it.
const UrlCase kUrls[] = {
    {"https://brevanta.example/privacy", true},
    {"http://brevanta.example", true},
    {"HTTPS://brevanta.example", true},
    {"mailto:studio@brevanta.example?subject=Hello there", true},
    {"market://details?id=com.brevanta.game", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"sms:+15550100", false},
    {"ftp://brevanta.example/file", false},
    {"https:", false},
    {"", false},
    {"brevanta.example", false},
    {"-https://brevanta.example", false},
    {"ht tp://brevanta.example", false},
    {"https://brevanta.example/\nfile:///etc/passwd", false},
    {std::string("https://brevanta.example/\0x", 26), false},
};

TEST(UrlOpener, OpensOnlyWebMailAndStoreAddresses) {
    std::vector<std::vector<std::string>> launched;
    const UrlOpener opener([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    for (const auto& c : kUrls) {
        // Emptied for each row, so the checks below speak of this address alone.
        launched.clear();
        EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u) << c.url;
            // The address must arrive unchanged as one argument, even with a space in it.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
}

TEST(UrlOpener, FailedLaunchIsReported) {
    // The address is acceptable, so the false can only come from the launcher.
    const UrlOpener opener([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(opener.Open("https://brevanta.example"));
}

TEST(UrlOpener, SpawnPassesArgumentsWithoutAShell) {
    TempFolder temp;
    // A shell would split this name at the semicolon and run "touch b" as a second command. So one
    // file with the full name must appear, and no "b" in either the folder or the working
    // directory.
    const auto literal = temp.path / "a;touch b";
    ASSERT_TRUE(UrlOpener::Spawn({"touch", literal.string()}));
    // Spawn may return before touch has done its work, so the file gets up to 200 times 10 ms, two
    // seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(literal); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(literal));
    EXPECT_FALSE(std::filesystem::exists(temp.path / "b"));
    EXPECT_FALSE(std::filesystem::exists("b"));

    // A program that cannot be started and an empty argument list must both be reported as
    // failures.
    EXPECT_FALSE(UrlOpener::Spawn({"/nonexistent/brevanta-no-such-program"}));
    EXPECT_FALSE(UrlOpener::Spawn({}));
}

}  // namespace
