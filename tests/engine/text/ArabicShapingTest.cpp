/*
 * Checks the two steps that prepare Arabic text: decoding UTF-8 into code points, and replacing
 * letters with their joined forms in display order. Tables hold input and expected output as code
 * points, which pass through UTF-8 on the way in and out of ShapeArabic. Malformed bytes are
 * covered for both functions.
 */
#include "engine/text/ArabicShaping.h"

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

struct ShapeCase {
    const char* name;
    std::u32string input;     // logical order
    std::u32string expected;  // display order, left to right
};

// Expected strings run from left to right, so an Arabic word comes out reversed: three behs are
// shaped as initial, medial and final, then held as final, medial, initial.
const ShapeCase kShapeCases[] = {
    // seen initial, lam-alef final ligature, meem isolated (alef does not join forward)
    {"salam", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
    {"isolated beh", U"\u0628", U"\uFE8F"},
    {"initial medial final", U"\u0628\u0628\u0628", U"\uFE90\uFE92\uFE91"},
    {"isolated lam-alef", U"\u0644\u0627", U"\uFEFB"},
    // alef isolated, lam initial, ain medial, beh final; the number keeps its own order
    {"word then number", U"\u0627\u0644\u0639\u0628 12", U"12 \uFE90\uFECC\uFEDF\uFE8D"},
    {"two words", U"\u0628 \u0628\u0628", U"\uFE90\uFE91 \uFE8F"},
    {"lines shaped one by one", U"\u0628\u0628\n\u0628", U"\uFE90\uFE91\n\uFE8F"},
    {"latin only is left alone", U"Hello (1) world!", U"Hello (1) world!"},
    {"empty", U"", U""},
};

// The braces build Encode's argument from the iterator pair.
std::string ToUtf8(const std::u32string& s) { return utf8::Encode({s.begin(), s.end()}); }

TEST(ArabicShaping, ShapesAndReordersKnownWords) {
    for (const auto& c : kShapeCases) {
        const auto shaped = utf8::Decode(ShapeArabic(ToUtf8(c.input)));
        EXPECT_EQ(std::u32string(shaped.begin(), shaped.end()), c.expected) << c.name;
    }
}

TEST(ArabicShaping, EveryArabicLetterBecomesAPresentationForm) {
    const auto shaped = utf8::Decode(ShapeArabic("\u0627\u062D\u0635\u0644 \u0639\u0644\u0649 \u0639\u0645\u0644\u0627\u062A"));
    for (char32_t c : shaped) {
        if (c == U' ') continue;
        // Plain Arabic letters lie around U+0600, below this range, so one left unshaped fails.
        EXPECT_TRUE(c >= 0xFB50 && c <= 0xFEFC) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(ArabicShaping, MalformedInputIsLoggedAndReplaced) {
    testing::LogCapture log;
    const auto shaped = utf8::Decode(ShapeArabic("\xFF\u0628"));
    // The byte 0xFF cannot occur in UTF-8. Its replacement comes first in reading order and
    // therefore last in display order.
    EXPECT_EQ(std::u32string(shaped.begin(), shaped.end()), U"\uFE8F\uFFFD");
    EXPECT_TRUE(log.Contains("malformed UTF-8"));
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
    bool malformed;
};

// A broken sequence gives one replacement, however many of its bytes were read, and the character
// that cuts it short is kept. The literal after \x80 is split because a hex escape would swallow
// the b as another digit.
const DecodeCase kDecodeCases[] = {
    {"ascii", "ab", U"ab", false},
    {"two three four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600", false},
    {"stray continuation", "a\x80" "b", U"a\uFFFDb", true},
    {"truncated at end", "a\xE2\x82", U"a\uFFFD", true},
    {"truncated before ascii", "\xE2\x82z", U"\uFFFDz", true},
    {"overlong slash", "\xC0\xAF", U"\uFFFD", true},
    {"surrogate", "\xED\xA0\x80", U"\uFFFD", true},
    {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD", true},
};

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    for (const auto& c : kDecodeCases) {
        // Fresh for each case, so that an earlier result cannot carry over.
        bool malformed = false;
        const auto decoded = utf8::Decode(c.bytes, &malformed);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected) << c.name;
        EXPECT_EQ(malformed, c.malformed) << c.name;
        // Only valid input survives the round trip: a replaced byte would be encoded as U+FFFD,
        // not as itself.
        if (!c.malformed) {
            EXPECT_EQ(utf8::Encode(decoded), c.bytes) << c.name;
        }
    }
}

}  // namespace
}  // namespace engine
