/*
 * Checks when two pictures count as too alike to tell apart. Shirt and Move draw simple pictures,
 * PictureLikeness turns them into signatures and compares them, and LikenessCheck does the same
 * for the picture files of a whole catalogue. Still pictures are judged by shape and colour,
 * highlight moves by their motion, so the samples change one of these at a time. The PNG decoder
 * is tested first, since the files pass through it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "studio/LikenessCheck.h"
#include "studio/PictureLikeness.h"
#include "studio/PngImage.h"
#include "tests/studio/TestCatalogue.h"
#include "tests/studio/TestPictures.h"

namespace studio {
namespace {

using Json = nlohmann::ordered_json;
using test::TempFolder;

using test::Blank;
using test::Fill;
using test::Rgb;

constexpr Rgb kRed{200, 16, 46}, kWhite{245, 245, 245}, kBlue{20, 60, 160}, kSky{90, 150, 220}, kNight{20, 24, 60},
    kYellow{250, 210, 0};

// A shirt on a lit backdrop, as the art draws one: a body and sleeves in
// stripes of `stripe` pixels in two colours, vertical or as horizontal hoops.
PngImage Shirt(Rgb a, Rgb b, int stripe, bool hoops = false) {
    auto image = Blank(128, 128, kWhite);
    // Green rises from 60 at the top to 187 at the bottom, which stays within a byte.
    for (int y = 0; y < 128; ++y) Fill(image, 0, y, 128, 1, Rgb{40, static_cast<std::uint8_t>(60 + y), 90});
    // Stripes are counted from the left edge of the body at x = 32. With stripes of 16, x 32 to 47
    // gets a and 48 to 63 gets b. On the left sleeve the offset is negative: x = 12 gives -20 / 16
    // = -1, whose remainder is -1, and that is not zero, so it gets b.
    const auto band = [&](int left, int top, int width, int height) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                Fill(image, x, y, 1, 1, ((hoops ? y - 20 : x - 32) / stripe) % 2 ? b : a);
    };
    band(32, 24, 64, 88);  // body
    band(12, 24, 20, 36);  // sleeves
    band(96, 24, 20, 36);
    return image;
}

// A one-row sprite sheet of `frames` cells of 64 x 64: a player (a block in
// `kit`) runs along `path` over a scene of `scene` with a goal in it.
PngImage Move(int frames, Rgb scene, Rgb kit, const std::function<std::pair<int, int>(double)>& path) {
    // The sheet has ten cells whatever frames is, as a sheet with extra frames does. Cells past
    // the last frame show the scene and goal but no player.
    auto sheet = Blank(64 * 10, 64, scene);
    for (int cell = 0; cell < 10; ++cell) Fill(sheet, cell * 64 + 40, 20, 20, 14, kWhite);
    for (int frame = 0; frame < frames; ++frame) {
        // Time runs from 0 in the first frame to 1 in the last, so the same path is covered
        // however many frames there are. frames must be from 2 to 10: a single frame would divide
        // by zero, and more would not fit the sheet.
        const auto [x, y] = path(frame / static_cast<double>(frames - 1));
        Fill(sheet, frame * 64 + x, y, 12, 20, kit);
    }
    return sheet;
}
// The player moves from x = 4 to x = 44 at a fixed height. With a width of 12 it ends at 56,
// inside the 64-pixel cell.
std::pair<int, int> Sprint(double t) {
    return {static_cast<int>(4 + 40 * t), 36};
}
// The player stays at x = 26, rises from y = 40 to y = 4 at half time and comes back down. At t =
// 0.5 this is 40 - 36 * 0.5 * 2 = 4.
std::pair<int, int> Jump(double t) {
    return {26, static_cast<int>(40 - 36 * (t < 0.5 ? t : 1 - t) * 2)};
}

TEST(PngImage, DecodesWhatLibpngWritesAndRefusesTheRest) {
    const auto picture = Shirt(kRed, kWhite, 16);
    std::string error;
    const auto decoded = PngImage::Decode(test::EncodePng(picture), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 128);
    EXPECT_EQ(decoded->rgba, picture.rgba);

    const std::string bytes = test::EncodePng(picture);
    // Three kinds of bad input: no PNG at all, a real one cut in half, and the output of
    // test::Png, which is enough for the flag check of the catalogue but cannot be decoded.
    for (const auto& bad : {std::string("not a picture"), bytes.substr(0, bytes.size() / 2), test::Png(64, 64)}) {
        // Clearing the text each time means the message must come from this round and not from an
        // earlier one.
        error.clear();
        EXPECT_FALSE(PngImage::Decode(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

struct LikenessCase {
    const char* name;
    PictureLikeness::Signature a, b;
    bool alike;
};

PictureLikeness::Signature Still(const PngImage& image) {
    return PictureLikeness::OfPicture(image);
}
// Reads ten columns and one row, and the frame count keeps the cells without a player out of the
// signature.
PictureLikeness::Signature Moving(const PngImage& sheet, int frames) {
    return PictureLikeness::OfMove(sheet, 10, 1, frames);
}

TEST(PictureLikeness, TellsApartWhatAPlayerCanAndNothingElse) {
    auto crested = Shirt(kRed, kWhite, 16);
    // The crest covers 80 of the 16384 pixels and the collar below 64. Details this small must not
    // be enough to tell two shirts apart.
    Fill(crested, 70, 34, 8, 10, kBlue);
    auto collared = Shirt(kRed, kWhite, 16);
    Fill(collared, 56, 24, 16, 4, kBlue);
    // The rows sit on both sides of the limit. New colours separate two shirts but not two moves,
    // and neither does the number of frames a move is drawn in. Direction of the stripes, kind of
    // motion, and still against moving must separate.
    const std::vector<LikenessCase> cases = {
        {"the same picture", Still(Shirt(kRed, kWhite, 16)), Still(Shirt(kRed, kWhite, 16)), true},
        {"one shirt with a small crest", Still(Shirt(kRed, kWhite, 16)), Still(crested), true},
        {"one shirt with another collar", Still(Shirt(kRed, kWhite, 16)), Still(collared), true},
        {"the same stripes in other colours", Still(Shirt(kRed, kWhite, 16)), Still(Shirt(kBlue, kYellow, 16)), false},
        {"hoops against stripes", Still(Shirt(kRed, kWhite, 16)), Still(Shirt(kRed, kWhite, 16, true)), false},
        {"one run in other kits and skies", Moving(Move(10, kSky, kRed, Sprint), 10),
         Moving(Move(10, kNight, kYellow, Sprint), 10), true},
        {"one run drawn over more frames", Moving(Move(8, kSky, kRed, Sprint), 8),
         Moving(Move(10, kSky, kRed, Sprint), 10), true},
        {"a run against a jump", Moving(Move(10, kSky, kRed, Sprint), 10), Moving(Move(10, kSky, kRed, Jump), 10),
         false},
        {"a picture against a move", Still(Shirt(kRed, kWhite, 16)), Moving(Move(10, kSky, kRed, Sprint), 10), false},
    };
    for (const auto& c : cases) {
        // Used only in the failure message, to show how far a pair lies from the expected side.
        const auto distance = PictureLikeness::Between(c.a, c.b);
        EXPECT_EQ(PictureLikeness::Alike(c.a, c.b), c.alike)
            << c.name << ": shape " << distance.shape << ", colour " << distance.colour;
    }
}

Json Question(int id, const char* answer, int category, int rows = 0, int extraFrames = 0) {
    char image[32];
    std::snprintf(image, sizeof image, "q_%04d.png", id);
    return {{"id", id},     {"answerTxt", answer},       {"image", image}, {"categoryId", category},
            {"rows", rows}, {"extraFrames", extraFrames}};
}

TEST(LikenessCheck, NamesBothFilesOfEachAlikePairOfDifferentAnswers) {
    TempFolder folder;
    const auto images = folder.Path() / "Images";
    auto collared = Shirt(kRed, kWhite, 16);
    Fill(collared, 56, 24, 16, 4, kBlue);
    // Three pairs are meant to be reported: 101 with 102, 102 with 104, and 201 with 202. The last
    // pair differs in kit, sky and number of frames but follows the same run.
    const std::vector<std::pair<int, PngImage>> pictures = {
        {101, Shirt(kRed, kWhite, 16)},      {102, collared},
        {103, Shirt(kBlue, kYellow, 16)},    {104, Shirt(kRed, kWhite, 16)},
        {201, Move(10, kSky, kRed, Sprint)}, {202, Move(6, kNight, kYellow, Sprint)},
        {203, Move(10, kSky, kRed, Jump)},
    };
    // Works for ids of three digits, which all of these have, and gives the same names as
    // Question.
    for (const auto& [id, picture] : pictures)
        test::WriteText(images / ("q_0" + std::to_string(id) + ".png"), test::EncodePng(picture));
    test::WriteText(images / "q_0105.png", "damaged");

    Catalogue catalogue;
    catalogue.levels.push_back(
        {"levels/01-a.json",
         Json{{"id", 1},
              {"questions", Json::array({Question(101, "SUNDERLAND", 9), Question(102, "OLYMPIACOS", 9),
                                         Question(103, "VILLARREAL", 9), Question(104, "SUNDERLAND", 9),
                                         Question(105, "LAZIO", 9)})}}});
    catalogue.levels.push_back(
        {"levels/02-b.json",
         Json{{"id", 2},
              {"questions", Json::array({Question(201, "RABONA", 12, 1, 0), Question(202, "NUTMEG", 12, 1, 4),
                                         Question(203, "SCORPION KICK", 12, 1, 0)})}}});

    const auto report = LikenessCheck::Run(catalogue, images);
    std::vector<std::string> texts;
    for (const auto& problem : report.problems) texts.push_back(problem.Text());
    // 101 and 104 are one answer; 103 is in other colours; 203 is another move;
    // the damaged 105 is left to the picture-file check.
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    // The earlier question is the entry and the later one is quoted in the message, with its own
    // file, since the two may be in different levels.
    EXPECT_NE(texts[0].find("levels/01-a.json: question 101 (SUNDERLAND): picture q_0101.png cannot be told from "
                            "q_0102.png of question 102 (OLYMPIACOS) in levels/01-a.json (shape distance"),
              std::string::npos)
        << texts[0];
    EXPECT_NE(texts[1].find("q_0102.png cannot be told from q_0104.png"), std::string::npos) << texts[1];
    // This pair spans two questions of different length, and a move is reported with a motion
    // distance where a still picture has a shape distance.
    EXPECT_NE(texts[2].find("q_0201.png cannot be told from q_0202.png of question 202 (NUTMEG) in levels/02-b.json "
                            "(motion distance"),
              std::string::npos)
        << texts[2];
    // nearest is optional, so it is tested before it is read. As alike pairs were found, the
    // closest pair must have a closeness of 1 or less.
    ASSERT_TRUE(report.nearest);
    EXPECT_LE(report.nearest->closeness, 1);
}

}  // namespace
}  // namespace studio
