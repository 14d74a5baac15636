// The rules the leaderboard screens run on, without a screen: the stars reported per period, what an answer to a
// report does to the stored period, and how a list answer becomes rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/features/LeaderBoardObject.h"
#include "game/features/LeaderBoardReport.h"
#include "game/features/LeaderboardStars.h"
#include "game/state/GameData.h"

namespace game {
namespace {

using nlohmann::json;
using protocol::LeaderboardType;
using Outcome = LeaderBoardReport::Outcome;
using Asked = LeaderBoardReport::Asked;

// The last three counts come in the order all time, week, month, so Stars(0, 40, 35, 3, 12) is
// database 0 with 40 stars, an all-time copy lagging at 35, 3 stars this week and 12 this month.
LevelsDataBase Stars(std::int32_t dataBase, int stars, int allTime, int week, int month) {
    LevelsDataBase base;
    base.dataBase = dataBase;
    base.stars = stars;
    base.allTimeStars = allTime;
    base.weekStars = week;
    base.monthStars = month;
    return base;
}

// The profile is one global object, so it is reset before each test sets it up and again
// afterwards. Without the second reset, the databases stored here would still be there for
// whatever test runs next in the same process.
class LeaderBoardStarsTest : public ::testing::Test {
protected:
    LeaderBoardStarsTest() {
        GameData::ResetInstance();
        // The current database is the second entry, so a rule that reads the current one gives 25
        // and cannot be mistaken for one that reads the first or the largest.
        profile().currentDataBase = 1;
        // The highest counts are spread over both entries: the week's 9 is in the second, the
        // month's 12 in the first. Code that looked at a single database would get one of them
        // wrong.
        profile().levelsDataBase = {Stars(0, 40, 35, 3, 12), Stars(1, 25, 25, 9, 8)};
    }
    ~LeaderBoardStarsTest() override { GameData::ResetInstance(); }
    static GameData& profile() { return GameData::Instance(); }
};

TEST_F(LeaderBoardStarsTest, EachPeriodReportsTheMostOfItsCountOverTheDatabases) {
    EXPECT_EQ(Utilities::GetLeaderBoardMostStars(profile(), LeaderboardType::Week), 9);
    EXPECT_EQ(Utilities::GetLeaderBoardMostStars(profile(), LeaderboardType::Month), 12);
    // Still 35 after the week and month reads: only the all-time read below changes the stored
    // copies.
    EXPECT_EQ(profile().levelsDataBase[0].allTimeStars, 35);
    // The answer is 40, from the first database's stars. The largest all-time copy held at this
    // point is only 35, so taking the maximum of the copies would fail here.
    EXPECT_EQ(Utilities::GetLeaderBoardMostStars(profile(), LeaderboardType::AllTime), 40);
    // Reading the all-time count brings every copy up to date.
    EXPECT_EQ(profile().levelsDataBase[0].allTimeStars, 40);

    // With no database there is no maximum to take, and each period must report 0.
    profile().levelsDataBase.clear();
    for (LeaderboardType type : protocol::kLeaderboardTypes)
        EXPECT_EQ(Utilities::GetLeaderBoardMostStars(profile(), type), 0);
}

TEST_F(LeaderBoardStarsTest, ANewPeriodResetsItsCountAndAllTimeLosesNoStar) {
    // The weekly reset clears the count in both databases, not just the current one, and leaves
    // the month's 12 alone.
    Utilities::ResetStarsInAlldataBases(profile(), LeaderboardType::Week);
    EXPECT_EQ(profile().levelsDataBase[0].weekStars, 0);
    EXPECT_EQ(profile().levelsDataBase[1].weekStars, 0);
    EXPECT_EQ(profile().levelsDataBase[0].monthStars, 12);

    Utilities::ResetStarsInAlldataBases(profile(), LeaderboardType::Month);
    EXPECT_EQ(profile().levelsDataBase[0].monthStars, 0);

    // All time is not set to zero. The first database's copy goes from 35 to 25, the stars of
    // database 1, while its own stars stay at 40, so nothing the player earned is lost.
    Utilities::ResetStarsInAlldataBases(profile(), LeaderboardType::AllTime);
    EXPECT_EQ(profile().levelsDataBase[0].allTimeStars, 25);  // the current database's
    EXPECT_EQ(profile().levelsDataBase[0].stars, 40);
}

// Each inner pair starts with a string, so the JSON library builds an object from this list, not
// an array. The data is passed through as it is, which lets a case send text where an object
// belongs.
json Answer(const json& data) { return {{"id", "1"}, {"data", data}}; }

TEST_F(LeaderBoardStarsTest, PeriodAnswersStoreANewIdAndResetOnlyWhatTheyShould) {
    struct Case {
        const char* what;
        LeaderboardType type;
        Asked asked;
        json node;
        bool isError;
        Outcome outcome;
        std::string storedId;
        int weekStars;
        // Tells whether the all-time reset ran: 25 if it did, 35 if it did not.
        int allTimeStarsOfFirst;
    };
    // One answer serves every new-period case, so differences in their results come only from the
    // type, the question asked and the error flag.
    const json wrong = Answer({{"message", "wrong leaderboard id"}, {"leaderboardId", "W2"}});
    // A new week clears the weekly count for a report and for an id check alike. All time differs:
    // both store W2, but only the report brings the copy down to 25, and the check leaves 35. A
    // failed outcome must leave both the id and the counts as they were.
    const Case cases[] = {
        {"stored", LeaderboardType::Week, Asked::report, Answer({{"message", "stored"}}), false, Outcome::accepted,
         "W1", 9, 35},
        {"any other message", LeaderboardType::Week, Asked::report, Answer({{"message", 7}}), false,
         Outcome::accepted, "W1", 9, 35},
        {"a new week", LeaderboardType::Week, Asked::report, wrong, false, Outcome::newPeriod, "W2", 0, 35},
        {"a new week, checked", LeaderboardType::Week, Asked::idCheck, wrong, false, Outcome::newPeriod, "W2", 0, 35},
        {"all time, reported", LeaderboardType::AllTime, Asked::report, wrong, false, Outcome::newPeriod, "W2", 9, 25},
        {"all time, checked", LeaderboardType::AllTime, Asked::idCheck, wrong, false, Outcome::newPeriod, "W2", 9, 35},
        {"an error", LeaderboardType::Week, Asked::report, json("error"), true, Outcome::failed, "W1", 9, 35},
        {"an error with data", LeaderboardType::Week, Asked::report, wrong, true, Outcome::failed, "W1", 9, 35},
        {"no data", LeaderboardType::Week, Asked::report, json{{"id", "1"}}, false, Outcome::failed, "W1", 9, 35},
        {"data not an object", LeaderboardType::Week, Asked::report, Answer("stored"), false, Outcome::failed, "W1",
         9, 35},
        {"wrong id without a new one", LeaderboardType::Week, Asked::report,
         Answer({{"message", "wrong leaderboard id"}}), false, Outcome::failed, "W1", 9, 35},
        {"wrong id with a number", LeaderboardType::Week, Asked::report,
         Answer({{"message", "wrong leaderboard id"}, {"leaderboardId", 5}}), false, Outcome::failed, "W1", 9, 35},
        // The same id again would have the screen report it for ever.
        {"wrong id with the same id", LeaderboardType::Week, Asked::report,
         Answer({{"message", "wrong leaderboard id"}, {"leaderboardId", "W1"}}), false, Outcome::failed, "W1", 9, 35},
    };
    for (const Case& c : cases) {
        // Both the databases and the ids are put back for each case, because an accepted new
        // period changes them and the next case would start from W2 and cleared counts.
        profile().levelsDataBase = {Stars(0, 40, 35, 3, 12), Stars(1, 25, 25, 9, 8)};
        // Both ids start as the W1 passed to the call below, so the stored id changes only if the
        // answer brings another.
        profile().weekId = profile().allTimeId = "W1";
        const Outcome outcome = LeaderBoardReport::ReadPeriodAnswer(profile(), c.type, c.asked, "W1", c.node, c.isError);
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(Utilities::StoredLeaderboardId(profile(), c.type), c.storedId) << c.what;
        // The second database is the one checked for the week because its 9 is the larger count.
        EXPECT_EQ(profile().levelsDataBase[1].weekStars, c.weekStars) << c.what;
        EXPECT_EQ(profile().levelsDataBase[0].allTimeStars, c.allTimeStarsOfFirst) << c.what;
        // No case is about the month, so its id must keep the value it has after the profile
        // reset, whichever id was stored.
        EXPECT_EQ(profile().monthId, "0") << c.what;
    }
}

// The metadata is a string that itself holds JSON, so it is parsed separately from the row and can
// be broken while the row is well formed. The amount is taken as JSON so that tests can send text,
// a fraction or a number too large for 32 bits.
json Row(const std::string& userId, json amount, const std::string& metadata, const std::string& country = "PT") {
    return {{"userId", userId}, {"amount", amount}, {"country", country}, {"metadata", metadata}};
}

json ListAnswer(json rows, json userResult) {
    return {{"id", "4"}, {"data", {{"result", std::move(rows)}, {"userResult", std::move(userResult)}}}};
}

// The 7 stars differ from the 30 in the player's own row, which shows where the player's stats
// were taken from.
const LeaderBoardPlayerStats kOwn{.stars = 7, .userName = "ME", .countryCode = "ES", .isVIP = true, .isUser = true};

TEST(LeaderBoardObject, RowsKeepTheServersOrderAndFindThePlayer) {
    LeaderBoardObject list;
    // The player "me" is the second row, so the index found is 1. The last argument of ListAnswer
    // is the userResult, which becomes userPlace.
    ASSERT_TRUE(list.ReadAnswer(ListAnswer(json::array({Row("a", 50, R"({"user_name":"ANA","is_vip":"False"})"),
                                                         Row("me", 30, R"({"user_name":"ME","is_vip":"True"})", "ES")}),
                                           1),
                                "me", "01234", kOwn));
    ASSERT_EQ(list.LeaderBoard.size(), 2u);
    EXPECT_EQ(list.LeaderBoard[0].userName, "ANA");
    EXPECT_EQ(list.LeaderBoard[0].stars, 50);
    EXPECT_FALSE(list.LeaderBoard[0].isUser);
    EXPECT_TRUE(list.LeaderBoard[1].isUser);
    EXPECT_EQ(list.LeaderBoard[1].countryCode, "ES");
    EXPECT_EQ(list.userIndex, 1);
    EXPECT_EQ(list.userPlace, 1);
    EXPECT_EQ(list.playerStats.userName, "ME");
    // The stats come from the kOwn passed in, not from the server's row, which says 30.
    EXPECT_EQ(list.playerStats.stars, 7);
}

TEST(LeaderBoardObject, PlayerAbsentFromTheRowsGetsTwoSpacersAtTheEnd) {
    LeaderBoardObject list;
    ASSERT_TRUE(list.ReadAnswer(ListAnswer(json::array({Row("a", 5, R"({"user_name":"ANA"})")}), -1), "me", "", kOwn));
    // One row from the server plus two spacers.
    ASSERT_EQ(list.LeaderBoard.size(), 3u);
    EXPECT_FALSE(list.LeaderBoard[0].isHelpCell);
    EXPECT_TRUE(list.LeaderBoard[1].isHelpCell);
    EXPECT_TRUE(list.LeaderBoard[2].isHelpCell);
    EXPECT_EQ(list.userIndex, -1);
    EXPECT_EQ(list.userPlace, -1);

    // Reading into the same object replaces what it held: an empty result leaves just the two
    // spacers, not five entries.
    ASSERT_TRUE(list.ReadAnswer(ListAnswer(json::array(), -1), "me", "", kOwn));
    EXPECT_EQ(list.LeaderBoard.size(), 2u);
}

TEST(LeaderBoardObject, GoldNamesFollowTheIdAboveTwentyStarsAndTheFlagSentAtOrBelow) {
    struct Case {
        const char* what;
        std::string userId;
        int stars;
        std::string metadata;
        std::string playerId;
        bool gold;
        std::string name;
    };
    // Above 20 stars, another player's row is gold by its id: 3 is gold and 7 is not, whatever the
    // flag says. At 20 or below the flag decides, and it also decides the player's own row at 90
    // stars. Metadata that gives no name is dropped whole, so the row is named "user" and is not
    // gold, even with an id starting with 3 and a true flag.
    const Case cases[] = {
        {"21 stars, id starts with 3", "3abc", 21, R"({"user_name":"A","is_vip":"False"})", "me", true, "A"},
        {"21 stars, id starts with 7", "7abc", 21, R"({"user_name":"A","is_vip":"True"})", "me", false, "A"},
        {"20 stars, the flag decides", "7abc", 20, R"({"user_name":"A","is_vip":"True"})", "me", true, "A"},
        {"20 stars, id 3, flag false", "3abc", 20, R"({"user_name":"A","is_vip":"False"})", "me", false, "A"},
        {"flag in lower case", "x", 3, R"({"user_name":"A","is_vip":"true"})", "me", true, "A"},
        {"flag as a JSON bool", "x", 3, R"({"user_name":"A","is_vip":true})", "me", true, "A"},
        {"flag missing", "x", 3, R"({"user_name":"A"})", "me", false, "A"},
        {"the player's own row: its flag", "3abc", 90, R"({"user_name":"A","is_vip":"False"})", "3abc", false, "A"},
        {"empty id, many stars", "", 90, R"({"user_name":"A","is_vip":"True"})", "me", false, "A"},
        {"metadata not JSON", "3abc", 90, "not json {", "me", false, "user"},
        {"metadata without a name", "3abc", 90, R"({"is_vip":"True"})", "me", false, "user"},
        {"metadata a list", "3abc", 90, R"(["A"])", "me", false, "user"},
    };
    for (const Case& c : cases) {
        LeaderBoardObject list;
        ASSERT_TRUE(list.ReadAnswer(ListAnswer(json::array({Row(c.userId, c.stars, c.metadata)}), 0), c.playerId,
                                    "01234", kOwn))
            << c.what;
        EXPECT_EQ(list.LeaderBoard[0].isVIP, c.gold) << c.what;
        EXPECT_EQ(list.LeaderBoard[0].userName, c.name) << c.what;
        // Stars and country are checked in every case, because bad metadata must cost the row only
        // its name and its gold, not its place in the list.
        EXPECT_EQ(list.LeaderBoard[0].stars, c.stars) << c.what;
        EXPECT_EQ(list.LeaderBoard[0].countryCode, "PT") << c.what;
    }
}

TEST(LeaderBoardObject, AnswerWithoutItsFieldsIsRefusedAndTheListKept) {
    const std::string meta = R"({"user_name":"A"})";
    // One bad row refuses the whole answer; it is not skipped. Metadata that is an object is
    // refused here, while metadata that is a string but not JSON is accepted in the test above and
    // gets the default name.
    const std::pair<const char*, json> cases[] = {
        {"the error string", json("error")},
        {"no data", json{{"id", "4"}}},
        {"no result", json{{"id", "4"}, {"data", {{"userResult", 0}}}}},
        {"result not a list", ListAnswer(json::object(), 0)},
        {"no userResult", json{{"id", "4"}, {"data", {{"result", json::array()}}}}},
        {"userResult as text", ListAnswer(json::array(), "0")},
        {"a row not an object", ListAnswer(json::array({"row"}), 0)},
        {"amount as text", ListAnswer(json::array({Row("a", "5", meta)}), 0)},
        {"amount a fraction", ListAnswer(json::array({Row("a", 5.5, meta)}), 0)},
        {"no userId", ListAnswer(json::array({json{{"amount", 5}, {"country", "PT"}, {"metadata", meta}}}), 0)},
        {"metadata an object", ListAnswer(json::array({json{{"userId", "a"}, {"amount", 5}, {"country", "PT"},
                                                             {"metadata", json::object()}}}), 0)},
    };
    for (const auto& [what, answer] : cases) {
        LeaderBoardObject list;
        // A good answer is read first, giving one row and two spacers. The refused answer must
        // leave exactly those three, so nothing may be written to the list before the whole answer
        // has been checked.
        ASSERT_TRUE(list.ReadAnswer(ListAnswer(json::array({Row("kept", 9, meta)}), 0), "me", "", kOwn));
        EXPECT_FALSE(list.ReadAnswer(answer, "me", "", kOwn)) << what;
        ASSERT_EQ(list.LeaderBoard.size(), 3u) << what;
        EXPECT_EQ(list.LeaderBoard[0].stars, 9) << what;
    }
}

TEST(LeaderBoardObject, HugeAmountsAndPlacesAreHeldToTheRangeOfACount) {
    LeaderBoardObject list;
    // A 32-bit count ends at 2,147,483,647. Plain narrowing would turn this number into
    // -727,379,968 and show a negative score, so both the amount and the place stop at the
    // maximum.
    const json huge = json(std::int64_t{1'000'000'000'000});
    ASSERT_TRUE(list.ReadAnswer(ListAnswer(json::array({Row("a", huge, R"({"user_name":"A"})")}), huge), "me", "", kOwn));
    EXPECT_EQ(list.LeaderBoard[0].stars, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(list.userPlace, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace game
