#include "engine/platform/Platform.h"

#include <unistd.h>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/DbusNotificationPoster.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/FakeHttp.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/platform/RecordingAudio.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/RecordingNotificationPoster.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SdlClipboard.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {
namespace {

// A choice that yields no language code is logged and replaced by the fallback, so a mistyped
// option does not stop the start.
std::string ChosenLanguage(const std::optional<std::string>& chosen, const std::string& otherwise) {
    if (!chosen) return otherwise;
    if (auto code = LanguageOfLocale(*chosen)) return *code;
    Log::Warning("language \"" + *chosen + "\" is not a two-letter code; using " + otherwise);
    return otherwise;
}

// The parts that do not depend on which services are real.
void FillCommon(Platform& platform, const PlatformOptions& options, DataFolders folders) {
    platform.folders = std::move(folders);
    // The folders are created before the device id, which is kept under their root.
    platform.folders.Create();
    if (options.safeArea) platform.screen.SetInsets(*options.safeArea);
    platform.deviceId = LoadOrCreateDeviceId(platform.folders.root);
    platform.fileWrites = std::make_unique<FileWriteQueue>(options.postToMain);
    platform.appVersion = AppVersion();
    platform.packageId = PackageId();
}

std::filesystem::path FreshTestFolder() {
    // The process id keeps parallel test runs apart and the counter keeps calls within one run
    // apart: process 4242 gets names ending in 4242-0, then 4242-1. This only composes a path;
    // FillCommon creates the folder.
    static std::atomic<int> counter{0};
    std::error_code error;
    auto base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    return base / ("brevanta-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

}  // namespace

std::unique_ptr<Platform> Platform::CreateDesktop(const PlatformOptions& options) {
    auto platform = std::make_unique<Platform>();
    const auto environment = ProcessEnvironment();
    FillCommon(*platform, options, DataFolders::Resolve(options.dataDir, environment));
    HttpClientOptions http;
    http.userAgent = "Brevanta/" + platform->appVersion;
    platform->http = std::make_unique<HttpClient>(options.postToMain, http);
    platform->audio = std::make_unique<SdlAudio>();
    platform->clipboard = std::make_unique<SdlClipboard>();
    platform->notifications = CreateDesktopNotifications(platform->folders, options);
    Haptics::Shared().SetDevice(std::make_unique<SdlHaptics>());
    platform->screen.SetRefreshRate(Screen::DesktopRefreshRate());
    platform->language = ChosenLanguage(options.language, SystemLanguage(environment));
    return platform;
}

std::unique_ptr<Platform> Platform::CreateForTests(const PlatformOptions& options) {
    auto platform = std::make_unique<Platform>();
    // The argument of value_or is evaluated even when a folder was given, so the counter advances
    // then too.
    FillCommon(*platform, options, DataFolders::UnderDirectory(options.dataDir.value_or(FreshTestFolder())));

    auto http = std::make_unique<FakeHttp>(options.postToMain);
    // The typed pointer is taken before the move, which leaves the local one empty. The pointers
    // in `fakes` own nothing and last only as long as the service they point to, so replacing
    // platform->http would leave fakes.http dangling.
    platform->fakes.http = http.get();
    platform->http = std::move(http);
    auto audio = std::make_unique<RecordingAudio>();
    platform->fakes.audio = audio.get();
    platform->audio = std::move(audio);
    auto clipboard = std::make_unique<MemoryClipboard>();
    platform->fakes.clipboard = clipboard.get();
    platform->clipboard = std::move(clipboard);
    auto tray = std::make_unique<RecordingNotificationPoster>();
    platform->fakes.notificationTray = tray.get();
    platform->notifications =
        std::make_unique<Notifications>(Notifications::ScheduleFile(platform->folders), std::move(tray));
    auto haptics = std::make_unique<RecordingHaptics>();
    platform->fakes.haptics = haptics.get();
    // Ownership goes to the shared Haptics, not to this Platform, so fakes.haptics depends on this
    // device staying installed there.
    Haptics::Shared().SetDevice(std::move(haptics));
    // Shared between the opener's lambda and `fakes`, so the list lives as long as either needs
    // it.
    auto opened = std::make_shared<std::vector<std::string>>();
    platform->fakes.openedUrls = opened;
    platform->urls = UrlOpener([opened](const std::vector<std::string>& argv) {
        // Only the last argument of the command is recorded, so `argv` must not be empty. Nothing
        // is started, and true reports success to the opener.
        opened->push_back(argv.back());
        return true;
    });
    platform->language = ChosenLanguage(options.language, "en");
    return platform;
}

std::unique_ptr<Notifications> Platform::CreateDesktopNotifications(const DataFolders& folders,
                                                                   const PlatformOptions& options) {
    // The icon is the theme's icon named after the package, as the desktop entry names it.
    DbusNotificationPoster::Options tray{"Brevanta", PackageId(), PackageId(), std::nullopt};
    // CreateDesktop and a run that only delivers reminders both come through here, so for the same
    // folders they work on the same schedule file.
    return std::make_unique<Notifications>(Notifications::ScheduleFile(folders),
                                           std::make_unique<DbusNotificationPoster>(options.postToMain, tray));
}

}  // namespace engine
