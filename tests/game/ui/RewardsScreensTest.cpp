// The store overlay and the watch-video popup on the real main scene: what each pays, that a
// one-time reward stays paid across a restart, and the watch-video tiers with their daily reset.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/state/RecordingSaveStoreEvents.h"
#include "game/state/SaveManager.h"
#include "game/ui/PopUpWatchVideo.h"
#include "game/ui/StoreScreen.h"
#include "tests/game/state/TempFolder.h"
#include "tests/game/ui/MainSceneFixture.h"

namespace game {
namespace {

using nlohmann::json;

// Node paths from the scene's root. kRows is the content node of the store's scroll view, and the
// tests add a row's name to it, such as "/Video/Amount/Text".
constexpr const char* kStore = "MainScene/Safe/Screens/Store";
constexpr const char* kRows = "MainScene/Safe/Screens/Store/Card/Scroll/Content";
constexpr const char* kPopup = "MainScene/PopUps/watch_video";
constexpr const char* kBody = "MainScene/PopUps/watch_video/Dialog/Body";

// The main scene over a profile kept by a real save store in a temporary folder, with the
// store's services recorded.
class RewardsScreensTest : public testing::MainSceneFixture {
protected:
    // The save store has to be started before Restart creates the profile that is read from it.
    RewardsScreensTest() {
        saves.Start();
        Restart();
    }
    // The profile goes before the save store it is registered with.
    ~RewardsScreensTest() override {
        // The scene goes first, with a step to finish its removal, so that its components are gone
        // before the profile they use is reset.
        world.ClearScene();
        Step();
        GameData::ResetInstance();
    }

    // The program starts again: the profile as the save store holds it, and a new scene.
    void Restart() {
        world.ClearScene();
        Step();
        GameData::ResetInstance();
        // Empty when nothing has been saved yet, as in the constructor's call. After a Save the
        // profile brings its own levels and this is skipped. A failed ASSERT leaves just this
        // function, so Rebuild would not run.
        if (GameData::Instance().levelsDataBase.empty()) {
            ASSERT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
        }
        Rebuild();
    }
    // A new scene over the same profile and settings.
    void Rebuild() {
        world.ClearScene();
        Step();
        Open();
        // The old pointer belonged to the scene just cleared, so it is looked up again after each
        // build. The services set on the old screen are gone too, which is why OpenStore sets them
        // every time.
        store = Node(kStore).GetComponent<StoreScreen>();
        ASSERT_NE(store, nullptr);
    }
    void Save() { ASSERT_TRUE(saves.SaveData()); }

    // The store, shown, with stand-ins for the browser, the share and the installed-app check.
    void OpenStore() {
        store->services.openUrl = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
        store->services.share = [this](std::string_view text) {
            shared.emplace_back(text);
            // Read when the share happens, so a test can switch between a cancelled and a done
            // share while the store stays open. The text is recorded in both cases.
            return shareSucceeds;
        };
        store->services.isInstalled = [this](std::string_view package) { return installed.contains(std::string(package)); };
        store->services.download = {};
        MainMenuController::instance->OpenStore();
        Step(20);
    }
    // Brings the foot of the list into view, as the player's scroll does.
    void ScrollToEnd() {
        auto& scroll = *Node(std::string(kStore) + "/Card/Scroll").GetComponent<engine::ScrollView>();
        // Content height less viewport height brings the two bottom edges together: with 1000 of
        // content and 600 in view, the offset is 400.
        scroll.SetOffset({0, scroll.ContentSize().y - scroll.ViewportSize().y});
        Step(2);
    }
    std::int32_t Coins() const { return GameData::Instance().coins; }
    // The shown rows under the video row, in order.
    std::vector<std::string> SocialRows() {
        std::vector<std::string> names;
        engine::Node& content = Node(kRows);
        for (std::size_t i = 0; i < content.ChildCount(); ++i) {
            const engine::Node& row = content.Child(i);
            // A social row is recognised by its Go child. The video row is left out by name, and
            // hidden rows are skipped because a link missing from the settings hides its row.
            if (row.ActiveSelf() && row.Find("Go") && row.Name() != "Video") names.push_back(row.Name());
        }
        return names;
    }

    testing::TempFolder temp;
    RecordingSaveStoreEvents events;
    // Built from temp's path and the address of events, so both are declared before it and
    // destroyed after it.
    SaveManager saves{temp.path / "SaveFiles", temp.path / "private" / "SaveFiles", &events};
    // Owned by the scene, and valid until the next Rebuild or Restart.
    StoreScreen* store = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> shared;
    std::set<std::string> installed;
    bool shareSucceeds = true;
};

// The links change between two openings of the same scene, with no Rebuild, so opening the store
// has to work out its rows afresh: WhatsApp comes in at the top and TikTok drops out.
TEST_F(RewardsScreensTest, SocialRowsFollowTheVideoRowShareFirst) {
    CloudSettings::Instance().socialLinks.erase("whatsapp");
    OpenStore();
    EXPECT_EQ(SocialRows(), (std::vector<std::string>{"Facebook", "Instagram", "TikTok", "YouTube"}));
    EXPECT_EQ(TextAt(std::string(kRows) + "/Video/Amount/Text"), "50");
    EXPECT_EQ(TextAt(std::string(kRows) + "/Instagram/Amount/Text"), "100");
    MainMenuController::instance->CloseStore();
    CloudSettings::Instance().socialLinks["whatsapp"] = "https://wa.example.org/brevanta";
    CloudSettings::Instance().socialLinks.erase("tiktok");
    OpenStore();
    EXPECT_EQ(SocialRows(), (std::vector<std::string>{"WhatsApp", "Facebook", "Instagram", "YouTube"}));
    EXPECT_EQ(TextAt(std::string(kRows) + "/WhatsApp/Amount/Text"), "200");
}

// Follows the coins from start: 100 for the Instagram visit and 200 for the WhatsApp share, so the
// total stays at start + 300 through the repeated taps and the restart.
TEST_F(RewardsScreensTest, EachOneTimeRewardIsPaidOnceAcrossARestart) {
    CloudSettings::Instance().socialLinks["whatsapp"] = "https://wa.example.org/brevanta";
    OpenStore();
    const std::int32_t start = Coins();

    // A page visit pays when the player comes back, once.
    Tap(std::string(kRows) + "/Instagram");
    ASSERT_EQ(opened, (std::vector<std::string>{"https://www.instagram.com/brevantagame"}));
    EXPECT_EQ(Coins(), start) << "nothing before the return";
    store->OnReturnToApp();
    EXPECT_EQ(Coins(), start + 100);
    EXPECT_TRUE(GameData::Instance().isInstagramPrizeCollect);
    EXPECT_FALSE(Shown(std::string(kRows) + "/Instagram/Amount"));
    Tap(std::string(kRows) + "/Instagram/Go");
    store->OnReturnToApp();
    EXPECT_EQ(Coins(), start + 100);
    EXPECT_EQ(opened.size(), 2u) << "a paid page can still be opened";

    // A cancelled share pays nothing and can be repeated; a done one pays 200 once.
    shareSucceeds = false;
    Tap(std::string(kRows) + "/WhatsApp");
    EXPECT_EQ(Coins(), start + 100);
    shareSucceeds = true;
    Tap(std::string(kRows) + "/WhatsApp");
    EXPECT_EQ(Coins(), start + 300);
    // The cancelled attempt and the paid one: both reached the share service.
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_NE(shared.back().find("https://wa.example.org/brevanta"), std::string::npos) << shared.back();
    Tap(std::string(kRows) + "/WhatsApp");
    EXPECT_EQ(Coins(), start + 300);

    // Restart throws away the profile in memory, so the coins and paid marks checked below can
    // come only from what was saved here.
    Save();
    Restart();
    OpenStore();
    EXPECT_EQ(Coins(), start + 300);
    Tap(std::string(kRows) + "/Instagram");
    Tap(std::string(kRows) + "/WhatsApp");
    // Reports a return after the new Instagram visit, the moment at which an unpaid page would
    // pay.
    store->OnReturnToApp();
    EXPECT_EQ(Coins(), start + 300) << "paid before the restart, never again";
    EXPECT_FALSE(Shown(std::string(kRows) + "/Instagram/Amount"));
    EXPECT_FALSE(Shown(std::string(kRows) + "/WhatsApp/Amount"));
    // Facebook was never visited, so it still shows its amount: being paid is kept per row.
    EXPECT_TRUE(Shown(std::string(kRows) + "/Facebook/Amount"));
}

// The first two taps must open nothing. TikTok keeps its https address, and its entry in opened
// shows that taps do reach the rows.
TEST_F(RewardsScreensTest, OnlyWebAddressesFromTheSettingsAreOpened) {
    CloudSettings::Instance().socialLinks["facebook"] = "file:///etc/passwd";
    CloudSettings::Instance().socialLinks["youtube"] = "javascript:alert(1)";
    OpenStore();
    Tap(std::string(kRows) + "/Facebook");
    Tap(std::string(kRows) + "/YouTube");
    Tap(std::string(kRows) + "/TikTok");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.tiktok.com/@brevantagame"}));
}

// One entry in the form of the settings' games list. The name, store address and icon name all
// come from id, so Game(3, c, 3) is "App 3" at ".../app3".
json Game(int id, std::string package, int order) {
    return {{"id", id},
            {"is_active", true},
            {"order_android", order},
            {"android_package", std::move(package)},
            {"android_url", "https://play.example.org/app" + std::to_string(id)},
            {"app_names", {{"en", "App " + std::to_string(id)}}},
            {"icons", {{"en", "app" + std::to_string(id) + ".png"}}},
            {"coins", 300}};
}

TEST_F(RewardsScreensTest, APromotedAppInstalledFromItsCellPaysOnceAndMakesWayForTheNext) {
    const std::string a(OurGamesPromotion::PACKAGES_ANDROID[0]);
    const std::string b(OurGamesPromotion::PACKAGES_ANDROID[1]);
    const std::string c(OurGamesPromotion::PACKAGES_ANDROID[2]);
    // Listed as 3, 1, 2 on purpose: the cells are expected to show App 1 and then App 2, so they
    // cannot simply follow the list.
    CloudSettings::Instance().ourGames = {{"is_active", true},
                                         {"url", "https://icons.example.org/"},
                                         {"games", json::array({Game(3, c, 3), Game(1, a, 1), Game(2, b, 2)})}};
    // The constructor's scene was built before these apps were set, so it is built again.
    Rebuild();
    OpenStore();
    ScrollToEnd();
    const std::string cell1 = std::string(kRows) + "/Game1";
    ASSERT_TRUE(Shown(cell1));
    EXPECT_EQ(TextAt(cell1 + "/Name"), "App 1");
    EXPECT_EQ(TextAt(std::string(kRows) + "/Game2/Name"), "App 2");
    EXPECT_EQ(TextAt(cell1 + "/Button/Face/Label"), "DOWNLOAD NOW!");
    const std::int32_t start = Coins();
    Tap(cell1 + "/Button");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example.org/app1"}));
    EXPECT_EQ(Coins(), start);

    // Installing alone changes nothing on the screen. The return to the app makes the store ask
    // again, and the button then turns from download to collect.
    installed.insert(a);
    store->OnReturnToApp();
    Step();
    EXPECT_EQ(TextAt(cell1 + "/Button/Face/Label"), "COLLECT");
    Tap(cell1 + "/Button");
    EXPECT_EQ(Coins(), start + 300);
    Tap(cell1 + "/Button");
    EXPECT_EQ(Coins(), start + 300) << "the collapsing cell pays nothing more";
    // Long enough for the fold to finish. The tap just before it lands while the cell is still
    // closing.
    Step(70);
    EXPECT_FALSE(Shown(cell1)) << "the collected cell folds away";
    MainMenuController::instance->CloseStore();
    OpenStore();
    ScrollToEnd();
    // Game1 and Game2 are places in the list, not apps. With App 1 collected, App 2 moves into the
    // first place and App 3 into the second.
    EXPECT_EQ(TextAt(cell1 + "/Name"), "App 2");
    EXPECT_EQ(TextAt(std::string(kRows) + "/Game2/Name"), "App 3");
}

// ---- The watch-video popup ----

class WatchVideoPopupTest : public RewardsScreensTest {
protected:
    WatchVideoPopupTest() {
        // The source reads now at each call, so a test moves the date by assigning to it.
        Utilities::SetDateTimeSource([this] { return DeviceDateTime{.unixSeconds = now}; });
    }
    // The source captures this fixture, and the base destructor still steps the scene after now is
    // gone, so the source has to be removed first.
    ~WatchVideoPopupTest() override { Utilities::SetDateTimeSource({}); }

    PopUpWatchVideo& OpenPopup() {
        PopUpManager::Instance->OpenWatchVideo();
        Step(20);
        auto* popup = Node(kPopup).GetComponent<PopUpWatchVideo>();
        // A function that returns a reference cannot use ASSERT, so a missing popup is thrown, and
        // the test fails at this point instead of going on with null.
        if (!popup) throw std::runtime_error("no watch-video popup");
        return *popup;
    }
    std::string Bar() { return TextAt(std::string(kBody) + "/Bar/Text"); }
    // Joins the two parts of the tier's bonus, coins and then hints, as in "+50 +1".
    std::string Bubble() {
        return TextAt(std::string(kBody) + "/Bubble/Coins/Text") + " " + TextAt(std::string(kBody) + "/Bubble/Hints/Text");
    }

    // 2026-12-31 12:00 UTC.
    double now = 1798718400;
};

// Plays the whole first tier of three videos through the callback for a finished ad, with no real
// ad shown.
TEST_F(WatchVideoPopupTest, EachVideoPaysAndTheLastOfATierPaysItsBonus) {
    PopUpWatchVideo& popup = OpenPopup();
    EXPECT_EQ(Bar(), "0/3");
    EXPECT_EQ(Bubble(), "+50 +1");
    const std::int32_t coins = Coins();
    const std::int32_t hints = GameData::Instance().freeHintsAmount;
    const struct {
        std::int32_t coins, hints;
        const char* bar;
    } after[] = {{25, 0, "1/3"}, {50, 0, "2/3"}, {125, 1, "0/5"}};
    for (const auto& step : after) {
        popup.OnRewardedAdFromVideo();
        Step();
        EXPECT_TRUE(Shown(std::string(kPopup) + "/Dialog/Block")) << "no tap reaches the popup while the bar moves";
        Step(70);
        EXPECT_FALSE(Shown(std::string(kPopup) + "/Dialog/Block"));
        EXPECT_EQ(Coins(), coins + step.coins) << step.bar;
        EXPECT_EQ(GameData::Instance().freeHintsAmount, hints + step.hints) << step.bar;
        EXPECT_EQ(Bar(), step.bar);
    }
    EXPECT_EQ(TextAt("MainScene/Safe/Screens/Levels/WatchVideo/Bar/Text"), "0/5") << "the level map's bar follows";
}

TEST_F(WatchVideoPopupTest, TheLastVideoOfTheCycleStartsItAgain) {
    // The tiers hold 3, 5, 7 and 9 videos, 24 in all. 23 less the first 15 leaves 8, so the bar
    // reads 8/9 and one video ends the cycle.
    GameData::Instance().watchVideoAmount = 23;
    // The date of now, day 365 of 2026. With an earlier date, opening the popup would reset the 23
    // videos first.
    GameData::Instance().watchVideoLastConnectYear = 2026;
    GameData::Instance().watchVideoLastConnectDay = 365;
    PopUpWatchVideo& popup = OpenPopup();
    EXPECT_EQ(Bar(), "8/9");
    EXPECT_EQ(Bubble(), "+200 +4");
    const std::int32_t coins = Coins();
    const std::int32_t hints = GameData::Instance().freeHintsAmount;
    popup.OnRewardedAdFromVideo();
    Step(80);
    // The video's 25 and the last tier's bonus of 200. The amount then wraps to the first tier,
    // 0/3.
    EXPECT_EQ(Coins(), coins + 225);
    EXPECT_EQ(GameData::Instance().freeHintsAmount, hints + 4);
    EXPECT_EQ(Bar(), "0/3");
    Step(200);
    Tap(std::string(kBody) + "/Bar/Present");
    EXPECT_EQ(Bubble(), "+50 +1");
}

// The last opening comes just over twelve hours after the first, so the reset follows the calendar
// date and not a full day passed. The day number falls from 365 to 1 there, so the year has to be
// compared as well.
TEST_F(WatchVideoPopupTest, ProgressResetsOnTheFirstOpeningOfALaterDate) {
    const struct {
        const char* what;
        double at;
        const char* bar;
    } openings[] = {
        {"the first opening", 1798718400, "2/7"},                  // 2026-12-31 12:00
        {"later the same day", 1798718400 + 11 * 3600, "2/7"},     // 23:00
        {"after midnight, New Year", 1798761600 + 60, "0/3"},      // 2027-01-01 00:01
    };
    // Ten videos fill the tiers of 3 and 5 and leave 2 of the third, hence 2/7.
    GameData::Instance().watchVideoAmount = 10;
    GameData::Instance().watchVideoLastConnectYear = 2026;
    GameData::Instance().watchVideoLastConnectDay = 365;
    for (const auto& opening : openings) {
        now = opening.at;
        PopUpWatchVideo& popup = OpenPopup();
        EXPECT_EQ(Bar(), opening.bar) << opening.what;
        // Closed each time, because the date is checked when the popup opens.
        popup.ClosePopUp();
        Step(30);
    }
    // No video was watched here, so opening the popup is what stored the new date.
    EXPECT_EQ(GameData::Instance().watchVideoLastConnectYear, 2027);
    EXPECT_EQ(GameData::Instance().watchVideoLastConnectDay, 1);
}

}  // namespace
}  // namespace game
