#include <gtest/gtest.h>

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
    const Case cases[] = {
        {"messi.png", true},       {"full_messi.png", true}, {"Real Madrid (2).jpg", true},
        {"Müller.png", true},      {"", false},              {"..", false},
        {"../server.db", false},   {"a/b.png", false},       {"a\\b.png", false},
        {".hidden", false},        {"a..png", false},        {"x\n.png", false},
        {"%2e%2e", false},         {"name?.png", false},     {"\0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureStore::IsValidName(c.name), c.valid) << c.name;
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

TEST(RaiseLimit, BoundsTheRiseByTheTimeSinceTheLastReport) {
    RaiseLimit limit{60};
    EXPECT_TRUE(limit.Allows(10, 1000, 70, 1000));    // one minute's slack at once
    EXPECT_FALSE(limit.Allows(10, 1000, 71, 1000));
    EXPECT_TRUE(limit.Allows(10, 1000, 130, 1060));   // a minute later: two minutes' worth
    EXPECT_FALSE(limit.Allows(10, 1000, 131, 1060));
    EXPECT_TRUE(limit.Allows(100, 1000, 3, 1000));    // falling is always allowed
    EXPECT_TRUE(limit.Allows(10, 2000, 70, 1000));    // a clock that went back counts as no time
    EXPECT_FALSE(limit.Allows(10, 2000, 71, 1000));
    EXPECT_TRUE(limit.Allows(0, 0, 1000000000, std::numeric_limits<std::int64_t>::max() / 2));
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
    const std::pair<const char*, const char*> cases[] = {
        {"10.9.9.9", "FR"},       {"10.1.9.9", "GB"},  {"10.1.2.3", "IE"}, {"11.0.0.1", ""},
        {"2001:db8:5::1", "DE"},  {"2001:db8:1::9", "AT"}, {"::ffff:10.1.2.3", "IE"},
        {"127.0.0.1", "IL"},      {"::1", "IL"},       {"not an address", ""},
    };
    for (const auto& [address, country] : cases) EXPECT_EQ(table->Lookup(address), country) << address;
}

TEST(CountryTable, RefusesBadLines) {
    for (const char* text : {"10.0.0.0/33 FR\n", "10.0.0.0/8\n", "10.0.0.0/8 fra\n", "banana FR\n",
                             "10.0.0.0/8 FR extra\n", "10.0.0.0/x FR\n"}) {
        EXPECT_FALSE(CountryTable::Parse(text)) << text;
    }
}

TEST(CountryTable, ALoopbackEntryInTheTableOverridesTheDefault) {
    auto table = CountryTable::Parse("127.0.0.0/8 PT\n");
    ASSERT_TRUE(table);
    table->SetLoopbackDefault("IL");
    EXPECT_EQ(table->Lookup("127.0.0.1"), "PT");
}

}  // namespace
}  // namespace server
