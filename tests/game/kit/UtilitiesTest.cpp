/*
 * Covers the helpers for number formatting, coin rewards, delayed calls, fades and button locking.
 * The first two are pure functions checked against tables. The timing tests advance the fixture's
 * loop by whole frames of 1/60 second, so a frame count stands for a duration, and many waits run
 * a frame or more past the expected end. What differs between the timed helpers is whether hiding
 * or destroying a node stops them.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "game/kit/FadeInAndOut.h"
#include "game/kit/Utilities.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

// The unit is chosen before rounding, which is why 999999 gives 1000K and not 1M. Decimals shrink
// as the number grows: 12345 keeps two, 123456 keeps one, and from 1,000B on there are none but
// the thousands are grouped. Trailing zeros are dropped, so 2500000 reads 2.5M.
TEST(ConvertToShortFormatNum, FollowsTheTable) {
    const struct {
        std::int64_t n;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {9999, "9,999"},
        {10000, "10K"},
        {12345, "12.35K"},     // 12.345 is held as 12.3449..., yet reads as a midpoint
        {10005, "10.01K"},     // midpoint away from zero
        {99999, "100K"},       // rounds up into the next digit
        {100000, "100K"},
        {123456, "123.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {2500000, "2.5M"},
        {12345678, "12.346M"},
        {99999999, "100M"},
        {100000000, "100M"},
        {123456789, "123.5M"},
        {1000000000, "1B"},
        {1234567890, "1.235B"},
        {123456789012, "123.5B"},
        {1000000000000, "1,000B"},
        {1500000000000, "1,500B"},
        {1234567890123456, "1,234,568B"},
        {-5, "-5"},
        {-12345, "-12.35K"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utilities::ConvertToShortFormatNum(c.n), c.shown) << c.n;
}

// The total is shared out over 18 coins by whole division, and each unit left over becomes an
// extra coin worth 1. For 1000 that is 18 coins of 55, making 990, plus 10 single coins: 28 in
// all. Zero and negative totals give no coins.
TEST(CoinWorths, SplitRewardsIntoAtMostEighteenPlusTheRest) {
    const struct {
        std::int64_t total;
        std::size_t coins;
        std::int64_t firstWorth;
    } cases[] = {{0, 0, 0}, {-4, 0, 0}, {1, 1, 1}, {18, 18, 1}, {19, 19, 1}, {55, 19, 3}, {36, 18, 2}, {1000, 28, 55}};
    for (const auto& c : cases) {
        const auto worths = Utilities::CoinWorths(c.total);
        ASSERT_EQ(worths.size(), c.coins) << c.total;
        std::int64_t sum = 0;
        for (auto w : worths) sum += w;
        // A negative total is expected to pay out nothing, hence the clamp to zero.
        EXPECT_EQ(sum, std::max<std::int64_t>(c.total, 0)) << c.total;
        // front() on an empty vector is undefined, and the first two cases return one.
        if (!worths.empty()) {
            EXPECT_EQ(worths.front(), c.firstWorth) << c.total;
        }
        for (std::size_t i = 18; i < worths.size(); ++i) EXPECT_EQ(worths[i], 1) << c.total;
    }
}

using TimingTest = test::KitFixture;

TEST_F(TimingTest, WaitFunctionRunsOnceAfterItsTimeAndStopsWithItsOwner) {
    engine::Node& screen = world.SceneRoot().CreateChild("Screen");
    engine::Node& other = world.SceneRoot().CreateChild("Other");
    int calls = 0, hiddenCalls = 0;
    Utilities::WaitFunction(screen, 0.5, [&] { ++calls; });
    Utilities::WaitFunction(other, 0.5, [&] { ++hiddenCalls; });
    // Half a second is 30 frames, so this stops one frame short, and the other owner is hidden
    // just before its call would be due.
    Step(29);
    other.SetActive(false);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    // A further second shows that the call does not repeat and that the hidden owner's call never
    // came.
    Step(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hiddenCalls, 0);
}

TEST_F(TimingTest, WaitFrameFunctionRunsAtTheEndOfThisFrame) {
    engine::Node& screen = world.SceneRoot().CreateChild("Screen");
    std::vector<std::string> order;
    loop.SetPhases({.update = [&](double) {
                        // The guard schedules the callback once, on the first update. Landing
                        // after "draw" shows that it waits for the end of the frame and does not
                        // run inside the update that asked for it.
                        if (order.empty()) {
                            Utilities::WaitFrameFunction(screen, [&] { order.push_back("end"); });
                            order.push_back("update");
                        }
                    },
                    .draw = [&] { order.push_back("draw"); }});
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "draw", "end"}));
}

TEST_F(TimingTest, FadesFollowTheirFormulaAndEndAtTheirTarget) {
    engine::Node& panel = world.SceneRoot().CreateChild("Panel");
    auto& group = panel.AddComponent<engine::OpacityGroup>();
    // Out over the last half second of one second, hiding at the end.
    panel.StartRoutine(Utilities::FadeOut(group, 0.5f, 1.0f, true, 0));
    Step(30);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    // Frame 45 is 0.75 s, halfway through a fade that runs from 0.5 s to 1 s.
    Step(15);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-3);
    Step(16);
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(panel.ActiveSelf());

    // The fade out has hidden the panel, so it is shown again before a new routine is started on
    // it.
    panel.SetActive(true);
    panel.StartRoutine(Utilities::FadeIn(group, 0.6f, 0.6f, 1));
    // 18 frames are 0.3 s, half of the 0.6 s fade; the 20 after that go past its end.
    Step(18);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-3);
    Step(20);
    EXPECT_EQ(group.Alpha(), 1);
}

TEST_F(TimingTest, FadeInAndOutFadesOnShowAndOnlyFadesOutWhenAllowed) {
    // Created hidden, so that the component is in place before the panel is first shown and the
    // fade starts from that moment.
    engine::Node& panel = world.SceneRoot().CreateChild("Panel", false);
    auto& group = panel.AddComponent<engine::OpacityGroup>();
    auto& fade = panel.AddComponent<FadeInAndOut>(group);
    panel.SetActive(true);
    EXPECT_EQ(group.Alpha(), 0);
    Step(20);
    EXPECT_EQ(group.Alpha(), 1);

    fade.fadeOut = false;
    fade.FadeOut(true);
    // Longer than the 20 frames a real fade out is given below, so a fade that had started would
    // show here.
    Step(30);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(group.Alpha(), 1);

    fade.fadeOut = true;
    fade.FadeOut(true);
    Step(20);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(TimingTest, DisabledButtonComesBackAfterASecondEvenIfItsPopupClosedMeanwhile) {
    engine::Node& popup = world.SceneRoot().CreateChild("Popup");
    engine::Node& node = popup.CreateChild("Reward");
    auto& button = node.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Connect([&] {
        ++clicks;
        Utilities::DisableButtonAfterClick(button);
    });
    button.Click();
    // The first click locked the button from inside its own handler, so this one must not reach
    // the handler.
    button.Click();
    EXPECT_EQ(clicks, 1);
    popup.SetActive(false);
    // Unlike WaitFunction, the lock keeps counting while the popup is hidden. 30 hidden frames and
    // 31 visible ones make just over a second; a wait that died with the hidden node would leave
    // the button locked for good.
    Step(30);
    popup.SetActive(true);
    EXPECT_FALSE(button.Interactable());
    Step(31);
    EXPECT_TRUE(button.Interactable());
    button.Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(TimingTest, ButtonDestroyedWhileLockedIsLeftAlone) {
    engine::Node& node = world.SceneRoot().CreateChild("Reward");
    auto& button = node.AddComponent<engine::Button>();
    Utilities::DisableButtonAfterClick(button);
    node.Destroy();
    Step(90);  // the unlock must not touch the freed button (the sanitizer build checks)
    SUCCEED();
}

}  // namespace
}  // namespace game
