/*
 * Builds a small catalogue as JSON in memory and lays it out on disk in the form the studio loads.
 * A test takes the result of Valid, changes what it needs, then calls Write, which saves each part
 * through WriteText. WritePictures saves a scratch copy and loads it back, so the pictures it
 * makes follow from the JSON as it stands at that moment, including a test's changes. TempFolder
 * owns the scratch space and deletes it at the end of its scope.
 */
#include "tests/studio/TestCatalogue.h"

#include <fstream>
#include <stdexcept>

#include "studio/Catalogue.h"
#include "studio/PictureList.h"

namespace studio::test {
namespace {

using Json = nlohmann::ordered_json;

// Fills in a plain question with club art and zero sheet values, which callers overwrite where a
// case needs more. The picture name pads the id to four digits: 101 gives q_0101.png.
Json Question(int id, const char* answer, const char* keyboard, int category) {
    char image[32];
    std::snprintf(image, sizeof image, "q_%04d.png", id);
    return Json{
        {"id", id},  {"answerTxt", answer}, {"image", image}, {"keyboard", keyboard},     {"categoryId", category},
        {"rows", 0}, {"extraFrames", 0},    {"frame", 0},     {"art", {{"kind", "club"}}}};
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevanta-studio-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and the final path is known only after the call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal is ignored rather than thrown; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line endings and PNG bytes exactly as given on every platform.
    std::ofstream(path, std::ios::binary) << text;
}

std::string Png(std::uint32_t width, std::uint32_t height) {
    // Signature and the start of an IHDR chunk: enough for a size check.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores sizes as four bytes, highest first, hence the shift from 24 down to 0: 640
    // becomes 00 00 02 80.
    for (const auto value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    // Bit depth 8 and colour type 6 (RGBA), then three zero bytes. The explicit length keeps those
    // zeros, which would otherwise end the string.
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

TestCatalogue TestCatalogue::Valid() {
    TestCatalogue c;
    // The ${server} and ${country_key} marks are plain text here; nothing in this function expands
    // them.
    c.generalData = Json::parse(R"({
      "generalDBVersion": 3, "championQuizIsOn": true, "leaderboardIsOn": true, "isWriteToUsActive": true,
      "prizeAmount": {"min": 8, "max": 15}, "socialLinks": {"facebook": "https://example.org/f"},
      "ourGames": {"is_active": false, "games": [], "url": "${server}images/"},
      "ratingDialogQuestions": 8, "spinHoursInterval": 4, "minToHeartsRefill": 20, "hintCost": 50,
      "levelCompleteReward": 25, "multiplePrize": 3, "prizeInterval": 6, "minimumRateUsStars": 4,
      "notificationForgotSpinTimer": 30, "championsQuizQuestionsAmount": 20,
      "championsQuizExtraQuestionsAmount": 10, "championsQuizExtraQuestionsPrice": 100,
      "notificationTimeoutEnd": 22.0, "notificationTimeoutStart": 9.0,
      "ipLink": "${server}country/?key=${country_key}", "androidDeveloperPage": "https://example.org/dev",
      "timerURL": "${server}get_time", "share_link": "https://example.org/share",
      "imageBaseUrl": "${server}images/", "leaderboardGoldNames": "01234"})");
    c.dbInfo = Json::parse(R"([{"code": "data_worldwide", "version": 2}])");
    c.names = Json::parse(R"({"first_word": ["Swift", "Brave"], "second_word": ["Fox", "Keeper"]})");

    Json messi = Question(101, "MESSI", "en", 1);
    messi["nation"] = "Argentina";
    messi["position"] = "Forward";
    // Replaces the club art that Question put in, while the two questions beside this one keep it.
    messi["art"] = {{"kind", "player"}, {"flag", "ar"},       {"number", 10},   {"numberKind", "national"},
                    {"hair", "short"},  {"hairColor", "#3a2a1e"}, {"skin", "#e0ac8a"}, {"beard", true}};
    Json first = {{"id", 1},
                  {"levelNum", 1},
                  {"topicId", 1},
                  {"order", 10},
                  {"categoryId", 1},
                  {"image", "level_01.png"},
                  {"isVIP", false},
                  {"isSpecialLevel", false},
                  {"minVersion", "1.0.0"},
                  {"art", {{"kind", "level"}}}};
    first["questions"] =
        Json::array({messi, Question(102, "BAYERN MÜNCHEN", "de", 4), Question(103, "ЗЕНИТ", "ru", 4)});

    // The one question with non-zero sheet values: 2 rows, 4 extra frames and frame 15.
    Json kick = Question(201, "BICYCLE KICK", "en", 12);
    kick["rows"] = 2;
    kick["extraFrames"] = 4;
    kick["frame"] = 15;
    Json second = {{"id", 2},       {"levelNum", 1},           {"topicId", 2},
                   {"order", 20},   {"categoryId", 12},        {"image", "level_02.png"},
                   {"isVIP", true}, {"isSpecialLevel", false}, {"title_lang", {{"en", "Magic"}, {"ja", "魔法"}}}};
    second["questions"] =
        Json::array({kick, Question(202, "מכבי חיפה", "he", 4), Question(203, "N'GOLO KANTÉ", "fr", 3)});
    // Array order decides the file numbers in Write, so the first level becomes 01-level.json.
    c.levels = Json::array({first, second});
    return c;
}

void TestCatalogue::Write(const std::filesystem::path& folder) const {
    WriteText(folder / Catalogue::kGeneralDataFile, generalData.dump(2));
    WriteText(folder / Catalogue::kDbInfoFile, dbInfo.dump(2));
    WriteText(folder / Catalogue::kNamesFile, names.dump(2));
    // Clears level files left by an earlier Write to the same folder; otherwise a test that
    // removes a level would still find its old file. With no levels, the folder is not made again.
    std::filesystem::remove_all(folder / Catalogue::kLevelsFolder);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string name = "0" + std::to_string(i + 1) + "-level.json";
        WriteText(folder / Catalogue::kLevelsFolder / name, levels[i].dump(2));
    }
}

void TestCatalogue::WritePictures(const std::filesystem::path& folder) const {
    // The JSON goes to a scratch folder, so the target receives pictures only.
    TempFolder scratch;
    Write(scratch.Path());
    std::vector<Problem> problems;
    const auto catalogue = Catalogue::Load(scratch.Path(), problems);
    for (const auto& picture : PictureList::Of(catalogue)) {
        // A picture without sheet rows counts as one row and is 64 by 64; one with 2 rows is 640
        // by 128.
        const std::uint32_t rows = picture.sheetRows > 0 ? static_cast<std::uint32_t>(picture.sheetRows) : 1;
        WriteText(folder / PictureList::FileName(picture.name), Png(picture.sheetRows > 0 ? 640 : 64, 64 * rows));
    }
}

}  // namespace studio::test
