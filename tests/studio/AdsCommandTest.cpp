// `brevanta-studio ads publish` and `ads list` against the real studio server on loopback.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/server/ServerProcess.h"
#include "tests/studio/StudioRun.h"
#include "tests/studio/TestCatalogue.h"

namespace studio {
namespace {

using nlohmann::json;
using test::TempFolder;

using test::CommandRun;
using test::Studio;

// Starts a server for each test and lays out one folder: a right and a wrong token file beside a
// clips folder with two pictures. A test goes from Inventory, which writes the JSON file, to
// Publish and List, which run the command and return its status and output.
class AdsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.LogText();
        test::WriteText(folder.Path() / "token", server.Settings().token + "\n");
        test::WriteText(folder.Path() / "wrong", "not-the-token\n");
        std::filesystem::create_directories(folder.Path() / "clips");
        test::WriteText(folder.Path() / "clips" / "ad_goal.png", "\x89PNG\r\n\x1a\ngoal");
        test::WriteText(folder.Path() / "clips" / "ad_tiles.png", "\x89PNG\r\n\x1a\ntiles");
    }

    std::string Inventory(const json& clips) {
        // Each call writes a new file, so one test can hold several inventories side by side.
        const auto path = folder.Path() / ("inventory" + std::to_string(++written) + ".json");
        test::WriteText(path, json{{"fill", true}, {"clips", clips}}.dump());
        return path.string();
    }

    // The token argument names a file in the test folder, not the token itself; "wrong" picks the
    // file whose content the server does not accept.
    CommandRun Publish(const std::string& inventory, const char* token = "token") {
        return Studio("ads publish " + inventory + " --pictures " + (folder.Path() / "clips").string() + " --server " +
                      Url() + " --token-file " + (folder.Path() / token).string());
    }

    CommandRun List() { return Studio("ads list --server " + Url() + " --token-file " + (folder.Path() / "token").string()); }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/"; }

    static json Clip(const char* name) { return {{"name", name}, {"rows", 2}, {"extraFrames", 0}, {"seconds", 8}}; }

    server::test::ServerProcess server;
    TempFolder folder;
    int written = 0;
};

TEST_F(AdsCommand, PublishUploadsTheClipsAndListShowsWhatTheGameReceives) {
    const auto published = Publish(Inventory(json::array({Clip("ad_goal.png"), Clip("ad_tiles.png")})));
    ASSERT_EQ(published.status, 0) << published.output;
    EXPECT_NE(published.output.find("2 clips"), std::string::npos) << published.output;
    // Fetches the picture straight from the server, so its bytes are checked independently of what
    // the command prints.
    auto picture = server.Client()->Get("/ads/clips/ad_tiles.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->body, "\x89PNG\r\n\x1a\ntiles");
    const auto list = List();
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("fill: on, 2 clips"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("ad_goal.png  rows 2  extraFrames 0  8 s"), std::string::npos) << list.output;
}

TEST_F(AdsCommand, AFaultyInventoryChangesNothingOnTheServer) {
    ASSERT_EQ(Publish(Inventory(json::array({Clip("ad_goal.png")}))).status, 0);
    json badLink = Clip("ad_goal.png");
    badLink["link"] = "javascript:alert(1)";
    // The four commands run in order while this array is being built, before the first check. The
    // name "../token" leads from the clips folder to a file that exists, so the refusal has to
    // come from the name and not from a missing picture.
    const struct {
        const char* what;
        CommandRun run;
        const char* says;
    } cases[] = {
        {"a picture missing", Publish(Inventory(json::array({Clip("ad_goal.png"), Clip("missing.png")}))), "no picture"},
        {"a name with a folder", Publish(Inventory(json::array({Clip("../token")}))), "no plain file name"},
        {"a link that is not a web address", Publish(Inventory(json::array({badLink}))), "not an http or https address"},
        {"the wrong token", Publish(Inventory(json::array({Clip("ad_tiles.png")})), "wrong"), "is the studio token right?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run.status, 1) << c.what << ": " << c.run.output;
        EXPECT_NE(c.run.output.find(c.says), std::string::npos) << c.what << ": " << c.run.output;
    }
    const auto list = List();
    // Still the one clip published at the start. The newline in the expected text also pins the
    // singular, as "1 clips" would not match.
    EXPECT_NE(list.output.find("fill: on, 1 clip\n"), std::string::npos) << list.output;
    // The attempt with the wrong token was the one naming ad_tiles.png, so its absence shows that
    // nothing of that attempt was kept.
    EXPECT_EQ(list.output.find("ad_tiles"), std::string::npos) << list.output;
}

}  // namespace
}  // namespace studio
