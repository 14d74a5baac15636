/*
 * Checks the small rules applied to outside input, with no database or server running: picture
 * names, secrets, how fast an amount may rise, and the country of an address. Several tests run a
 * table of cases through one call and name the case on failure. The raise tests that take many
 * steps feed each decision's allowance back in as the next held state, because Decide gets that
 * state from its caller.
 */
#include <gtest/gtest.h>

#include <optional>

#include "server/CountryTable.h"
#include "server/PictureStore.h"
#include "server/RaiseLimit.h"
#include "server/Secrets.h"

namespace server {
namespace {

TEST(PictureNames, OnlyOneSafePathComponentIsAccepted) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Spaces, brackets and UTF-8 letters pass. Two dots in a row are refused even inside a name,
    // and a percent sign is refused as it stands, without decoding what follows it.
    const Case cases[] = {
        {"messi.png", true},       {"full_messi.png", true}, {"Real Madrid (2).jpg", true},
        {"Müller.png", true},      {"", false},              {"..", false},
        {"../server.db", false},   {"a/b.png", false},       {"a\\b.png", false},
        {".hidden", false},        {"a..png", false},        {"x\n.png", false},
        {"%2e%2e", false},         {"name?.png", false},     {"\0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureStore::IsValidName(c.name), c.valid) << c.name;
    // Letters only, so the one byte above the maximum is the sole reason to refuse.
    EXPECT_FALSE(PictureStore::IsValidName(std::string(PictureStore::kMaxNameBytes + 1, 'a')));
}

TEST(PictureNames, ContentTypeFollowsTheExtension) {
    EXPECT_EQ(PictureStore::ContentType("a.png"), "image/png");
    EXPECT_EQ(PictureStore::ContentType("a.JPG"), "image/jpeg");
    EXPECT_EQ(PictureStore::ContentType("a.jpeg"), "image/jpeg");
    EXPECT_EQ(PictureStore::ContentType("a.bin"), "application/octet-stream");
}

TEST(Secrets, EqualOnlyForTheSameNonEmptyText) {
    EXPECT_TRUE(Secrets::Equal("s3cret", "s3cret"));
    EXPECT_FALSE(Secrets::Equal("s3cre", "s3cret"));
    EXPECT_FALSE(Secrets::Equal("s3cretX", "s3cret"));
    EXPECT_FALSE(Secrets::Equal("S3cret", "s3cret"));
    EXPECT_FALSE(Secrets::Equal("", ""));
    EXPECT_EQ(Secrets::BearerToken("Bearer abc"), "abc");
    EXPECT_EQ(Secrets::BearerToken("Basic abc"), "");
    EXPECT_EQ(Secrets::BearerToken("Bearer "), "");
}

struct RaiseCase {
    const char* what;
    std::optional<RaiseLimit::Previous> previous;  // amount, allowance, at
    std::int64_t amount;
    std::int64_t now;
    std::optional<std::int64_t> periodStart;
    RaiseDecision expected;  // store, flag, allowance
};

TEST(RaiseLimit, AnAllowanceAccruesUpToItsCapAndRaisesSpendIt) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Allowances are in sixtieths of a point, so 60 a minute accrues 60 units a second and 3600
    // units pay for 60 points. From 10 with 3600 held, a minute later 7200 units cover a rise of
    // 120, to 130 but not 131. A refusal returns the old allowance without the accrual. A first
    // report may reach the period's time plus a minute's worth: 600 s give 600 + 60 = 660. Above
    // that it is flagged yet stored.
    const RaiseCase cases[] = {
        {"within what is held", RaiseLimit::Previous{10, 3600, 1000}, 70, 1000, 0, {true, false, 0}},
        {"one over what is held", RaiseLimit::Previous{10, 3600, 1000}, 71, 1000, 0, {false, true, 3600}},
        {"a minute accrues a minute's worth", RaiseLimit::Previous{10, 3600, 1000}, 130, 1060, 0, {true, false, 0}},
        {"and no more", RaiseLimit::Previous{10, 3600, 1000}, 131, 1060, 0, {false, true, 3600}},
        {"spent allowance refuses the next small step", RaiseLimit::Previous{70, 0, 1000}, 71, 1000, 0,
         {false, true, 0}},
        {"half a minute accrues half", RaiseLimit::Previous{70, 0, 1000}, 100, 1030, 0, {true, false, 0}},
        {"falling keeps and accrues the allowance", RaiseLimit::Previous{100, 300, 1000}, 3, 1060, 0,
         {true, false, 3900}},
        {"a clock that went back accrues nothing", RaiseLimit::Previous{10, 3600, 2000}, 71, 1000, 0,
         {false, true, 3600}},
        {"a long wait fills only the cap", RaiseLimit::Previous{0, 0, 0}, 86401, 1000000000, 0,
         {false, true, 0}},
        {"the cap itself is allowed", RaiseLimit::Previous{0, 0, 0}, 86400, kMax / 2, 0, {true, false, 0}},
        {"a first report within the period's time", std::nullopt, 660, 1600, 1000, {true, false, 0}},
        {"a first report above it is stored but flagged", std::nullopt, 661, 1600, 1000, {true, true, 0}},
        {"a first all-time report is bounded by the cap", std::nullopt, 86401, 1600, std::nullopt,
         {true, true, 0}},
        {"a first report of nothing", std::nullopt, 0, 1000, 1000, {true, false, 3600}},
    };
    // The case with now at kMax / 2 also guards the arithmetic: that many seconds times 60 would
    // overflow 64 bits, and the result must still be the cap.
    RaiseLimit limit{60};  // a day's worth at most: 86,400 (allowances in sixtieths)
    for (const RaiseCase& c : cases) {
        RaiseDecision decision = limit.Decide(c.previous, c.amount, c.now, c.periodStart);
        EXPECT_EQ(decision.store, c.expected.store) << c.what;
        EXPECT_EQ(decision.flag, c.expected.flag) << c.what;
        EXPECT_EQ(decision.allowance, c.expected.allowance) << c.what;
    }
}

TEST(RaiseLimit, ManySmallStepsRiseNoFasterThanOneLargeOne) {
    RaiseLimit limit{60};
    RaiseLimit::Previous held{100, 0, 0};
    std::int64_t now = 0;
    for (int step = 0; step < 10000; ++step) {
        if (step % 50 == 0) now += 1;  // a batch of 50 a second
        RaiseDecision decision = limit.Decide(held, held.amount + 60, now, 0);
        // A refused step leaves held untouched, its time included, so the wait goes on counting. A
        // step of 60 costs 3600 units, or 60 seconds of accrual, so steps succeed at 60, 120 and
        // 180 seconds and the amount ends at 280.
        if (decision.store) held = {held.amount + 60, decision.allowance, now};
    }
    // 200 seconds at 60 a minute: 200 above the start, in whole steps of 60.
    EXPECT_LE(held.amount, 100 + 200);
    EXPECT_GE(held.amount, 100 + 120);
}

TEST(RaiseLimit, ASlowRateAccruesAcrossFrequentReports) {
    RaiseLimit limit{1};  // one a minute
    RaiseLimit::Previous held{5, 0, 0};
    // Unchanged amounts every ten seconds keep what has accrued so far, to the second.
    for (std::int64_t now = 10; now < 60; now += 10) {
        RaiseDecision same = limit.Decide(held, 5, now, 0);
        ASSERT_TRUE(same.store);
        held = {5, same.allowance, now};
    }
    // Nine more seconds make 59 units, one short. The refusal is not written back to held, so the
    // next line starts from the same 50 and reaches 60.
    EXPECT_FALSE(limit.Decide(held, 6, 59, 0).store);
    EXPECT_TRUE(limit.Decide(held, 6, 60, 0).store);
}

TEST(CountryTable, LongestPrefixWinsForBothFamilies) {
    auto table = CountryTable::Parse(
        "# test table\n"
        "10.0.0.0/8 FR\n"
        "10.1.0.0/16, GB\n"
        "10.1.2.3/32\tIE\n"
        "2001:db8::/32 DE\n"
        "2001:db8:1::/48 AT\n");
    ASSERT_TRUE(table);
    table->SetLoopbackDefault("IL");
    // An IPv4 address written in IPv6 form is looked up in the IPv4 ranges. Unknown and unreadable
    // addresses both give an empty country, not an error.
    const std::pair<const char*, const char*> cases[] = {
        {"10.9.9.9", "FR"},       {"10.1.9.9", "GB"},  {"10.1.2.3", "IE"}, {"11.0.0.1", ""},
        {"2001:db8:5::1", "DE"},  {"2001:db8:1::9", "AT"}, {"::ffff:10.1.2.3", "IE"},
        {"127.0.0.1", "IL"},      {"::1", "IL"},       {"not an address", ""},
    };
    for (const auto& [address, country] : cases) EXPECT_EQ(table->Lookup(address), country) << address;
}

TEST(CountryTable, RefusesBadLines) {
    // One bad line yields no table at all, rather than a table without that line.
    for (const char* text : {"10.0.0.0/33 FR\n", "10.0.0.0/8\n", "10.0.0.0/8 fra\n", "banana FR\n",
                             "10.0.0.0/8 FR extra\n", "10.0.0.0/x FR\n"}) {
        EXPECT_FALSE(CountryTable::Parse(text)) << text;
    }
}

TEST(CountryTable, ALoopbackEntryInTheTableOverridesTheDefault) {
    auto table = CountryTable::Parse("127.0.0.0/8 PT\n");
    ASSERT_TRUE(table);
    // Set after parsing, yet the table's own entry still wins: the default only fills a gap.
    table->SetLoopbackDefault("IL");
    EXPECT_EQ(table->Lookup("127.0.0.1"), "PT");
}

}  // namespace
}  // namespace server
