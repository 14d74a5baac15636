/*
 * Checks the catalogue in the source tree and the documents built from it. Some tests hold the
 * shipped content to its rules and minimum amounts. Others run it, or a small test catalogue,
 * through Catalogue::Load and DocumentBuilder::Build, in some cases through ContentBuild::Write
 * too, and compare the result with the source. Questions sit inside their level in the catalogue
 * but in one flat list in the output, so much of the comparison is about whether each still finds
 * its level.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "studio/Catalogue.h"
#include "studio/CatalogueCheck.h"
#include "studio/ContentBuild.h"
#include "studio/DocumentBuilder.h"
#include "studio/FileStore.h"
#include "studio/KeyboardPools.h"
#include "studio/Utf8.h"
#include "tests/studio/TestCatalogue.h"

namespace studio {
namespace {

using test::TempFolder;

const std::filesystem::path kShipped = std::filesystem::path(BREVANTA_SOURCE_DIR) / "content" / "catalogue";

// The message reads problems.front(), which would be invalid on an empty list. GoogleTest
// evaluates it only when the expectation fails, and then the list has an entry.
Catalogue LoadShipped() {
    std::vector<Problem> problems;
    auto catalogue = Catalogue::Load(kShipped, problems);
    EXPECT_TRUE(problems.empty()) << problems.front().Text();
    return catalogue;
}

std::string Joined(const std::vector<Problem>& problems) {
    std::string text;
    for (const auto& p : problems) text += p.Text() + "\n";
    return text;
}

// A file that cannot be read fails the expectation and is then parsed as "null", so the caller
// gets a JSON null instead of an exception from the parser.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    const auto text = FileStore::ReadAll(path);
    EXPECT_TRUE(text) << path;
    return nlohmann::json::parse(text.value_or("null"));
}

TEST(ShippedCatalogue, PassesTheCheck) { EXPECT_EQ(Joined(CatalogueCheck::Run(LoadShipped(), {})), ""); }

// Runs once the art build has drawn the pictures into the content folder.
TEST(ShippedCatalogue, HasEveryPictureTheArtBuildMakes) {
    const auto images = std::filesystem::path(BREVANTA_CONTENT_DIR) / "Images";
    // Skipping keeps the test usable in a tree where the pictures have not been drawn yet.
    if (!std::filesystem::exists(images)) GTEST_SKIP() << "no art build output in " << images;
    CatalogueCheck::Options options;
    options.images = images;
    options.footballFlags = std::filesystem::path(BREVANTA_CONTENT_DIR) / "FootballFlags";
    EXPECT_EQ(Joined(CatalogueCheck::Run(LoadShipped(), options)), "");
}

// Counts the whole shipped catalogue in one pass and then compares the totals with minimum
// amounts. Removing content can fail this test even when every remaining entry is valid.
TEST(ShippedCatalogue, KeepsTheContentPromises) {
    const auto catalogue = LoadShipped();
    std::map<int, int> categories;
    std::map<std::string, int> keyboards;
    int questions = 0;
    int vip = 0;
    int longAnswers = 0;
    std::set<std::size_t> wordCounts;
    for (const auto& file : catalogue.levels) {
        const auto& level = file.level;
        if (level["isVIP"].get<bool>()) {
            // A VIP level needs its title in exactly 12 languages.
            ++vip;
            EXPECT_EQ(level["title_lang"].size(), 12u) << file.name;
        }
        for (const auto& q : level["questions"]) {
            ++questions;
            ++categories[q["categoryId"].get<int>()];
            // A question that names no keyboard is counted as using the English one.
            ++keyboards[q.contains("keyboard") ? q["keyboard"].get<std::string>() : "en"];
            const auto answer = q["answerTxt"].get<std::string>();
            // The length is taken after decoding and cleaning, so an accented or Hebrew letter
            // counts once rather than once per byte. More than 18 letters makes an answer long.
            if (KeyboardPools::Clean(*Utf8::Decode(answer)).size() > 18) ++longAnswers;
            // Words are the spaces plus one: "A B C" has two spaces and counts as 3.
            wordCounts.insert(static_cast<std::size_t>(std::count(answer.begin(), answer.end(), ' ')) + 1);
        }
    }
    EXPECT_GE(catalogue.levels.size(), 50u);
    EXPECT_GE(questions, 600);
    // This has to come before the loop below, because categories[category] adds a zero entry for a
    // category that is absent and would change the size.
    EXPECT_EQ(categories.size(), 12u);
    for (int category = 1; category <= 12; ++category) EXPECT_GE(categories[category], 30) << "category " << category;
    EXPECT_GE(vip, 2);
    EXPECT_GT(keyboards["en"], questions / 2);
    for (const char* code : {"fr", "de", "es", "pt", "pl", "it", "ru", "he", "ar", "jp"}) {
        EXPECT_GE(keyboards[code], 12) << code;
    }
    EXPECT_GT(longAnswers, 0);
    // An exact match: answers of one, two, three and four words must all occur, and none may have
    // five.
    EXPECT_EQ(wordCounts, (std::set<std::size_t>{1, 2, 3, 4}));
    EXPECT_GE(catalogue.names["first_word"].size(), 100u);
    EXPECT_GE(catalogue.names["second_word"].size(), 100u);
}

TEST(ContentBuild, SnapshotHoldsEveryLevelAndQuestionOfTheCatalogue) {
    const auto catalogue = LoadShipped();
    TempFolder out;
    std::string error;
    // With default settings the build points at a local server, which the timerURL line below
    // relies on.
    ASSERT_TRUE(ContentBuild::Write(DocumentBuilder::Build(catalogue, {}), out.Path(), error)) << error;

    const auto db = ReadJson(out.Path() / "db.json");
    const auto& general = db["General"]["generalData"];
    // The catalogue keeps its keys in file order, while the files are read into the plain JSON
    // type. Dumping and parsing again brings both to one type, so that the order of keys does not
    // matter.
    EXPECT_EQ(general["dbInfo"], nlohmann::json::parse(catalogue.dbInfo.dump()));
    EXPECT_EQ(general["generalDBVersion"], catalogue.generalData["generalDBVersion"].get<int>());
    EXPECT_EQ(general["timerURL"], "http://127.0.0.1:8640/get_time");
    const auto& levels = db["General"]["data_worldwide"]["levels"];
    const auto& questions = db["General"]["data_worldwide"]["questions_list"];
    ASSERT_EQ(levels.size(), catalogue.levels.size());

    std::map<int, nlohmann::json> byId;
    std::set<std::pair<int, int>> keys;
    for (const auto& level : levels) {
        // levelNum and topicId together are the key by which a question finds its level once the
        // lists are separate.
        keys.insert({level["levelNum"].get<int>(), level["topicId"].get<int>()});
        EXPECT_FALSE(level.contains("art"));
        EXPECT_FALSE(level.contains("questions"));
    }
    for (const auto& q : questions) {
        byId[q["id"].get<int>()] = q;
        // A pair that is not in the set would be a question that belongs to no packaged level.
        EXPECT_TRUE(keys.count({q["levelNum"].get<int>(), q["topicId"].get<int>()})) << q.dump();
        EXPECT_FALSE(q.contains("art"));
    }
    std::size_t total = 0;
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
        const auto& level = catalogue.levels[i].level;
        // Levels are compared by position, so the build must keep the catalogue's order. Questions
        // are looked up by id instead.
        EXPECT_EQ(levels[i]["id"], level["id"].get<int>());
        EXPECT_EQ(levels[i]["image"], level["image"].get<std::string>());
        for (const auto& q : level["questions"]) {
            ++total;
            const auto& packaged = byId[q["id"].get<int>()];
            EXPECT_EQ(packaged["answerTxt"], q["answerTxt"].get<std::string>());
            EXPECT_EQ(packaged["image"], q["image"].get<std::string>());
            // The level's values are expected here, so a shipped question must not point itself at
            // another level.
            EXPECT_EQ(packaged["levelNum"], level["levelNum"].get<int>());
            EXPECT_EQ(packaged["topicId"], level["topicId"].get<int>());
            EXPECT_EQ(packaged["categoryId"], q["categoryId"].get<int>());
        }
    }
    // byId keeps one entry per id and would hide a question packaged twice. Comparing the counts
    // catches that, and any question the catalogue does not have.
    EXPECT_EQ(questions.size(), total);

    // The cloud documents are the snapshot's, one file each.
    EXPECT_EQ(ReadJson(out.Path() / "documents/General/generalData.json"), general);
    EXPECT_EQ(ReadJson(out.Path() / "documents/General/data_worldwide.json"), db["General"]["data_worldwide"]);
    EXPECT_EQ(ReadJson(out.Path() / "names.json"), nlohmann::json::parse(catalogue.names.dump()));
}

TEST(ContentBuild, WritesTheSameBytesEveryTime) {
    const auto catalogue = LoadShipped();
    const auto docs = DocumentBuilder::Build(catalogue, {});
    TempFolder first;
    TempFolder second;
    std::string error;
    ASSERT_TRUE(ContentBuild::Write(docs, first.Path(), error)) << error;
    // The catalogue is loaded again instead of reusing docs, so reading the files is covered as
    // well as building and writing. An order that varied between runs would show up as a
    // difference.
    ASSERT_TRUE(ContentBuild::Write(DocumentBuilder::Build(LoadShipped(), {}), second.Path(), error)) << error;
    for (const auto& file : ContentBuild::Outputs(docs)) {
        EXPECT_EQ(FileStore::ReadAll(first.Path() / file), FileStore::ReadAll(second.Path() / file)) << file;
    }
}

TEST(ContentBuild, PointsTheSettingsAtTheGivenServerAndKey) {
    TempFolder folder;
    test::TestCatalogue::Valid().Write(folder.Path());
    std::vector<Problem> problems;
    const auto catalogue = Catalogue::Load(folder.Path(), problems);
    DocumentBuilder::Settings settings;
    // The base has no slash at the end, and the expected addresses show a single slash before each
    // path.
    settings.serverBase = "https://play.example.org:9000";
    settings.countryKey = "K3y";
    const auto general = DocumentBuilder::Build(catalogue, settings).generalData;
    EXPECT_EQ(general["timerURL"], "https://play.example.org:9000/get_time");
    EXPECT_EQ(general["imageBaseUrl"], "https://play.example.org:9000/images/");
    EXPECT_EQ(general["ipLink"], "https://play.example.org:9000/country/?key=K3y");
    EXPECT_EQ(general["ourGames"]["url"], "https://play.example.org:9000/images/");
    // Searching the whole text finds a placeholder left in any setting, including nested ones and
    // those not listed above.
    EXPECT_EQ(general.dump().find("${"), std::string::npos);
}

TEST(ContentBuild, KeepsTheCatalogueKeysOfQuestionsAndLevelsOnly) {
    auto source = test::TestCatalogue::Valid();
    source.levels[0]["questions"][0]["note"] = "for editors";
    source.levels[0]["questions"][0]["levelNum"] = 1;
    // Together with levelNum 1 this is the key of the second level. The question's own values must
    // win over those of the level it is written in, while its neighbour, which sets none, gets
    // topicId 1 from the level.
    source.levels[0]["questions"][0]["topicId"] = 2;  // names the other level
    TempFolder folder;
    source.Write(folder.Path());
    std::vector<Problem> problems;
    const auto docs = DocumentBuilder::Build(Catalogue::Load(folder.Path(), problems), {});
    const auto& messi = docs.database["questions_list"][0];
    // A key the game does not read, such as an editor's note, must not reach the packaged
    // question.
    EXPECT_FALSE(messi.contains("note"));
    EXPECT_EQ(messi["topicId"], 2);
    EXPECT_EQ(docs.database["questions_list"][1]["topicId"], 1);
    EXPECT_FALSE(docs.database["levels"][0].contains("title_lang"));
    EXPECT_EQ(docs.database["levels"][1]["title_lang"]["ja"], "魔法");
}

}  // namespace
}  // namespace studio
