/*
 * Checks that a player's profile gets its defaults, is written to disk and comes back, also from
 * files that are old, partial or corrupt. GameData::Instance creates the profile and loads it, and
 * the running SaveManager writes it to a main folder and a backup folder. A test usually changes
 * the profile or plants a file, then drops the instance and reads the new one. Recorded store
 * events show whether a load had to report trouble.
 */
#include "game/state/GameData.h"

#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "game/state/RecordingSaveStoreEvents.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveUtilities.h"
#include "tests/game/state/ModelSamples.h"
#include "tests/game/state/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The text holds all the saved keys, so comparing two texts compares two profiles at once. A
// failed conversion gives an empty string.
std::string FileText(const GameData& data) { return Utilities::ConvertToJsonString(data.Save(), false).value_or(""); }

// A live store over a temporary folder, and a profile created through it.
class GameDataTest : public ::testing::Test {
protected:
    // The store has to be running before a test first asks for the instance, which loads through
    // it.
    void SetUp() override { store.Start(); }
    // Runs before the fixture's members are destroyed, so the profile is dropped while the store
    // still exists.
    void TearDown() override { GameData::ResetInstance(); }

    // Imitates a restart: the next instance is built from the files. Callers must use the returned
    // reference, since earlier ones belong to the dropped instance.
    GameData& Reload() {
        GameData::ResetInstance();
        return GameData::Instance();
    }
    // Plants a main file behind the store's back. The folder may not exist yet, and an ofstream
    // does not create it.
    void WriteMain(const std::string& text) {
        fs::create_directories(primary);
        std::ofstream(primary / "game_data.json", std::ios::binary) << text;
    }

    // The order of these members matters. The later ones are initialised from temp and events, and
    // destruction runs backwards, so the store goes before the event recorder and the folder.
    testing::TempFolder temp;
    fs::path primary = temp.path / "SaveFiles";
    RecordingSaveStoreEvents events;
    SaveManager store{primary, temp.path / "private" / "SaveFiles", &events};
};

TEST_F(GameDataTest, FreshProfileHoldsTheDefaults) {
    const GameData& data = GameData::Instance();
    EXPECT_TRUE(events.events.empty()) << "a first run reports nothing";
    EXPECT_EQ(data.coins, 100);
    EXPECT_EQ(data.freeHintsAmount, 3);
    EXPECT_TRUE(data.isSoundOn && data.isMusicOn && data.isVibrationOn && data.isSpinAvailable && data.isFirstEnter);
    EXPECT_EQ(data.currentLanguage, 0);
    EXPECT_EQ(data.currentDataBase, 1);
    EXPECT_EQ(data.userName, "default");
    EXPECT_EQ(data.countryCode, "WW");
    EXPECT_EQ(data.levelCompleted, -1);
    // Each row is the name, the bonus coins and whether it repeats.
    const std::vector<std::tuple<std::string, int, bool>> expected = {
        {"Day0", 50, false}, {"Day1", 100, false}, {"Day2", 100, false},
        {"Day3", 150, false}, {"Day7", 100, true}, {"Day30", 200, true}};
    ASSERT_EQ(data.retentionNotificationObjects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& r = data.retentionNotificationObjects[i];
        EXPECT_EQ(std::tie(r.notificationName, r.bonusCoins, r.isRepeat), expected[i]);
        EXPECT_FALSE(r.isNeedToTake || r.isTookBonus);
        // The largest 64-bit value lies later than any real time.
        EXPECT_EQ(r.timeToTake, std::numeric_limits<std::int64_t>::max());
    }
}

TEST_F(GameDataTest, FileListsTheKeysInOrderWithListsAsJsonStrings) {
    const std::string text = FileText(GameData());
    // Comparing from position 0 fixes the order of the first keys, not just their presence.
    EXPECT_EQ(text.rfind(R"({"is_first_enter":true,"is_enter_leaderboard":false,"is_sound_on":true,)", 0), 0u);
    // A list is stored as a string that itself holds JSON, hence the escaped quotes inside it and
    // "[]" in quotes for an empty list.
    EXPECT_NE(text.find(R"("is_whatsapp_prize_collect":false,"level_data_base":"[]","heart_notification_objects":"[]",)"
                        R"("retention_notification_objects":"[{\"notificationName\":\"Day0\",\"bonusCoins\":50,)"),
              std::string::npos)
        << text;
    // The 64-bit maximum has to appear digit for digit. A detour through a double would round it.
    EXPECT_NE(text.find(R"(\"timeToTake\":9223372036854775807})"), std::string::npos);
    EXPECT_NE(text.find(R"("total_coins_spend":0,"total_ad_revenue":0,"user_name":"default","country_code":"WW",)"
                        R"("all_time_id":"0","week_id":"0","month_id":"0","game_version":"1.0.0",)"
                        R"("game_first_version":"none","push_coins":0,"push_hints":0,"push_unacknowledged":"","ads_consent":0,"watch_video_last_year":0})"),
              std::string::npos)
        << text;
    const auto keys = nlohmann::ordered_json::parse(text);
    // Guards the set of saved keys: adding or removing one means changing this number too.
    EXPECT_EQ(keys.size(), 55u);
}

TEST_F(GameDataTest, EveryFieldSurvivesASaveAndReload) {
    // Uses values that are easily lost on the way: a negative amount, both ends of the 64-bit
    // range, a float with many digits, and text with quotes, a backslash, a newline and non-ASCII
    // letters. Fields not set here are still covered by the comparison of the full texts.
    GameData& data = GameData::Instance();
    data.isFirstEnter = false;
    data.isEnterLeaderBoard = true;
    data.isSoundOn = false;
    data.isWhatsAppPrizeCollect = true;
    data.levelCompleted = 12;
    data.levelsDataBase = {testing::FullDataBase()};
    data.heartNotificationObjects = {{4, 5, 1700000000, true}};
    data.retentionNotificationObjects[3].isTookBonus = true;
    data.retentionNotificationObjects[3].timeToTake = 1700000999;
    data.ourGamesObject = {{"com.example.other", true}};
    data.currentLanguage = 8;
    data.coins = -7;
    data.spinAvailableUnixTime = std::numeric_limits<std::int64_t>::max();
    data.spinAvailableLocalTime = std::numeric_limits<std::int64_t>::min();
    data.year = 2026;
    data.totalAdRevenue = 0.0123456f;
    data.userName = "Ra\"úl \\ 日本 \n";
    data.countryCode = "IL";
    data.weekId = "2026-51";
    data.gameFirstVersion = "1.0.3";
    data.pushCoins = 75;
    data.pushHints = 3;
    data.pushUnacknowledged = "9000000000,12";
    data.adsConsent = 2;
    data.watchVideoLastConnectYear = 2026;
    // Taken as text before the reload, because data refers to an instance that Reload drops.
    const std::string before = FileText(data);
    ASSERT_TRUE(store.SaveData());

    const GameData& back = Reload();
    EXPECT_EQ(FileText(back), before);
    EXPECT_EQ(back.levelsDataBase, std::vector<LevelsDataBase>{testing::FullDataBase()});
    EXPECT_EQ(back.userName, "Ra\"úl \\ 日本 \n");
    EXPECT_EQ(back.totalAdRevenue, 0.0123456f);
    EXPECT_EQ(back.adsConsent, 2);
    // No event means the load did not have to fall back or report an error.
    EXPECT_TRUE(events.events.empty());
}

// A list's text of more than a few kilobytes is read in place from the loaded
// file; a small one through a copy. Both must give back the same records.
TEST_F(GameDataTest, LargeListsSurviveASaveAndReload) {
    GameData& data = GameData::Instance();
    LevelsDataBase dataBase = testing::FullDataBase();
    for (int i = 0; i < 200; ++i) {
        // Copied before the push_back, which may move the vector's elements and leave a reference
        // to the front one dangling.
        LevelProgress level = dataBase.levelProgresses.front();
        level.levelNum = i;
        level.imageName = "level_" + std::to_string(i);
        dataBase.levelProgresses.push_back(std::move(level));
    }
    data.levelsDataBase = {dataBase, testing::FullDataBase()};
    // A copy of its own, since the profile's list goes away with the instance on reload.
    const auto expected = data.levelsDataBase;
    const std::string before = FileText(data);
    // Makes sure the sample really is large. If the records shrank, the test could pass without
    // reaching the path for big lists.
    ASSERT_GT(before.size(), 100000u);
    ASSERT_TRUE(store.SaveData());

    const GameData& back = Reload();
    EXPECT_EQ(back.levelsDataBase, expected);
    EXPECT_EQ(FileText(back), before);
}

TEST_F(GameDataTest, OlderFileWithMissingOrNullKeysLoadsWhatIsThere) {
    // Null is treated like a missing key and leaves the default. The strings "false" and "2025"
    // are converted to a bool and a number.
    WriteMain(R"({"coins":250,"user_name":null,"level_data_base":null,"is_music_on":"false","year":"2025"})");
    const GameData& data = GameData::Instance();
    EXPECT_EQ(data.coins, 250);
    EXPECT_FALSE(data.isMusicOn);
    EXPECT_EQ(data.year, 2025);
    EXPECT_EQ(data.userName, "default");
    EXPECT_TRUE(data.levelsDataBase.empty());
    // The list has no key in this file, so the six default entries stay.
    EXPECT_EQ(data.retentionNotificationObjects.size(), 6u);
    EXPECT_EQ(data.freeHintsAmount, 3);
    EXPECT_EQ(data.adsConsent, 0);
}

TEST_F(GameDataTest, ValueThatCannotBeConvertedStopsTheLoadAtItsKey) {
    struct Case {
        const char* name;
        const char* file;
    };
    // In each row the first two values can be read and a later one cannot. Loading keeps what came
    // before that key and leaves the rest at the defaults. In the list rows even the valid
    // "coins":5 is not taken, because it comes after the bad list.
    const Case cases[] = {
        {"bad integer", R"({"is_first_enter":false,"level_completed":4,"coins":"lots","user_name":"kept out"})"},
        {"bad list", R"({"is_first_enter":false,"level_completed":4,"level_data_base":"[{\"stars\":\"x\"}]",)"
                     R"("coins":5,"user_name":"kept out"})"},
        {"list text not json", R"({"is_first_enter":false,"level_completed":4,"level_data_base":"[{",)"
                               R"("coins":5,"user_name":"kept out"})"},
    };
    for (const auto& c : cases) {
        WriteMain(c.file);
        const GameData& data = Reload();
        EXPECT_FALSE(data.isFirstEnter) << c.name;
        EXPECT_EQ(data.levelCompleted, 4) << c.name;
        EXPECT_EQ(data.coins, 100) << c.name;
        EXPECT_EQ(data.userName, "default") << c.name;
        // A partly loaded file must stay on disk.
        EXPECT_TRUE(fs::exists(primary / "game_data.json")) << c.name;
    }
}

// The damaged copies found in a folder: "<id>.damaged-<date>.json".
std::vector<fs::path> AsideCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    // With the error_code overload, a folder that does not exist gives an empty result instead of
    // an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    return found;
}

TEST_F(GameDataTest, ACopyThatLoadsOnlyPartlyNeverWinsOverOneThatLoadsWhole) {
    struct Case {
        const char* name;
        std::string main;
        std::string backup;  // empty: none
        int coins;           // what the profile ends with
    };
    GameData full;
    full.coins = 321;
    const std::string whole = FileText(full);
    // Reading stops at coins, so from this copy alone the profile would show the default 100.
    const std::string partly = R"({"is_first_enter":false,"coins":"lots","user_name":"main"})";
    // Also stops at coins, but only after reading level_completed, so it yields more than a copy
    // whose first key is already bad.
    const std::string longer = R"({"is_first_enter":false,"level_completed":7,"coins":{},"user_name":"b"})";
    // A whole backup gives 321 in place of a damaged main copy. Where both are damaged or no
    // backup exists, coins is the key that failed and stays at 100. The deeply nested rows must be
    // turned down as unreadable and must not exhaust the stack.
    const std::vector<Case> cases = {
        {"a value that cannot be converted", partly, whole, 321},
        {"an empty object", "{}", whole, 321},
        {"both partly: the more complete one", R"({"coins":"x"})", longer, 100},
        {"no other copy: what the main one gives", partly, "", 100},
        {"nested 100,000 deep: refused, the backup used", std::string(100000, '[') + std::string(100000, ']'),
         whole, 321},
        {"a deep value inside the object", "{\"coins\":" + std::string(100000, '[') + "}", whole, 321},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both folders so that no file from the previous row can take part. The writes
        // below create the folders again.
        fs::remove_all(temp.path);
        WriteMain(c.main);
        const fs::path backupFolder = temp.path / "private" / "SaveFiles";
        if (!c.backup.empty()) {
            fs::create_directories(backupFolder);
            std::ofstream(backupFolder / "game_data.json", std::ios::binary) << c.backup;
        }
        const GameData& data = Reload();
        EXPECT_EQ(data.coins, c.coins);
        // This row is picked by the start of its name, so a new name must still begin with "both".
        // The 7 shows that the backup was chosen, since coins would be 100 from either copy.
        if (std::string(c.name).starts_with("both")) {
            EXPECT_EQ(data.levelCompleted, 7);
        }
    }
}

TEST_F(GameDataTest, DamagedCopiesAreKeptAsideBeforeTheNextSaveOverwritesThem) {
    // The two copies are damaged in different ways: this one is valid JSON with an unusable value,
    // the backup is cut off and does not parse.
    const std::string damaged = R"({"is_first_enter":false,"coins":"lots"})";
    WriteMain(damaged);
    const fs::path backupFolder = temp.path / "private" / "SaveFiles";
    fs::create_directories(backupFolder);
    std::ofstream(backupFolder / "game_data.json", std::ios::binary) << "{ truncated";
    Reload();
    // The save replaces both files, so the damaged texts must have been copied aside by now.
    ASSERT_TRUE(store.SaveData());
    const auto mainAside = AsideCopies(primary);
    const auto backupAside = AsideCopies(backupFolder);
    ASSERT_EQ(mainAside.size(), 1u);
    ASSERT_EQ(backupAside.size(), 1u);
    std::ifstream in(mainAside[0], std::ios::binary);
    // The copy must match the damaged file byte for byte, not a rewritten form of what could be
    // read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    // A copy that loads whole is never copied aside.
    Reload();
    ASSERT_TRUE(store.SaveData());
    // The save before this reload wrote whole files, so the count stays at the one copy made
    // earlier.
    EXPECT_EQ(AsideCopies(primary).size(), 1u);
    // 1766448000 is an exact multiple of 86,400 seconds, so the time part of the name is 000000 in
    // UTC.
    EXPECT_EQ(SaveManager::AsideName("/a/game_data.json", 1766448000).filename(),
              "game_data.damaged-20251223-000000.json");
}

TEST_F(GameDataTest, ASaveFromBeforeTheLaterKeysLoadsWholeAndIsNotKeptAside) {
    GameData older;
    older.coins = 654;
    nlohmann::json text = nlohmann::json::parse(FileText(older));
    // erase returns how many keys it removed, so a misspelt or renamed key stops the test instead
    // of leaving the file complete.
    for (const char* later : {"push_coins", "push_hints", "push_unacknowledged", "ads_consent", "watch_video_last_year"}) ASSERT_EQ(text.erase(later), 1u);
    WriteMain(text.dump());
    const GameData& data = Reload();
    EXPECT_EQ(data.coins, 654);
    EXPECT_EQ(data.pushCoins, 0);
    // Copies aside are looked for after a save, since that is when a damaged file would be
    // overwritten.
    ASSERT_TRUE(store.SaveData());
    EXPECT_TRUE(AsideCopies(primary).empty());
    // A key of the first edition missing is still a sign of damage.
    text.erase("coins");
    WriteMain(text.dump());
    Reload();
    ASSERT_TRUE(store.SaveData());
    // The file still parses and its other values are good. The absence of coins alone is enough to
    // have it kept aside.
    EXPECT_EQ(AsideCopies(primary).size(), 1u);
}

TEST_F(GameDataTest, InstanceIsCreatedOnceAndRegistersForSaving) {
    GameData& first = GameData::Instance();
    EXPECT_EQ(&GameData::Instance(), &first);
    first.coins = 321;
    // Nothing here registers the profile with the store, so the saved 321 shows that creating the
    // instance did it.
    ASSERT_TRUE(store.SaveData());
    EXPECT_TRUE(fs::exists(primary / "game_data.json"));
    EXPECT_EQ(Reload().coins, 321);
    // After a reset only the new instance is saved.
    GameData::Instance().coins = 5;
    ASSERT_TRUE(store.SaveData());
    // If the dropped instance were still registered, its 321 could be written in place of the 5.
    EXPECT_EQ(Reload().coins, 5);
}

TEST_F(GameDataTest, CorruptMainFileDoesNotCostTheProfile) {
    GameData::Instance().coins = 777;
    // This save also fills the backup folder, which the load falls back to once the main file is
    // cut short below.
    ASSERT_TRUE(store.SaveData());
    WriteMain(R"({"is_first_enter":tr)");
    EXPECT_EQ(Reload().coins, 777);
    // Comparing the full list also proves that the fallback is reported once and nothing else is.
    EXPECT_EQ(events.events, std::vector<std::string>{"error_load_from_extra_file"});
    // The next save restores a good main file.
    ASSERT_TRUE(store.SaveData());
    // Forgets the earlier fallback, so an event seen after this reload can only come from it.
    events.events.clear();
    EXPECT_EQ(Reload().coins, 777);
    EXPECT_TRUE(events.events.empty());
}

}  // namespace
}  // namespace game
