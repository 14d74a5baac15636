#include "studio/TerminalText.h"

#include "studio/Utf8.h"

namespace studio {

std::string TerminalText::Clean(std::string_view text) {
    const auto decoded = Utf8::Decode(text);
    if (!decoded) return "(not UTF-8)";
    std::u32string out;
    for (char32_t cp : *decoded) {
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        // Bidirectional overrides and isolates could reorder what follows them.
        const bool reorders = (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
        out.push_back(control || reorders ? U'?' : cp);
    }
    return Utf8::Encode(out);
}

}  // namespace studio
