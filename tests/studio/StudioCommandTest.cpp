/*
 * Runs studio command lines and judges them as a script would, by exit status and printed text.
 * The cases cover a broken catalogue, an unusable token or address and push options that make no
 * gift. A refused catalogue, token or address gives status 1, and faulty push options give 2.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "tests/studio/StudioRun.h"
#include "tests/studio/TestCatalogue.h"

namespace studio {
namespace {

using test::TempFolder;
using test::TestCatalogue;

using Run = test::CommandRun;
using test::Studio;

// The content build relies on the exit status and on the message naming the fault.
TEST(StudioCommand, CheckAndBuildRefuseABrokenCatalogue) {
    TempFolder folder;
    auto source = TestCatalogue::Valid();
    source.Write(folder.Path() / "good");
    // The bad catalogue differs from the good one in this value alone, so the refusals below can
    // only be due to it.
    source.levels[0]["questions"][0]["keyboard"] = "xx";
    source.Write(folder.Path() / "bad");
    const std::string good = (folder.Path() / "good").string();
    const std::string bad = (folder.Path() / "bad").string();
    const std::string out = (folder.Path() / "out").string();

    const auto passed = Studio("check " + good);
    EXPECT_EQ(passed.status, 0) << passed.output;
    EXPECT_NE(passed.output.find("no problems"), std::string::npos) << passed.output;

    const auto failed = Studio("check " + bad);
    EXPECT_EQ(failed.status, 1) << failed.output;
    // The message must lead to the fault: file, question number, answer and the offending value.
    EXPECT_NE(failed.output.find(bad + "/levels/01-level.json: question 101 (MESSI): unknown keyboard \"xx\""),
              std::string::npos)
        << failed.output;

    const auto refused = Studio("build " + bad + " --out " + out);
    EXPECT_EQ(refused.status, 1) << refused.output;
    // Must come before the successful build, which uses the same output folder. A refused build
    // may not leave even an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out"));

    // The file ends in a newline, yet the link checked below ends with the key itself, so the
    // newline has to be stripped.
    test::WriteText(folder.Path() / "key", "AbC123\n");
    const auto built =
        Studio("build " + good + " --out " + out + " --server-base http://10.1.2.3:8640 --country-key-file " +
               (folder.Path() / "key").string());
    EXPECT_EQ(built.status, 0) << built.output;
    for (const char* file :
         {"db.json", "names.json", "documents/General/generalData.json", "documents/General/data_worldwide.json"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "out" / file)) << file;
    }
    const auto general =
        nlohmann::json::parse(std::ifstream(folder.Path() / "out" / "documents/General/generalData.json"));
    EXPECT_EQ(general["ipLink"], "http://10.1.2.3:8640/country/?key=AbC123");
    EXPECT_EQ(built.output.find("AbC123"), std::string::npos) << "the key must not be printed";
}

TEST(StudioCommand, ServerCommandsNeedAReadableToken) {
    TempFolder folder;
    // A file holding only a newline counts as empty, and the message must say so instead of
    // reporting a failed connection.
    test::WriteText(folder.Path() / "empty", "\n");
    const auto run = Studio("messages --server http://127.0.0.1:9 --token-file " + (folder.Path() / "empty").string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("is empty"), std::string::npos) << run.output;
    const auto usage = Studio("leaderboard --server http://127.0.0.1:9 --token-file x --type daily");
    EXPECT_NE(usage.status, 0) << usage.output;
    // The quotes keep the address one argument. This test never creates the token file x, yet the
    // message must be about the address, so that is judged first.
    const auto notAnAddress = Studio("periods --server 'file:///etc/passwd' --token-file x");
    EXPECT_EQ(notAnAddress.status, 1) << notAnAddress.output;
    EXPECT_NE(notAnAddress.output.find("http:// or https://"), std::string::npos) << notAnAddress.output;
}

// A push that is not one is refused before anything is sent (the server address is closed).
TEST(StudioCommand, PushRefusesOptionsThatMakeNoGift) {
    TempFolder folder;
    test::WriteText(folder.Path() / "token", "t\n");
    const std::string common = "push --server http://127.0.0.1:9 --token-file " + (folder.Path() / "token").string();
    const std::string token(32, 'a');
    // Each row has a fault in its options and a part of the message expected for it. 2147483648 is
    // one more than a signed 32-bit integer can hold, so it must be refused as too large and not
    // wrap to a negative number.
    const struct {
        const char* options;
        const char* says;
    } cases[] = {
        {" --type gems --amount 5 --all", "--type must be coins or hints"},
        {" --type coins --amount 0 --all", "--amount must be a whole number from 1 to 1000000"},
        {" --type coins --amount -5 --all", "--amount must be a whole number"},
        {" --type coins --amount 2147483648 --all", "--amount must be a whole number"},
        {" --type coins --amount 5", "give exactly one of --to TOKEN and --all"},
        {" --type hints --amount 5 --all --to ", "give exactly one of --to TOKEN and --all"},
        {" --type hints --amount 5 --to abc", "--to must be a game's push token"},
    };
    for (const auto& c : cases) {
        // Only the row that ends in "--to " gets the 32-character token appended. Its token is
        // then well formed, which leaves giving both --to and --all as the fault.
        const std::string options = std::string(c.options) + (std::string(c.options).ends_with("--to ") ? token : "");
        const auto run = Studio(common + options);
        // Status 2 sets wrong options apart from the 1 that a failed push returns.
        EXPECT_EQ(run.status, 2) << options << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << options << "\n" << run.output;
    }
}

}  // namespace
}  // namespace studio
