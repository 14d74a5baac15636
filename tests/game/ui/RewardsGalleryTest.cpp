// Draws the free-coins store and the watch-video popup on the three reference screens in English,
// Hebrew and Arabic and saves a picture of each for a reader to check (BREVANTA_GALLERY_DIR, or a
// folder under the system's temporary folder). Fails when one of their texts leaves the safe area.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/ScrollView.h"
#include "game/features/OurGamesPromotion.h"
#include "game/features/WatchVideoProgress.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudSettings.h"
#include "game/state/GameData.h"
#include "tests/game/ui/MainSceneGallery.h"

namespace game {
namespace {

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

// The store's share row and the studio's apps at its foot.
void UsePromotions() {
    CloudSettings::Instance().socialLinks["whatsapp"] = "https://wa.example.org/brevanta";
    CloudSettings::Instance().ourGames = PromotedApps();
}

constexpr const char* kStore = "MainScene/Safe/Screens/Store";
constexpr const char* kStoreScroll = "MainScene/Safe/Screens/Store/Card/Scroll";

// The store over the level map.
const review::Step kOpenStore = {[](MainMenuController& menu) { menu.OpenStore(); }, 0.6, kStore};

TEST(RewardsGallery, TheStoreAndTheWatchVideoPopupOnEveryScreenAndLanguage) {
    const review::Shot shots[] = {
        {"store",
         {kOpenStore},
         {"MainScene/Safe/Screens/Store/Card/Title"},
         [] { GameData::Instance().isInstagramPrizeCollect = true; }},
        // The foot of the list: the studio's other apps (the rows above are scrolled out of view).
        {"store-end",
         {kOpenStore,
          {[](MainMenuController& menu) {
               auto& scroll = *menu.GetWorld().Find(kStoreScroll)->GetComponent<engine::ScrollView>();
               scroll.SetOffset({0, scroll.ContentSize().y - scroll.ViewportSize().y});
           },
           0.1}},
         {"MainScene/Safe/Screens/Store/Card/Scroll/Content/Game1"}},
        review::PopUpShot("watch-video", PopUpManager::kWatchVideo,
                          [](MainMenuController&) {
                              GameData& profile = GameData::Instance();
                              const WatchVideoProgress::Day today = WatchVideoProgress::Today();
                              profile.watchVideoAmount = 10;
                              profile.watchVideoLastConnectYear = today.year;
                              profile.watchVideoLastConnectDay = today.dayOfYear;
                              PopUpManager::Instance->OpenWatchVideo();
                          }),
    };
    review::ShootMainScene(review::GalleryFolder("brevanta_rewards_gallery"), shots, {.profile = UsePromotions});
}

}  // namespace
}  // namespace game
