/*
 * Prepares Arabic text for a widget that only draws left to right. ShapeArabic decodes the text
 * and cuts it at newlines, ShapeLine runs each piece through FriBidi in place, and the result is
 * encoded again. FriBidi's steps depend on one another: types and brackets give levels, levels and
 * joining types give letter forms, and levels then drive the reordering.
 */
#include "engine/text/ArabicShaping.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool HasRightToLeftLetter(const std::vector<FriBidiCharType>& types) {
    return std::any_of(types.begin(), types.end(), [](FriBidiCharType t) { return FRIBIDI_IS_RTL(t) != 0; });
}

// One paragraph: shape, then reorder to display order.
void ShapeLine(std::vector<FriBidiChar>& line) {
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    if (length == 0) return;
    std::vector<FriBidiCharType> types(line.size());
    fribidi_get_bidi_types(line.data(), length, types.data());
    if (!HasRightToLeftLetter(types)) return;

    // Bracket types let a pair of brackets take one direction together, instead of each following
    // its neighbours.
    std::vector<FriBidiBracketType> brackets(line.size());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    std::vector<FriBidiLevel> levels(line.size());
    // These are the game's Arabic texts: the paragraph reads right to left even when
    // it starts with a Latin name or a number.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
        Log::Warning("ShapeArabic: bidi levels could not be resolved; line left as it was");
        return;
    }
    std::vector<FriBidiArabicProp> joining(line.size());
    // The joining types start as a property of the letter alone; fribidi_join_arabic then refines
    // them by neighbours and levels, and fribidi_shape picks the forms from that.
    fribidi_get_joining_types(line.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), length, joining.data(), line.data());
    // Shaping keeps the length, with a filler for a merged letter, so types and levels still match
    // the line index by index. That is why fillers go only after this step: lam and alef stay two
    // entries until then and end as one.
    if (fribidi_reorder_line(flags, types.data(), length, 0, direction, levels.data(), line.data(), nullptr) == 0) {
        Log::Warning("ShapeArabic: reordering failed; line left in logical order");
        return;
    }
    // A ligature leaves a filler where its second letter was.
    std::erase(line, FriBidiChar{FRIBIDI_CHAR_FILL});
}

}  // namespace

std::string ShapeArabic(std::string_view utf8) {
    bool malformed = false;
    const auto codePoints = utf8::Decode(utf8, &malformed);
    if (malformed) Log::Warning("ShapeArabic: malformed UTF-8 replaced by U+FFFD");

    std::string out;
    // Arabic letters of two bytes become presentation forms of three, so twice the input leaves
    // room for that growth.
    out.reserve(utf8.size() * 2);
    std::vector<FriBidiChar> line;
    // Handles a line as a paragraph of its own and empties the buffer for the next one.
    auto flush = [&] {
        ShapeLine(line);
        for (FriBidiChar c : line) utf8::Append(out, static_cast<char32_t>(c));
        line.clear();
    };
    for (char32_t c : codePoints) {
        if (c == U'\n') {
            flush();
            out.push_back('\n');
        } else {
            line.push_back(static_cast<FriBidiChar>(c));
        }
    }
    // The last line has no newline after it; when the text ends in one, this flushes an empty line
    // and adds nothing.
    flush();
    return out;
}

}  // namespace engine
