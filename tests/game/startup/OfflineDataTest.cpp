/*
 * Checks how packaged content is merged into the player's profile and the cloud settings when the
 * cloud has not supplied it. Most tests build a small package in memory and hand it to
 * ApplyPackage, varying the settings version, the content version and the number of levels to see
 * which side wins. The last two go through LoadPackagedContent instead, once with the build's real
 * resource and once with missing or broken ones. In every case progress already in the profile
 * must survive.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AppInfo.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/VersionUtilities.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using nlohmann::json;

// Settings and content carry separate versions, since each is compared on its own. Every level
// gets one question whose id is ten times the level's: three levels give questions 10, 20 and 30.
json Package(int settingsVersion, int contentVersion, int levels) {
    json document = {{"levels", json::array()}, {"questions_list", json::array()}};
    for (int id = 1; id <= levels; ++id) {
        document["levels"].push_back({{"id", id}, {"levelNum", id}, {"topicId", 1}, {"order", id}, {"categoryId", 1},
                                      {"image", "l.png"}, {"isVIP", false}, {"isSpecialLevel", false}});
        document["questions_list"].push_back(
            {{"levelNum", id}, {"topicId", 1}, {"id", id * 10}, {"answerTxt", "A"}, {"image", "q.png"}});
    }
    // In dbInfo the extra pair of braces makes an array holding one object, not a bare object.
    return {{"General",
             {{"generalData",
               {{"generalDBVersion", settingsVersion},
                {"hintCost", 70},
                {"dbInfo", {{{"code", "data_worldwide"}, {"version", contentVersion}}}}}},
              {"data_worldwide", document}}}};
}

class OfflineDataTest : public testing::StartupFixture {
protected:
    GameData& profile = GameData::Instance();
    CloudSettings& settings = CloudSettings::Instance();
    const ContentRules rules = ContentRules::ForBuild();
};

TEST_F(OfflineDataTest, AFirstRunFillsTheLevelsFromThePackageAndOpensTheFirst) {
    // Settings version 3, content version 5, four levels. The profile has no database entry yet,
    // so a successful call must also create one.
    ASSERT_TRUE(OfflineData::ApplyPackage(Package(3, 5, 4), "data_worldwide", profile, settings, rules));
    const LevelsDataBase* data = Utilities::GetCurrentDataBase(profile);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->levelProgresses.size(), 4u);
    // Level states are stored as plain integers, hence the cast.
    EXPECT_EQ(data->levelProgresses[0].levelState, static_cast<int>(LevelState::progress));
    EXPECT_EQ(data->version, 5);
    EXPECT_EQ(settings.hintCost, 70);
    EXPECT_EQ(settings.generalDBVersion, 3);
}

TEST_F(OfflineDataTest, NewerCloudSettingsStayAndTheVersionRecordedIsThePackagesOwn) {
    // An earlier online start applied settings version 9 announcing content version 8, then
    // failed to read the content: the empty database is in the profile.
    settings.generalDBVersion = 9;
    settings.hintCost = 10;
    settings.dbInfo = {{{"code", "data_worldwide"}, {"version", 8}}};
    // With no levels in it, this entry must still be filled, although the settings around it are
    // newer than the package.
    profile.levelsDataBase.push_back(LevelsDataBase{.dataBase = profile.currentDataBase});

    ASSERT_TRUE(OfflineData::ApplyPackage(Package(3, 5, 2), "data_worldwide", profile, settings, rules));
    const LevelsDataBase& data = *Utilities::GetCurrentDataBase(profile);
    EXPECT_EQ(settings.hintCost, 10);
    EXPECT_EQ(data.levelProgresses.size(), 2u);
    // Version 8 would stop the cloud's newer content from ever being read.
    EXPECT_EQ(data.version, 5);
    // 5 against the announced 8: the difference is what still marks the cloud's content as newer.
    EXPECT_LT(data.version, *settings.DataBaseVersion("data_worldwide"));
}

TEST_F(OfflineDataTest, SavedContentAsNewAsThePackageIsLeftAlone) {
    ASSERT_TRUE(OfflineData::ApplyPackage(Package(1, 5, 2), "data_worldwide", profile, settings, rules));
    LevelsDataBase& data = *Utilities::GetCurrentDataBase(profile);
    // Marks a question as done, so that the later update has some progress to lose.
    data.levelProgresses[0].levels[0].isDone = true;
    // A copy, not a reference, because the next call works on the same profile and the comparison
    // needs the old state.
    const LevelsDataBase before = data;
    // Same content version 5 but three levels instead of two: if the version were ignored, the
    // third level would appear.
    ASSERT_TRUE(OfflineData::ApplyPackage(Package(1, 5, 3), "data_worldwide", profile, settings, rules));
    EXPECT_EQ(*Utilities::GetCurrentDataBase(profile), before);
    // Version 6 is newer, so the third level arrives, while the question done under version 5
    // keeps its mark.
    ASSERT_TRUE(OfflineData::ApplyPackage(Package(1, 6, 3), "data_worldwide", profile, settings, rules));
    EXPECT_EQ(Utilities::GetCurrentDataBase(profile)->levelProgresses.size(), 3u);
    EXPECT_TRUE(Utilities::GetCurrentDataBase(profile)->levelProgresses[0].levels[0].isDone);
}

TEST_F(OfflineDataTest, APackageWithoutWhatIsNeededIsLoggedAndLosesNothing) {
    ASSERT_TRUE(OfflineData::ApplyPackage(Package(1, 5, 2), "data_worldwide", profile, settings, rules));
    const auto before = profile.levelsDataBase;
    json noDocument = Package(1, 6, 3);
    // The package still announces version 6, newer than the saved 5, so the refusal comes from the
    // absent document and not from the version check.
    noDocument["General"].erase("data_worldwide");
    engine::testing::LogCapture log;
    // A null value, a General that is a number, and a package whose settings are whole but whose
    // content is gone. The profile is compared after each, so a partial change by one cannot hide
    // behind the next.
    for (const json& bad : {json(), json{{"General", 3}}, noDocument}) {
        EXPECT_FALSE(OfflineData::ApplyPackage(bad, "data_worldwide", profile, settings, rules)) << bad.dump();
        EXPECT_EQ(profile.levelsDataBase, before);
    }
    EXPECT_TRUE(log.Contains("no document for data_worldwide"));
}

TEST_F(OfflineDataTest, ThePackagedContentOfThisBuildLoadsWholeForThisVersion) {
    ASSERT_TRUE(OfflineData::LoadPackagedContent(profile, settings, rules));
    const LevelsDataBase& data = *Utilities::GetCurrentDataBase(profile);
    const auto text = PackagedResources::ReadText("db");
    ASSERT_TRUE(text);
    const json package = json::parse(*text);
    // The package is const, so operator[] cannot add a missing key: both names must exist in the
    // resource.
    const json& document = package["General"]["data_worldwide"];
    // Every level of the package is shown by this build: no minVersion above its version.
    EXPECT_EQ(data.levelProgresses.size(), document["levels"].size());
    std::size_t questions = 0;
    for (const auto& level : data.levelProgresses) {
        EXPECT_TRUE(Utilities::IsSmallerOrEqualThanCurrentVersion(level.minVersion, engine::AppVersion()))
            << level.minVersion;
        questions += level.levels.size();
    }
    // Counting over all levels shows that each packaged question found its level; one pointing at
    // a level that does not exist would leave the total short.
    EXPECT_EQ(questions, document["questions_list"].size());
    EXPECT_EQ(profile.gameVersion, engine::AppVersion());
}

TEST_F(OfflineDataTest, AMissingOrDamagedResourceIsLoggedAndLoadsNothing) {
    testing::TempFolder folder;
    // The folder is a process-wide setting, so it is remembered here and put back below, before
    // the temporary one goes. The checks in between are EXPECTs, which do not return early and
    // skip that.
    const auto previous = PackagedResources::Folder();
    PackagedResources::UseFolder(folder.path);
    engine::testing::LogCapture log;
    EXPECT_FALSE(OfflineData::LoadPackagedContent(profile, settings, rules));
    // A hundred opening brackets trip the nesting limit before the text is found to be incomplete.
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // it is loaded.
    std::ofstream(folder.path / "db.json") << std::string(100, '[');
    EXPECT_FALSE(OfflineData::LoadPackagedContent(profile, settings, rules));
    // Shallow but cut off after a key, so this one passes the nesting check and fails in the
    // parser. Opening the file again replaces the brackets.
    std::ofstream(folder.path / "db.json") << R"({"General": {"generalData": )";
    EXPECT_FALSE(OfflineData::LoadPackagedContent(profile, settings, rules));
    PackagedResources::UseFolder(previous);
    EXPECT_TRUE(profile.levelsDataBase.empty());
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(log.Contains("nests deeper"));
    EXPECT_TRUE(log.Contains("not valid JSON"));
}

}  // namespace
}  // namespace game
