// The house-ad endpoints of the real server: the inventory the studio publishes, checked on the
// way in and again on the way out, and the clips it lists.
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/server/ServerProcess.h"

namespace server {
namespace {

using nlohmann::json;
using test::ServerProcess;

// Eight bytes are enough: the server stores and serves pictures as they are.
const std::string kPicture = "\x89PNG\r\n\x1a\nsheet";

// GoogleTest makes a new fixture for each test, so each has its own server and store and no
// inventory carries over.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so the tests may assume a running server.
        ASSERT_TRUE(server.Start()) << server.LogText();
        // Each stream is a temporary that closes at the end of its statement, so the pictures are
        // complete on disk before the first request.
        std::ofstream(server.Folder() / "images" / "ad_goal.png", std::ios::binary) << kPicture;
        // In the store but never in an inventory here: it shows that a clip is served because it
        // is listed, not because the file exists.
        std::ofstream(server.Folder() / "images" / "level_1.png", std::ios::binary) << kPicture;
    }

    httplib::Headers Studio() const { return {{"Authorization", "Bearer " + server.Settings().token}}; }

    // Returns 0 when there was no answer at all, which matches none of the statuses the tests
    // expect.
    int Publish(const std::string& body, bool withToken = true) {
        auto answer = server.Client()->Put("/ads/inventory", withToken ? Studio() : httplib::Headers{}, body,
                                           "application/json");
        return answer ? answer->status : 0;
    }

    // Parses without exceptions: an answer that is not JSON becomes a discarded value, and the
    // caller's comparison fails instead of the test aborting on a throw.
    json List() {
        auto answer = server.Client()->Get("/ads/list");
        EXPECT_TRUE(answer && answer->status == 200);
        return answer ? json::parse(answer->body, nullptr, false) : json();
    }

    ServerProcess server;
};

// Meets every rule of the inventory. The refusal cases start from it and break one thing at a
// time, so it has to stay valid.
const json kGoal = {{"name", "ad_goal.png"}, {"rows", 2}, {"extraFrames", 0}, {"seconds", 8},
                    {"link", "https://example.org/brevanta"}};

TEST_F(HouseAdsTest, WithoutAnInventoryThereIsNoFill) {
    // The parentheses around the expected value are needed: without them the macro would split it
    // at the commas inside the braces.
    EXPECT_EQ(List(), (json{{"fill", false}, {"clips", json::array()}}));
    EXPECT_EQ(server.Client()->Get("/ads/clips/ad_goal.png")->status, 404);
}

TEST_F(HouseAdsTest, APublishedInventoryIsListedAndServesOnlyItsOwnClips) {
    // The inner braces around kGoal make a list with one clip in it.
    ASSERT_EQ(Publish(json{{"fill", true}, {"clips", {kGoal}}}.dump()), 204);
    const json list = List();
    EXPECT_EQ(list["fill"], true);
    ASSERT_EQ(list["clips"].size(), 1u);
    EXPECT_EQ(list["clips"][0], kGoal);
    auto clip = server.Client()->Get("/ads/clips/ad_goal.png");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->status, 200);
    EXPECT_EQ(clip->body, kPicture);
    EXPECT_EQ(clip->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(server.Client()->Get("/ads/clips/level_1.png")->status, 404) << "not a second picture host";
    // %2F decodes to a slash. The name is refused as malformed with 400, rather than looked up and
    // reported missing with 404.
    EXPECT_EQ(server.Client()->Get("/ads/clips/..%2Ftoken")->status, 400);

    // The studio can turn the fill off without taking the clips away.
    ASSERT_EQ(Publish(json{{"fill", false}, {"clips", {kGoal}}}.dump()), 204);
    EXPECT_EQ(List()["fill"], false);
}

TEST_F(HouseAdsTest, ABadInventoryIsRefusedAndTheStoredOneKept) {
    // There has to be a good inventory first, or the last check would have nothing to find kept.
    ASSERT_EQ(Publish(json{{"fill", true}, {"clips", {kGoal}}}.dump()), 204);
    // Copies the valid clip and replaces one field, so that each refusal can be put down to that
    // field alone.
    auto with = [](const char* key, json value) {
        json clip = kGoal;
        clip[key] = std::move(value);
        return json{{"fill", true}, {"clips", {clip}}}.dump();
    };
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"not JSON", "{\"fill\": tru"},
        {"no fill flag", json{{"clips", {kGoal}}}.dump()},
        {"clips not a list", json{{"fill", true}, {"clips", "ad_goal.png"}}.dump()},
        {"a name with a folder", with("name", "../token")},
        {"a name not in the store", with("name", "missing.png")},
        {"a script address", with("link", "javascript:alert(1)")},
        {"a file address", with("link", "file:///etc/passwd")},
        {"too many rows", with("rows", 99)},
        {"a fractional length", with("seconds", 7.5)},
        {"too short", with("seconds", 1)},
        {"too many empty cells", with("extraFrames", 10)},
        {"too many clips", json{{"fill", true}, {"clips", json(std::vector<json>(21, kGoal))}}.dump()},
        {"nested too deep", std::string(200, '[') + std::string(200, ']')},
    };
    for (const auto& c : cases) EXPECT_EQ(Publish(c.body), 400) << c.what;
    // The body is valid this time, so the missing token is the only reason to refuse it.
    EXPECT_EQ(Publish(json{{"fill", true}, {"clips", {kGoal}}}.dump(), false), 401) << "the studio token is needed";
    EXPECT_EQ(List()["clips"], json::array({kGoal}));
}

TEST_F(HouseAdsTest, AStoredInventoryThatBreaksTheRulesIsServedWithoutItsBadClips) {
    // Written past the checks, as a document.
    json bad = kGoal;
    bad["link"] = "javascript:alert(1)";
    json path = kGoal;
    path["name"] = "../token";
    // The good clip comes last, so it is listed only if the server drops the bad ones and goes on,
    // rather than stopping at the first.
    const json stored = {{"fill", true}, {"clips", {bad, path, kGoal}}};
    // The documents endpoint stores the JSON without applying the ad rules, which makes it a way
    // to get such an inventory into the store.
    auto put = server.Client()->Put("/documents/Ads/inventory", Studio(), stored.dump(), "application/json");
    ASSERT_TRUE(put && put->status == 204);
    EXPECT_EQ(List()["clips"], json::array({kGoal}));

    const json onlyBad = {{"fill", true}, {"clips", {bad}}};
    put = server.Client()->Put("/documents/Ads/inventory", Studio(), onlyBad.dump(), "application/json");
    ASSERT_TRUE(put && put->status == 204);
    // The stored flag still says true, but with no clip left the answer is the same as with no
    // inventory at all.
    EXPECT_EQ(List(), (json{{"fill", false}, {"clips", json::array()}}));
}

}  // namespace
}  // namespace server
