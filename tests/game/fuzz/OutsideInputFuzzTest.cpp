/*
 * Feeds randomly damaged copies of real content and of a real save to the loading code and checks
 * what must survive. Each test first loads the intact package to get a valid state, then damages
 * the bytes again for each case, starting from the good original. The content test expects a
 * failed merge to leave the database as it was and a successful one to keep solved questions. The
 * save test expects the backup to stand in when the main save cannot be loaded whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Http.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/ContentMerge.h"
#include "game/startup/DocumentsClient.h"
#include "game/startup/OfflineData.h"
#include "game/state/GameData.h"
#include "game/state/OutsideJson.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveUtilities.h"
#include "tests/game/startup/StartupFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int kCases = 400;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, so callers have to check for that themselves.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One damage of a few kinds a disk, a proxy or an attacker does: flipped bytes, a cut, a span
// repeated, brackets piled up, a value swapped for another type, bytes that are not UTF-8.
std::string Mutate(std::string text, engine::Random& random) {
    const int edits = random.Range(1, 4);
    // A cut at position 0 empties the text, and then no position is left to pick for a further
    // edit.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random.NextBelow(text.size());
        switch (random.Range(0, 7)) {
            case 0: text[at] = static_cast<char>(text[at] ^ (1 << random.Range(0, 8))); break;
            case 1: text.resize(at); break;
            case 2: text.insert(at, text.substr(at, random.NextBelow(200) + 1)); break;
            // The brackets are never closed, so thousands of them in a row test how the parser
            // copes with very deep nesting.
            case 3: text.insert(at, std::string(random.NextBelow(5000) + 1, random.Range(0, 2) ? '[' : '{')); break;
            case 4: {
                // Takes the next digit at or after the chosen place. A lone 5 turned into "lots"
                // is still valid JSON with the wrong type, while 123 may become 1"lots"3, which no
                // longer parses.
                const std::size_t digit = text.find_first_of("0123456789", at);
                if (digit != std::string::npos) text.replace(digit, 1, random.Range(0, 2) ? "\"lots\"" : "{}");
                break;
            }
            case 5: text.insert(at, "\xff\xfe\xc3"); break;
            default: {
                const std::size_t quote = text.find('"', at);
                if (quote != std::string::npos) text.erase(quote, 1);
            }
        }
    }
    // The text can come back unchanged, for instance when no digit or quote follows the chosen
    // place, so the tests must not assume that a case is broken.
    return text;
}

class OutsideInputFuzzTest : public testing::StartupFixture {
protected:
    // Broken input may be logged for hundreds of cases, so messages are swallowed during a test.
    // SetSink hands back the previous sink, which TearDown puts back for the tests that follow.
    void SetUp() override { quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {}); }
    void TearDown() override { engine::Log::SetSink(quiet); }
    engine::Log::Sink quiet;
    const std::string package = ReadFile(fs::path(BREVANTA_CONTENT_DIR) / "db.json");
};

TEST_F(OutsideInputFuzzTest, DamagedContentNeverCrashesAndAFailedMergeChangesNothing) {
    // With an empty package each mutation would be empty too, and the loop would pass without
    // testing anything.
    ASSERT_FALSE(package.empty());
    const ContentRules rules = ContentRules::ForBuild();
    GameData& profile = GameData::Instance();
    CloudSettings& settings = CloudSettings::Instance();
    ASSERT_TRUE(OfflineData::ApplyPackage(nlohmann::json::parse(package), "data_worldwide", profile, settings, rules));
    // One solved question is the progress that the merges below must keep. The copy is taken after
    // it is set, so it is part of the baseline.
    profile.levelsDataBase[0].levelProgresses[0].levels[0].isDone = true;
    const LevelsDataBase saved = profile.levelsDataBase[0];

    // A fixed seed repeats the same damage on each run, so the case number in a failure is enough
    // to find its input again.
    engine::Random random(2026);
    for (int i = 0; i < kCases; ++i) {
        const std::string damaged = Mutate(package, random);
        const auto document = OutsideJson::Parse(damaged, "case " + std::to_string(i));
        // The same bytes as a server's answer.
        const auto answer = DocumentsClient::FromAnswer(engine::HttpResult::Success(200, damaged), "case");
        // The client must agree with the parser: a 200 answer counts as found exactly when its
        // body parses and is an object. An array or a bare number is valid JSON but not a
        // document.
        EXPECT_EQ(answer.status == DocumentsClient::Status::Found, document && document->is_object()) << i;
        if (!document) continue;
        const auto general = document->is_object() ? document->find("General") : document->end();
        if (!document->is_object() || general == document->end() || !general->is_object()) continue;
        const auto content = general->find("data_worldwide");
        if (content == general->end()) continue;

        // Each case merges into its own copy, so one case cannot hide or cause a failure in the
        // next.
        LevelsDataBase merged = saved;
        if (!ContentMerge::UpdateMerge(merged, *content, saved.version + 1, rules)) {
            EXPECT_EQ(merged, saved) << "case " << i;
        } else {
            // Progress is never lost: the solved question is still there and solved.
            bool kept = false;
            // The question is looked for by id in all levels, because what counts is that it
            // survives solved, not where it ends up.
            for (const auto& level : merged.levelProgresses)
                for (const auto& question : level.levels)
                    kept = kept || (question.id == saved.levelProgresses[0].levels[0].id && question.isDone);
            EXPECT_TRUE(kept) << "case " << i;
        }
        LevelsDataBase fresh;
        // Nothing is checked on the result here; the damaged content only has to be handled
        // without a crash.
        ContentMerge::FirstFill(fresh, *content, 1, rules);
        if (const auto settingsDocument = general->find("generalData"); settingsDocument != general->end())
            settings.ApplyGeneralData(*settingsDocument, profile, rules.runningVersion);
    }
}

TEST_F(OutsideInputFuzzTest, ADamagedMainSaveNeverCostsTheGoodBackup) {
    testing::TempFolder folder;
    const fs::path primary = folder.path / "SaveFiles";
    const fs::path backup = folder.path / "Private";
    SaveManager store(primary, backup);
    ASSERT_TRUE(store.Start());
    {
        GameData& profile = GameData::Instance();
        ASSERT_TRUE(OfflineData::ApplyPackage(nlohmann::json::parse(package), "data_worldwide", profile,
                                              CloudSettings::Instance(), ContentRules::ForBuild()));
        // An easily recognised amount shows later whether the loaded record came from the good
        // save.
        profile.coins = 4321;
        ASSERT_TRUE(store.SaveData());
    }
    const std::string good = ReadFile(store.GetSaveFilePath("game_data"));
    GameData::ResetInstance();

    engine::Random random(7);
    for (int i = 0; i < kCases / 4; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Both folders are emptied for each case, since a damaged copy set aside earlier would
        // otherwise be counted for this one.
        fs::remove_all(primary);
        fs::remove_all(backup);
        fs::create_directories(primary);
        fs::create_directories(backup);
        const std::string damaged = Mutate(good, random);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything loads it.
        std::ofstream(store.GetSaveFilePath("game_data"), std::ios::binary) << damaged;
        std::ofstream(store.GetSaveFilePathExtraAndroid("game_data"), std::ios::binary) << good;

        GameData::ResetInstance();
        const GameData& loaded = GameData::Instance();
        // What the damaged copy alone would give, on a fresh record.
        GameData alone;
        // Damage can leave a save that still loads whole, such as 4321 coins turned into 4325 by
        // one flipped bit. Loading the damaged bytes alone tells those cases apart, and for them
        // the coin count is not checked.
        const auto parsed = OutsideJson::Parse(damaged, "case");
        const bool damagedLoadsWhole =
            parsed && parsed->is_object() && alone.LoadSaveData(true, *parsed).whole;
        if (!damagedLoadsWhole) {
            EXPECT_EQ(loaded.coins, 4321);
            EXPECT_FALSE(loaded.levelsDataBase.empty());
        }
        ASSERT_TRUE(store.SaveData());
        // The damaged main is kept aside whenever it did not load whole.
        bool aside = false;
        for (const auto& entry : fs::directory_iterator(primary))
            aside = aside || entry.path().filename().string().find(".damaged-") != std::string::npos;
        // Checked in both directions: a main save that loaded whole must not leave a copy aside
        // either.
        EXPECT_EQ(aside, !damagedLoadsWhole);
    }
    GameData::ResetInstance();
}

}  // namespace
}  // namespace game
