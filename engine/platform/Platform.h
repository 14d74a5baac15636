#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/FileWriteQueue.h"
#include "engine/platform/Http.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/PostToMain.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

class FakeHttp;
class RecordingAudio;
class RecordingHaptics;
class MemoryClipboard;
class RecordingNotificationPoster;

// What the command line chose; the app parses it and fills this in.
struct PlatformOptions {
    std::optional<std::filesystem::path> dataDir;  // --data-dir: every file under one folder
    std::optional<SafeAreaInsets> safeArea;        // --safe-area TOP,RIGHT,BOTTOM,LEFT
    std::optional<std::string> language;           // --language: in place of the system language
    PostToMain postToMain;                         // the frame loop's queue: worker completions go there
};

// The services the game calls, in one place. Created once by the app (CreateDesktop) or by
// a test (CreateForTests); everything in it is used on the main thread.
struct Platform {
    DataFolders folders;
    std::unique_ptr<IHttp> http;
    std::unique_ptr<FileWriteQueue> fileWrites;  // real in both; its completions need postToMain
    std::unique_ptr<IAudio> audio;
    std::unique_ptr<IClipboard> clipboard;
    std::unique_ptr<Notifications> notifications;  // its schedule is Notifications::ScheduleFile(folders)
    UrlOpener urls;
    Screen screen;
    AppLifecycle lifecycle;
    std::string language;  // two-letter code
    std::string deviceId;
    std::string appVersion;
    std::string packageId;

    // Set by CreateForTests only: the same stand-ins, typed, so a test can drive them.
    struct TestDoubles {
        FakeHttp* http = nullptr;
        RecordingAudio* audio = nullptr;
        MemoryClipboard* clipboard = nullptr;
        RecordingHaptics* haptics = nullptr;  // installed as Haptics::Shared()'s device
        RecordingNotificationPoster* notificationTray = nullptr;
        std::shared_ptr<std::vector<std::string>> openedUrls;  // what `urls` would have opened
    } fakes;

    // Real services: libcurl, SDL_mixer (silent without a device), the system clipboard, xdg-open,
    // the desktop's notification service, and game-controller rumble as Haptics::Shared()'s device.
    static std::unique_ptr<Platform> CreateDesktop(const PlatformOptions& options);
    // Stand-ins that touch nothing outside `options.dataDir` (a fresh folder under the
    // temporary folder when none is given); the language is "en" unless given.
    static std::unique_ptr<Platform> CreateForTests(const PlatformOptions& options = {});

    // The notifications of CreateDesktop alone, for a run that only delivers reminders.
    static std::unique_ptr<Notifications> CreateDesktopNotifications(const DataFolders& folders,
                                                                     const PlatformOptions& options);
};

}  // namespace engine
