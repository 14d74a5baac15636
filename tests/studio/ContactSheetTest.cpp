/*
 * Checks that the pictures of a catalogue are laid out as SVG sheets, one per category, and that
 * an outside program turns a sheet into a PNG. Both tests use the same Fixture, a catalogue built
 * in memory with plain coloured pictures on disk. Compose comes first, because Render takes one of
 * its sheets.
 */
#include <gtest/gtest.h>

#include "studio/ContactSheet.h"
#include "studio/FileStore.h"
#include "studio/PngImage.h"
#include "tests/studio/TestCatalogue.h"
#include "tests/studio/TestPictures.h"

namespace studio {
namespace {

using Json = nlohmann::ordered_json;
using test::TempFolder;

// The number is padded to four digits, so id 101 gives q_0101.png. The default of 0 rows is used
// for the still pictures.
Json Question(int id, const char* answer, int category, int rows = 0) {
    char image[32];
    std::snprintf(image, sizeof image, "q_%04d.png", id);
    return {{"id", id},     {"answerTxt", answer}, {"image", image}, {"categoryId", category},
            {"rows", rows}, {"extraFrames", 0}};
}

struct Fixture {
    // folder must stay declared before images: members are initialised in this order, and images
    // is built from the folder's path.
    TempFolder folder;
    std::filesystem::path images = folder.Path() / "Images";
    Catalogue catalogue;

    Fixture() {
        catalogue.levels.push_back(
            {"levels/01-a.json",
             Json{{"id", 1},
                  {"questions", Json::array({Question(101, "SUNDERLAND", 9), Question(102, "R&B <UNITED>", 9),
                                             Question(103, "נבחרת", 5), Question(104, "LOST", 9),
                                             Question(201, "RABONA", 12, 1)})}}});
        // Question 104 is left out on purpose, so one sheet has a missing picture to report.
        for (int id : {101, 102, 103})
            test::WriteText(images / ("q_0" + std::to_string(id) + ".png"),
                            test::EncodePng(test::Blank(64, 64, {200, 16, 46})));
        // One row of ten cells, each 32 by 32.
        test::WriteText(images / "q_0201.png", test::EncodePng(test::Blank(320, 32, {90, 150, 220})));
    }
};

TEST(ContactSheet, ComposesOneSheetPerCategoryWithEveryPictureAndAnswer) {
    Fixture f;
    const auto sheets = ContactSheet::Compose(f.catalogue, f.images);
    // The five questions use categories 5, 9 and 12, and the sheets come in that order although
    // the catalogue lists category 9 first.
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].file, "sheet_05_international.png");
    EXPECT_EQ(sheets[1].file, "sheet_09_jersey.png");
    EXPECT_EQ(sheets[2].file, "sheet_12_highlight.png");

    const auto& jerseys = sheets[1];
    // Questions 101, 102 and 104 are in this category: two have a picture and the third is listed
    // as missing.
    EXPECT_EQ(jerseys.pictures, 2);
    EXPECT_EQ(jerseys.missing, std::vector<std::string>{"q_0104.png"});
    // Answers are text, escaped, so nothing in one can change the drawing.
    EXPECT_NE(jerseys.svg.find(">R&amp;B &lt;UNITED&gt;<"), std::string::npos);
    EXPECT_EQ(jerseys.svg.find("<UNITED>"), std::string::npos);
    EXPECT_NE(sheets[0].svg.find(">נבחרת<"), std::string::npos);
    // A move shows four of its frames, cut from the sprite sheet.
    const auto& moves = sheets[2].svg;
    std::size_t frames = 0;
    // Searching on from at + 1 moves past the match just counted, or the loop would not end.
    for (auto at = moves.find("viewBox="); at != std::string::npos; at = moves.find("viewBox=", at + 1)) ++frames;
    EXPECT_EQ(frames, static_cast<std::size_t>(ContactSheet::kHighlightFrames));
    // The tenth cell starts at 9 * 32 = 288.
    EXPECT_NE(moves.find("viewBox=\"288 0 32 32\""), std::string::npos) << "the last frame of ten";
}

TEST(ContactSheet, RendersASheetToPngAndReportsAProgramThatFails) {
    Fixture f;
    const auto sheets = ContactSheet::Compose(f.catalogue, f.images);
    const auto out = f.folder.Path() / "sheets";
    std::string error;
    ASSERT_TRUE(ContactSheet::Render(sheets[1], out, RSVG_PROGRAM, error)) << error;
    const auto bytes = FileStore::ReadAll(out / "sheet_09_jersey.png");
    ASSERT_TRUE(bytes);
    const auto png = PngImage::Decode(*bytes, error);
    ASSERT_TRUE(png) << error;
    // Each column is a tile followed by a gap of 16 pixels, and the extra 16 is the margin before
    // the first tile.
    EXPECT_EQ(png->width, 16 + ContactSheet::kColumns * (ContactSheet::kTile + 16));

    EXPECT_FALSE(ContactSheet::Render(sheets[1], out, "/nonexistent/rsvg-convert", error));
    EXPECT_NE(error.find("cannot start /nonexistent/rsvg-convert"), std::string::npos) << error;
    // false is the standard command that starts and exits with a failure, so this covers a program
    // that runs but does not succeed. The call above covers one that cannot start.
    EXPECT_FALSE(ContactSheet::Render(sheets[1], out, "false", error));
    EXPECT_NE(error.find("could not render sheet_09_jersey.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace studio
