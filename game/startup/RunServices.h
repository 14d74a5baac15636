#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/FileWriteQueue.h"
#include "engine/platform/Http.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/PictureDecodeQueue.h"
#include "engine/render/Renderer.h"
#include "game/startup/IAdStartup.h"

namespace game {

// The platform services the start-up's static parts (loaders, the picture cache, the services
// check) reach, set once by the program before scene 0 is built, or by a test. None is owned.
struct RunServices {
    engine::IHttp* http = nullptr;
    const engine::UrlOpener* urls = nullptr;
    engine::FileWriteQueue* fileWrites = nullptr;
    engine::Renderer* renderer = nullptr;
    // Decodes pictures off the main thread; null: they are decoded on it.
    engine::PictureDecodeQueue* pictureDecodes = nullptr;
    IAdStartup* ads = nullptr;
    // The device's interface language ("pt_BR.UTF-8", "he").
    std::string systemLanguage = "en";
    // The data folder's root (crash reports, analytics) and the picture cache folder.
    std::filesystem::path dataFolder;
    std::filesystem::path pictureCache;
    // Steps of the one-time initialisation that live above the start-up (the picture cache, the
    // push registration); empty: none.
    std::function<void()> initializePictures;
    std::function<void()> initializeNotifications;
    // The sound of a button press; empty: silent.
    std::function<void()> soundClick;
    // The minimum time the loading screen stays up, in seconds.
    double loadingTime = 2.5;
    // Longest wait for a start-up step that may never report, in seconds.
    double stepTimeout = 12;

    static RunServices& Current();
};

}  // namespace game
