/*
 * Exercises the store that keeps records as JSON files, using real folders under a temporary path.
 * A save leaves a main file and a backup with the same text; a load tries the main file, then the
 * _new file, then the backup, and takes the first that reads as an object. Loading through a
 * record object also registers it, so that SaveData and the lifecycle handler write it later.
 * Reported events and log lines are collected and compared, because they tell which copy was used
 * and what failed.
 */
#include "game/state/SaveManager.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/state/RecordingSaveStoreEvents.h"
#include "game/state/SaveUtilities.h"
#include "tests/game/state/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A small record that steers the store: id picks the file name, and writeNull makes Save return a
// null value, which the store must refuse to write.
class TestRecord final : public ISaveable {
public:
    explicit TestRecord(std::string saveId) : id(std::move(saveId)) {}
    std::string SaveId() const override { return id; }
    SaveDictionary Save() const override {
        if (writeNull) return {{"value", value}, {"broken", nullptr}};
        // The order counts, since the tests compare file text literally and expect value before
        // name.
        return {{"value", value}, {"name", name}};
    }

    std::string id;
    std::int32_t value = 0;
    std::string name = "x";
    bool writeNull = false;
};

// gtest builds a new fixture for each test, so folders, events and log start out empty.
class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is shared by the whole program and captures this fixture, so TearDown has to
        // put the previous one back; otherwise later messages would be added to a destroyed
        // object.
        previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view message) {
            log += std::string(message) + "\n";
        });
    }
    void TearDown() override { engine::Log::SetSink(previousSink); }

    // Returning the temporary builds the store directly in the caller's variable, without a move,
    // so its address stays the one Instance() is compared with. Stores made in one test share the
    // folders and the event recorder.
    SaveManager MakeStore(bool encryption = false) { return SaveManager(primary, backup, &events, encryption); }

    // An ofstream does not create folders, so they are made first. Binary mode keeps the bytes
    // exactly as given.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file gives a marker text, so a comparison fails with a readable message instead of
    // an exception.
    static std::string Read(const fs::path& path) { return engine::files::ReadAll(path).value_or("<missing>"); }

    // Must stay above primary and backup, which are initialised from its path in declaration
    // order.
    testing::TempFolder temp;
    fs::path primary = temp.path / "data" / "SaveFiles";
    fs::path backup = temp.path / "private" / "SaveFiles";
    RecordingSaveStoreEvents events;
    std::string log;
    engine::Log::Sink previousSink;
};

TEST_F(SaveManagerTest, PathsFollowTheNamePattern) {
    const auto store = MakeStore();
    EXPECT_EQ(store.GetSaveFilePath("game_data"), primary / "game_data.json");
    EXPECT_EQ(store.GetSaveFilePathNew("game_data"), primary / "game_data_new.json");
    // The backup keeps the plain file name and differs only in its folder.
    EXPECT_EQ(store.GetSaveFilePathExtraAndroid("game_data"), backup / "game_data.json");
}

TEST_F(SaveManagerTest, SaveWritesMainAndBackupWithTheSameTextAndNoTemporaryFile) {
    auto store = MakeStore();
    TestRecord record("test_record");
    record.value = 42;
    record.name = "quote \" and \\ slash";
    ASSERT_TRUE(store.Save(record));
    const std::string text = Read(primary / "test_record.json");
    // The quote and the backslash each gain one backslash, and no spaces stand between tokens.
    EXPECT_EQ(text, R"({"value":42,"name":"quote \" and \\ slash"})");
    EXPECT_EQ(Read(backup / "test_record.json"), text);
    // A temporary file left in the primary folder could be picked up by a later load as an older
    // copy, so a finished save must not leave one.
    EXPECT_FALSE(fs::exists(primary / "test_record_new.json"));
    EXPECT_FALSE(fs::exists(backup / "test_record_new.json"));
    EXPECT_TRUE(events.events.empty());
}

// Which copies are on disk before a load, and what the load must find.
struct RecoveryCase {
    const char* name;
    const char* mainText;  // null: no file
    const char* newText;
    const char* extraText;
    // Separates a first run from lost files: with no copies at all, a missing folder reports
    // nothing, while an existing empty one reports error_files_not_found.
    bool primaryFolderExists;
    int expectedValue;  // -1: no copy read
    // An empty list does not mean that a copy was read: it also goes with a first run and with
    // copies that are all unreadable.
    std::vector<std::string> expectedEvents;
};

TEST_F(SaveManagerTest, LoadFallsBackFromMainToTemporaryToBackup) {
    // The three copies hold different numbers, so the loaded value tells which one was used.
    const char* good1 = R"({"value":1})";
    const char* good2 = R"({"value":2})";
    const char* good3 = R"({"value":3})";
    // Ends inside the second key. The pair before it is complete, yet the text must be refused and
    // not read as 1.
    const char* truncated = R"({"value":1,"na)";
    const char* garbage = "\x01\x02 not json";
    // Only the copy finally used is reported: with main and temporary broken, the single event is
    // error_load_from_extra_file. The last two rows show that a byte-order mark or a comment does
    // not make the main file unreadable, so the value stays 1 and the temporary file's 2 is not
    // used.
    const RecoveryCase cases[] = {
        {"first run", nullptr, nullptr, nullptr, false, -1, {}},
        {"folder but no file", nullptr, nullptr, nullptr, true, -1, {"error_files_not_found"}},
        {"main wins", good1, good2, good3, true, 1, {}},
        {"main missing", nullptr, good2, good3, true, 2, {"error_load_from_new_file"}},
        {"only backup", nullptr, nullptr, good3, true, 3, {"error_load_from_extra_file"}},
        {"only backup, folder wiped", nullptr, nullptr, good3, false, 3, {"error_load_from_extra_file"}},
        {"main garbage", garbage, good2, good3, true, 2, {"error_load_from_new_file"}},
        {"main truncated, no temporary", truncated, nullptr, good3, true, 3, {"error_load_from_extra_file"}},
        {"main and temporary broken", truncated, garbage, good3, true, 3, {"error_load_from_extra_file"}},
        {"main is not an object", "[1,2]", nullptr, good3, true, 3, {"error_load_from_extra_file"}},
        {"main empty", "", good2, nullptr, true, 2, {"error_load_from_new_file"}},
        {"nothing readable", garbage, truncated, "", true, -1, {}},
        {"main with a byte-order mark", "\xEF\xBB\xBF{\"value\":1}", good2, nullptr, true, 1, {}},
        {"main with a comment", "{\"value\":1 /* kept by hand */}", good2, nullptr, true, 1, {}},
    };
    for (const auto& c : cases) {
        // Both folders are wiped for each row, so a copy written for one row cannot answer the
        // next.
        std::error_code ignored;
        fs::remove_all(temp.path / "data", ignored);
        fs::remove_all(temp.path / "private", ignored);
        if (c.primaryFolderExists) fs::create_directories(primary);
        if (c.mainText) Write(primary / "r.json", c.mainText);
        if (c.newText) Write(primary / "r_new.json", c.newText);
        if (c.extraText) Write(backup / "r.json", c.extraText);
        events.events.clear();

        auto store = MakeStore();
        const auto loaded = store.LoadSave("r");
        // A result of -2 would mean that an object was read but had no value key, which keeps that
        // case apart from -1.
        EXPECT_EQ(loaded ? loaded->value("value", -2) : -1, c.expectedValue) << c.name;
        EXPECT_EQ(events.events, c.expectedEvents) << c.name;
        // Loading never deletes or rewrites a copy.
        if (c.mainText) {
            EXPECT_EQ(Read(primary / "r.json"), c.mainText) << c.name;
        }
        if (c.extraText) {
            EXPECT_EQ(Read(backup / "r.json"), c.extraText) << c.name;
        }
    }
}

TEST_F(SaveManagerTest, MainThatIsAFolderFallsThroughToTheNextCopy) {
    // The path exists but is not a readable file, so existence alone must not settle which copy is
    // used.
    fs::create_directories(primary / "r.json");
    Write(primary / "r_new.json", R"({"value":2})");
    auto store = MakeStore();
    const auto loaded = store.LoadSave("r");
    EXPECT_EQ(loaded ? loaded->value("value", -2) : -1, 2);
    EXPECT_EQ(events.events, std::vector<std::string>{"error_load_from_new_file"});
    EXPECT_TRUE(fs::is_directory(primary / "r.json"));
}

TEST_F(SaveManagerTest, LoadNamesTheCopyItUsed) {
    Write(primary / "r.json", "garbage");
    Write(backup / "r.json", R"({"value":3})");
    auto store = MakeStore();
    ASSERT_TRUE(store.LoadSave("r"));
    EXPECT_NE(log.find((primary / "r.json").string()), std::string::npos) << log;
    // The log has to give the full path of the main file that could not be used and of the backup
    // that took its place.
    EXPECT_NE(log.find("backup copy " + (backup / "r.json").string()), std::string::npos) << log;
}

TEST_F(SaveManagerTest, FailedWriteIsReportedAndTheOtherRecordsAreStillSaved) {
    auto store = MakeStore();
    TestRecord broken("broken");
    TestRecord good("good");
    good.value = 5;
    // This registers the record although no file exists yet; SaveData then writes the registered
    // records.
    store.LoadSave(broken);
    store.LoadSave(good);
    // The main file of "broken" is a folder: its rename must fail.
    fs::create_directories(primary / "broken.json" / "inside");
    // Drops whatever the loads reported, so the count below covers SaveData alone.
    events.events.clear();

    EXPECT_FALSE(store.SaveData());
    ASSERT_EQ(events.events.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(events.events[0].rfind("error_while_saving:", 0), 0u) << events.events[0];
    EXPECT_NE(log.find("An exception occured while saving broken"), std::string::npos) << log;
    // This record was registered after the failing one, so its file shows that the failure did not
    // stop the loop.
    EXPECT_EQ(Read(primary / "good.json"), R"({"value":5,"name":"x"})");
}

// The store writes every record through one kept buffer.
TEST_F(SaveManagerTest, EachSaveWritesOnlyItsOwnText) {
    auto store = MakeStore();
    TestRecord longer("longer");
    // The longest text goes first and the failing record sits in the middle. If the buffer were
    // not emptied for each record, the 5000 letters or the remains of the failed write would end
    // up in the last file.
    longer.name = std::string(5000, 'l');
    TestRecord broken("broken");
    broken.writeNull = true;
    TestRecord shorter("shorter");
    shorter.value = 3;
    store.LoadSave(longer);
    store.LoadSave(broken);
    store.LoadSave(shorter);

    EXPECT_FALSE(store.SaveData());
    EXPECT_EQ(Read(primary / "longer.json"), R"({"value":0,"name":")" + longer.name + R"("})");
    EXPECT_FALSE(fs::exists(primary / "broken.json"));
    EXPECT_EQ(Read(primary / "shorter.json"), R"({"value":3,"name":"x"})");
    EXPECT_EQ(Read(backup / "shorter.json"), R"({"value":3,"name":"x"})");
}

TEST_F(SaveManagerTest, NullValueFailsTheWriteAndKeepsTheOldFiles) {
    auto store = MakeStore();
    TestRecord record("r");
    record.value = 1;
    ASSERT_TRUE(store.Save(record));
    // The null makes the write fail before either file is replaced, so both still hold the text
    // with value 1. The event must contain the key, broken, so the bad value can be found.
    record.writeNull = true;
    EXPECT_FALSE(store.Save(record));
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_NE(events.events[0].find("broken"), std::string::npos) << events.events[0];
    EXPECT_EQ(Read(primary / "r.json"), R"({"value":1,"name":"x"})");
    EXPECT_EQ(Read(backup / "r.json"), R"({"value":1,"name":"x"})");
}

TEST_F(SaveManagerTest, EncryptedFilesHoldBase64OfTheJsonAndReadBack) {
    auto store = MakeStore(true);
    TestRecord record("r");
    record.value = 9;
    record.name = "אבג ЖЗ あ";
    ASSERT_TRUE(store.Save(record));
    // No character outside the Base64 set may appear, so npos is the passing result.
    const std::string text = Read(primary / "r.json");
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // A failed decryption becomes an empty text, which cannot match the expected JSON.
    EXPECT_EQ(Utilities::DecryptData(text).value_or(""), R"({"value":9,"name":"אבג ЖЗ あ"})");
    const auto loaded = store.LoadSave("r");
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["name"], "אבג ЖЗ あ");
}

TEST_F(SaveManagerTest, FileOfTheOtherEncryptionModeFallsThroughToTheNextCopy) {
    auto plainStore = MakeStore(false);
    Write(primary / "r.json", R"({"value":1})");
    // Only this copy is in the form an encrypting store reads, so the load must pass over the
    // plain main file with 1 and return 3.
    Write(backup / "r.json", Utilities::EncryptData(R"({"value":3})"));
    auto encryptedStore = MakeStore(true);
    const auto loaded = encryptedStore.LoadSave("r");
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["value"], 3);
    EXPECT_EQ(events.events, std::vector<std::string>{"error_load_from_extra_file"});
    events.events.clear();
    // And a plain store cannot read the encrypted backup either.
    fs::remove(primary / "r.json");
    EXPECT_FALSE(plainStore.LoadSave("r"));
}

TEST_F(SaveManagerTest, SavesWhenTheAppGoesToTheBackgroundOrQuits) {
    const std::pair<engine::LifecycleEvent, bool> cases[] = {{engine::LifecycleEvent::Foreground, false},
                                                             {engine::LifecycleEvent::Background, true},
                                                             {engine::LifecycleEvent::QuitRequested, true}};
    for (const auto& [event, saves] : cases) {
        std::error_code ignored;
        // Removes the file of the previous pass, so finding one after the event proves that this
        // event wrote it.
        fs::remove_all(primary, ignored);
        auto store = MakeStore();
        TestRecord record("r");
        store.LoadSave(record);
        store.OnLifecycleEvent(event);
        EXPECT_EQ(fs::exists(primary / "r.json"), saves) << static_cast<int>(event);
        store.Forget(record);
    }
}

TEST_F(SaveManagerTest, OnlyOneStoreIsLive) {
    auto first = MakeStore();
    auto second = MakeStore();
    int initialised = 0;
    // Start runs both callbacks. The second store's Start is refused and its callback is not run,
    // so the counter ends at 2, not 3.
    EXPECT_TRUE(first.Start({[&] { ++initialised; }, [&] { ++initialised; }}));
    EXPECT_EQ(SaveManager::Instance(), &first);
    EXPECT_FALSE(second.Start({[&] { ++initialised; }}));
    EXPECT_EQ(SaveManager::Instance(), &first);
    EXPECT_EQ(initialised, 2);
    EXPECT_TRUE(first.EnsureFolders());
    EXPECT_TRUE(fs::is_directory(primary));
    EXPECT_TRUE(fs::is_directory(backup));
}

TEST_F(SaveManagerTest, InstanceClearsWhenTheStoreGoes) {
    {
        // The inner scope destroys the started store. Its destructor must clear Instance(), which
        // would otherwise point to a dead object.
        auto store = MakeStore();
        store.Start();
        EXPECT_EQ(SaveManager::Instance(), &store);
    }
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

}  // namespace
}  // namespace game
