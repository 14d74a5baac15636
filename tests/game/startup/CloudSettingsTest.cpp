/*
 * Checks how CloudSettings starts with built-in values, takes over a general-settings document,
 * and survives a save and a restart. A document passes a gate on its version and the app version,
 * then its fields are copied one by one, with durations converted to seconds and endpoints
 * adjusted to the configured server. A field that cannot be used keeps its old value and does not
 * stop the others. The first fixture works in memory; the second adds a SaveManager over temporary
 * folders and drops the singletons to imitate a new start of the app.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Files.h"
#include "game/startup/CloudSettings.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveUtilities.h"
#include "tests/game/startup/StartupFixture.h"

namespace game {
namespace {

using Json = nlohmann::json;

// A general-settings document as the content build writes it.
Json Document(int version = 1) {
    // Many values differ on purpose from the built-in ones, such as a hintCost of 60 against 50,
    // so a copy can be told from a field left alone. somethingElse is a key the settings do not
    // know and must not disturb the rest.
    auto document = Json::parse(R"({
      "championQuizIsOn": false, "leaderboardIsOn": false, "isWriteToUsActive": false,
      "dbInfo": [{"code": "data_worldwide", "version": 3}, {"code": "data_other", "version": 1}],
      "prizeAmount": {"min": 9, "max": 20},
      "socialLinks": {"facebook": "https://f.example/b", "whatsapp": "https://w.example/b"},
      "ourGames": {"is_active": true, "games": [{"bundle": "com.example.other"}], "url": "http://10.9.9.9/images/"},
      "ratingDialogQuestions": 8, "spinHoursInterval": 4, "minToHeartsRefill": 30, "hintCost": 60,
      "levelCompleteReward": 25, "multiplePrize": 3, "prizeInterval": 7, "minimumRateUsStars": 5,
      "notificationForgotSpinTimer": 30, "championsQuizQuestionsAmount": 20,
      "championsQuizExtraQuestionsAmount": 12, "championsQuizExtraQuestionsPrice": 150,
      "notificationTimeoutEnd": 22.5, "notificationTimeoutStart": 9.0,
      "ipLink": "http://10.9.9.9/country/?key=docKey", "androidDeveloperPage": "https://store.example/dev",
      "timerURL": "http://10.9.9.9/get_time", "share_link": "https://store.example/app",
      "imageBaseUrl": "http://10.9.9.9/images/", "leaderboardGoldNames": "0123",
      "somethingElse": 1
    })");
    // Set apart from the text above because the version decides whether a document is taken over
    // at all.
    document["generalDBVersion"] = version;
    return document;
}

class CloudSettingsTest : public testing::StartupFixture {
protected:
    GameData profile;  // holds gameVersion for the gate
};

TEST_F(CloudSettingsTest, StartsWithBuiltInValuesUnderTheServer) {
    // Not marked as explicit, yet the built-in endpoints are still formed from this address and
    // its key.
    ServerAddress::Use(ServerAddress("http://10.0.0.5:7000/", false, "envKey"));
    const CloudSettings settings;
    EXPECT_TRUE(settings.championsQuizIsOn);
    EXPECT_TRUE(settings.dbInfo.empty());
    EXPECT_EQ(settings.prizeAmount, (std::map<std::string, std::int32_t>{{"max", 11}, {"min", 8}}));
    EXPECT_EQ(settings.socialLinks.size(), 4u);
    EXPECT_TRUE(settings.ourGames.empty());
    EXPECT_EQ(settings.spinHoursInterval, 4);
    EXPECT_EQ(settings.minToHeartsRefill, 60);
    EXPECT_EQ(settings.notificationForgotSpinTimer, 3);
    EXPECT_EQ(settings.generalDBVersion, 0);
    EXPECT_FLOAT_EQ(settings.notificationTimeoutEnd, 23.0f);
    EXPECT_EQ(settings.timerURL, "http://10.0.0.5:7000/get_time");
    EXPECT_EQ(settings.imageBaseUrl, "http://10.0.0.5:7000/images/");
    EXPECT_EQ(settings.ipLink, "http://10.0.0.5:7000/country/?key=envKey");
    EXPECT_EQ(settings.leaderboardGoldNames, "01234");
}

// A document is copied when its version is higher than the stored one or when the app was updated
// since the last application. After an update even an older document is taken, so the stored
// version can go down, from 8 to 7 in the last case.
TEST_F(CloudSettingsTest, GateOnSettingsVersionOrAppUpdate) {
    struct Case {
        int stored;
        int document;
        const char* lastApp;
        const char* runningApp;
        bool copied;
    };
    const Case cases[] = {
        {0, 1, "1.0.0", "1.0.0", true},
        {7, 7, "1.0.0", "1.0.0", false},
        {8, 7, "1.0.0", "1.0.0", false},
        // The same version after an app update copies everything again.
        {7, 7, "1.0.0", "1.0.1", true},
        {8, 7, "1.0.0", "1.1", true},
    };
    for (const auto& c : cases) {
        CloudSettings settings;
        settings.generalDBVersion = c.stored;
        // Set again for each case, because ApplyGeneralData overwrites it with the running
        // version.
        profile.gameVersion = c.lastApp;
        EXPECT_EQ(settings.ApplyGeneralData(Document(c.document), profile, c.runningApp), c.copied)
            << c.stored << "/" << c.document << " " << c.lastApp << "->" << c.runningApp;
        // 60 comes from the document and 50 is the built-in value.
        EXPECT_EQ(settings.hintCost, c.copied ? 60 : 50);
        EXPECT_EQ(settings.generalDBVersion, c.copied ? c.document : c.stored);
        // Recorded on every application, copied or not.
        EXPECT_EQ(profile.gameVersion, c.runningApp);
    }
}

TEST_F(CloudSettingsTest, CopiesAndConvertsEveryField) {
    CloudSettings settings;
    ASSERT_TRUE(settings.ApplyGeneralData(Document(4), profile, "1.0.0"));
    EXPECT_FALSE(settings.championsQuizIsOn);
    EXPECT_FALSE(settings.leaderboardIsOn);
    EXPECT_FALSE(settings.isWriteToUsActive);
    ASSERT_EQ(settings.dbInfo.size(), 2u);
    EXPECT_EQ(settings.dbInfo[0].at("code"), "data_worldwide");
    EXPECT_EQ(settings.DataBaseVersion("data_worldwide"), 3);
    EXPECT_EQ(settings.DataBaseVersion("data_other"), 1);
    // An unknown code gives an empty optional and not 0, so it cannot be mistaken for a version.
    EXPECT_EQ(settings.DataBaseVersion("data_none"), std::nullopt);
    EXPECT_EQ(settings.prizeAmount, (std::map<std::string, std::int32_t>{{"max", 20}, {"min", 9}}));
    EXPECT_EQ(settings.socialLinks.at("whatsapp"), "https://w.example/b");
    // A link that the document does not carry must not be found afterwards.
    EXPECT_EQ(settings.socialLinks.count("instagram"), 0u);
    EXPECT_EQ(settings.ourGames.at("is_active"), true);
    EXPECT_EQ(settings.ratingDialogQuestions, 8);
    // The document counts hours, the field counts seconds once a document has been applied,
    // whatever its name says: 4 becomes 14400.
    EXPECT_EQ(settings.spinHoursInterval, 4 * 3600);
    // Minutes to seconds and one less: 30 * 60 - 1 = 1799.
    EXPECT_EQ(settings.minToHeartsRefill, 1799);
    EXPECT_EQ(settings.hintCost, 60);
    EXPECT_EQ(settings.levelCompleteReward, 25);
    EXPECT_EQ(settings.multiplePrize, 3);
    EXPECT_EQ(settings.prizeInterval, 7);
    EXPECT_EQ(settings.minimumRateUsStars, 5);
    EXPECT_EQ(settings.generalDBVersion, 4);
    EXPECT_EQ(settings.notificationForgotSpinTimer, 1800);
    EXPECT_EQ(settings.championsQuizQuestionsAmount, 20);
    EXPECT_EQ(settings.championsQuizExtraQuestionsAmount, 12);
    EXPECT_EQ(settings.championsQuizExtraQuestionsPrice, 150);
    EXPECT_FLOAT_EQ(settings.notificationTimeoutEnd, 22.5f);
    EXPECT_FLOAT_EQ(settings.notificationTimeoutStart, 9.0f);
    EXPECT_EQ(settings.ipLink, "http://10.9.9.9/country/?key=docKey");
    EXPECT_EQ(settings.androidDeveloperPage, "https://store.example/dev");
    EXPECT_EQ(settings.timerURL, "http://10.9.9.9/get_time");
    EXPECT_EQ(settings.share_link, "https://store.example/app");
    EXPECT_EQ(settings.imageBaseUrl, "http://10.9.9.9/images/");
    EXPECT_EQ(settings.leaderboardGoldNames, "0123");
}

// Hours are multiplied by 3600 and minutes by 60, and only minToHeartsRefill then loses one
// second: 1 gives 59, while 3 minutes for the forgotten spin give a full 180. The member pointer
// lets one loop check three different fields.
TEST_F(CloudSettingsTest, DurationConversions) {
    struct Case {
        const char* field;
        int documentValue;
        std::int32_t CloudSettings::*member;
        std::int32_t seconds;
    };
    const Case cases[] = {
        {"minToHeartsRefill", 1, &CloudSettings::minToHeartsRefill, 59},
        {"minToHeartsRefill", 30, &CloudSettings::minToHeartsRefill, 1799},
        {"spinHoursInterval", 1, &CloudSettings::spinHoursInterval, 3600},
        {"notificationForgotSpinTimer", 3, &CloudSettings::notificationForgotSpinTimer, 180},
    };
    for (const auto& c : cases) {
        CloudSettings settings;
        auto document = Document();
        document[c.field] = c.documentValue;
        ASSERT_TRUE(settings.ApplyGeneralData(document, profile, "1.0.0"));
        EXPECT_EQ(settings.*c.member, c.seconds) << c.field << " " << c.documentValue;
    }
}

// The second document needs the higher version 2, since the app version is unchanged and the gate
// would otherwise refuse it. hintCost going to 70 proves that it was applied, so the old ourGames
// block is there because the key was missing and not because nothing was copied.
TEST_F(CloudSettingsTest, DocumentWithoutOurGamesKeepsTheStoredBlock) {
    CloudSettings settings;
    ASSERT_TRUE(settings.ApplyGeneralData(Document(1), profile, "1.0.0"));
    const auto stored = settings.ourGames;
    auto next = Document(2);
    next.erase("ourGames");
    next["hintCost"] = 70;
    ASSERT_TRUE(settings.ApplyGeneralData(next, profile, "1.0.0"));
    EXPECT_EQ(settings.ourGames, stored);
    EXPECT_EQ(settings.hintCost, 70);
}

TEST_F(CloudSettingsTest, MissingOrMistypedFieldsKeepTheirValues) {
    CloudSettings settings;
    auto document = Document();
    document.erase("hintCost");
    document["prizeInterval"] = "seven";
    // A number is not taken for a boolean, so 0 does not switch the quiz off.
    document["championQuizIsOn"] = 0;
    // One bad entry refuses the whole map, which is why max is still 11 and min is not half
    // replaced.
    document["prizeAmount"] = Json::parse(R"({"min": "low"})");
    // The same holds for the list: its first entry is fine, but the 5 after it makes the list
    // unusable and dbInfo stays empty.
    document["dbInfo"] = Json::parse(R"([{"code": "data_worldwide", "version": 3}, 5])");
    // 1,000,000 * 3600 is 3,600,000,000, above the 2,147,483,647 that a 32-bit field can hold, so
    // the value is refused and not wrapped.
    document["spinHoursInterval"] = 1'000'000;  // out of range in seconds
    document["timerURL"] = 12;
    ASSERT_TRUE(settings.ApplyGeneralData(document, profile, "1.0.0"));
    EXPECT_EQ(settings.hintCost, 50);
    EXPECT_EQ(settings.prizeInterval, 6);
    EXPECT_TRUE(settings.championsQuizIsOn);
    EXPECT_EQ(settings.prizeAmount.at("max"), 11);
    EXPECT_TRUE(settings.dbInfo.empty());
    EXPECT_EQ(settings.spinHoursInterval, 4);
    EXPECT_EQ(settings.timerURL, "http://127.0.0.1:8640/get_time");
    // The rest of the document still applies.
    EXPECT_EQ(settings.levelCompleteReward, 25);
}

// An array, null, and objects whose version is missing, a text or a fraction. The app version
// differs here, which would open the gate for a readable document, so the refusal has to come
// before the gate. It also has to come before gameVersion is recorded, or the update would be used
// up by a document that changed nothing.
TEST_F(CloudSettingsTest, DocumentWithoutReadableVersionIsRefused) {
    for (const Json& document : {Json::parse("[1]"), Json(), Json::parse(R"({"hintCost": 70})"),
                                 Json::parse(R"({"generalDBVersion": "2", "hintCost": 70})"),
                                 Json::parse(R"({"generalDBVersion": 1.5, "hintCost": 70})")}) {
        CloudSettings settings;
        profile.gameVersion = "1.0.0";
        EXPECT_FALSE(settings.ApplyGeneralData(document, profile, "1.0.1")) << document.dump();
        EXPECT_EQ(settings.hintCost, 50);
        // The update is still there for the next good document.
        EXPECT_EQ(profile.gameVersion, "1.0.0");
    }
}

// An explicit server replaces the host of all three endpoints, even though the document names its
// own. The country key is decided separately: the document's key stays unless the explicit address
// brings one along.
TEST_F(CloudSettingsTest, ExplicitServerWinsOverDocumentEndpoints) {
    ServerAddress::Use(ServerAddress("http://192.0.2.1:9000/", true));
    CloudSettings settings;
    ASSERT_TRUE(settings.ApplyGeneralData(Document(), profile, "1.0.0"));
    EXPECT_EQ(settings.timerURL, "http://192.0.2.1:9000/get_time");
    EXPECT_EQ(settings.imageBaseUrl, "http://192.0.2.1:9000/images/");
    EXPECT_EQ(settings.ipLink, "http://192.0.2.1:9000/country/?key=docKey");

    ServerAddress::Use(ServerAddress("http://192.0.2.1:9000/", true, "myKey"));
    // Version 2, because the settings already hold version 1 and would not take the same document
    // twice.
    ASSERT_TRUE(settings.ApplyGeneralData(Document(2), profile, "1.0.0"));
    EXPECT_EQ(settings.ipLink, "http://192.0.2.1:9000/country/?key=myKey");
}

// Without an explicit server the document's host stays, and the configured key only fills the
// place that the link leaves open after "key=".
TEST_F(CloudSettingsTest, DocumentWithoutCountryKeyTakesTheConfiguredOne) {
    ServerAddress::Use(ServerAddress("http://127.0.0.1:8640/", false, "myKey"));
    CloudSettings settings;
    auto document = Document();
    document["ipLink"] = "http://10.9.9.9/country/?key=";
    ASSERT_TRUE(settings.ApplyGeneralData(document, profile, "1.0.0"));
    EXPECT_EQ(settings.ipLink, "http://10.9.9.9/country/?key=myKey");
    // A key the document carries is the studio's choice and stays.
    ASSERT_TRUE(settings.ApplyGeneralData(Document(2), profile, "1.0.0"));
    EXPECT_EQ(settings.ipLink, "http://10.9.9.9/country/?key=docKey");
}

// The order of the keys is part of the check, and the numeric indexes further down rely on it: 3
// is db_info, 9 is min_to_hearts_refill and 20 is notification_timeout_end. Whoever adds a field
// in the middle has to move them.
TEST_F(CloudSettingsTest, SavesEveryKeyInOrderWithNestedValuesAsText) {
    CloudSettings settings;
    ASSERT_TRUE(settings.ApplyGeneralData(Document(), profile, "1.0.0"));
    const SaveDictionary saved = settings.Save();
    std::vector<std::string> keys;
    for (const auto& entry : saved) keys.push_back(entry.key);
    const std::vector<std::string> expected = {
        "champions_quiz_is_on", "leaderboard_is_on", "is_write_to_us_active", "db_info", "prize_amount",
        "social_links", "our_games", "rating_dialog_questions", "spin_hours_interval", "min_to_hearts_refill",
        "hint_cost", "level_complete_reward", "multiple_prize", "prize_interval", "minimum_rate_us_stars",
        "general_DB_version", "notification_forgot_spin_timer", "champions_quiz_questions_amount",
        "champions_quiz_extra_questions_amount", "champions_quiz_extra_questions_price", "notification_timeout_end",
        "notification_timeout_start", "ip_link", "android_developer_page", "timer_url", "share_link",
        "image_base_url", "leaderboard_gold_names"};
    EXPECT_EQ(keys, expected);
    // Nested values are saved as JSON text inside a string. Parsing it again before comparing
    // keeps blanks and the order of keys inside an object out of the check.
    const auto& dbInfo = std::get<std::string>(saved[3].value.value);
    EXPECT_EQ(Json::parse(dbInfo),
              Json::parse(R"([{"code":"data_worldwide","version":3},{"code":"data_other","version":1}])"));
    // Saved in seconds as held in memory, not in the minutes of the document.
    EXPECT_EQ(std::get<std::int32_t>(saved[9].value.value), 1799);
    EXPECT_TRUE(std::holds_alternative<bool>(saved[0].value.value));
    EXPECT_TRUE(std::holds_alternative<float>(saved[20].value.value));
}

class CloudSettingsFileTest : public testing::StartupFixture {
protected:
    CloudSettingsFileTest() { Restart(); }
    ~CloudSettingsFileTest() override {
        // The same order as in Restart: first the settings instance, then the store.
        CloudSettings::ResetInstance();
        store.reset();
    }

    // A new store over the same folders, as the next start of the app.
    void Restart() {
        // Dropping the instance makes the next Instance() call build the settings afresh, so what
        // it holds afterwards has to come from the files. The folders stay the same across
        // restarts, which is what carries the data over.
        CloudSettings::ResetInstance();
        store.reset();
        store = std::make_unique<SaveManager>(folder.path / "primary", folder.path / "backup");
        ASSERT_TRUE(store->Start());
        ASSERT_TRUE(store->EnsureFolders());
    }

    // Declared before the store, so the folders outlast it.
    testing::TempFolder folder;
    std::unique_ptr<SaveManager> store;
    GameData profile;
};

TEST_F(CloudSettingsFileTest, RoundTripThroughTheSaveFile) {
    ASSERT_TRUE(CloudSettings::Instance().ApplyGeneralData(Document(5), profile, "1.0.0"));
    // Writes the instance changed above; without this step the restart would bring back the
    // built-in values.
    ASSERT_TRUE(store->SaveData());
    const SaveDictionary before = CloudSettings::Instance().Save();
    const auto dbInfoBefore = CloudSettings::Instance().dbInfo;

    Restart();
    CloudSettings& loaded = CloudSettings::Instance();
    EXPECT_EQ(loaded.dbInfo, dbInfoBefore);
    EXPECT_EQ(loaded.DataBaseVersion("data_worldwide"), 3);
    EXPECT_EQ(loaded.minToHeartsRefill, 1799);  // stored in seconds, not converted again
    EXPECT_EQ(loaded.generalDBVersion, 5);
    // Compares the complete contents as text, so a field that is saved but not loaded, or the
    // other way round, shows up even if no line above names it.
    EXPECT_EQ(Utilities::ConvertToJsonString(loaded.Save(), false), Utilities::ConvertToJsonString(before, false));
}

TEST_F(CloudSettingsFileTest, UnreadableValueKeepsItsFieldAndTheRestLoads) {
    const auto file = store->GetSaveFilePath("cloud_data");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Restart. It mixes bad values with good ones: a text for a number, a text that is not
    // valid JSON inside, a word for a boolean and a null, beside a reward of 30 and a time of 21.5
    // that must load.
    std::ofstream(file) << R"({"hint_cost":"lots","prize_amount":"{broken","level_complete_reward":30,)"
                        << R"("champions_quiz_is_on":"maybe","notification_timeout_end":21.5,"timer_url":null})";
    Restart();
    const CloudSettings& loaded = CloudSettings::Instance();
    EXPECT_EQ(loaded.hintCost, 50);
    EXPECT_EQ(loaded.prizeAmount.at("max"), 11);
    EXPECT_TRUE(loaded.championsQuizIsOn);
    EXPECT_EQ(loaded.levelCompleteReward, 30);
    EXPECT_FLOAT_EQ(loaded.notificationTimeoutEnd, 21.5f);
    EXPECT_EQ(loaded.timerURL, "http://127.0.0.1:8640/get_time");
}

// The file is saved with the document's endpoints, and the explicit server is set only afterwards,
// so the change has to happen while loading. It must be set before Restart, ahead of the first use
// of the new instance. The stored country key survives, as the explicit address has none of its
// own.
TEST_F(CloudSettingsFileTest, ExplicitServerRepointsStoredEndpoints) {
    ASSERT_TRUE(CloudSettings::Instance().ApplyGeneralData(Document(), profile, "1.0.0"));
    ASSERT_TRUE(store->SaveData());
    ServerAddress::Use(ServerAddress("http://192.0.2.7/", true));
    Restart();
    EXPECT_EQ(CloudSettings::Instance().timerURL, "http://192.0.2.7/get_time");
    EXPECT_EQ(CloudSettings::Instance().ipLink, "http://192.0.2.7/country/?key=docKey");
}

}  // namespace
}  // namespace game
