/*
 * Lays out text with real fonts on a headless renderer and checks positions, line breaks, sizes,
 * atlas use and finally the drawn pixels. Most tests call Layout with a style and a box, then
 * compare glyph rectangles with each other or with a measured width, so they do not depend on
 * exact font metrics. Append turns a layout into draw commands, which one test renders and reads
 * back. The suite shares one engine, and with it one glyph atlas; the font tests at the end build
 * their own.
 */
#include "engine/text/TextEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/text/ArabicShaping.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// One renderer and engine for the whole suite: fonts load once, as in the game.
class TextEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static members outlive each test, so ownership is released to raw pointers and given
        // back in TearDownTestSuite.
        renderer = Renderer::CreateHeadless(512, 256).release();
        ASSERT_NE(renderer, nullptr);
        engine = new TextEngine(*renderer);
    }
    static void TearDownTestSuite() {
        // The engine was built on the renderer, so it has to go first.
        delete engine;
        delete renderer;
    }

    // Top alignment keeps the first line at the top of the box, so heights can be compared without
    // allowing for free space.
    static TextStyle Style(float size, TextAlign align = TextAlign::Left) {
        TextStyle style;
        style.fontSize = size;
        style.align = align;
        style.verticalAlign = VerticalAlign::Top;
        return style;
    }

    // Keeps the order of the glyph list, which follows the held characters. Rising values mean
    // text drawn from left to right, falling values from right to left.
    static std::vector<float> Xs(const TextLayout& layout) {
        std::vector<float> xs;
        for (const auto& g : layout.glyphs) xs.push_back(g.destination.x);
        return xs;
    }

    // Counts rows from where glyphs really lie, as a check on the line count that the layout
    // reports. Sorted bottoms of 38, 40 and 78 give two rows, because only the gap of 38 exceeds
    // 10. Blank lines have no glyphs and are not counted.
    static int DistinctRows(const TextLayout& layout) {
        std::vector<float> tops;
        for (const auto& g : layout.glyphs) tops.push_back(g.destination.Bottom());
        std::sort(tops.begin(), tops.end());
        int rows = 0;
        for (std::size_t i = 0; i < tops.size(); ++i)
            if (i == 0 || tops[i] - tops[i - 1] > 10) ++rows;  // bottoms of one line lie within a few pixels
        return rows;
    }

    // Glyphs cached by one test are still there in the next, so atlas tests compare page counts
    // before and after, not against fixed numbers.
    static inline Renderer* renderer = nullptr;
    static inline TextEngine* engine = nullptr;
};

TEST_F(TextEngineTest, ShapedArabicKeepsTheOrderHeld) {
    const std::string word = ShapeArabic("\u0633\u0644\u0627\u0645");  // seen, lam-alef, meem
    const TextLayout layout = engine->Layout(word, Style(40), {400, 100});
    // Four letters give three glyphs, because lam and alef merge into one.
    ASSERT_EQ(layout.glyphs.size(), 3u);  // every presentation form has a glyph
    const auto xs = Xs(layout);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << "drawn left to right as held";
    // Left-aligned text starts at the box edge; the 10 pixels leave room for the glyph's own side
    // gap.
    EXPECT_LT(xs.front(), 10);
}

TEST_F(TextEngineTest, WrappedShapedArabicStartsItsTopLineFromTheRightEnd) {
    // "سلام عليكم": shaped, the held string is "عليكم" then "سلام", as shown left to right. Read from
    // the right, the greeting's first word must be on the top line when the box fits one word.
    const std::string greeting = ShapeArabic("\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645");
    // Each word is measured alone in a wide box. The wrapping box is 1.2 times the wider one,
    // enough for either word but not for both.
    const float firstWord = engine->Layout(ShapeArabic("\u0633\u0644\u0627\u0645"), Style(40), {1000, 100}).size.x;
    const float secondWord = engine->Layout(ShapeArabic("\u0639\u0644\u064A\u0643\u0645"), Style(40), {1000, 100}).size.x;
    const TextLayout layout = engine->Layout(greeting, Style(40), {std::max(firstWord, secondWord) * 1.2f, 300});
    ASSERT_EQ(layout.lines, 2);
    ASSERT_EQ(layout.glyphs.size(), 8u);  // 3 forms (one lam-alef) and 5
    // Finds the highest glyph bottom, the reference for deciding which glyphs belong to the top
    // line.
    float top = 1e9f;
    for (const auto& g : layout.glyphs) top = std::min(top, g.destination.Bottom());
    int onTop = 0;
    for (const auto& g : layout.glyphs)
        if (g.destination.Bottom() < top + 25) ++onTop;  // a line is 40 px high; tails reach lower
    EXPECT_EQ(onTop, 3) << "the top line holds the first word read, the rightmost held";

    // Unwrapped, one line keeps the whole held order.
    EXPECT_EQ(engine->Layout(greeting, Style(40), {1000, 100}).lines, 1);
}

TEST_F(TextEngineTest, RightToLeftModeStartsAtTheRightEdge) {
    const std::string word = ShapeArabic("\u0633\u0644\u0627\u0645");
    TextStyle style = Style(40, TextAlign::Right);
    // The same held word as in the left-to-right test, so the reversed positions come from this
    // flag and not from the characters.
    style.rightToLeft = true;
    const TextLayout layout = engine->Layout(word, style, {400, 100});
    ASSERT_EQ(layout.glyphs.size(), 3u);
    const auto xs = Xs(layout);
    EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend())) << "first character held is rightmost";
    // The few pixels of tolerance cover the space a glyph leaves at its own side.
    EXPECT_NEAR(layout.glyphs.front().destination.Right(), 400, 6);
}

TEST_F(TextEngineTest, HebrewWithAReversedDigitRunReadsCorrectly) {
    // The game holds "שלב 12" as "שלב 21" for the right-to-left mode.
    TextStyle style = Style(40, TextAlign::Right);
    style.rightToLeft = true;
    const TextLayout layout = engine->Layout("\u05E9\u05DC\u05D1 21", style, {400, 100});
    ASSERT_EQ(layout.glyphs.size(), 5u);  // the blank draws nothing
    const auto xs = Xs(layout);
    EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend()));
    // Held: shin lamed bet '2' '1'. From the left the screen shows '1' '2' then the word.
    EXPECT_LT(xs[4], xs[3]);
    EXPECT_LT(xs[3], xs[2] - 20) << "a blank separates the number from the word";
    EXPECT_NEAR(layout.glyphs[0].destination.Right(), 400, 6);

    // The alignment stays Right, so only the reading direction differs from the layout above.
    style.rightToLeft = false;
    const auto ltr = Xs(engine->Layout("\u05E9\u05DC\u05D1 21", style, {400, 100}));
    EXPECT_TRUE(std::is_sorted(ltr.begin(), ltr.end())) << "without the mode nothing is reordered";
}

TEST_F(TextEngineTest, RightToLeftModeWrapsEachLineFromTheRight) {
    TextStyle style = Style(40, TextAlign::Right);
    style.rightToLeft = true;
    // One and a half words of width hold one word but not two, which forces a break at the blank.
    const float wordWidth = engine->Layout("\u05D0\u05D1\u05D2", style, {1000, 100}).size.x;
    const TextLayout layout = engine->Layout("\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5", style, {wordWidth * 1.5f, 300});
    ASSERT_EQ(layout.lines, 2);
    ASSERT_EQ(layout.glyphs.size(), 6u);
    // Each line's first character held ends at the right edge; the second line sits lower.
    EXPECT_NEAR(layout.glyphs[0].destination.Right(), wordWidth * 1.5f, 6);
    // The blank has no glyph, so the second word starts at index 3.
    EXPECT_NEAR(layout.glyphs[3].destination.Right(), wordWidth * 1.5f, 6);
    EXPECT_GT(layout.glyphs[3].destination.y, layout.glyphs[0].destination.y + 30);
    EXPECT_GT(layout.glyphs[3].destination.x, layout.glyphs[5].destination.x);
}

TEST_F(TextEngineTest, AlignmentShiftsByTheFreeSpace) {
    const Vec2 box{400, 200};
    const TextLayout left = engine->Layout("Brevanta", Style(40, TextAlign::Left), box);
    const float width = left.size.x;
    ASSERT_GT(width, 50);
    struct Case {
        TextAlign align;
        VerticalAlign vertical;
        float dx;
        float dy;
    };
    const float height = left.size.y;
    // The expected shift is the box less the text, halved for centring. Text 160 wide in the 400
    // box would move 120 when centred and 240 when aligned right.
    const Case cases[] = {
        {TextAlign::Center, VerticalAlign::Top, (box.x - width) / 2, 0},
        {TextAlign::Right, VerticalAlign::Top, box.x - width, 0},
        {TextAlign::Left, VerticalAlign::Middle, 0, (box.y - height) / 2},
        {TextAlign::Left, VerticalAlign::Bottom, 0, box.y - height},
    };
    for (const auto& c : cases) {
        TextStyle style = Style(40, c.align);
        style.verticalAlign = c.vertical;
        const TextLayout moved = engine->Layout("Brevanta", style, box);
        // Must stop here on a mismatch, since the loop below indexes both lists together.
        ASSERT_EQ(moved.glyphs.size(), left.glyphs.size());
        for (std::size_t i = 0; i < moved.glyphs.size(); ++i) {
            // Just over a pixel of tolerance leaves room for glyphs placed on whole pixels.
            EXPECT_NEAR(moved.glyphs[i].destination.x - left.glyphs[i].destination.x, c.dx, 1.01f);
            EXPECT_NEAR(moved.glyphs[i].destination.y - left.glyphs[i].destination.y, c.dy, 1.01f);
        }
    }
}

TEST_F(TextEngineTest, JustifiedLinesReachBothEdgesExceptTheLast) {
    TextStyle style = Style(30, TextAlign::Justified);
    const Vec2 box{300, 400};
    const TextLayout layout = engine->Layout("ab cd ef gh ij kl mn op qr st uv", style, box);
    ASSERT_GE(layout.lines, 2);
    const float firstTop = layout.glyphs.front().destination.Bottom();
    float firstLineRight = 0;
    float lastLineRight = 0;
    for (const auto& g : layout.glyphs) {
        // A glyph belongs to the first line if its bottom is within 10 of the first glyph's. The
        // other maximum is not needed: glyphs come in reading order, so the last one visited ends
        // the last line.
        if (std::abs(g.destination.Bottom() - firstTop) < 10) firstLineRight = std::max(firstLineRight, g.destination.Right());
        lastLineRight = g.destination.Right();
    }
    EXPECT_NEAR(firstLineRight, box.x, 4);
    EXPECT_LT(lastLineRight, box.x - 40) << "the paragraph's last line is not stretched";
}

TEST_F(TextEngineTest, CharacterAndLineSpacingAreInHundredthsOfAnEm) {
    const Vec2 box{1000, 1000};
    const float plain = engine->Layout("abcd", Style(40), box).size.x;
    struct Case {
        float spacing;
        float expectedExtra;  // three gaps between four characters
    };
    // At 40 pixels per em, a spacing of 50 adds 20 to each gap and -10 takes away 4. Four
    // characters have three gaps, so the width changes by 60 or -12; spacing after the last
    // character would make it four.
    for (const Case& c : {Case{50, 3 * 20.0f}, Case{-10, 3 * -4.0f}}) {
        TextStyle style = Style(40);
        style.characterSpacing = c.spacing;
        EXPECT_NEAR(engine->Layout("abcd", style, box).size.x - plain, c.expectedExtra, 0.05f) << c.spacing;
        // The width must not depend on the direction in which the same characters are laid out.
        style.rightToLeft = true;
        EXPECT_NEAR(engine->Layout("abcd", style, box).size.x - plain, c.expectedExtra, 0.05f) << c.spacing;
    }
    const float twoLines = engine->Layout("a\nb", Style(40), box).size.y;
    TextStyle spaced = Style(40);
    spaced.lineSpacing = 50;
    // Two lines have one gap between them: 50 hundredths of 40 pixels is 20.
    EXPECT_NEAR(engine->Layout("a\nb", spaced, box).size.y - twoLines, 20, 0.05f);
}

TEST_F(TextEngineTest, WrapsAtBlanksAndHonoursLineBreaks) {
    const TextStyle style = Style(30);
    const float wordWidth = engine->Layout("WORD", style, {1000, 100}).size.x;
    struct Case {
        const char* text;
        float boxWidth;
        bool wrap;
        int lines;
        bool overflows;
    };
    // Widths are multiples of a measured word. At 2.5 words the first line holds two words and the
    // blank between them, and the third word wraps; at 1.2 each word has its own line. Line breaks
    // count even with wrapping off, and two of them alone make three empty lines.
    const Case cases[] = {
        {"WORD WORD WORD", wordWidth * 2.5f, true, 2, false},
        {"WORD WORD WORD", wordWidth * 1.2f, true, 3, false},
        {"WORD WORD WORD", wordWidth * 1.2f, false, 1, true},
        {"WORD\nWORD", 1000, true, 2, false},
        {"WORD\nWORD", 1000, false, 2, false},
        {"\n\n", 1000, true, 3, false},
        {"WORD   ", wordWidth + 1, true, 1, false},  // trailing blanks hang past the edge
        {"WORDWORDWORD", wordWidth * 2 + 1, true, 2, false},  // too long a word is cut, not spilt
        {"", 10, true, 0, false},
    };
    for (const auto& c : cases) {
        TextStyle s = style;
        s.wrap = c.wrap;
        const TextLayout layout = engine->Layout(c.text, s, {c.boxWidth, 1000});
        EXPECT_EQ(layout.lines, c.lines) << c.text << " in " << c.boxWidth;
        EXPECT_EQ(layout.overflows, c.overflows) << c.text << " in " << c.boxWidth;
        // Text of line breaks alone has lines but no glyphs, so there are no rows to count.
        if (!layout.glyphs.empty()) {
            EXPECT_EQ(DistinctRows(layout), c.lines) << c.text << " in " << c.boxWidth;
        }
        // Text that overflows may pass the edge; the rest must stay inside, with 3 pixels allowed
        // for ink beyond the advance.
        if (!c.overflows) {
            for (const auto& g : layout.glyphs) EXPECT_LE(g.destination.Right(), c.boxWidth + 3) << c.text;
        }
    }
}

TEST_F(TextEngineTest, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarks) {
    // Full-width characters are one em wide: three fit, the fourth does not.
    const TextLayout layout = engine->Layout("\u3042\u3044\u3046\uFF01", Style(40), {121, 400});
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.lines, 2);
    const auto& g = layout.glyphs;
    // Glyphs of one line differ a little at the bottom, hence the wide tolerance.
    EXPECT_NEAR(g[1].destination.Bottom(), g[0].destination.Bottom(), 8);
    EXPECT_GT(g[2].destination.y, g[1].destination.y + 30) << "the mark takes the character before it along";
    EXPECT_GT(g[3].destination.x, g[2].destination.x);
}

TEST_F(TextEngineTest, AutoSizePicksTheLargestSizeThatFits) {
    TextStyle style = Style(36);
    // With this on, the size is searched between the two limits below, and the 36 given above does
    // not decide it.
    style.autoSize = true;
    style.minFontSize = 10;
    style.maxFontSize = 200;
    const Vec2 box{300, 60};
    const TextLayout fitted = engine->Layout("HELLO WORLD", style, box);
    EXPECT_FALSE(fitted.overflows);
    EXPECT_GT(fitted.fontSize, 10);
    EXPECT_LT(fitted.fontSize, 200);
    // The 60-pixel height leaves no room for a second line at the chosen size.
    EXPECT_EQ(fitted.lines, 1);

    // Lays out at a fixed size just above the chosen one. If that still fitted, the search would
    // have stopped too early.
    TextStyle fixed = Style(fitted.fontSize + 0.25f);
    const TextLayout larger = engine->Layout("HELLO WORLD", fixed, box);
    EXPECT_TRUE(larger.overflows) << "a quarter pixel more no longer fits";

    EXPECT_EQ(engine->Layout("HI", style, {1000, 1000}).fontSize, 200);
    // The search stops at the minimum and reports the overflow, rather than shrinking the text
    // further.
    const TextLayout squeezed = engine->Layout("A LONG SENTENCE THAT CANNOT FIT", style, {40, 10});
    EXPECT_EQ(squeezed.fontSize, 10);
    EXPECT_TRUE(squeezed.overflows);
}

TEST_F(TextEngineTest, AutoSizeWrapsBeforeShrinkingWords) {
    TextStyle style = Style(36);
    style.autoSize = true;
    style.minFontSize = 10;
    style.maxFontSize = 100;
    // On one line both words share the 200 pixels. Broken at the blank, each has the full width,
    // and the 400 of height has room for both.
    const TextLayout layout = engine->Layout("ONE TWO", style, {200, 400});
    EXPECT_EQ(layout.lines, 2) << "two lines allow a larger size than one";
    EXPECT_FALSE(layout.overflows);
}

TEST_F(TextEngineTest, BoldUsesTheBoldFaces) {
    TextStyle bold = Style(40);
    bold.weight = FontWeight::Bold;
    // Latin and Japanese both have bold faces, with wider strokes and (for Latin) advances.
    for (const char* text : {"Brevanta", "\u8CEA\u554F"}) {
        const TextLayout regular = engine->Layout(text, Style(40), {1000, 100});
        const TextLayout heavy = engine->Layout(text, bold, {1000, 100});
        ASSERT_EQ(regular.glyphs.size(), heavy.glyphs.size()) << text;
        // The atlas rectangle differs, so the bold glyph is an image of its own and not the
        // regular one drawn again.
        EXPECT_NE(regular.glyphs[0].source, heavy.glyphs[0].source) << text << ": a different glyph image";
        EXPECT_GE(heavy.size.x, regular.size.x) << text;
    }
}

TEST_F(TextEngineTest, ColourEmojiKeepTheirColours) {
    const TextLayout layout = engine->Layout("\u26BD\U0001F9E0", Style(48), {400, 100});
    ASSERT_EQ(layout.glyphs.size(), 2u);
    for (const auto& g : layout.glyphs) {
        // This flag is what makes Append leave the glyph's own colours alone.
        EXPECT_TRUE(g.colored);
        EXPECT_NEAR(g.destination.height, 48, 12) << "the fixed-size bitmap is scaled to the text";
    }
    DrawList list;
    engine->Append(list, layout, {10, 20}, Color::Black().WithAlpha(0.5f));
    ASSERT_EQ(list.Commands().size(), 2u);
    // The black text colour is replaced by white, because multiplying by black would blot out the
    // image; only the alpha of 0.5 is kept.
    EXPECT_EQ(list.Commands()[0].color, Color::White().WithAlpha(0.5f));
    // The origin passed to Append is added to each destination, so a layout can be reused at
    // several places.
    EXPECT_EQ(list.Commands()[0].destination.x, layout.glyphs[0].destination.x + 10);
    EXPECT_EQ(list.Commands()[0].destination.y, layout.glyphs[0].destination.y + 20);

    // An ordinary letter for contrast: it takes the text colour as given.
    const TextLayout plain = engine->Layout("A", Style(48), {400, 100});
    DrawList tinted;
    engine->Append(tinted, plain, {}, Color::Black());
    ASSERT_EQ(tinted.Commands().size(), 1u);
    EXPECT_EQ(tinted.Commands()[0].color, Color::Black());
}

TEST_F(TextEngineTest, DrawnTextLandsInTheBoxInItsColour) {
    const TextLayout layout = engine->Layout("Hi", Style(60, TextAlign::Center), {200, 100});
    DrawList list;
    engine->Append(list, layout, {100, 50}, Color{1, 0, 0, 1});
    // Cleared to black, so a pixel that is not black was drawn by the text.
    renderer->Draw(list, Color::Black());
    const auto frame = renderer->CaptureFrame();
    ASSERT_TRUE(frame.has_value());
    int red = 0;
    int strayOutside = 0;
    for (int y = 0; y < frame->Height(); ++y)
        for (int x = 0; x < frame->Width(); ++x) {
            const auto* p = frame->At(x, y);
            // The 200 × 100 box placed at (100,50) covers x from 100 to 299 and y from 50 to 149,
            // well inside the 512 × 256 frame.
            const bool inBox = x >= 100 && x < 300 && y >= 50 && y < 150;
            // Counts only strongly red pixels, leaving out the darker ones on smoothed edges.
            if (p[0] > 200 && p[1] < 30 && p[2] < 30) ++red;
            // Combining the channels catches even a faint trace of colour outside the box.
            if (!inBox && (p[0] | p[1] | p[2]) != 0) ++strayOutside;
        }
    EXPECT_GT(red, 200);
    EXPECT_EQ(strayOutside, 0);
}

TEST_F(TextEngineTest, GlyphsAreRasterisedOnce) {
    const TextLayout first = engine->Layout("cached text", Style(33), {400, 100});
    const std::size_t pages = engine->AtlasPages();
    const TextLayout again = engine->Layout("cached text", Style(33), {400, 100});
    ASSERT_EQ(first.glyphs.size(), again.glyphs.size());
    for (std::size_t i = 0; i < first.glyphs.size(); ++i) {
        // The same page and the same rectangle mean that the second layout reused the stored
        // image.
        EXPECT_EQ(first.glyphs[i].atlas, again.glyphs[i].atlas);
        EXPECT_EQ(first.glyphs[i].source, again.glyphs[i].source);
    }
    EXPECT_EQ(engine->AtlasPages(), pages);
    // Distinct glyphs never share atlas space.
    const TextLayout letters = engine->Layout("abcdefghijklmnopqrstuvwxyz", Style(33), {2000, 100});
    // Compares each pair once. Rectangles on different pages may coincide, so only pairs on the
    // same page are tested for overlap.
    for (std::size_t i = 0; i < letters.glyphs.size(); ++i)
        for (std::size_t j = i + 1; j < letters.glyphs.size(); ++j)
            if (letters.glyphs[i].atlas == letters.glyphs[j].atlas) {
                EXPECT_TRUE(letters.glyphs[i].source.Intersect(letters.glyphs[j].source).Empty()) << i << "," << j;
            }
}

TEST_F(TextEngineTest, AtlasGrowsWithNewPagesAndOversizedGlyphs) {
    const std::size_t before = engine->AtlasPages();
    // Large CJK glyphs fill a 1024×1024 page quickly.
    const TextLayout big = engine->Layout("\u65E5\u672C\u8A9E\u6587\u5B57\u5217\u8868\u793A\u78BA\u8A8D\u4E2D",
                                          Style(300), {5000, 5000});
    EXPECT_EQ(big.glyphs.size(), 11u);
    EXPECT_GT(engine->AtlasPages(), before);
    const TextLayout huge = engine->Layout("W", Style(1000), {5000, 5000});
    ASSERT_EQ(huge.glyphs.size(), 1u);
    EXPECT_GT(huge.glyphs[0].destination.width, 500);
    // The glyph is nearly as large as a page, so the texture it was put on must be wide enough to
    // hold all of it.
    EXPECT_EQ(renderer->TextureSize(huge.glyphs[0].atlas).x >= huge.glyphs[0].source.Right(), true);
}

TEST_F(TextEngineTest, InvalidUtf8IsLoggedAndTheRestDrawn) {
    testing::LogCapture log;
    // The literal is split because c and d are hex digits and would be read as part of the \xFE
    // escape.
    const TextLayout layout = engine->Layout("ab\xFF\xFE" "cd", Style(30), {400, 100});
    EXPECT_TRUE(log.Contains("malformed UTF-8"));
    // The four letters must be there; how many glyphs the bad bytes add is left open.
    EXPECT_GE(layout.glyphs.size(), 4u);
}

TEST_F(TextEngineTest, BadSizesAreClampedNotFatal) {
    // NAN is the awkward one: comparisons with it are false, so a clamp built on plain comparisons
    // can let it through, and both checks below would fail.
    for (float size : {0.0f, -5.0f, NAN, 1e9f}) {
        const TextLayout layout = engine->Layout("x", Style(size), {100, 100});
        EXPECT_GE(layout.fontSize, 1) << size;
        EXPECT_LE(layout.fontSize, 1024) << size;
    }
}

TEST(TextEngineFonts, MissingFontsAreLoggedAndDrawNothing) {
    auto renderer = Renderer::CreateHeadless(64, 64);
    ASSERT_NE(renderer, nullptr);
    // Set up before the engine, because missing families are reported while it is being
    // constructed.
    testing::LogCapture log;
    TextEngine engine(*renderer, {"No Such Family Anywhere"});
    EXPECT_TRUE(log.Contains("No Such Family Anywhere"));
    const TextLayout layout = engine.Layout("hello", {}, {100, 100});
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_TRUE(log.Contains("no fonts"));
    DrawList list;
    // An empty layout is valid input for Append and adds no commands.
    engine.Append(list, layout, {}, Color::White());
    EXPECT_TRUE(list.Commands().empty());
}

TEST(TextEngineFonts, CharactersNoFontHasAreLoggedAndSkipped) {
    auto renderer = Renderer::CreateHeadless(64, 64);
    ASSERT_NE(renderer, nullptr);
    testing::LogCapture log;
    TextEngine engine(*renderer, {"Noto Sans"});  // no Japanese in it
    const TextLayout layout = engine.Layout("A\u65E5B", {}, {400, 100});
    // Only A and B are drawn: the missing character leaves no placeholder glyph, and the log names
    // it by its code point.
    EXPECT_EQ(layout.glyphs.size(), 2u);
    EXPECT_TRUE(log.Contains("U+65E5"));
}

}  // namespace
}  // namespace engine
