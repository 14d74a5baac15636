// The limits that keep outside input bounded: the log's throttle, the
// per-address allowances, the depth of documents and the request target.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "server/AddressLimiter.h"
#include "server/HttpRequest.h"
#include "server/JsonLimits.h"
#include "server/RowsJson.h"
#include "server/Log.h"
#include "server/PictureStore.h"
#include "server/WarningThrottle.h"

namespace server {
namespace {

using std::chrono::seconds;

TEST(WarningThrottle, WritesAFewOfEachKindAMinuteAndCountsTheRest) {
    WarningThrottle throttle(3, seconds(60));
    // The time is passed in by the caller, so whole minutes go by here without waiting.
    WarningThrottle::TimePoint start{};
    int written = 0;
    // The hundred calls spread over seconds 0 to 9, all within one minute: three are written and
    // 97 counted.
    for (int i = 0; i < 100; ++i) written += throttle.Allow("batch", start + seconds(i / 10)) ? 1 : 0;
    EXPECT_EQ(written, 3);
    EXPECT_TRUE(throttle.Allow("other kind", start));  // kinds are throttled apart
    EXPECT_TRUE(throttle.TakeSuppressed(start + seconds(30)).empty()) << "the minute is not over";

    // At exactly 60 seconds the minute counts as over. The other kind had nothing held back, so it
    // is not listed.
    auto taken = throttle.TakeSuppressed(start + seconds(60));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], std::make_pair(std::string("batch"), std::size_t{97}));
    EXPECT_TRUE(throttle.Allow("batch", start + seconds(61)));  // a new minute writes again
    EXPECT_TRUE(throttle.TakeSuppressed(start + seconds(200)).empty()) << "nothing suppressed since";

    for (int i = 0; i < 5; ++i) throttle.Allow("batch", start + seconds(300));
    // Only one second has passed, so without the last argument nothing would be returned yet. Five
    // calls less the three written leave two.
    auto flushed = throttle.TakeSuppressed(start + seconds(301), true);  // at shutdown
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_EQ(flushed[0].second, 2u);
}

TEST(Log, LinesAreBoundedOneLineEachAndThrottledByKind) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so the previous one has to be put back before the test
    // ends; a later log line would otherwise reach a destroyed object.
    auto previous = Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Log::Warning("name\nfake 2026-01-01T00:00:00Z error forged\r\x1b[2J" + std::string(5000, 'x'));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find_first_of("\n\r\x1b"), std::string::npos) << "a caller's text cannot start a line";
    // The cut text has kMaxLineBytes bytes, and the three dots come on top of that.
    EXPECT_EQ(lines[0].size(), Log::kMaxLineBytes + 3);
    EXPECT_TRUE(lines[0].ends_with("..."));

    lines.clear();
    for (int i = 0; i < 25; ++i) Log::Throttled("hardening_test_flood", "refused request " + std::to_string(i));
    Log::Throttled("hardening_test_other", "another kind");
    // Of the 25 warnings 15 are held back, so ten are written, plus one for the other kind, which
    // has its own count.
    EXPECT_EQ(lines.size(), Log::kThrottledPerMinute + 1);
    Log::FlushSuppressed();
    const std::string summary = "suppressed 15 more \"hardening_test_flood\" warnings in the last minute";
    EXPECT_NE(std::find(lines.begin(), lines.end(), summary), lines.end());
    Log::SetSink(previous);
}

TEST(AddressLimiter, AMinutesWorthAtOnceThenItAccrues) {
    AddressLimiter limiter(6);
    const std::int64_t t = 1000;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limiter.Allow("10.0.0.1", t)) << i;
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", t)) << "addresses are limited apart";
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t + 9)) << "one event accrues every 10 s";
    // The refused attempts cost nothing: had the one at t + 9 used up the accrued share, this one
    // would fail. It takes the whole event, so a second attempt in the same second is refused.
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t + 10));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t + 10));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t - 1000)) << "a clock that went back accrues nothing";
    int later = 0;
    // An hour would accrue 360 events; the limiter holds no more than six.
    for (int i = 0; i < 20; ++i) later += limiter.Allow("10.0.0.1", t + 3600) ? 1 : 0;
    EXPECT_EQ(later, 6) << "an hour idle still allows only a minute's worth at once";
}

TEST(JsonLimits, DepthIsCountedOutsideStringsOnly) {
    // The deepest accepted nesting is 64. Brackets inside a string do not count, which takes
    // following backslash escapes to find where the string ends.
    const std::pair<std::string, bool> cases[] = {
        {std::string(64, '[') + std::string(64, ']'), true},
        {std::string(65, '[') + std::string(65, ']'), false},
        {std::string(100000, '['), false},  // not even closed: refused without recursion
        {"{\"a\":\"" + std::string(1000, '[') + "\"}", true},
        {"{\"a\":\"\\\"" + std::string(1000, '{') + "\"}", true},  // an escaped quote does not end the string
        {"[" + std::string(10000, ']'), true},                      // stray closers are for the parser to refuse
    };
    for (const auto& [text, within] : cases) EXPECT_EQ(JsonLimits::WithinDepth(text), within) << text.substr(0, 40);
    // Too deep and malformed give the same discarded value, so a caller has one check to make for
    // both.
    EXPECT_TRUE(JsonLimits::Parse(std::string(65, '[') + std::string(65, ']')).is_discarded());
    EXPECT_EQ(JsonLimits::Parse(R"({"a":[1,{"b":2}]})")["a"][1]["b"], 2);
    EXPECT_TRUE(JsonLimits::Parse("{\"a\":").is_discarded());
}

// The metadata check: a JSON object within the depth, read as strictly as a batch.
TEST(JsonLimits, IsObjectTakesOnlyAnObjectABatchCouldCarry) {
    // The object itself is the first level: 63 arrays inside it reach 64 and pass, 64 arrays reach
    // 65 and fail. Integers pass from the signed 64-bit minimum up to the unsigned maximum.
    const std::pair<std::string, bool> cases[] = {
        {R"({"user_name":"Player","is_vip":"True"})", true},
        {" \n{}\t", true},
        {"[]", false},
        {"\"{}\"", false},
        {"{} {}", false},
        {"{\"a\":", false},
        {"", false},
        {"   ", false},
        {"{\"a\":" + std::string(64, '[') + std::string(64, ']') + "}", false},
        {"{\"a\":" + std::string(63, '[') + std::string(63, ']') + "}", true},
        {"{\"a\":1,}", false},
        {"nul", false},
        {"{\"a\":\"\xff\"}", false},          // not UTF-8
        {R"({"a":"\ud800"})", false},          // half a surrogate pair
        {R"({"a":123456789012345678901234567890})", false},  // past 64 bits, as in a batch
        {R"({"a":-9223372036854775808,"b":18446744073709551615})", true},
    };
    for (const auto& [text, object] : cases) {
        EXPECT_EQ(JsonLimits::IsObject(text), object) << text.substr(0, 40);
    }
}

// The answers' own string writer: byte for byte what the JSON library writes, bad UTF-8 included.
TEST(RowsJson, StringsAreWrittenAsTheJsonLibraryWritesThem) {
    // Lengths are given where a zero byte is part of the text, since the plain constructor would
    // stop at it. The length of 9 takes in the literal's closing zero after its eight control
    // characters.
    const std::string cases[] = {
        "",
        "2026-W53",
        "say \"hi\" \\ back",
        std::string("\x01\x1f\b\f\n\r\t\x7f", 9),
        std::string("nul\0inside", 10),
        "\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 \U0001f600",
        "\xe2\x80\xa8 line separator",
        "bad \xff\xfe bytes",
        "cut \xe2\x82",
    };
    for (const std::string& text : cases) {
        // Starting from a bracket shows that the function appends and keeps what is already there.
        std::string written = "[";
        AppendJsonString(written, text);
        // The arguments ask the library to leave non-ASCII text as UTF-8 and to put the
        // replacement character in place of bad bytes. By default it would throw on them.
        EXPECT_EQ(written, "[" + nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << text;
    }
}

TEST(HttpRequest, TargetsAreDecodedOnce) {
    HttpRequest request;
    ASSERT_TRUE(request.SetTarget("/images/Real%20Madrid+(2).png?key=a%2Bb+c&limit=5&limit=9&flag"));
    // A plus sign stays a plus in the path but means a space in the query. There %2B gives a real
    // plus, so "a%2Bb+c" becomes "a+b c".
    EXPECT_EQ(request.path, "/images/Real Madrid+(2).png");
    EXPECT_EQ(request.Param("key"), "a+b c");
    EXPECT_EQ(request.Param("limit"), "5") << "the first of repeated names counts";
    EXPECT_TRUE(request.HasParam("flag"));
    EXPECT_FALSE(request.HasParam("missing"));
    ASSERT_TRUE(request.SetTarget("/images/..%2Fserver.db"));
    EXPECT_EQ(request.path, "/images/../server.db") << "decoded, for the name check to refuse";
    // %25 becomes a percent sign and the result is not decoded again; a second pass would turn it
    // into a slash.
    ASSERT_TRUE(request.SetTarget("/a%252F"));
    EXPECT_EQ(request.path, "/a%2F");
    // Refused are targets that do not start with a slash, and escapes that are cut short or not
    // hexadecimal, in the query as well as in the path.
    for (const char* bad : {"", "images", "http://host/", "/%", "/%4", "/%zz", "/?a=%g0"}) {
        EXPECT_FALSE(request.SetTarget(bad)) << bad;
    }
    request.headers = {{"Content-Type", "text/plain"}};
    EXPECT_EQ(request.Header("content-type"), "text/plain");
    EXPECT_EQ(request.Header("Authorization"), "");
}

TEST(PictureStore, ServesOnlyRegularFilesInsideTheFolderAndFollowsNoLink) {
    // The process id keeps test runs at the same time out of each other's folder; what an earlier
    // run left there is removed first.
    auto root = std::filesystem::temp_directory_path() / ("brevanta-pictures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "images" / "folder.png");
    std::ofstream(root / "secret.txt") << "outside";
    std::ofstream(root / "images" / "messi.png") << "picture";
    std::filesystem::create_symlink(root / "secret.txt", root / "images" / "link.png");
    std::filesystem::create_symlink(root / "images" / "messi.png", root / "images" / "inner.png");
    PictureStore store(root / "images");
    EXPECT_EQ(store.Read("messi.png"), "picture");
    // These names are all well formed, so what lies behind them decides. The inner link is refused
    // although its target is a picture in the same folder: the rule is about links, not where they
    // lead.
    for (const char* refused : {"link.png", "inner.png", "folder.png", "missing.png"}) {
        EXPECT_FALSE(store.Read(refused)) << refused;
    }
    // Replacing a link writes a file in its place and leaves its target alone.
    ASSERT_TRUE(store.Write("link.png", "new"));
    // Since Read refuses links, getting the text back proves that a regular file now stands there.
    EXPECT_EQ(store.Read("link.png"), "new");
    std::ifstream secret(root / "secret.txt");
    std::string content;
    secret >> content;
    // Had Write opened the link instead of replacing it, this file would now hold "new".
    EXPECT_EQ(content, "outside");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace server
