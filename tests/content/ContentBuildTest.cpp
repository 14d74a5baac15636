/*
 * Runs the real art and sound programs as child processes and judges them by their exit code,
 * their log and the files they leave. The ContentBuild fixture draws the sample catalogue once for
 * the whole suite, and its tests compare the decoded pictures with the questions read from the
 * same catalogue. Tests that need changed, broken or failing input do their own runs in subfolders
 * of the shared root, so the common output stays as it was drawn. Pictures are judged by measures
 * such as opacity, number of colours and pixel difference rather than against stored images.
 */
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/sounds/synth/Wav.h"
#include "engine/platform/Files.h"

// POSIX leaves it to the program to declare this; it is passed on so that children run with the
// test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that the program could not be started or did not end by itself, for
// instance because a signal stopped it.
struct Result {
    int exitCode = -1;
    std::string log;
};

// Runs a program with plain arguments, its standard error kept for the test.
Result RunProgram(const std::vector<std::string>& args, const fs::path& logFile) {
    // The pointers refer to the strings in args, which outlive the call because the child is
    // waited for here. posix_spawn needs a null pointer as the last entry.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 of the child goes to the log file. O_TRUNC empties it on each run, so a second
    // run with the same file keeps only its own messages.
    posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result result;
    // posix_spawn does not search PATH, so the first argument must be a path to the program. Zero
    // means the child was started and has to be waited for.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // A log that cannot be read counts as empty, so the caller still gets a result to check.
    result.log = engine::files::ReadAll(logFile).value_or("");
    return result;
}

// Output, working files and log all lie under root. Calling this again with the same root
// therefore works on top of the earlier output, which the incremental test relies on.
// hardware_concurrency may return 0, hence the lower limit of two jobs.
Result DrawCatalogue(const fs::path& catalogue, const fs::path& root, const std::string& rsvg = "rsvg-convert") {
    return RunProgram({ART_PROGRAM, "--catalogue", catalogue.string(), "--templates", ART_TEMPLATES, "--flags", ART_FLAGS,
                       "--out", (root / "out").string(), "--work", (root / "work").string(), "--jobs",
                       std::to_string(std::max(2u, std::thread::hardware_concurrency())), "--rsvg", rsvg},
                      root / "art.log");
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA
    // Pixels are stored row by row without padding; x and y are not checked and must lie inside
    // the picture.
    std::uint32_t At(int x, int y) const { return rgba[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

std::optional<Image> Load(const fs::path& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return std::nullopt;
    // Whatever pixel format the PNG was loaded in, this gives one layout with red in the top byte
    // and alpha in the lowest, which the masks and shifts below depend on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // pitch is the row length in bytes and may include padding, so rows are copied one at a
        // time instead of the whole block at once.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, image.rgba.begin() + static_cast<long>(y) * rgba->w);
    }
    SDL_FreeSurface(rgba);
    return image;
}

struct CellStats {
    double opaque = 0;   // share of pixels with alpha > 250
    size_t colours = 0;  // distinct colours on a coarse grid
};

// Looks at every second pixel in both directions, a quarter of the area, to keep large sheets
// quick. The area must not be empty, as its pixel count is the divisor, and must lie within the
// picture.
CellStats Stats(const Image& image, int x0, int y0, int w, int h) {
    CellStats stats;
    std::set<std::uint32_t> colours;
    long opaque = 0, total = 0;
    for (int y = y0; y < y0 + h; y += 2)
        for (int x = x0; x < x0 + w; x += 2) {
            std::uint32_t p = image.At(x, y);
            opaque += (p & 0xff) > 250;
            ++total;
            // Keeps the upper four bits of red, green and blue and drops alpha, so 0x12345678
            // counts as 0x10305000. Slight shading then does not pass for many colours.
            colours.insert(p & 0xf0f0f000);
        }
    stats.opaque = static_cast<double>(opaque) / static_cast<double>(total);
    stats.colours = colours.size();
    return stats;
}

// Compares two squares, which may come from the same picture, on every second pixel. The three
// channel differences are added, not averaged, so a change of 30 in one channel everywhere gives
// 30, and the largest possible result is 765.
double Difference(const Image& a, int ax, int ay, const Image& b, int bx, int by, int size) {
    double sum = 0;
    long n = 0;
    for (int y = 0; y < size; y += 2)
        for (int x = 0; x < size; x += 2, ++n) {
            std::uint32_t p = a.At(ax + x, ay + y), q = b.At(bx + x, by + y);
            // Shifts 8, 16 and 24 pick blue, green and red; alpha in the lowest byte is left out.
            for (int shift = 8; shift < 32; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        }
    return sum / static_cast<double>(n);
}

struct Question {
    std::string stem, answer, nation, file;
    int category = 0, rows = 0, extraFrames = 0;
};

// Removes each ".png" until none is left, so "level_01.png.png" becomes "level_01", in line with
// what Catalogue::ImageStem gives for such names.
std::string Stem(std::string image) {
    for (size_t at; (at = image.find(".png")) != std::string::npos;) image.erase(at, 4);
    return image;
}

struct Sample {
    std::vector<Question> questions;
    std::vector<std::string> levelStems;
};

Sample ReadSample(const fs::path& folder) {
    Sample sample;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the order of questions, and so the
    // first one, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // The sample must be readable, valid JSON: the optional is dereferenced unchecked and
        // parse throws on bad text. Broken catalogues are left to the art program in a later test.
        auto level = nlohmann::json::parse(*engine::files::ReadAll(file));
        sample.levelStems.push_back(Stem(level["image"]));
        for (const auto& q : level["questions"]) {
            Question question;
            question.stem = Stem(q["image"]);
            question.answer = q.value("answerTxt", "");
            question.nation = q.value("nation", "");
            question.category = q.value("categoryId", 0);
            question.rows = q.value("rows", 0);
            question.extraFrames = q.value("extraFrames", 0);
            question.file = file.filename().string();
            sample.questions.push_back(question);
        }
    }
    return sample;
}

class ContentBuild : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time apart, and remove_all
        // clears what an earlier process with the same id may have left.
        root = fs::path(testing::TempDir()) / ("brevanta-content-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // The result is only stored here. Each test that uses this output first asserts the exit
        // code, so a failed build shows its log there instead of a string of missing pictures.
        art = DrawCatalogue(SAMPLE_CATALOGUE, root);
        sample = ReadSample(SAMPLE_CATALOGUE);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    static fs::path Out(const std::string& relative) { return root / "out" / relative; }

    static fs::path root;
    static Result art;
    static Sample sample;
};

// Static members that are not inline need a definition outside the class; SetUpTestSuite fills
// them before the first test.
fs::path ContentBuild::root;
Result ContentBuild::art;
Sample ContentBuild::sample;

TEST_F(ContentBuild, EveryPictureIsThereAtItsSizeAndIsARealPicture) {
    ASSERT_EQ(art.exitCode, 0) << art.log;
    for (const auto& q : sample.questions) {
        // Loading proves more than the file's existence, because IMG_Load has to decode it.
        // Highlights get this check too before being skipped for the size checks.
        auto image = Load(Out("Images/" + q.stem + ".png"));
        ASSERT_TRUE(image.has_value()) << q.stem << " missing or not a PNG";
        if (q.category == 12) continue;  // sheets below
        EXPECT_EQ(image->width, 512) << q.stem;
        EXPECT_EQ(image->height, 512) << q.stem;
        auto stats = Stats(*image, 0, 0, 512, 512);
        EXPECT_GT(stats.opaque, 0.99) << q.stem << " has holes";
        // A picture of a single flat colour would be fully opaque and have the right size, so the
        // colour count is what catches it.
        EXPECT_GT(stats.colours, 60u) << q.stem << " looks blank";
    }
    for (const auto& stem : sample.levelStems) {
        auto image = Load(Out("Images/" + stem + ".png"));
        ASSERT_TRUE(image.has_value()) << stem;
        EXPECT_EQ(image->width, 512);
        EXPECT_GT(Stats(*image, 0, 0, 512, 512).colours, 60u) << stem;
    }
}

TEST_F(ContentBuild, SolvedPicturesOnlyForCategoriesFourToTen) {
    ASSERT_EQ(art.exitCode, 0) << art.log;
    for (const auto& q : sample.questions) {
        bool solved = q.category >= 4 && q.category <= 10;
        fs::path full = Out("Images/full_" + q.stem + ".png");
        // The comparison works both ways: a missing solved picture fails for categories 4 to 10,
        // and an unexpected one fails for the rest.
        EXPECT_EQ(fs::exists(full), solved) << q.stem << " category " << q.category;
        if (solved) {
            auto image = Load(full);
            ASSERT_TRUE(image.has_value()) << full;
            EXPECT_EQ(image->width, 512);
            // The solved picture shows the same thing with the name added.
            auto still = Load(Out("Images/" + q.stem + ".png"));
            ASSERT_TRUE(still.has_value());
            // Two identical pictures give 0, so the limit shows that something was added to the
            // still.
            EXPECT_GT(Difference(*image, 0, 0, *still, 0, 0, 512), 0.5) << q.stem;
        }
    }
    for (const auto& stem : sample.levelStems) EXPECT_FALSE(fs::exists(Out("Images/full_" + stem + ".png"))) << stem;
}

TEST_F(ContentBuild, SheetsHoldOneMovingFramePerCellAndEmptyCellsAfter) {
    ASSERT_EQ(art.exitCode, 0) << art.log;
    int sheets = 0;
    for (const auto& q : sample.questions) {
        if (q.category != 12) continue;
        ++sheets;
        auto image = Load(Out("Images/" + q.stem + ".png"));
        ASSERT_TRUE(image.has_value()) << q.stem;
        ASSERT_EQ(image->width % 10, 0);
        int cell = image->width / 10;
        EXPECT_GE(cell, 256) << "cells too small for the stadium frame";
        EXPECT_EQ(image->height, q.rows * cell) << q.stem;
        // A sheet has ten cells per row, filled from the left and top to bottom, with the spare
        // cells at the end. With 2 rows and 3 extra frames there are 17 frames, and cells 17 to 19
        // stay empty.
        int frames = q.rows * 10 - q.extraFrames;
        for (int f = 0; f < q.rows * 10; ++f) {
            // Cell 13, for example, is column 3 of row 1.
            int x = (f % 10) * cell, y = (f / 10) * cell;
            auto stats = Stats(*image, x, y, cell, cell);
            if (f < frames) {
                EXPECT_GT(stats.opaque, 0.99) << q.stem << " frame " << f;
                EXPECT_GT(stats.colours, 40u) << q.stem << " frame " << f;
            } else {
                EXPECT_EQ(stats.opaque, 0.0) << q.stem << " cell " << f << " should be empty";
            }
        }
        // Something moves from each frame to the next.
        for (int f = 0; f + 1 < frames; ++f) {
            double d = Difference(*image, (f % 10) * cell, (f / 10) * cell, *image, ((f + 1) % 10) * cell, ((f + 1) / 10) * cell,
                                  cell);
            EXPECT_GT(d, 0.2) << q.stem << " frames " << f << " and " << f + 1 << " are the same";
        }
    }
    // Without this, a sample that held no highlights would pass the whole test unchecked.
    EXPECT_GE(sheets, 2);
}

TEST_F(ContentBuild, PicturesToGuessDoNotPrintTheAnswer) {
    ASSERT_EQ(art.exitCode, 0) << art.log;
    for (const auto& q : sample.questions) {
        // Reads the SVG that the run keeps in the work folder, since text can be searched there
        // but not in the finished pixels.
        auto svg = engine::files::ReadAll(root / "work" / "Images" / (q.stem + ".png.svg"));
        ASSERT_TRUE(svg.has_value()) << q.stem;
        // Looks for the answer as the complete text of an element, between the end of one tag and
        // the start of the next.
        EXPECT_EQ(svg->find(">" + q.answer + "<"), std::string::npos) << q.stem;
        // Nor any word of it.
        size_t start = 0;
        while (start < q.answer.size()) {
            size_t end = q.answer.find(' ', start);
            std::string word = q.answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Words of one or two bytes are passed over, as they can turn up by chance in ordinary
            // SVG markup. For "FC United" only "United" is searched for.
            if (word.size() >= 3) {
                EXPECT_EQ(svg->find(word), std::string::npos) << q.stem << " shows " << word;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
}

TEST_F(ContentBuild, FlagsForEveryCountryCodeAndEveryNationUsed) {
    ASSERT_EQ(art.exitCode, 0) << art.log;
    std::set<std::string> nations;
    for (const auto& q : sample.questions)
        if (!q.nation.empty()) nations.insert(q.nation);
    // Guards the loop below, which would check nothing if the sample named no nation.
    ASSERT_FALSE(nations.empty());
    for (const auto& nation : nations) {
        auto flag = Load(Out("FootballFlags/" + nation + ".png"));
        ASSERT_TRUE(flag.has_value()) << nation;
        // The 4:3 shape checked in whole numbers, without rounding: 512 by 384 gives 1536 on both
        // sides.
        EXPECT_EQ(flag->width * 3, flag->height * 4) << nation;
    }
    int countries = 0;
    for (const auto& e : fs::directory_iterator(Out("flags"))) {
        std::string stem = e.path().stem().string();
        EXPECT_EQ(stem.size(), 2u) << stem;
        // The range test on char accepts plain A to Z only and does not depend on the locale.
        EXPECT_TRUE(std::all_of(stem.begin(), stem.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << stem;
        ++countries;
    }
    EXPECT_GT(countries, 240);
    // The loop above looks at file names only; these codes are also loaded, to show that the files
    // hold pictures.
    for (const char* code : {"AR", "BR", "FR", "DE", "GB", "US", "JP", "IL", "SA"})
        EXPECT_TRUE(Load(Out(std::string("flags/") + code + ".png")).has_value()) << code;
}

// A plain TEST with its own folder, so the sounds can be tested without first drawing the
// catalogue.
TEST(SoundsBuild, SoundFilesAreWrittenWithValidHeaders) {
    fs::path root = fs::path(testing::TempDir()) / ("brevanta-sounds-" + std::to_string(getpid()));
    fs::create_directories(root);
    Result sounds = RunProgram({SOUNDS_PROGRAM, "--out", (root / "out").string()}, root / "sounds.log");
    auto Out = [&root](const std::string& relative) { return root / "out" / relative; };
    ASSERT_EQ(sounds.exitCode, 0) << sounds.log;
    // Lengths in seconds, the lower bound excluded and the upper included: an effect must not be
    // empty and may last up to one second, and music must run for more than 60 and at most 90.
    const std::map<std::string, std::pair<double, double>> expected = {
        {"Sounds/click.wav", {0, 1}},    {"Sounds/correct.wav", {0, 1}},     {"Sounds/error.wav", {0, 1}},
        {"Sounds/reward.wav", {0, 1}},   {"Sounds/reward_anim.wav", {0, 1}}, {"Sounds/star.wav", {0, 1}},
        {"Sounds/social_media_reward.wav", {0, 1}}, {"Sounds/get_prize.wav", {0, 1}},
        {"Music/menu.wav", {60, 90}},    {"Music/gameplay.wav", {60, 90}}};
    for (const auto& [file, range] : expected) {
        auto bytes = engine::files::ReadAll(Out(file));
        ASSERT_TRUE(bytes.has_value()) << file;
        auto clip = content::sounds::Wav::Decode(*bytes);
        ASSERT_TRUE(clip.has_value()) << file;
        EXPECT_EQ(clip->sampleRate, 44100) << file;
        double seconds = static_cast<double>(clip->samples.size()) / clip->sampleRate;
        EXPECT_GT(seconds, range.first) << file;
        EXPECT_LE(seconds, range.second) << file;
        int peak = 0;
        // Each sample is widened to int before abs, so the most negative value has a positive
        // counterpart.
        for (auto s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32000) << file << " clips";
    }
    fs::remove_all(root);
}

// Gives a test a catalogue it can edit without touching the shared sample. copy_file fails on an
// existing target, so the folder must not already hold these files.
fs::path CopySample(const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(SAMPLE_CATALOGUE)) fs::copy_file(e.path(), to / e.path().filename());
    return to;
}

// Keys are relative to the folder, so the maps of two runs can be compared directly: equal maps
// mean the same files with the same write times.
std::map<std::string, fs::file_time_type> Times(const fs::path& folder) {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) times[fs::relative(e.path(), folder).string()] = e.last_write_time();
    return times;
}

TEST_F(ContentBuild, ALaterRunRedrawsOnlyWhatChangedAndDropsWhatWasRemoved) {
    fs::path here = root / "incremental";
    fs::path catalogue = CopySample(here / "levels");
    ASSERT_EQ(DrawCatalogue(catalogue, here).exitCode, 0);
    auto before = Times(here / "out");

    ASSERT_EQ(DrawCatalogue(catalogue, here).exitCode, 0);
    // Besides unchanged times, this equality also rules out files added or dropped by the second
    // run.
    EXPECT_EQ(Times(here / "out"), before) << "an unchanged catalogue must leave every file alone";

    // Recolour one badge and remove one question.
    fs::path file = catalogue / "02-badges.json";
    auto level = nlohmann::json::parse(*engine::files::ReadAll(file));
    level["questions"][0]["art"]["colors"] = {"#ff0000", "#00ff00"};
    // The stem has to be read before erase, because afterwards index 1 is a different question or
    // none at all.
    std::string removed = Stem(level["questions"][1]["image"]);
    level["questions"].erase(1);
    // The unnamed stream closes at the end of this statement, so the file is completely written
    // before the next run reads it.
    std::ofstream(file) << level.dump(2);
    std::string changed = Stem(level["questions"][0]["image"]);

    ASSERT_EQ(DrawCatalogue(catalogue, here).exitCode, 0);
    auto after = Times(here / "out");
    EXPECT_FALSE(after.count("Images/" + removed + ".png"));
    EXPECT_FALSE(after.count("Images/full_" + removed + ".png"));
    for (const auto& [name, time] : before) {
        if (name.find(removed) != std::string::npos) continue;
        // A badge has a still and a solved picture, and both must be redrawn when its colours
        // change.
        bool shouldChange = name == "Images/" + changed + ".png" || name == "Images/full_" + changed + ".png";
        ASSERT_TRUE(after.count(name)) << name;
        // Fails in both directions: when the recoloured badge keeps its old time and when an
        // untouched file gets a new one.
        EXPECT_EQ(after[name] != time, shouldChange) << name;
    }
}

// Each bad entry must leave a trace in the log while its neighbours are still drawn. The cases are
// cut-off JSON, names that lead out of the folder, wrong types in the art object, row and frame
// counts that do not fit, and a question that is not an object.
TEST_F(ContentBuild, BadEntriesAreReportedAndSkippedWhileTheRestIsDrawn) {
    fs::path here = root / "hostile";
    fs::create_directories(here / "levels");
    std::ofstream(here / "levels" / "01-broken.json") << "{ \"id\": 1, \"questions\": [ ";
    std::ofstream(here / "levels" / "02-odd.json") << R"({
      "id": 2, "categoryId": 1, "image": "../../escaped_cover",
      "questions": [
        { "id": 1, "image": "../escaped", "categoryId": 1, "answerTxt": "A" },
        { "id": 2, "image": "ok_one", "categoryId": 1, "answerTxt": "B", "nation": "../Nowhere",
          "art": { "flag": "fr", "kind": 5, "colors": "blue" } },
        { "id": 3, "image": "still_highlight", "categoryId": 12, "rows": 0, "answerTxt": "C" },
        { "id": 4, "image": "all_cells", "categoryId": 12, "rows": 1, "extraFrames": 50, "answerTxt": "D" },
        "not an object"
      ] })";
    Result result = DrawCatalogue(here / "levels", here);
    // Bad entries are warnings, not failures: the run still ends with 0.
    EXPECT_EQ(result.exitCode, 0) << result.log;
    for (const char* mention : {"01-broken.json", "../escaped", "escaped_cover", "nation name", "02-odd.json question 3",
                                "02-odd.json question 4", "art.kind", "art.colors"})
        EXPECT_NE(result.log.find(mention), std::string::npos) << "no warning mentioning " << mention << "\n" << result.log;

    auto ok = Load(here / "out" / "Images" / "ok_one.png");
    ASSERT_TRUE(ok.has_value());
    auto still = Load(here / "out" / "Images" / "still_highlight.png");
    ASSERT_TRUE(still.has_value());
    // With zero rows there is no sheet to fill, so the highlight comes out as a single picture of
    // the usual size.
    EXPECT_EQ(still->width, 512);
    auto cells = Load(here / "out" / "Images" / "all_cells.png");
    ASSERT_TRUE(cells.has_value());
    // One row of ten square cells, so the height is a tenth of the width.
    EXPECT_EQ(cells->height, cells->width / 10);
    // The entry asks for 50 empty cells out of 10. Cells are square, so width minus height is the
    // left edge of the tenth one, for example 2304 in a sheet of 2560 by 256. That it is opaque
    // shows that no cell was left empty.
    EXPECT_GT(Stats(*cells, cells->width - cells->height, 0, cells->height, cells->height).opaque, 0.99);

    // Nothing was written outside the content folder.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".png") continue;
        std::string path = e.path().string();
        EXPECT_EQ(path.find("escaped"), std::string::npos) << path;
        EXPECT_EQ(path.find("Nowhere"), std::string::npos) << path;
    }
}

TEST_F(ContentBuild, AFailedRenderFailsTheRunAndLeavesNoPictureBehind) {
    // Two ways to fail: a renderer that starts and reports an error, and one that cannot be
    // started at all.
    for (const char* renderer : {"/bin/false", "/no/such/rsvg-convert"}) {
        // The renderer's path contains slashes and cannot serve as a folder name, so a short
        // number made from it is used.
        fs::path here = root / ("failing" + std::to_string(std::hash<std::string>()(renderer) % 1000));
        fs::create_directories(here);
        Result failed = DrawCatalogue(SAMPLE_CATALOGUE, here, renderer);
        EXPECT_NE(failed.exitCode, 0) << renderer;
        EXPECT_NE(failed.log.find("art:"), std::string::npos) << failed.log;
        size_t left = 0;
        // A failed run may not have created the output folder, and iterating over a missing folder
        // would throw. Empty folders are allowed; only regular files count.
        if (fs::exists(here / "out"))
            for (const auto& e : fs::recursive_directory_iterator(here / "out")) left += e.is_regular_file();
        EXPECT_EQ(left, 0u) << renderer << " left files behind";
        // The next good run draws everything: nothing was taken as already done.
        ASSERT_EQ(DrawCatalogue(SAMPLE_CATALOGUE, here).exitCode, 0);
        // The good run uses the same folder as the failed one, so a loadable picture shows that
        // the failed attempt did not make it skip the drawing.
        EXPECT_TRUE(Load(here / "out" / "Images" / (sample.questions.front().stem + ".png")).has_value());
    }
}

}  // namespace
