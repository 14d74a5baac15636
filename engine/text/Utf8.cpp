/*
 * Converts between UTF-8 bytes and code points. Decode walks the bytes once, takes the sequence
 * length from the lead byte, gathers six bits from each continuation byte and then rejects values
 * outside the legal range. Bad input stops neither direction: it turns into U+FFFD.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<char32_t> Decode(std::string_view text, bool* malformed) {
    std::vector<char32_t> out;
    // Each pass adds one code point and consumes at least one byte, so the byte count is an upper
    // bound.
    out.reserve(text.size());
    bool bad = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        }
        // Counts the bytes used, lead included. A lead of no known form leaves length at 0, so
        // that byte is replaced alone. For E2 82 41 the loop stops at 41 with taken at 2: one
        // U+FFFD, and 41 is then decoded as 'A'.
        int taken = 1;
        bool valid = length > 0;
        for (; valid && taken < length; ++taken) {
            if (i + taken >= text.size() || !IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
                valid = false;
                break;
            }
            value = (value << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
        }
        // Overlong forms and surrogates would let two byte strings mean the same text.
        if (valid && (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) valid = false;
        if (valid) {
            out.push_back(value);
            i += length;
        } else {
            // A sequence rejected for its value was read in full, so taken equals length: C0 80
            // gives one U+FFFD for both bytes.
            bad = true;
            out.push_back(kReplacement);
            i += taken;  // resynchronise at the first byte that did not continue the sequence
        }
    }
    if (malformed) *malformed = bad;
    return out;
}

void Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: its high bits (3) go into the lead, its low six bits (0x29) into
        // the continuation.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) Append(out, c);
    return out;
}

}  // namespace engine::utf8
