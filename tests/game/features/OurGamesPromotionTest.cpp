/*
 * Checks which of the studio's other apps the promotion offers, in what order, and when installing
 * one pays coins. A test builds a settings block from JSON entries, passes it with a profile to
 * SetUp, and reads the filled cells and the profile's records. Installed apps are simulated by a
 * set that the promotion asks through a callback, so a test can install an app halfway through.
 * The records live in the profile, so payments outlast a promotion object.
 */
#include "game/features/OurGamesPromotion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/state/GameData.h"

namespace game {
namespace {

using nlohmann::json;

json Game(int id, std::string package, std::optional<int> order, int coins = 300, bool active = true) {
    json entry = {{"id", id},
                  {"is_active", active},
                  {"android_package", std::move(package)},
                  {"android_url", "https://play.example.org/app" + std::to_string(id)},
                  {"app_names", {{"en", "App " + std::to_string(id)}, {"he", "אפליקציה " + std::to_string(id)}}},
                  {"icons", {{"en", "app" + std::to_string(id) + ".png"}}},
                  {"coins", coins}};
    // Without an order the key is left out altogether rather than set to null.
    if (order) entry["order_android"] = *order;
    return entry;
}

// This active flag switches the whole block, apart from the is_active of each game.
std::map<std::string, json> Block(json games, bool active = true) {
    return {{"is_active", active}, {"games", std::move(games)}, {"url", "https://icons.example.org/"}};
}

// The studio's packages by index, so the cases read short.
std::string Package(int i) { return std::string(OurGamesPromotion::PACKAGES_ANDROID[static_cast<std::size_t>(i)]); }

class OurGamesPromotionTest : public ::testing::Test {
protected:
    OurGamesPromotionTest() { GameData::ResetInstance(); }
    ~OurGamesPromotionTest() override { GameData::ResetInstance(); }

    // The callback looks into installed on each question, so a later insert is seen without
    // building a new promotion. The second argument is this game's own package, which must not be
    // promoted.
    OurGamesPromotion Promotion() {
        return OurGamesPromotion([this](std::string_view p) { return installed.contains(std::string(p)); }, "com.brevanta.football");
    }
    // Skips empty cells, so the result gives the order of the shown apps but not which cell each
    // one is in.
    std::vector<int> Shown(const OurGamesPromotion& promotion) const {
        std::vector<int> ids;
        for (const auto& slot : promotion.slots)
            if (slot) ids.push_back(slot->id);
        return ids;
    }

    GameData profile;
    std::set<std::string> installed;
};

TEST_F(OurGamesPromotionTest, CellsShowTheTwoFirstAppsByOrderAndMoveOnAfterACollect) {
    OurGamesPromotion promotion = Promotion();
    // The entries are given as 3, 1, 2 to show that the order value decides, not the position. All
    // three get a record, though only two are shown.
    promotion.SetUp(profile, Block({Game(3, Package(2), 3), Game(1, Package(0), 1), Game(2, Package(1), 2)}));
    EXPECT_TRUE(promotion.isGamesInit);
    EXPECT_EQ(Shown(promotion), (std::vector<int>{1, 2}));
    ASSERT_EQ(profile.ourGamesObject.size(), 3u);
    EXPECT_EQ(profile.ourGamesObject[0].bundle, Package(0));
    EXPECT_EQ(profile.ourGamesObject[2].bundle, Package(2));

    // Not installed yet: nothing to collect.
    EXPECT_EQ(promotion.Collect(profile, 0), 0);
    installed.insert(Package(0));
    // Emptying the cells makes FillCells choose again from the start, now with the first app
    // installed.
    promotion.slots = {};
    promotion.FillCells(profile);
    EXPECT_EQ(promotion.Collect(profile, 0), 300);
    EXPECT_TRUE(profile.ourGamesObject[0].isTookCoins);
    EXPECT_EQ(promotion.Collect(profile, 0), 0) << "the emptied cell pays nothing more";
    // The result is 2, 3 and not 3, 2: refilling keeps the cells in order instead of putting app 3
    // into the emptied one.
    promotion.FillCells(profile);
    EXPECT_EQ(Shown(promotion), (std::vector<int>{2, 3}));

    // A new screen over the same profile never shows the paid app again.
    OurGamesPromotion again = Promotion();
    // The existing records are matched, not added again, so the count stays at three and app 1 is
    // still known as paid.
    again.SetUp(profile, Block({Game(3, Package(2), 3), Game(1, Package(0), 1), Game(2, Package(1), 2)}));
    EXPECT_EQ(Shown(again), (std::vector<int>{2, 3}));
    EXPECT_EQ(profile.ourGamesObject.size(), 3u);
}

TEST_F(OurGamesPromotionTest, WhichAppsArePromoted) {
    installed.insert(Package(3));
    // Most cases pair one unwanted entry with the good app 2, so seeing only 2 proves that the bad
    // entry was skipped without stopping the rest.
    const struct {
        const char* what;
        json games;
        std::vector<int> shown;
    } cases[] = {
        {"already installed when first seen", json::array({Game(1, Package(3), 1), Game(2, Package(1), 2)}), {2}},
        {"this game itself", json::array({Game(1, "com.brevanta.football", 1), Game(2, Package(1), 2)}), {2}},
        {"not one of the studio's", json::array({Game(1, "com.other.app", 1), Game(2, Package(1), 2)}), {2}},
        {"without an order", json::array({Game(1, Package(0), std::nullopt), Game(2, Package(1), 2)}), {2}},
        {"switched off", json::array({Game(1, Package(0), 1, 300, false), Game(2, Package(1), 2)}), {2}},
        {"a malformed entry among good ones",
         json::array({"text", json{{"id", "one"}}, json{{"id", 5}}, Game(2, Package(1), 2), Game(4, Package(4), 4)}),
         {2, 4}},
        {"games is not a list", json("nope"), {}},
    };
    for (const auto& c : cases) {
        // A new profile per case keeps the records of one case from deciding the next.
        GameData fresh;
        OurGamesPromotion promotion = Promotion();
        promotion.SetUp(fresh, Block(c.games));
        EXPECT_EQ(Shown(promotion), c.shown) << c.what;
    }
    // An app installed before it was promoted is marked paid, so installing it pays nothing.
    OurGamesPromotion promotion = Promotion();
    promotion.SetUp(profile, Block({Game(1, Package(3), 1)}));
    ASSERT_EQ(profile.ourGamesObject.size(), 1u);
    EXPECT_TRUE(profile.ourGamesObject[0].isTookCoins);
}

TEST_F(OurGamesPromotionTest, AMissingOrSwitchedOffBlockSetsNothingUp) {
    // The last block has text where a boolean belongs, which counts as switched off.
    for (const auto& block : {std::map<std::string, json>{}, Block({Game(1, Package(0), 1)}, false),
                              std::map<std::string, json>{{"is_active", "yes"}}}) {
        OurGamesPromotion promotion = Promotion();
        promotion.SetUp(profile, block);
        EXPECT_FALSE(promotion.isGamesInit);
        EXPECT_TRUE(profile.ourGamesObject.empty());
    }
}

TEST_F(OurGamesPromotionTest, AnAppInstalledMeanwhileComesBackReadyToCollect) {
    OurGamesPromotion promotion = Promotion();
    promotion.SetUp(profile, Block({Game(1, Package(0), 1), Game(2, Package(1), 2)}));
    // Installed after SetUp has made its record, so it is not marked paid in advance and still
    // earns its 300 coins, unlike an app already there at first sight.
    installed.insert(Package(1));
    promotion.RecheckInstalled(profile);
    EXPECT_EQ(Shown(promotion), (std::vector<int>{1, 2}));
    EXPECT_TRUE(promotion.IsInstalled(*promotion.slots[1]));
    EXPECT_EQ(promotion.Collect(profile, 1), 300);
}

// The lookup tries the wanted language, then English, and ends with an empty string when neither
// exists.
TEST_F(OurGamesPromotionTest, NamesAndIconsFallBackToEnglish) {
    const std::map<std::string, std::string> names{{"en", "Flags"}, {"he", "דגלים"}};
    EXPECT_EQ(OurGameEntry::ForLanguage(names, "he"), "דגלים");
    EXPECT_EQ(OurGameEntry::ForLanguage(names, "ja"), "Flags");
    EXPECT_EQ(OurGameEntry::ForLanguage({}, "ja"), "");
}

}  // namespace
}  // namespace game
