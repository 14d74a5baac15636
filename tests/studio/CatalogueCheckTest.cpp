/*
 * Breaks a small valid catalogue in one way at a time and expects the checker to name the file,
 * the entry and the reason. The tests start from TestCatalogue::Valid(), write it to a temporary
 * folder and read it back through Catalogue::Load, and most of them then pass the result to
 * CatalogueCheck::Run. The first test shows that the unedited catalogue raises no problem, and the
 * others rest on that: a message that appears after an edit was caused by the edit. Picture files
 * and flag pictures have their own tests, since they are looked at only when the options name a
 * folder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "studio/Catalogue.h"
#include "studio/CatalogueCheck.h"
#include "studio/PictureList.h"
#include "tests/studio/TestCatalogue.h"

namespace studio {
namespace {

using test::TempFolder;
using test::TestCatalogue;

// Joins the problems of Load and Run in one list, Load's first, so a test need not know which of
// the two finds a fault. changePictures runs after the pictures are written and before the check,
// so it can delete or overwrite them. It is ignored when withPictures is false.
std::vector<Problem> Check(const TestCatalogue& source, bool withPictures = false,
                           const std::function<void(const std::filesystem::path&)>& changePictures = {}) {
    TempFolder folder;
    source.Write(folder.Path());
    CatalogueCheck::Options options;
    // Without pictures options.images stays unset. The catalogue then names files that are not on
    // disk, and the check still has to pass.
    if (withPictures) {
        options.images = folder.Path() / "Images";
        source.WritePictures(*options.images);
        if (changePictures) changePictures(*options.images);
    }
    std::vector<Problem> problems;
    const auto catalogue = Catalogue::Load(folder.Path(), problems);
    const auto found = CatalogueCheck::Run(catalogue, options);
    problems.insert(problems.end(), found.begin(), found.end());
    return problems;
}

// An empty list gives an empty string, so comparing with "" both tests for no problems and prints
// the whole list when there are some.
std::string Joined(const std::vector<Problem>& problems) {
    std::string text;
    for (const auto& p : problems) text += p.Text() + "\n";
    return text;
}

TEST(CatalogueCheck, PassesTheSmallValidCatalogue) {
    // The first call covers the JSON alone, the second also the picture files that WritePictures
    // makes. A new rule that the valid catalogue breaks shows up here first.
    EXPECT_EQ(Joined(Check(TestCatalogue::Valid())), "");
    EXPECT_EQ(Joined(Check(TestCatalogue::Valid(), true)), "");
}

// One row of the fault table. A single problem must match all three texts: the file exactly, the
// entry and the message as substrings, so a row need only quote the part that matters.
struct Fault {
    const char* name;
    std::function<void(TestCatalogue&)> change;
    const char* file;     // the file the message must name
    const char* entry;    // the entry it must name ("" for none)
    const char* message;  // a part of the message
};

// Returns a reference into the JSON, so assigning through it edits the catalogue itself. Both
// indexes count from 0: Q(c, 1, 2) is the third question of the second level, which has id 203.
auto& Q(TestCatalogue& c, int level, int index) { return c.levels[level]["questions"][index]; }

// The table is built once, on the first call. The lambdas capture nothing and change only the
// catalogue they are given, so rows do not affect one another and their order is free.
const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"duplicate level id", [](TestCatalogue& c) { c.levels[1]["id"] = 1; }, "levels/02-level.json", "level 1",
         "duplicate level id (also in levels/01-level.json)"},
        {"duplicate question id",
         [](TestCatalogue& c) {
             // Id 101 already belongs to the first question of the first level. The later file
             // gets the problem and its message points back to the earlier one.
             Q(c, 1, 1)["id"] = 101;
         },
         "levels/02-level.json", "question 101 (מכבי חיפה)", "duplicate question id (also in levels/01-level.json)"},
        {"question for no level",
         [](TestCatalogue& c) {
             // A question may carry its own levelNum. Only that half of the key is replaced here,
             // so topicId still comes from the enclosing level, and the message shows 7 together
             // with 1.
             Q(c, 0, 2)["levelNum"] = 7;
         },
         "levels/01-level.json", "question 103 (ЗЕНИТ)", "levelNum 7 and topicId 1 match no level"},
        {"two levels with one key", [](TestCatalogue& c) { c.levels[1]["topicId"] = 1; }, "levels/01-level.json",
         "level 1", "same levelNum 1 and topicId 1"},
        {"two levels with one order", [](TestCatalogue& c) { c.levels[1]["order"] = 10; }, "levels/02-level.json",
         "level 2", "same order as levels/01-level.json"},
        {"question without a picture", [](TestCatalogue& c) { Q(c, 0, 1).erase("image"); }, "levels/01-level.json",
         "question 102 (BAYERN MÜNCHEN)", "missing picture"},
        {"two questions, one picture",
         [](TestCatalogue& c) {
             // This is the picture of question 102. As with duplicate ids, the later question is
             // blamed and the earlier one is quoted in full.
             Q(c, 1, 2)["image"] = "q_0102.png";
         },
         "levels/02-level.json", "question 203",
         "same picture \"q_0102.png\" as levels/01-level.json: question 102 (BAYERN MÜNCHEN)"},
        {"picture name leaving the folder",
         [](TestCatalogue& c) {
             // The name still ends in .png, so only the rule against path parts can catch it.
             Q(c, 0, 1)["image"] = "../q_0102.png";
         },
         "levels/01-level.json", "question 102", "must be a plain file name"},
        {"picture name without .png", [](TestCatalogue& c) { c.levels[0]["image"] = "level_01"; },
         "levels/01-level.json", "level 1", "ending in .png"},
        {"unknown question category",
         [](TestCatalogue& c) {
             // The shipped catalogue uses categories 1 to 12, so 13 is the first number above
             // them. The next row shows the lower end: a question with no category is reported as
             // category 0.
             Q(c, 0, 1)["categoryId"] = 13;
         },
         "levels/01-level.json", "question 102", "unknown category 13"},
        {"question without category", [](TestCatalogue& c) { Q(c, 0, 1).erase("categoryId"); }, "levels/01-level.json",
         "question 102", "unknown category 0"},
        {"unknown level category", [](TestCatalogue& c) { c.levels[0]["categoryId"] = 0; }, "levels/01-level.json",
         "level 1", "unknown category 0"},
        {"unknown keyboard",
         [](TestCatalogue& c) {
             // Japanese has two codes in the catalogue: keyboards use "jp" and titles use "ja".
             // This row keeps the title code out of the keyboard field, and the "jp" title row
             // further down does the reverse.
             Q(c, 0, 0)["keyboard"] = "ja";
         },
         "levels/01-level.json", "question 101 (MESSI)", "unknown keyboard \"ja\""},
        {"answer of symbols only",
         [](TestCatalogue& c) {
             // Hyphens, apostrophes, spaces and full stops do not count as letters, so nothing is
             // left for the player to spell.
             Q(c, 0, 0)["answerTxt"] = "- ' .";
         },
         "levels/01-level.json", "question 101", "answer has no letters"},
        {"empty answer",
         [](TestCatalogue& c) {
             // An empty answer gets the same message as one made only of symbols.
             Q(c, 0, 0)["answerTxt"] = "";
         },
         "levels/01-level.json", "question 101", "answer has no letters"},
        {"answer in lower case",
         [](TestCatalogue& c) {
             // The capital M passes and the message names the first small letter. The entry shows
             // the answer as edited, Messi, not the original MESSI.
             Q(c, 0, 0)["answerTxt"] = "Messi";
         },
         "levels/01-level.json", "question 101 (Messi)", "'e' is lower case"},
        {"Cyrillic in lower case",
         [](TestCatalogue& c) {
             // The letter in the expected message is the Cyrillic е, which looks like the Latin
             // one in the row above but is another character. Retyping it on a Latin keyboard
             // would break the match.
             Q(c, 0, 2)["answerTxt"] = "Зенит";
         },
         "levels/01-level.json", "question 103", "'е' is lower case"},
        {"Latin answer on the Russian keyboard",
         [](TestCatalogue& c) {
             // The question keeps its "ru" keyboard, and Z, the first letter of the new answer,
             // has no place in that pool.
             Q(c, 0, 2)["answerTxt"] = "ZENIT";
         },
         "levels/01-level.json", "question 103 (ZENIT)", "\"ru\" keyboard cannot supply decoys for 'Z'"},
        {"accent the keyboard's pool lacks",
         [](TestCatalogue& c) {
             // The answer BAYERN MÜNCHEN stays as it is and only the keyboard changes. The message
             // for an accented letter says "decoys like", while the rows for Z and for the digit
             // say "decoys for".
             Q(c, 0, 1)["keyboard"] = "en";
         },
         "levels/01-level.json", "question 102", "\"en\" keyboard cannot supply decoys like 'Ü'"},
        {"digit in an answer",
         [](TestCatalogue& c) {
             // The space in the answer is accepted, and the digit is what the message names.
             Q(c, 0, 0)["answerTxt"] = "LIGUE 1";
         },
         "levels/01-level.json", "question 101", "cannot supply decoys for '1'"},
        {"highlight frame past the sheet",
         [](TestCatalogue& c) {
             // Two rows of ten columns make 20 cells, and 4 extraFrames leave 16 frames, numbered
             // 0 to 15. Frame 16 is therefore the first one outside.
             Q(c, 1, 0)["frame"] = 16;
         },
         "levels/02-level.json", "question 201 (BICYCLE KICK)",
         "frame 16 is outside the sheet's 16 frames (rows 2, extraFrames 4)"},
        {"highlight frame below zero",
         [](TestCatalogue& c) {
             // The other end of the range: frames count from 0, so -1 is the nearest value below
             // it.
             Q(c, 1, 0)["frame"] = -1;
         },
         "levels/02-level.json", "question 201", "frame -1 is outside"},
        {"highlight without rows",
         [](TestCatalogue& c) {
             // With no rows the sheet has no cells to play, so this is reported as its own fault.
             Q(c, 1, 0)["rows"] = 0;
         },
         "levels/02-level.json", "question 201", "a highlight needs rows"},
        {"highlight with a whole empty row",
         [](TestCatalogue& c) {
             // A row holds ten cells, so 10 extra frames would empty the last row completely. The
             // sheet should then have had one row fewer.
             Q(c, 1, 0)["extraFrames"] = 10;
         },
         "levels/02-level.json", "question 201", "extraFrames 10 must leave part of the last row"},
        {"player without nation", [](TestCatalogue& c) { Q(c, 0, 0).erase("nation"); }, "levels/01-level.json",
         "question 101", "needs a nation"},
        {"player without position",
         [](TestCatalogue& c) {
             // An empty text counts as missing, just like a removed key, which the nation row
             // above tests.
             Q(c, 0, 0)["position"] = "";
         },
         "levels/01-level.json", "question 101", "needs a position"},
        {"nation without a flag",
         [](TestCatalogue& c) {
             // The nation itself stays, so the problem is the lack of a flag to go with it.
             Q(c, 0, 0)["art"].erase("flag");
         },
         "levels/01-level.json", "question 101", "has no art.flag"},
        {"one nation, two flags",
         [](TestCatalogue& c) {
             // This must be a copy, not a reference, or the edits would change question 101 as
             // well. The new id, answer and picture name keep the duplicate rules quiet. The
             // nation is unchanged, so the flags "ar" and "uy" now disagree for one nation.
             auto other = Q(c, 0, 0);
             other["id"] = 104;
             other["answerTxt"] = "SUAREZ";
             other["image"] = "q_0104.png";
             other["art"]["flag"] = "uy";
             c.levels[1]["questions"].push_back(other);
         },
         "levels/02-level.json", "question 104", "has flag \"uy\" here but \"ar\" in levels/01-level.json"},
        {"answer given twice",
         [](TestCatalogue& c) {
             // Question 203 now shares its answer with question 101 although their ids, levels and
             // pictures differ.
             Q(c, 1, 2)["answerTxt"] = "MESSI";
         },
         "levels/02-level.json", "question 203", "same answer as levels/01-level.json: question 101 (MESSI)"},
        {"answer given twice, once with a hyphen",
         [](TestCatalogue& c) {
             // Question 102 spells this answer with a space. Answers are compared without regard
             // to such separators, so the hyphen does not make it a new one.
             Q(c, 1, 2)["answerTxt"] = "BAYERN-MÜNCHEN";
         },
         "levels/02-level.json", "question 203", "same answer as levels/01-level.json: question 102"},
        {"person without hair colour", [](TestCatalogue& c) { Q(c, 0, 0)["art"].erase("hairColor"); },
         "levels/01-level.json", "question 101", "art.hairColor is missing"},
        {"person without skin tone", [](TestCatalogue& c) { Q(c, 0, 0)["art"].erase("skin"); }, "levels/01-level.json",
         "question 101", "art.skin is missing"},
        {"beard that is not a yes or no",
         [](TestCatalogue& c) {
             // A text is refused even though it describes a beard: the field takes only a JSON
             // boolean.
             Q(c, 0, 0)["art"]["beard"] = "stubble";
         },
         "levels/01-level.json", "question 101", "art.beard must be true or false"},
        {"glasses that are not a yes or no",
         [](TestCatalogue& c) {
             // The number 1 is not accepted in place of true.
             Q(c, 0, 0)["art"]["glasses"] = 1;
         },
         "levels/01-level.json", "question 101", "art.glasses must be true or false"},
        {"coach drawn without looks",
         [](TestCatalogue& c) {
             // Replaces the whole art object, so every look the coach had is gone while the kind
             // and flag remain. The kind alone is enough to make the looks required.
             Q(c, 1, 2)["art"] = {{"kind", "coach"}, {"flag", "fr"}};
         },
         "levels/02-level.json", "question 203", "art.hair is missing"},
        {"retro card named by its category alone",
         [](TestCatalogue& c) {
             // The art is emptied, so no kind is given. Category 10 by itself must still make the
             // check ask for the looks.
             Q(c, 1, 2)["categoryId"] = 10;
             Q(c, 1, 2)["art"] = nlohmann::ordered_json::object();
         },
         "levels/02-level.json", "question 203", "art.beard must be true or false"},
        {"national-team card with a club number",
         [](TestCatalogue& c) {
             // The flag in art marks the card as a national-team one, and a number of kind "club"
             // contradicts it. Both fields are set so that the message can quote the number 30.
             Q(c, 0, 0)["art"]["number"] = 30;
             Q(c, 0, 0)["art"]["numberKind"] = "club";
         },
         "levels/01-level.json", "question 101", "national-team card (it carries a flag) but its number 30"},
        {"number without its kind", [](TestCatalogue& c) { Q(c, 0, 0)["art"].erase("numberKind"); },
         "levels/01-level.json", "question 101", "needs art.numberKind"},
        {"title in a code the game does not use", [](TestCatalogue& c) { c.levels[1]["title_lang"]["jp"] = "x"; },
         "levels/02-level.json", "level 2", "unknown language code \"jp\""},
        {"title without English fallback", [](TestCatalogue& c) { c.levels[1]["title_lang"].erase("en"); },
         "levels/02-level.json", "level 2", "no \"en\" title"},
        {"highlight level opening with a still picture",
         [](TestCatalogue& c) {
             // Swapping through the reference reorders the level in place: the highlight 201 moves
             // to second and a still picture opens the level. Nothing else about the questions
             // changes.
             auto& list = c.levels[1]["questions"];
             std::swap(list[0], list[1]);
         },
         "levels/02-level.json", "level 2", "its first question must be a highlight"},
        {"level without questions",
         [](TestCatalogue& c) { c.levels[1]["questions"] = nlohmann::ordered_json::array(); }, "levels/02-level.json",
         "level 2", "has no questions"},
        {"level id of the wrong type", [](TestCatalogue& c) { c.levels[1]["id"] = "2"; }, "levels/02-level.json",
         "level", "\"id\" must be a whole number"},
        {"minVersion that is no version", [](TestCatalogue& c) { c.levels[0]["minVersion"] = "1.x"; },
         "levels/01-level.json", "level 1", "minVersion must be two to four dotted numbers"},
        {"settings without a field", [](TestCatalogue& c) { c.generalData.erase("hintCost"); }, "generalData.json",
         "hintCost", "missing"},
        {"settings field of the wrong type", [](TestCatalogue& c) { c.generalData["leaderboardIsOn"] = "yes"; },
         "generalData.json", "leaderboardIsOn", "wrong type"},
        {"picture base without slash", [](TestCatalogue& c) { c.generalData["imageBaseUrl"] = "${server}images"; },
         "generalData.json", "imageBaseUrl", "must end in \"/\""},
        {"prize range upside down", [](TestCatalogue& c) { c.generalData["prizeAmount"]["min"] = 20; },
         "generalData.json", "prizeAmount", "\"min\" is above \"max\""},
        {"versions without the database", [](TestCatalogue& c) { c.dbInfo[0]["code"] = "data_world"; }, "dbInfo.json",
         "", "no entry for \"data_worldwide\""},
        {"database version zero", [](TestCatalogue& c) { c.dbInfo[0]["version"] = 0; }, "dbInfo.json", "data_worldwide",
         "version must be at least 1"},
        {"name word with a digit", [](TestCatalogue& c) { c.names["second_word"].push_back("Fox2"); }, "names.json",
         "second_word", "\"Fox2\" must be a word of letters"},
        {"empty name list", [](TestCatalogue& c) { c.names["first_word"] = nlohmann::ordered_json::array(); },
         "names.json", "first_word", "non-empty array"},
    };
    return faults;
}

TEST(CatalogueCheck, NamesTheFileAndEntryOfEachFault) {
    for (const auto& fault : Faults()) {
        // Each row gets a fresh catalogue, so faults never pile up. Other problems caused by the
        // same edit are allowed, and only the expected one has to be among them.
        auto catalogue = TestCatalogue::Valid();
        fault.change(catalogue);
        const auto problems = Check(catalogue);
        bool found = false;
        for (const auto& p : problems) {
            // All three texts must match within one problem, not spread over several. An empty
            // entry is found in any string, so the row without an entry is decided by file and
            // message alone.
            found = found || (p.file == fault.file && p.entry.find(fault.entry) != std::string::npos &&
                              p.message.find(fault.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << fault.name << ": expected " << fault.file << ": " << fault.entry << ": ..."
                           << fault.message << "\ngot:\n"
                           << Joined(problems);
    }
}

TEST(CatalogueCheck, ReportsAFileThatIsNotJson) {
    TempFolder folder;
    TestCatalogue::Valid().Write(folder.Path());
    // The object stops after a comma, so the parser fails at the end of the text.
    test::WriteText(folder.Path() / "levels" / "03-broken.json", "{\"id\": 3,");
    std::vector<Problem> problems;
    const auto catalogue = Catalogue::Load(folder.Path(), problems);
    // ASSERT stops the test here, because the next line reads problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), "levels/03-broken.json: is not valid JSON (or not UTF-8)");
    // The readable levels are still checked.
    EXPECT_EQ(catalogue.levels.size(), 2u);
    // The broken file was reported by Load, and Run must not report it again or stumble over the
    // gap.
    EXPECT_TRUE(CatalogueCheck::Run(catalogue, {}).empty());
}

TEST(CatalogueCheck, FindsPictureFilesTheArtBuildDidNotMake) {
    // One row: change damages the picture folder that Check has just filled, and exactly one
    // problem must name the entry and the reason.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        const char* entry;
        const char* message;
    };
    // The last row keeps a valid PNG but makes it 645 wide: that is 64.5 per column for 10
    // columns, while the height of 128 still gives two rows of 64. A mistyped name in a remove
    // call raises no error, but the count of one problem below would catch it.
    const std::vector<Case> cases = {
        {"question picture", [](const auto& images) { std::filesystem::remove(images / "q_0103.png"); }, "question 103",
         "missing picture"},
        {"solved picture of a club", [](const auto& images) { std::filesystem::remove(images / "full_q_0102.png"); },
         "question 102", "missing picture"},
        {"level cover", [](const auto& images) { std::filesystem::remove(images / "level_02.png"); }, "level 2",
         "missing picture"},
        {"not a PNG", [](const auto& images) { test::WriteText(images / "q_0101.png", "GIF89a"); }, "question 101",
         "is not a PNG"},
        {"sheet of uneven cells",
         [](const auto& images) { test::WriteText(images / "q_0201.png", test::Png(645, 128)); }, "question 201",
         "does not cut into 10 columns and 2 rows"},
    };
    for (const auto& c : cases) {
        const auto problems = Check(TestCatalogue::Valid(), true, c.change);
        // Unlike the fault table, this asks for exactly one problem, so one damaged file must not
        // be reported twice.
        ASSERT_EQ(problems.size(), 1u) << c.name << "\n" << Joined(problems);
        EXPECT_NE(problems[0].entry.find(c.entry), std::string::npos) << c.name << ": " << problems[0].Text();
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << c.name << ": " << problems[0].Text();
    }
}

TEST(CatalogueCheck, FindsNationsWithoutAFlagPicture) {
    TempFolder folder;
    auto source = TestCatalogue::Valid();
    // A copy of question 101 with its own id, answer and picture name. Nation and flag change
    // together below, so the rule of one flag per nation is not broken.
    auto keeper = source.levels[0]["questions"][0];
    keeper["id"] = 104;
    keeper["answerTxt"] = "DROGBA";
    keeper["image"] = "q_0104.png";
    keeper["nation"] = "Ivory Coast";
    keeper["art"]["flag"] = "ci";
    source.levels[0]["questions"].push_back(keeper);
    source.Write(folder.Path());
    // Only Argentina gets a picture, so the second nation is the one left without.
    test::WriteText(folder.Path() / "FootballFlags" / "Argentina.png", test::Png(64, 48));
    std::vector<Problem> problems;
    CatalogueCheck::Options options;
    options.footballFlags = folder.Path() / "FootballFlags";
    const auto found = CatalogueCheck::Run(Catalogue::Load(folder.Path(), problems), options);
    // A count of one shows both that the missing flag is found and that the file named after
    // Argentina is accepted. options.images is unset, so question pictures play no part.
    ASSERT_EQ(found.size(), 1u) << Joined(found);
    EXPECT_EQ(found[0].entry, "nation Ivory Coast");
    EXPECT_NE(found[0].message.find("missing flag picture"), std::string::npos) << found[0].Text();
    EXPECT_NE(found[0].message.find("FootballFlags/Ivory Coast.png"), std::string::npos) << found[0].Text();
}

TEST(CatalogueCheck, NoSolvedPictureIsAskedForPortraitsStadiumsOrHighlights) {
    std::set<std::string> names;
    TempFolder folder;
    TestCatalogue::Valid().Write(folder.Path());
    std::vector<Problem> problems;
    for (const auto& picture : PictureList::Of(Catalogue::Load(folder.Path(), problems))) names.insert(picture.name);
    // These two lines show that the list is filled and that it can hold a full_ name. Without them
    // the EXPECT_FALSE lines below would also pass on an empty list.
    EXPECT_TRUE(names.count("full_q_0102.png"));  // club
    EXPECT_TRUE(names.count("q_0101.png"));
    EXPECT_FALSE(names.count("full_q_0101.png"));  // player
    EXPECT_FALSE(names.count("full_q_0201.png"));  // highlight
    EXPECT_FALSE(names.count("full_q_0203.png"));  // coach
}

}  // namespace
}  // namespace studio
