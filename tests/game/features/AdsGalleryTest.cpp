// Draws the ad player (its countdown, then its close button), the consent dialog and the no-ads
// popup on the three reference screens in English, Hebrew and Arabic, and saves a picture of each
// for a reader to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder).
// Fails when a text leaves the safe area.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/features/AdPlayer.h"
#include "game/features/AdsConsentDialog.h"
#include "game/kit/PopUpManager.h"
#include "tests/game/ui/MainSceneGallery.h"

namespace game {
namespace {

TEST(AdsGallery, ThePlayerTheConsentAndTheNoAdsPopupOnEveryScreenAndLanguage) {
    const HouseAdClip clip{.name = "brevanta_ad_goal.png", .rows = 2, .extraFrames = 0, .seconds = 8, .link = {}};
    engine::Sprite sheet;  // loaded with each run's art
    const auto play = [&](MainMenuController&) { AdPlayer::instance->Play({.sheet = sheet, .clip = clip}); };
    const review::Shot shots[] = {
        {"player-countdown", {{play, 2.3, "Managers/AdPlayer"}}, {"Managers/AdPlayer/Safe"}},
        {"player-close", {{play, 8.2, "Managers/AdPlayer"}}, {"Managers/AdPlayer/Safe"}},
        {"consent",
         {{[](MainMenuController&) { AdsConsentDialog::instance->Open(); }, 0.6, "Managers/AdsConsent"}},
         {"Managers/AdsConsent"}},
        review::PopUpShot("noads", PopUpManager::kNoAds),
    };
    // What the game shows above every scene, and the clip's pictures.
    const auto buildManagers = [&](engine::Application& app, engine::Node&, FolderPictures&) {
        engine::Node& managers = app.GetWorld().PersistentRoot().CreateChild("Managers");
        managers.SetTransform(engine::RectTransform::Stretch());
        managers.AddComponent<CanvasAdjust>();
        AdPlayer::Build(managers);
        AdsConsentDialog::Build(managers);
        const engine::TextureHandle texture =
            app.GetRenderer().LoadImage(PackagedResources::Folder() / "Ads" / clip.name);
        ASSERT_NE(texture, 0u);
        const engine::Vec2 size = app.GetRenderer().TextureSize(texture);
        sheet = {.texture = texture, .region = {0, 0, size.x, size.y}};
    };
    review::ShootMainScene(review::GalleryFolder("brevanta_ads_gallery"), shots, {.scene = buildManagers});
}

}  // namespace
}  // namespace game
