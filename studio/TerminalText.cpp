#include "studio/TerminalText.h"

#include "studio/Utf8.h"

namespace studio {

std::string TerminalText::Clean(std::string_view text) {
    const auto decoded = Utf8::Decode(text);
    if (!decoded) return "(not UTF-8)";
    std::u32string out;
    for (char32_t cp : *decoded) {
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        // Line and paragraph separators could start a line that looks like the tool's own.
        const bool breaks = cp == 0x2028 || cp == 0x2029;
        // Bidirectional marks, overrides and isolates could reorder what follows them.
        const bool reorders = cp == 0x200E || cp == 0x200F || cp == 0x061C || (cp >= 0x202A && cp <= 0x202E) ||
                              (cp >= 0x2066 && cp <= 0x2069);
        // Invisible characters could make two different names look the same.
        const bool invisible = (cp >= 0x200B && cp <= 0x200D) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF ||
                               cp == 0x180E;
        out.push_back(control || breaks || reorders || invisible ? U'?' : cp);
    }
    return Utf8::Encode(out);
}

}  // namespace studio
