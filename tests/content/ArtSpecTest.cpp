/*
 * Checks how a question's art settings become a drawing, without running the art program.
 * ArtSpec::Read takes JSON, a category, a seed and a label for warnings, and gives back a spec
 * that is then handed in a PaintContext, with the templates and a time, to Highlight::Draw or
 * Picture::Full. Bad input is expected to show up in two ways: as a usable default in the result
 * and as a log line, which the tests read through a LogCapture. The name checks of Catalogue and
 * the placeholder filling of Templates are tested on their own with small tables.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/art/generator/ArtSpec.h"
#include "content/art/generator/Catalogue.h"
#include "content/art/generator/Highlight.h"
#include "content/art/generator/Picture.h"
#include "content/art/generator/Templates.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace content::art {
namespace {

using engine::testing::LogCapture;

TEST(ArtSpec, KnownValuesAreKept) {
    auto art = nlohmann::json::parse(R"({"kind":"legend","colors":["#112233","#FFFFFF"],"flag":"gb-eng","number":9,
        "position":"MF","pattern":"hoops","shape":"diamond","motif":"wolf","hair":"bald","skin":"#a0b0c0",
        "beard":true,"glasses":true,"numberKind":"national","trophy":"globe","framing":17,"roof":"closed","size":"small","action":"save","era":1954})");
    // Set up before Read, so that a warning about any of these values would land in it and fail
    // the emptiness check below.
    LogCapture log;
    ArtSpec spec = ArtSpec::Read(art, 1, 42, "f.json question 1");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(spec.kind, "legend");
    // Only two colours are given, so the third shows that Read fills the list up. This is an
    // ASSERT because the next lines index into the list.
    ASSERT_GE(spec.colors.size(), 3u);
    EXPECT_EQ(Palette::Hex(spec.colors[0]), "#112233");
    // Hex writes lower case, so the "#FFFFFF" of the input comes back as "#ffffff".
    EXPECT_EQ(Palette::Hex(spec.colors[1]), "#ffffff");
    EXPECT_EQ(spec.flag, "gb-eng");
    EXPECT_EQ(spec.number, 9);
    EXPECT_EQ(spec.position, "MF");
    EXPECT_EQ(spec.pattern, "hoops");
    EXPECT_EQ(spec.shape, "diamond");
    EXPECT_EQ(spec.motif, "wolf");
    EXPECT_EQ(spec.hair, "bald");
    EXPECT_EQ(Palette::Hex(spec.skin), "#a0b0c0");
    EXPECT_TRUE(spec.beard);
    EXPECT_TRUE(spec.glasses);
    EXPECT_EQ(spec.trophy, "globe");
    EXPECT_EQ(spec.roof, "closed");
    EXPECT_EQ(spec.size, "small");
    EXPECT_EQ(spec.action, "save");
    EXPECT_EQ(spec.era, 1954);
    EXPECT_EQ(spec.framing, 17);
}

// One art object with a single unacceptable entry, as JSON text, paired with the text its warning
// has to contain.
struct BadValue {
    const char* art;
    const char* mentioned;  // what the warning names
};

// The rows cover unknown words, wrong JSON types and numbers out of range, such as 150 where 99 is
// the highest allowed. The last row is a key that Read does not know, which must be reported too.
const BadValue kBadValues[] = {
    {R"({"kind":"dragon"})", "art.kind"},
    {R"({"colors":["red"]})", "art.colors"},
    {R"({"colors":"#ffffff"})", "art.colors"},
    {R"({"flag":"../../etc/passwd"})", "art.flag"},
    {R"({"flag":7})", "art.flag"},
    {R"({"number":"ten"})", "art.number"},
    {R"({"number":150})", "art.number"},
    {R"({"position":"striker"})", "art.position"},
    {R"({"pattern":"zigzag"})", "art.pattern"},
    {R"({"shape":"star"})", "art.shape"},
    {R"({"motif":"griffin"})", "art.motif"},
    {R"({"hair":"mohawk"})", "art.hair"},
    {R"({"skin":"pink"})", "art.skin"},
    {R"({"beard":"yes"})", "art.beard"},
    {R"({"glasses":"round"})", "art.glasses"},
    {R"({"trophy":"urn"})", "art.trophy"},
    {R"({"roof":"tent"})", "art.roof"},
    {R"({"size":"huge"})", "art.size"},
    {R"({"action":"moonwalk"})", "art.action"},
    {R"({"era":"sixties"})", "art.era"},
    {R"({"framing":120})", "art.framing"},
    {R"({"attire":"kilt"})", "art.attire"},
    {R"({"glitter":true})", "glitter"},
};

TEST(ArtSpec, BadValuesAreLoggedAndReplacedByDefaults) {
    for (const auto& c : kBadValues) {
        // A fresh capture for each row, so that a warning from an earlier row cannot satisfy this
        // one.
        LogCapture log;
        ArtSpec spec = ArtSpec::Read(nlohmann::json::parse(c.art), 4, 7, "f.json question 3");
        EXPECT_TRUE(log.Contains(c.mentioned)) << c.art;
        // The label passed to Read has to appear in the log as well, since it is what leads from a
        // warning to the question at fault.
        EXPECT_TRUE(log.Contains("f.json question 3")) << c.art;
        // Defaults are always usable values.
        EXPECT_NE(spec.kind, "dragon");
        EXPECT_GE(spec.colors.size(), 3u) << c.art;
        // A refused flag may leave the field empty; if something is put in its place, it must be a
        // valid code.
        EXPECT_TRUE(spec.flag.empty() || ArtSpec::IsFlagCode(spec.flag)) << c.art;
        EXPECT_LE(spec.number, 99) << c.art;
    }
}

TEST(ArtSpec, MissingArtDrawsTheCategory) {
    // Categories 1 to 12 each have their own kind. The last two rows, 0 and 99, lie outside that
    // range and fall back to "club".
    const std::pair<int, const char*> cases[] = {{1, "player"}, {2, "legend"}, {3, "coach"}, {4, "club"},
                                                 {5, "national"}, {6, "league"}, {7, "association"}, {8, "cup"},
                                                 {9, "jersey"}, {10, "retro"}, {11, "stadium"}, {12, "highlight"},
                                                 {0, "club"}, {99, "club"}};
    for (const auto& [category, kind] : cases) {
        // A default-constructed json is null, which stands for a question with no art at all,
        // unlike the empty object used in the seed test.
        ArtSpec spec = ArtSpec::Read(nlohmann::json(), category, 1, "x");
        EXPECT_EQ(spec.kind, kind) << category;
    }
}

TEST(ArtSpec, DefaultsVaryWithTheSeedButRepeatForTheSame) {
    auto a = ArtSpec::Read(nlohmann::json::object(), 1, 1001, "x");
    auto b = ArtSpec::Read(nlohmann::json::object(), 1, 1001, "x");
    EXPECT_EQ(Palette::Hex(a.colors[0]), Palette::Hex(b.colors[0]));
    EXPECT_EQ(a.hair, b.hair);
    int differ = 0;
    // Each of the 20 seeds is compared with seed 1001 and counts once, whether the first colour,
    // the hair or both differ. At least six must differ; a few matches are fine, as the choices
    // are limited.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        auto c = ArtSpec::Read(nlohmann::json::object(), 1, seed, "x");
        differ += Palette::Hex(c.colors[0]) != Palette::Hex(a.colors[0]) || c.hair != a.hair;
    }
    EXPECT_GT(differ, 5);
}

TEST(Catalogue, ImageStemDropsPngAndRefusesPaths) {
    // A null stem means the name must be refused. Repeated ".png" endings all go, so
    // "level_01.png.png" gives "level_01", while other dots stay, as in "a-b.c". A bare ".png" is
    // refused because nothing would be left.
    const std::pair<const char*, const char*> cases[] = {
        {"q_0101", "q_0101"}, {"q_0101.png", "q_0101"}, {"level_01.png.png", "level_01"}, {"full_x.png", "full_x"},
        {"a-b.c", "a-b.c"},   {"../evil", nullptr},     {"a/b", nullptr},                 {".hidden", nullptr},
        {"", nullptr},        {".png", nullptr},         {"a..b", nullptr},                {"name with space", nullptr},
        {"c:\\x", nullptr}};
    for (const auto& [image, stem] : cases) {
        auto got = Catalogue::ImageStem(image);
        if (stem)
            EXPECT_EQ(got.value_or("<none>"), stem) << image;
        else
            EXPECT_FALSE(got.has_value()) << image;
    }
}

TEST(Catalogue, NationNamesMustBeFileNames) {
    // Nation names are looser than image stems: spaces, apostrophes and non-ASCII letters pass
    // here, though ImageStem refuses "name with space".
    EXPECT_TRUE(Catalogue::IsSafeFileName("Côte d'Ivoire"));
    EXPECT_TRUE(Catalogue::IsSafeFileName("Bosnia and Herzegovina"));
    for (const char* bad : {"", "../England", "a/b", "a\\b", ".", "..", "tab\there"})
        EXPECT_FALSE(Catalogue::IsSafeFileName(bad)) << bad;
}

TEST(Templates, PlaceholdersAreFilledAndMissingOnesReported) {
    LogCapture log;
    EXPECT_EQ(Templates::Substitute("<a fill=\"{{ink}}\"/>{{ink}}", {{"ink", "#fff"}}, "t"), "<a fill=\"#fff\"/>#fff");
    // A placeholder without a value becomes empty text, and the warning carries the template name
    // given as the last argument.
    EXPECT_EQ(Templates::Substitute("x{{nope}}y", {}, "motifs/star"), "xy");
    EXPECT_TRUE(log.Contains("motifs/star"));
    // Without closing braces the text is not a placeholder and stays as it was.
    EXPECT_EQ(Templates::Substitute("open {{ never closed", {}, "t"), "open {{ never closed");
}

// A move that falls through to another's animation would show the wrong move.
TEST(Highlight, EveryMoveHasItsOwnAnimation) {
    const char* moves[] = {"bicycle_kick", "header", "free_kick", "penalty", "dribble", "volley", "save",
                           "celebration", "corner", "handball", "scorpion", "cruyff_turn", "rabona", "nutmeg",
                           "marseille_turn", "elastico", "step_over", "panenka", "golden_goal", "hat_trick",
                           "diving_header", "slide_tackle", "backheel", "rainbow", "throw_in", "own_goal",
                           "red_card", "one_two", "juggling", "offside", "chest", "lob", "goal_kick", "tiki_taka"};
    Templates templates;
    // Maps the drawn frames to the first move that produced them, so a repeat can name both moves.
    std::map<std::string, std::string> drawnBy;
    for (const char* move : moves) {
        LogCapture log;
        const auto art = nlohmann::json{{"kind", "highlight"}, {"action", move}, {"colors", {"#c8102e", "#ffffff", "#1b1b1b"}}};
        ArtSpec spec = ArtSpec::Read(art, 12, 9, "x");
        // An unknown action would be logged and replaced by a default, so an empty log proves the
        // move was really accepted.
        EXPECT_TRUE(log.lines.empty()) << move << " is not a known move";
        std::string frames;
        // Three moments are joined into one key, so two moves that share a pose at one moment
        // still count as different if they part at another. Colours, category and seed are the
        // same for all moves, leaving the action as the only input that changes.
        for (double t : {0.2, 0.45, 0.7}) frames += Highlight::Draw(PaintContext{spec, "h-", templates, nullptr, t}).body;
        // insert leaves an existing entry alone, so on a repeat the iterator points to the earlier
        // move with the same frames.
        const auto [it, fresh] = drawnBy.insert({frames, move});
        EXPECT_TRUE(fresh) << move << " is drawn exactly like " << it->second;
    }
}

TEST(Picture, NamesAreEscapedOnTheSolvedPicture) {
    Templates templates;
    ArtSpec spec = ArtSpec::Read(nlohmann::json::parse(R"({"kind":"club"})"), 4, 5, "x");
    PaintContext context{spec, "p-", templates, nullptr, 0};
    std::string svg = Picture::Full(context, "R&B <United> \"FC\"");
    EXPECT_NE(svg.find("R&amp;B &lt;United&gt; &quot;FC&quot;"), std::string::npos);
    // Finding the escaped form is not enough: the raw name must not appear elsewhere in the SVG
    // either, where it would be read as a tag.
    EXPECT_EQ(svg.find("<United>"), std::string::npos);
}

}  // namespace
}  // namespace content::art
