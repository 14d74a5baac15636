// Draws the free-coins store and the watch-video popup on the three reference screens in English,
// Hebrew and Arabic and saves a picture of each for a reader to check (BREVANTA_GALLERY_DIR, or a
// folder under the system's temporary folder). Fails when one of their texts leaves the safe area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollView.h"
#include "game/features/OurGamesPromotion.h"
#include "game/features/WatchVideoProgress.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two of the studio's apps to promote, one with a Hebrew name; no icon address, so nothing is
// fetched and the cells keep their loaders.
std::map<std::string, json> PromotedApps() {
    const auto app = [](int id, int package, json names) {
        return json{{"id", id},
                    {"is_active", true},
                    {"order_android", id},
                    {"android_package", OurGamesPromotion::PACKAGES_ANDROID[static_cast<std::size_t>(package)]},
                    {"android_url", "https://play.example.org/app"},
                    {"app_names", std::move(names)},
                    {"icons", {{"en", "flags.png"}}},
                    {"coins", 300}};
    };
    return {{"is_active", true},
            {"games", json::array({app(1, 2, {{"en", "Flags Quiz"}, {"he", "חידון דגלים"}, {"ar", "مسابقة الأعلام"}}),
                                   app(2, 3, {{"en", "Capitals"}})})}};
}

// One picture after `prepare` and `seconds`, then `settle` (may be empty) and a short wait, with the
// texts of `checked` kept inside the safe area.
struct Shot {
    const char* name;
    std::function<void()> prepare;
    double seconds;
    std::function<void(engine::World&)> settle;
    const char* checked;
};

constexpr const char* kStoreScroll = "MainScene/Safe/Screens/Store/Card/Scroll";

TEST(RewardsGallery, TheStoreAndTheWatchVideoPopupOnEveryScreenAndLanguage) {
    const fs::path folder = review::GalleryFolder("brevanta_rewards_gallery");
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    const Shot shots[] = {
        {"store",
         [] {
             GameData::Instance().isInstagramPrizeCollect = true;
             MainMenuController::instance->OpenStore();
         },
         0.6, {}, "MainScene/Safe/Screens/Store/Card/Title"},
        // The foot of the list: the studio's other apps (the rows above are scrolled out of view).
        {"store-end", [] { MainMenuController::instance->OpenStore(); }, 0.6,
         [](engine::World& world) {
             auto& scroll = *world.Find(kStoreScroll)->GetComponent<engine::ScrollView>();
             scroll.SetOffset({0, scroll.ContentSize().y - scroll.ViewportSize().y});
         },
         "MainScene/Safe/Screens/Store/Card/Scroll/Content/Game1"},
        {"watch-video",
         [] {
             GameData& profile = GameData::Instance();
             const WatchVideoProgress::Day today = WatchVideoProgress::Today();
             profile.watchVideoAmount = 10;
             profile.watchVideoLastConnectYear = today.year;
             profile.watchVideoLastConnectDay = today.dayOfYear;
             PopUpManager::Instance->OpenWatchVideo();
         },
         0.6, {}, "MainScene/PopUps"},
    };
    for (const review::ScreenCase& screen : review::kScreens) {
        for (const auto& lang : review::kLanguages) {
            for (const Shot& shot : shots) {
                const std::string where = std::string(shot.name) + "-" + screen.name + "-" + lang.code;
                language.language = lang.slot;
                GameData::ResetInstance();
                CloudSettings::ResetInstance();
                ImagesData::Reset();
                ASSERT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
                CloudSettings::Instance().socialLinks["whatsapp"] = "https://wa.example.org/brevanta";
                CloudSettings::Instance().ourGames = PromotedApps();

                engine::ApplicationOptions options;
                options.headless = true;
                options.headlessSize = screen.size;
                options.platform.safeArea = screen.insets;
                options.platform.dataDir = folder / "data";
                engine::Application app(options);
                ASSERT_TRUE(app.Initialize()) << where;
                KitArt::Load(app.GetRenderer(), PackagedResources::Folder() / "interface");
                FolderPictures pictures(PackagedResources::Folder(), app.GetRenderer());
                ImagesData::UsePackagedPictures(&pictures);
                ImagesData::InitImagesData();
                app.Scenes().Register(0, [](engine::Node& root) {
                    root.AddComponent<CanvasAdjust>();
                    BuildMainScene(root);
                });
                app.Scenes().Load(0);
                app.Advance(0.3);
                ASSERT_NE(MainMenuController::instance, nullptr) << where;
                shot.prepare();
                app.Advance(shot.seconds);
                if (shot.settle) {
                    shot.settle(app.GetWorld());
                    app.Advance(0.1);
                }
                EXPECT_TRUE(app.Screenshot(folder / (where + ".png"))) << where;
                engine::Node* checked = app.GetWorld().Find(shot.checked);
                ASSERT_NE(checked, nullptr) << where;
                review::ExpectTextsInside(*checked, app.GetPlatform().screen.SafeArea(), where);
                app.GetWorld().ClearScene();
                app.Advance(0.1);
                ImagesData::UsePackagedPictures(nullptr);
                ImagesData::Reset();
                KitArt::Unload();
            }
        }
    }
    GameData::ResetInstance();
    CloudSettings::ResetInstance();
}

}  // namespace
}  // namespace game
