/*
 * Checks version parsing and ordering, then the helpers that use them to hold back levels and to
 * notice an update. Later tests cover the lookup of the current database in a profile and the
 * conversion of JSON objects to maps. Text that is not a version gives an empty optional from the
 * parser, and each helper has its own rule for that case. The update tests depend on call order,
 * because a call may change the version stored in the profile.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/startup/Version.h"
#include "game/startup/VersionUtilities.h"

namespace game {
namespace {

TEST(Version, ReadsTwoToFourDottedIntegersOnly) {
    struct Case {
        const char* text;
        const char* normalised;  // nullptr: not a version
    };
    // Leading zeros are dropped, so "01.002.0" reads as 1.2.0. Signs, spaces, letters and empty
    // parts are refused. 2147483647 is the largest signed 32-bit value, and one more is refused
    // rather than wrapped.
    const Case cases[] = {
        {"1.0", "1.0"},         {"1.2.3", "1.2.3"},     {"1.2.3.4", "1.2.3.4"}, {"01.002.0", "1.2.0"},
        {"2147483647.0", "2147483647.0"},
        {"1", nullptr},         {"1.2.3.4.5", nullptr}, {"", nullptr},          {"1..2", nullptr},
        {"1.2.", nullptr},      {".1.2", nullptr},      {"1.-2", nullptr},      {"+1.2", nullptr},
        {" 1.2", nullptr},      {"1.2 ", nullptr},      {"1.2a", nullptr},      {"v1.2", nullptr},
        {"2147483648.0", nullptr},
    };
    for (const auto& c : cases) {
        const auto version = Version::Parse(c.text);
        if (c.normalised) {
            ASSERT_TRUE(version) << c.text;
            EXPECT_EQ(version->ToString(), c.normalised) << c.text;
        } else {
            EXPECT_FALSE(version) << c.text;
        }
    }
}

// An absent part ranks below a zero, so 1.2 < 1.2.0 < 1.2.0.0. Parts compare as numbers from the
// left: 1.9 < 1.10, although as text "1.9" would sort after "1.10".
TEST(Version, MissingPartIsLessThanAnyPresentPart) {
    // Each row: smaller < larger.
    const std::pair<const char*, const char*> ordered[] = {
        {"1.2", "1.2.0"}, {"1.2.0", "1.2.0.0"}, {"1.2", "1.2.0.0"}, {"2.0", "2.0.0"}, {"1.9", "1.10"},
        {"1.2.9", "1.3"}, {"1.0.0", "1.0.1"},   {"0.9.9.9", "1.0"},
    };
    for (const auto& [smaller, larger] : ordered) {
        // Both directions are checked, so an ordering that answers true either way fails. The
        // dereferences need rows that parse.
        EXPECT_LT(*Version::Parse(smaller), *Version::Parse(larger)) << smaller << " < " << larger;
        EXPECT_GT(*Version::Parse(larger), *Version::Parse(smaller)) << larger << " > " << smaller;
    }
    EXPECT_EQ(*Version::Parse("1.02.0"), *Version::Parse("1.2.0"));
}

TEST(VersionUtilities, SmallerOrEqualThanCurrentVersion) {
    struct Case {
        const char* given;
        const char* running;
        bool loaded;
    };
    const Case cases[] = {
        {"2.0", "2.0.0", true},    {"2.0.0", "2.0.0", true}, {"2.0.1", "2.0.0", false}, {"2.0.0.0", "2.0.0", false},
        {"1.9.9", "2.0.0", true},  {"3.0", "2.0.0", false},
        // A minVersion that cannot be read holds the level back.
        {"", "2.0.0", false},      {"2.x", "2.0.0", false},  {"latest", "2.0.0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::IsSmallerOrEqualThanCurrentVersion(c.given, c.running), c.loaded)
            << c.given << " vs app " << c.running;
    }
}

TEST(VersionUtilities, UpdateIsSeenOnceAndRecordedNormalised) {
    GameData profile;
    // A fresh profile already stores 1.0.0, so running 1.0.0 is no update.
    EXPECT_FALSE(Utilities::IsNeedsToUpdateVersion(profile, "1.0.0"));
    EXPECT_EQ(profile.gameVersion, "1.0.0");

    EXPECT_TRUE(Utilities::IsNeedsToUpdateVersion(profile, "1.0.1"));
    EXPECT_EQ(profile.gameVersion, "1.0.1");
    // The call above stored 1.0.1, so the same version is not reported twice.
    EXPECT_FALSE(Utilities::IsNeedsToUpdateVersion(profile, "1.0.1"));

    // 1.1 is above 1.0.1 because the second part decides, 1 against 0. The normalised text is
    // stored, not "01.1".
    EXPECT_TRUE(Utilities::IsNeedsToUpdateVersion(profile, "01.1"));
    EXPECT_EQ(profile.gameVersion, "1.1");

    // An older build records itself too, so the next newer one counts as an update again.
    EXPECT_FALSE(Utilities::IsNeedsToUpdateVersion(profile, "1.0.0"));
    EXPECT_EQ(profile.gameVersion, "1.0.0");
}

TEST(VersionUtilities, UnreadableStoredVersionCountsAsOlder) {
    // None of these parses, "1" because a version needs at least two parts. Each counts as an
    // update and is replaced by the running version.
    for (const char* stored : {"", "none", "1", "1.0.0-beta"}) {
        GameData profile;
        profile.gameVersion = stored;
        EXPECT_TRUE(Utilities::IsNeedsToUpdateVersion(profile, "1.0.0")) << stored;
        EXPECT_EQ(profile.gameVersion, "1.0.0") << stored;
    }
}

TEST(VersionUtilities, UnreadableRunningVersionChangesNothing) {
    GameData profile;
    profile.gameVersion = "1.2.0";
    // With nothing valid to compare or record, the readable stored version must stay as it was.
    EXPECT_FALSE(Utilities::IsNeedsToUpdateVersion(profile, "broken"));
    EXPECT_EQ(profile.gameVersion, "1.2.0");
}

TEST(VersionUtilities, CurrentDataBaseIsFirstMatch) {
    GameData profile;
    EXPECT_EQ(Utilities::GetCurrentDataBase(profile), nullptr);

    // Entries 1 and 2 share the number 1, and their different versions tell them apart.
    profile.levelsDataBase.resize(3);
    profile.levelsDataBase[0].dataBase = 7;
    profile.levelsDataBase[1].dataBase = 1;
    profile.levelsDataBase[1].version = 11;
    profile.levelsDataBase[2].dataBase = 1;
    profile.levelsDataBase[2].version = 22;
    profile.currentDataBase = 1;
    // Compares addresses: the result points into the profile's own list, so resizing that list
    // would invalidate it.
    ASSERT_EQ(Utilities::GetCurrentDataBase(profile), &profile.levelsDataBase[1]);

    profile.currentDataBase = 5;
    EXPECT_EQ(Utilities::GetCurrentDataBase(profile), nullptr);
}

TEST(VersionUtilities, ToDictionaryConvertsOrRefusesWholeMaps) {
    // 15.0 is accepted as the integer 15.
    const auto prizes = Utilities::ToDictionary<int>(nlohmann::json::parse(R"({"min": 8, "max": 15.0})"));
    ASSERT_TRUE(prizes);
    EXPECT_EQ(*prizes, (std::map<std::string, int>{{"max", 15}, {"min", 8}}));

    // Text is not turned into a number, nor a number into text. One unfit value refuses the whole
    // map, and so does input that is not an object.
    EXPECT_FALSE(Utilities::ToDictionary<int>(nlohmann::json::parse(R"({"min": "8"})")));
    EXPECT_FALSE(Utilities::ToDictionary<std::string>(nlohmann::json::parse(R"({"a": 1})")));
    EXPECT_FALSE(Utilities::ToDictionary<int>(nlohmann::json::parse("[1, 2]")));
    EXPECT_FALSE(Utilities::ToDictionary<int>(nlohmann::json()));

    // With json as the value type, entries of different kinds can share a map, null included.
    const auto nested = Utilities::ToDictionary<nlohmann::json>(nlohmann::json::parse(R"({"games": [1], "x": null})"));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->at("games"), nlohmann::json::parse("[1]"));

    // Keys are read as signed integers, so "-2" becomes -2 and sorts before 1.
    const auto byNumber = Utilities::ToDictionaryInt<std::string>(nlohmann::json::parse(R"({"1": "a", "-2": "b"})"));
    ASSERT_TRUE(byNumber);
    EXPECT_EQ(*byNumber, (std::map<int, std::string>{{-2, "b"}, {1, "a"}}));
    // A key must be a number in full and fit an int: "1x" has a tail and 99999999999 is too large.
    for (const char* bad : {R"({"x": "a"})", R"({"1x": "a"})", R"({"": "a"})", R"({"99999999999": "a"})"}) {
        EXPECT_FALSE(Utilities::ToDictionaryInt<std::string>(nlohmann::json::parse(bad))) << bad;
    }
}

}  // namespace
}  // namespace game
