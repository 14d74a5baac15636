/*
 * Checks that the bonus popup adds pending push amounts to due return bonuses, shows the sum and
 * credits it once, at the moment it opens. Pending values are either written straight into the
 * profile or produced by NotificationController and PushMessagingController; then the main scene
 * and the popup are opened and the balance is read. Collecting afterwards must leave the balance
 * as it was. Pending push amounts must also survive a save and a reload.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/platform/Notifications.h"
#include "engine/platform/RecordingNotificationPoster.h"
#include "engine/ui/Text.h"
#include "game/features/NotificationController.h"
#include "game/features/PushMessagingController.h"
#include "game/state/SaveManager.h"
#include "game/ui/PopUpNotification.h"
#include "tests/game/ui/MainSceneFixture.h"

namespace game {
namespace {

constexpr const char* kPopup = "MainScene/PopUps/notifications";

// The main scene with the reminders on a schedule of their own, on the device's own clock.
class PopUpNotificationTest : public testing::MainSceneFixture {
protected:
    PopUpNotificationTest() {
        std::random_device random;
        // A random suffix keeps the files of test runs going on at the same time apart.
        folder = std::filesystem::temp_directory_path() / ("brevanta-bonus-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        notifications = std::make_unique<engine::Notifications>(folder / "notifications.json",
                                                                std::make_unique<engine::RecordingNotificationPoster>());
        controller = std::make_unique<NotificationController>(*notifications);
    }
    // The scene goes first, while the controller still exists, and the controller goes before the
    // notifications it was built on. Passing an error code keeps a failed folder removal from
    // throwing out of the destructor.
    ~PopUpNotificationTest() override {
        world.ClearScene();
        Step();
        controller.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Opens the bonus popup as the level map does and lets it show; the popup.
    PopUpNotification& OpenBonus() {
        PopUpManager::Instance->OpenNotificationPopUp();
        Step(30);
        auto* popup = dynamic_cast<PopUpNotification*>(CurrentPopup());
        EXPECT_NE(popup, nullptr);
        // The expectation above records a failure but does not stop, and a fatal assertion cannot
        // be used in a function that returns a value. Throwing ends the test before a null popup
        // is dereferenced.
        if (!popup) throw std::runtime_error("the bonus popup did not open");
        return *popup;
    }

    // Taps the button and runs 200 frames, about 3.3 seconds, which must be enough for the coin
    // flight to end and the popup to close.
    void Collect() {
        Tap(std::string(kPopup) + "/Dialog/Body/Collect");
        Step(200);
        EXPECT_EQ(CurrentPopup(), nullptr);
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Notifications> notifications;
    std::unique_ptr<NotificationController> controller;
};

TEST_F(PopUpNotificationTest, ShowsAndCreditsCoinsHintsOrBoth) {
    struct Case {
        const char* name;
        std::int32_t dueCoins, pushCoins, pushHints;
        bool coinShown, hintShown;
        std::string amount;
        std::int32_t coinsAfter, hintsAfter;
    };
    // In the last row the player starts with 100 coins; the due 100 and the pushed 2000 show as
    // 2,100 and leave 2200, while the hints stay at 3.
    const Case cases[] = {
        {"push coins and hints", 0, 150, 2, true, true, "150 + 2", 250, 5},
        {"hints alone", 0, 0, 3, false, true, "3", 100, 6},
        {"a due bonus", 100, 0, 0, true, false, "100", 200, 3},
        {"a due bonus and push coins", 100, 2000, 0, true, false, "2,100", 2200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& profile = GameData::Instance();
        profile.coins = 100;
        profile.freeHintsAmount = 3;
        // dueCoins only decides whether record 4 is flagged; the 100 coins paid are the game's own
        // amount for that record.
        profile.retentionNotificationObjects[4].isNeedToTake = c.dueCoins > 0;
        profile.pushCoins = c.pushCoins;
        profile.pushHints = c.pushHints;
        Open();
        PopUpNotification& popup = OpenBonus();
        EXPECT_EQ(popup.coinSprite->GetNode().ActiveInHierarchy(), c.coinShown);
        EXPECT_EQ(popup.hintsSprite->GetNode().ActiveInHierarchy(), c.hintShown);
        EXPECT_EQ(popup.amountText->GetText(), c.amount);
        EXPECT_EQ(profile.coins, c.coinsAfter) << "credited on opening";
        EXPECT_EQ(profile.freeHintsAmount, c.hintsAfter);
        EXPECT_EQ(profile.pushCoins, 0);
        EXPECT_EQ(profile.pushHints, 0);
        Collect();
        EXPECT_EQ(profile.coins, c.coinsAfter) << "the flight pays nothing more";
        // The next row opens the main scene again, so this one is cleared and given a frame to go.
        world.ClearScene();
        Step();
    }
}

TEST_F(PopUpNotificationTest, AReturnBonusIsPaidOnceForEachReturn) {
    GameData& profile = GameData::Instance();
    auto& records = profile.retentionNotificationObjects;
    profile.coins = 0;
    // Each return comes after the 7-day moment the previous launch set; the second one also
    // after the 30-day moment, and after an onboarding bonus that never came due before.
    struct Visit {
        std::vector<std::size_t> passed;
        std::int32_t paid;
    };
    // The running totals are 100, 200 and 600: record 4 pays 100 on each visit, and the third
    // visit adds 100 for record 1 and 200 for record 5.
    const Visit visits[] = {{{4}, 100}, {{4}, 100}, {{1, 4, 5}, 100 + 100 + 200}};
    std::int32_t total = 0;
    for (const Visit& visit : visits) {
        // A time of 1 lies long in the past, so the controller's next pass finds the record due.
        for (std::size_t record : visit.passed) records[record].timeToTake = 1;
        controller->RetentionNotifications();
        Open();
        OpenBonus();
        total += visit.paid;
        EXPECT_EQ(profile.coins, total);
        Collect();
        // Opened again without a new return, it pays nothing and closes by itself.
        PopUpManager::Instance->OpenNotificationPopUp();
        Step(60);
        EXPECT_EQ(CurrentPopup(), nullptr);
        EXPECT_EQ(profile.coins, total);
        world.ClearScene();
        Step();
    }
    EXPECT_TRUE(records[1].isTookBonus) << "an onboarding bonus is paid once for ever";
    EXPECT_FALSE(records[4].isTookBonus || records[5].isTookBonus) << "the return bonuses repeat";
    // Even with its time passed again, a record already marked as taken must not be flagged a
    // second time.
    records[1].timeToTake = 1;
    controller->RetentionNotifications();
    EXPECT_FALSE(records[1].isNeedToTake);
}

TEST_F(PopUpNotificationTest, TwoCoinMessagesBeforeThePopupGiveOnePopupOfTheSum) {
    // Amounts arrive as text and add up to 75 before any popup opens. The gems message has a type
    // that credits no coins, so its 1000 must not show in the sum.
    for (const char* amount : {"50", "25"}) PushMessagingController::OnMessageReceived({{"type", "coins"}, {"data", amount}});
    PushMessagingController::OnMessageReceived({{"type", "gems"}, {"data", "1000"}});
    GameData::Instance().coins = 0;
    Open();
    PopUpNotification& popup = OpenBonus();
    EXPECT_EQ(popup.amountText->GetText(), "75");
    EXPECT_EQ(GameData::Instance().coins, 75);
}

TEST_F(PopUpNotificationTest, PendingPushAmountsSurviveARestart) {
    // The store writes inside the test's own folder, which the fixture's destructor removes.
    SaveManager store{folder / "primary", folder / "backup"};
    GameData::ResetInstance();
    ASSERT_TRUE(store.Start({[] { GameData::InitAsset(); }}));
    GameData::Instance().pushCoins = 150;
    GameData::Instance().pushHints = 2;
    GameData::Instance().coins = 10;
    ASSERT_TRUE(store.SaveData());

    // The app ends before the popup: the next run loads the profile from its file.
    GameData::ResetInstance();
    EXPECT_EQ(GameData::Instance().pushCoins, 150);
    EXPECT_EQ(GameData::Instance().pushHints, 2);
    // The profile instance is new after the reset, so the packaged content is loaded into it
    // before the main scene opens.
    ASSERT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
    Open();
    EXPECT_EQ(OpenBonus().amountText->GetText(), "150 + 2");
    // 10 saved coins plus the 150 pending ones.
    EXPECT_EQ(GameData::Instance().coins, 160);
    EXPECT_EQ(GameData::Instance().pushCoins, 0);
}

}  // namespace
}  // namespace game
