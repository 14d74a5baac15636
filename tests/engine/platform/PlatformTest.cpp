/*
 * Builds whole platforms from options and checks the folders, device id, language, screen and
 * services that come out. With the test variant, a call goes in through the platform's own member
 * and is read back through the matching entry in `fakes`. The desktop variant runs on SDL's dummy
 * audio driver, and its file output is read after the platform has ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/AppInfo.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/FakeHttp.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingAudio.h"
#include "engine/platform/RecordingNotificationPoster.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::Platform;
using engine::PlatformOptions;

TEST(Platform, TestPlatformKeepsItsFilesUnderTheDataDir) {
    TempFolder temp;
    PlatformOptions options;
    options.dataDir = temp.path / "one";
    const auto first = Platform::CreateForTests(options);
    // Same folder as the first, so it must find the same device id; the third platform uses
    // another folder and must get a different one.
    const auto again = Platform::CreateForTests(options);
    options.dataDir = temp.path / "two";
    const auto other = Platform::CreateForTests(options);

    EXPECT_EQ(first->folders.saveFolder, temp.path / "one" / "SaveFiles");
    EXPECT_TRUE(std::filesystem::is_directory(first->folders.backupFolder));
    EXPECT_TRUE(engine::IsValidDeviceId(first->deviceId));
    EXPECT_EQ(again->deviceId, first->deviceId);
    EXPECT_NE(other->deviceId, first->deviceId);
    EXPECT_EQ(first->language, "en");
    EXPECT_EQ(first->packageId, "com.brevanta.game");
    EXPECT_FALSE(first->appVersion.empty());
}

TEST(Platform, TestDoublesAreReachable) {
    TempFolder temp;
    PlatformOptions options;
    options.dataDir = temp.path;
    options.language = "pt_BR.UTF-8";
    // The order is top, right, bottom, left. On the default 1080 by 1920 screen, 90 off the top
    // and 30 off the bottom leave a height of 1800 starting at y 90.
    options.safeArea = engine::SafeAreaInsets{90, 0, 30, 0};
    const auto platform = Platform::CreateForTests(options);

    EXPECT_EQ(platform->language, "pt");
    EXPECT_EQ(platform->screen.SafeArea(), (engine::Rect{0, 90, 1080, 1800}));

    // The callback is empty because only the recorded request matters here.
    platform->http->Get("http://127.0.0.1:1/get_time", 5, [](engine::HttpResult) {});
    ASSERT_EQ(platform->fakes.http->Requests().size(), 1u);
    platform->audio->PlayEffect("click");
    EXPECT_EQ(platform->fakes.audio->PlayedEffects().size(), 1u);
    platform->clipboard->SetText("BREVANTA");
    EXPECT_EQ(platform->fakes.clipboard->GetText(), "BREVANTA");

    EXPECT_TRUE(platform->urls.Open("market://details?id=com.brevanta.game"));
    EXPECT_FALSE(platform->urls.Open("file:///etc/passwd"));
    // The refused file address must not reach the list either, so exactly one entry is expected.
    EXPECT_EQ(*platform->fakes.openedUrls, (std::vector<std::string>{"market://details?id=com.brevanta.game"}));

    const engine::LocalDateTime noon{2026, 3, 14, 12, 0, 0};
    platform->notifications->Schedule("Hearts", "Full", "hearts", noon);
    // Scheduling writes the file at once, before anything has been delivered.
    EXPECT_TRUE(engine::files::Exists(temp.path / "notifications.json"));
    EXPECT_EQ(platform->notifications->DeliverDue(noon), 1);
    ASSERT_EQ(platform->fakes.notificationTray->shown.size(), 1u);
    EXPECT_EQ(platform->fakes.notificationTray->shown[0].title, "Hearts");
}

TEST(Platform, UnusableLanguageChoiceFallsBack) {
    PlatformOptions options;
    // Digits are no language code, so the choice is dropped in favour of "en" rather than passed
    // through.
    options.language = "12";
    const auto platform = Platform::CreateForTests(options);
    EXPECT_EQ(platform->language, "en");
    // No data folder was given, so the platform chose its own root and no TempFolder cleans it up.
    // The check above does not end the test when it fails, so this line is still reached.
    std::filesystem::remove_all(platform->folders.root);
}

TEST(Platform, DesktopPlatformStartsHeadless) {
    TempFolder temp;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared outside the inner block because the platform's callback refers to it and must not
    // outlive it.
    std::vector<std::function<void()>> posted;
    PlatformOptions options;
    options.dataDir = temp.path;
    options.language = "de";
    options.postToMain = [&](std::function<void()> work) { posted.push_back(std::move(work)); };
    {
        const auto platform = Platform::CreateDesktop(options);
        EXPECT_EQ(platform->folders.root, temp.path);
        EXPECT_TRUE(std::filesystem::is_directory(platform->folders.saveFolder));
        EXPECT_EQ(platform->language, "de");
        EXPECT_EQ(platform->appVersion, engine::AppVersion());
        EXPECT_GT(platform->screen.RefreshRate(), 0);
        // Headless, the clipboard still holds text for the run.
        EXPECT_TRUE(platform->clipboard->SetText("copied"));
        EXPECT_EQ(platform->clipboard->GetText(), "copied");
        platform->audio->PlayEffect("click");
        // The result is read only after the block has ended, so the write must be complete once
        // the platform is destroyed. The picture cache is the SaveFiles folder here, which is why
        // the file is looked for there.
        platform->fileWrites->Write(platform->folders.pictureCache / "a.png", "png");
    }
    ::unsetenv("SDL_AUDIODRIVER");
    // Nothing done above may have needed the main thread's queue, which this test never runs.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(engine::files::ReadAll(temp.path / "SaveFiles" / "a.png"), "png");
}

}  // namespace
