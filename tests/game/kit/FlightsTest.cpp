/*
 * Sends coins and stars from a source node to their counters and checks when the shown amount
 * changes. Flying nodes are children of the bar, the counter changes as they land, and sound and
 * haptics are counted through the recording devices. The balance in the profile and the amount on
 * the counter are separate, and the tests follow both.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/kit/CoinController.h"
#include "game/kit/StarController.h"
#include "game/kit/Utilities.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

class FlightsTest : public test::KitFixture {
protected:
    FlightsTest() : random(7) {
        // Utilities keeps a pointer to this generator, so the destructor must clear it before the
        // member dies. The fixed seed makes runs repeatable.
        Utilities::SetRandom(&random);
        profile.levelsDataBase.push_back({});
        profile.levelsDataBase.back().dataBase = profile.currentDataBase;
        bar = &world.SceneRoot().CreateChild("Bar");
        bar->SetTransform(engine::RectTransform::Stretch());
        coins = &BuildCoinCounter(*bar, "Coins", profile);
        coins->GetNode().SetPosition({300, -800});
        stars = &BuildStarCounter(*bar, "Stars", profile);
        stars->GetNode().SetPosition({-300, -800});
        source = &world.SceneRoot().CreateChild("Source");
        source->SetSize({10, 10});
        Step();
    }
    ~FlightsTest() override { Utilities::SetRandom(nullptr); }

    // Counts direct children of the bar by name, so the two counters are left out.
    int Flyers() const {
        int count = 0;
        for (std::size_t i = 0; i < bar->ChildCount(); ++i)
            count += bar->Child(i).Name().find("flight") != std::string::npos ? 1 : 0;
        return count;
    }
    int Haptics(engine::HapticPattern pattern) const {
        return static_cast<int>(std::count(haptics->Played().begin(), haptics->Played().end(), pattern));
    }

    engine::Random random;
    engine::Node* bar = nullptr;
    engine::Node* source = nullptr;
    CoinController* coins = nullptr;
    StarController* stars = nullptr;
};

TEST_F(FlightsTest, CoinsLandOneByOneAndTheCounterEndsOnTheNewBalance) {
    profile.coins += 55;  // the payer changes the balance first
    // 55 does not divide evenly among 19 coins (19 x 2 = 38, 17 over), so ending on 155 shows that
    // the shares still add up to the full sum.
    EXPECT_EQ(Utilities::Animation(*source, *bar, coins->GetNode(), 55), 19);
    EXPECT_EQ(Flyers(), 19);
    EXPECT_EQ(coins->Amount(), 100);
    Step(30);  // none lands before a second
    EXPECT_EQ(coins->Amount(), 100);
    Step(90);
    EXPECT_EQ(coins->Amount(), 155);
    EXPECT_EQ(coins->Amount(), profile.coins);
    EXPECT_EQ(Played("reward_anim"), 19);
    EXPECT_EQ(Haptics(engine::HapticPattern::LightImpact), 19);
    Step(15);
    EXPECT_EQ(Flyers(), 0);
}

TEST_F(FlightsTest, NothingFliesForNothing) {
    EXPECT_EQ(Utilities::Animation(*source, *bar, coins->GetNode(), 0), 0);
    Step(120);
    EXPECT_EQ(Flyers(), 0);
    EXPECT_EQ(coins->Amount(), 100);
    EXPECT_EQ(Played("reward_anim"), 0);
}

TEST_F(FlightsTest, StarLandsAfterItsFlightWithItsSoundAndHaptic) {
    Utilities::StarAnimation(*source, *bar, stars->GetNode(), 1);
    // Brackets the landing: still 0 after 83 frames, 1 by frame 85.
    Step(83);
    EXPECT_EQ(stars->Amount(), 0);
    Step(2);
    EXPECT_EQ(stars->Amount(), 1);
    EXPECT_EQ(Played("star"), 1);
    EXPECT_EQ(Haptics(engine::HapticPattern::MediumImpact), 1);
}

TEST_F(FlightsTest, HapticsSwitchedOffReachNoDevice) {
    // The switch is shared by the whole process; the fixture's constructor turns it on again for
    // the next test.
    engine::Haptics::Shared().SetEnabled(false);
    Utilities::StarAnimation(*source, *bar, stars->GetNode(), 1);
    Step(100);
    EXPECT_EQ(stars->Amount(), 1);
    EXPECT_TRUE(haptics->Played().empty());
}

}  // namespace
}  // namespace game
