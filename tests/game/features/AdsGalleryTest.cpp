// Draws the ad player (its countdown, then its close button), the consent dialog and the no-ads
// popup on the three reference screens in English, Hebrew and Arabic, and saves a picture of each
// for a reader to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder).
// Fails when a text leaves the safe area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "game/features/AdPlayer.h"
#include "game/features/AdsConsentDialog.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/MainScene.h"
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* name;
    std::function<void(engine::Sprite sheet)> prepare;
    double seconds;
    const char* checked;
};

TEST(AdsGallery, ThePlayerTheConsentAndTheNoAdsPopupOnEveryScreenAndLanguage) {
    const fs::path folder = review::GalleryFolder("brevanta_ads_gallery");
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    const HouseAdClip clip{.name = "brevanta_ad_goal.png", .rows = 2, .extraFrames = 0, .seconds = 8, .link = {}};
    const Shot shots[] = {
        {"player-countdown",
         [&clip](engine::Sprite sheet) { AdPlayer::instance->Play({.sheet = sheet, .clip = clip}); }, 2.3,
         "Managers/AdPlayer/Safe"},
        {"player-close",
         [&clip](engine::Sprite sheet) { AdPlayer::instance->Play({.sheet = sheet, .clip = clip}); }, 8.2,
         "Managers/AdPlayer/Safe"},
        {"consent", [](engine::Sprite) { AdsConsentDialog::instance->Open(); }, 0.6, "Managers/AdsConsent"},
        {"noads", [](engine::Sprite) { PopUpManager::Instance->OpenNoAds(); }, 0.6, "MainScene/PopUps"},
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
                engine::Node& managers = app.GetWorld().PersistentRoot().CreateChild("Managers");
                managers.SetTransform(engine::RectTransform::Stretch());
                managers.AddComponent<CanvasAdjust>();
                AdPlayer::Build(managers);
                AdsConsentDialog::Build(managers);
                app.Scenes().Register(0, [](engine::Node& root) {
                    root.AddComponent<CanvasAdjust>();
                    BuildMainScene(root);
                });
                app.Scenes().Load(0);
                app.Advance(0.3);
                const engine::TextureHandle texture =
                    app.GetRenderer().LoadImage(PackagedResources::Folder() / "Ads" / clip.name);
                ASSERT_NE(texture, 0u) << where;
                const engine::Vec2 size = app.GetRenderer().TextureSize(texture);
                shot.prepare({.texture = texture, .region = {0, 0, size.x, size.y}});
                app.Advance(shot.seconds);
                EXPECT_TRUE(app.Screenshot(folder / (where + ".png"))) << where;
                engine::Node* checked = app.GetWorld().Find(shot.checked);
                ASSERT_NE(checked, nullptr) << where;
                review::ExpectTextsInside(*checked, app.GetPlatform().screen.SafeArea(), where);
                app.GetWorld().ClearScene();
                managers.Destroy();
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
