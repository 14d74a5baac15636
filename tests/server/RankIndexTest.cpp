/*
 * Checks a ranking of players by amount, highest first, with ties going to the lower reachedSeq,
 * both over the whole board and within one country. Small tests feed a few rows through Apply and
 * read back standings, ranks and sizes. The random ones keep a map of each player's latest row
 * beside the index, fill the index through Apply, Build or merged builders, and compare its
 * answers with a plain sort of that map. The generators have fixed seeds, so they draw the same
 * numbers on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/RankIndex.h"

namespace server {
namespace {

// The reference: every player's latest row, sorted the slow way.
std::vector<ScoreRow> BruteForce(const std::map<std::string, ScoreRow>& latest, const std::string& country) {
    // An empty country selects the whole board. The order is only settled if no two rows share
    // both amount and reachedSeq, so the tests that call this must give different players
    // different reachedSeq values.
    std::vector<ScoreRow> rows;
    for (const auto& [id, row] : latest) {
        if (country.empty() || row.country == country) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) {
        if (a.amount != b.amount) return a.amount > b.amount;
        return a.reachedSeq < b.reachedSeq;
    });
    return rows;
}

// The last two arguments have the same type and are easy to swap: first when the amount was
// reached, then the number of the change itself. Fields not set here keep their defaults until a
// test fills them.
ScoreRow Row(std::string user, std::int64_t amount, std::string country, std::int64_t reached, std::int64_t change) {
    ScoreRow row;
    row.userId = std::move(user);
    row.amount = amount;
    row.country = std::move(country);
    row.reachedSeq = reached;
    row.changeSeq = change;
    return row;
}

// What a change replaced: nothing for a new player, the old standing for a
// known one, and a stale change neither applies nor tells anything.
TEST(RankIndex, AChangeTellsWhereTheRowItReplacedStood) {
    RankIndex index;
    std::optional<RankIndex::Standing> before;
    ASSERT_TRUE(index.Apply(Row("p", 10, "FR", 1, 1), &before));
    EXPECT_FALSE(before);
    ASSERT_TRUE(index.Apply(Row("p", 20, "DE", 2, 2), &before));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->amount, 10);
    EXPECT_EQ(before->reachedSeq, 1);
    EXPECT_EQ(before->country, "FR");
    // Cleared so that the next check shows the refused change wrote nothing; otherwise the
    // standing from the previous call would still be there. That change is refused although its
    // amount is higher, because its changeSeq of 2 equals the one already held.
    before.reset();
    EXPECT_FALSE(index.Apply(Row("p", 30, "GB", 3, 2), &before));
    EXPECT_FALSE(before);
    EXPECT_EQ(index.Find("p")->amount, 20);
}

// What the raise bound reads of a held row comes back as it was given, and a
// time the index does not keep says it cannot tell rather than a wrong time.
TEST(RankIndex, TheJudgedRowIsTheLatestOneOrUnknownPastTheTimesItKeeps) {
    struct Case {
        const char* what;
        std::int64_t updatedAt;
        bool known;
    } cases[] = {
        {"a time of today", 1798416000, true},
        {"the epoch", 0, true},
        {"before the epoch", -1, false},
        {"past 2106", std::int64_t{1} << 32, false},
    };
    for (const Case& c : cases) {
        // Two rows go in, with different times and allowances, so a value left over from the first
        // would show up in the checks below.
        RankIndex index;
        ScoreRow row = Row("p", 10, "FR", 1, 1);
        row.updatedAt = 1000;
        row.allowance = 7;
        ASSERT_TRUE(index.Apply(row));
        row = Row("p", 12, "GB", 2, 3);
        row.updatedAt = c.updatedAt;
        row.allowance = 55;
        ASSERT_TRUE(index.Apply(row));
        auto judged = index.JudgedRowOf("p");
        // The outer optional says whether the index can tell at all, the inner one whether the
        // player has a row. Times -1 and 4294967296 (2^32) must leave the outer one empty, while 0
        // is an ordinary known time.
        ASSERT_EQ(judged.has_value(), c.known) << c.what;
        if (!c.known) continue;
        ASSERT_TRUE(judged->has_value()) << c.what;
        EXPECT_EQ((*judged)->amount, 12) << c.what;
        EXPECT_EQ((*judged)->reachedSeq, 2) << c.what;
        EXPECT_EQ((*judged)->changeSeq, 3) << c.what;
        EXPECT_EQ((*judged)->updatedAt, c.updatedAt) << c.what;
        EXPECT_EQ((*judged)->allowance, 55) << c.what;
        // An unknown player is a definite answer, not a doubtful one: the outer optional is set
        // and the inner one is empty.
        auto absent = index.JudgedRowOf("nobody");
        ASSERT_TRUE(absent.has_value());
        EXPECT_FALSE(absent->has_value());
    }
}

TEST(RankIndex, TiesGoToTheEarlierToReachTheAmount) {
    RankIndex index;
    // The later of the two tied rows is applied first, so order of arrival cannot pass for the tie
    // rule.
    index.Apply(Row("late", 10, "FR", 5, 5));
    index.Apply(Row("early", 10, "FR", 2, 2));
    index.Apply(Row("best", 11, "DE", 9, 9));
    auto top = index.Top("", 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].userId, "best");
    EXPECT_EQ(top[1].userId, "early");
    EXPECT_EQ(top[2].userId, "late");
    // Ranks count from 0 within the list asked for: "late" is 2 overall but 1 in FR, since "best"
    // is in DE. A player outside that country, or not known at all, gets -1.
    EXPECT_EQ(index.RankOf("late", ""), 2);
    EXPECT_EQ(index.RankOf("late", "FR"), 1);
    EXPECT_EQ(index.RankOf("best", "FR"), -1);
    EXPECT_EQ(index.RankOf("nobody", ""), -1);
}

TEST(RankIndex, StaleRowsAreIgnoredAndCountryMovesAreFollowed) {
    RankIndex index;
    EXPECT_TRUE(index.Apply(Row("p", 5, "FR", 3, 3)));
    EXPECT_FALSE(index.Apply(Row("p", 50, "FR", 2, 2)));  // older change, arriving late
    EXPECT_EQ(index.Find("p")->amount, 5);
    EXPECT_TRUE(index.Apply(Row("p", 6, "GB", 4, 4)));
    // The move must take the row out of the old country's list as well as add it to the new one,
    // while the whole board still counts the player once.
    EXPECT_EQ(index.Size("FR"), 0u);
    EXPECT_EQ(index.Size("GB"), 1u);
    EXPECT_EQ(index.Size(""), 1u);
    EXPECT_EQ(index.RankOf("p", "GB"), 0);
}

// Random reports with many ties, applied in a shuffled order (as the change
// feed may deliver them), must rank exactly as a full sort of the latest rows.
TEST(RankIndex, MatchesABruteForceSortUnderRandomReorderedUpdates) {
    std::mt19937 random(20261223);
    const std::vector<std::string> countries = {"FR", "GB", "BR", "JP"};
    for (int round = 0; round < 20; ++round) {
        std::vector<ScoreRow> changes;
        std::int64_t seq = 0;
        std::map<std::string, ScoreRow> latest;
        for (int i = 0; i < 600; ++i) {
            // 600 changes over 80 players and 12 amounts make repeated updates and ties common.
            std::string user = "u" + std::to_string(random() % 80);
            ScoreRow row = Row(user, static_cast<std::int64_t>(random() % 12), countries[random() % countries.size()],
                               0, ++seq);
            auto previous = latest.find(user);
            // A player who reports the same amount again keeps the earlier reachedSeq, even when
            // the country changes. With 7 at change 10 and 7 again at 15, it stays 10; 8 at change
            // 20 makes it 20. The value thus always comes from one of the player's own changes, so
            // no two players share one.
            row.reachedSeq = previous != latest.end() && previous->second.amount == row.amount
                                 ? previous->second.reachedSeq
                                 : row.changeSeq;
            latest[user] = row;
            changes.push_back(row);
        }
        // Deliver in batches whose order is shuffled, some rows twice.
        std::vector<ScoreRow> delivery = changes;
        // 600 is not a multiple of 37: the last batch starts at 592 and holds 8 rows, hence the
        // min.
        for (std::size_t start = 0; start < delivery.size(); start += 37) {
            auto end = delivery.begin() + static_cast<std::ptrdiff_t>(std::min(delivery.size(), start + 37));
            std::shuffle(delivery.begin() + static_cast<std::ptrdiff_t>(start), end, random);
        }
        delivery.insert(delivery.end(), changes.begin(), changes.begin() + 50);
        RankIndex index;
        // Results are ignored because refusals are expected here. Whatever the arrival order, the
        // row with the highest changeSeq must win, which is the one the map kept.
        for (const ScoreRow& row : delivery) index.Apply(row);

        for (const std::string& country : {std::string(), std::string("FR"), std::string("JP")}) {
            std::vector<ScoreRow> expected = BruteForce(latest, country);
            auto top = index.Top(country, 25);
            ASSERT_EQ(top.size(), std::min<std::size_t>(25, expected.size()));
            for (std::size_t i = 0; i < top.size(); ++i) {
                EXPECT_EQ(top[i].userId, expected[i].userId) << "round " << round << " country " << country << " #" << i;
            }
            // Top is checked for 25 rows at most, but the rank of every player in the list is
            // checked.
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(index.RankOf(expected[i].userId, country), static_cast<std::int64_t>(i));
            }
            EXPECT_EQ(index.Size(country), expected.size());
        }
    }
}

// A board read in shares is gathered by several builders, each numbering the
// countries in the order it met them; taken together they rank as one.
TEST(RankIndex, BuildersTakenTogetherRankAsOne) {
    std::mt19937 random(5);
    const std::vector<std::string> countries = {"FR", "GB", "BR", "DE"};
    std::map<std::string, ScoreRow> latest;
    std::vector<RankIndex::Builder> parts(3);
    for (int i = 0; i < 3000; ++i) {
        ScoreRow row = Row("u" + std::to_string(i), static_cast<std::int64_t>(random() % 200),
                           countries[random() % countries.size()], i + 1, i + 1);
        row.metadata = "{\"n\":" + std::to_string(i) + "}";
        latest[row.userId] = row;
        // Each player goes to just one builder, picked at random, so the parts hold no duplicates
        // and may meet the countries in different orders.
        parts[random() % parts.size()].Add(row);
    }
    RankIndex::Builder whole = std::move(parts[0]);
    whole.Take(std::move(parts[1]));
    whole.Take(std::move(parts[2]));
    EXPECT_EQ(whole.Size(), latest.size());
    RankIndex index;
    index.Build(std::move(whole));
    for (const std::string& country : {std::string(), std::string("FR"), std::string("DE")}) {
        std::vector<ScoreRow> expected = BruteForce(latest, country);
        ASSERT_EQ(index.Size(country), expected.size()) << country;
        auto top = index.Top(country, expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(top[i].userId, expected[i].userId) << country << " #" << i;
            // A country number carried over from one builder without translation would show here
            // as the wrong country name.
            EXPECT_EQ(top[i].country, expected[i].country);
            EXPECT_EQ(top[i].metadata, expected[i].metadata);
        }
    }
}

// Thousands of rows: the lists span many blocks, which split and empty as rows
// move. A bulk build followed by updates must rank as a full sort does.
TEST(RankIndex, ABulkBuildThenUpdatesMatchesABruteForceSortAcrossManyBlocks) {
    std::mt19937 random(11);
    const std::vector<std::string> countries = {"FR", "GB", "BR"};
    std::map<std::string, ScoreRow> latest;
    std::int64_t seq = 0;
    std::vector<ScoreRow> initial;
    for (int i = 0; i < 6000; ++i) {
        ScoreRow row = Row("u" + std::to_string(i), static_cast<std::int64_t>(random() % 500),
                           countries[random() % countries.size()], 0, ++seq);
        // Set after the call because the sequence number is drawn inside it; on a first report the
        // amount is reached by that same change.
        row.reachedSeq = row.changeSeq;
        row.metadata = "{\"n\":" + std::to_string(i) + "}";
        latest[row.userId] = row;
        initial.push_back(row);
    }
    std::shuffle(initial.begin(), initial.end(), random);  // the database gives no order
    RankIndex index;
    index.Build(initial);
    for (int i = 0; i < 20000; ++i) {
        // Numbers 6000 to 6999 were not in the bulk build, so Apply has to insert them as new
        // rows.
        std::string user = "u" + std::to_string(random() % 7000);  // some new players too
        ScoreRow row = Row(user, static_cast<std::int64_t>(random() % 500), countries[random() % countries.size()],
                           0, ++seq);
        auto previous = latest.find(user);
        row.reachedSeq = previous != latest.end() && previous->second.amount == row.amount ? previous->second.reachedSeq
                                                                                           : row.changeSeq;
        latest[user] = row;
        // Changes arrive in rising order here, so not one may be refused.
        ASSERT_TRUE(index.Apply(row));
    }
    for (const std::string& country : {std::string(), std::string("GB")}) {
        std::vector<ScoreRow> expected = BruteForce(latest, country);
        ASSERT_EQ(index.Size(country), expected.size());
        auto top = index.Top(country, 1500);
        ASSERT_EQ(top.size(), 1500u);
        for (std::size_t i = 0; i < top.size(); ++i) ASSERT_EQ(top[i].userId, expected[i].userId) << country << " #" << i;
        // Every seventh rank is enough to sample the whole length of the list, well past the 1500
        // rows read from the top.
        for (std::size_t i = 0; i < expected.size(); i += 7) {
            ASSERT_EQ(index.RankOf(expected[i].userId, country), static_cast<std::int64_t>(i)) << country;
        }
    }
    // What a row carries survives its moves.
    auto found = index.Find("u5");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->amount, latest["u5"].amount);
    EXPECT_EQ(found->country, latest["u5"].country);
    // Compared with the map and not with a fixed text, because rows made in the update loop carry
    // no metadata of their own and replace the one given at the build.
    EXPECT_EQ(found->metadata, latest["u5"].metadata);
}

}  // namespace
}  // namespace server
