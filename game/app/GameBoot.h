#pragma once

#include <memory>

#include "engine/app/Application.h"
#include "game/features/NotificationController.h"
#include "game/services/FileAnalyticsSink.h"
#include "game/services/GameDataServicesProfile.h"
#include "game/services/SaveStoreAnalytics.h"
#include "game/startup/FolderPictures.h"
#include "game/features/HouseAdsProvider.h"
#include "game/state/SaveManager.h"

namespace game {

// Everything one run of the game owns, created in the order the game needs it: the save store
// with the profile and the remote settings, the run-wide managers of scene 0 (GameHelper with
// the trusted clock, the scene switcher, the ad controller), the analytics sink and the language; then the three
// scenes: 0 boot, 1 loading screen, 2 main scene.
class GameBoot {
public:
    struct Options {
        // The loading screen's minimum time, in seconds.
        double loadingTime = 2.5;
    };

    GameBoot(engine::Application& app, Options options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Registers the scenes and opens scene 0. False (logged) when the save store cannot start.
    bool Start();

private:
    // The picture decoder the run uses, or null when pictures are decoded in line.
    engine::PictureDecodeQueue* PictureDecodes();
    void BuildBootScene(engine::Node& root);
    void BuildAds(engine::Node& managers);

    engine::Application& app;
    Options options;
    SaveStoreAnalytics saveEvents;
    std::unique_ptr<SaveManager> saveStore;
    std::unique_ptr<FolderPictures> pictures;
    std::unique_ptr<FileAnalyticsSink> analytics;
    std::unique_ptr<GameDataServicesProfile> servicesProfile;
    std::unique_ptr<NotificationController> reminders;
    std::unique_ptr<HouseAdsProvider> adProvider;
    engine::AppLifecycle::ListenerId saveOnLifecycle = 0;
};

}  // namespace game
