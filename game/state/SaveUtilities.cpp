/*
 * Turns a tree of save values into compact JSON text, and converts text to and from Base64 over
 * UTF-16 units stored low byte first. The writer walks the tree recursively and appends to one
 * string owned by the caller, stopping at the first null value. Strings and dictionary keys go
 * through one shared escaper, which also replaces malformed UTF-8. The encoding and decoding
 * functions mirror each other, so a change to byte order, alphabet or padding has to be made in
 * both.
 */
#include "game/state/SaveUtilities.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "game/state/Utf16.h"

namespace game::Utilities {
namespace {

// A character's position is its 6-bit value, from 'A' = 0 to '/' = 63. Base64Index() has to match
// this order.
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

template <typename Number>
void AppendNumber(std::string& out, Number value) {
    // The shortest float form and the longest 64-bit integer, 20 characters with its sign, both
    // fit in 64. std::to_chars ignores the locale, so a decimal comma cannot get into the JSON. A
    // whole float loses its point: 2.0f is written as 2.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

// Recursive writer: Write() picks the overload for the value's type, and lists and dictionaries
// call Write() again for their children. After a failure the output holds an unfinished text that
// must not be used.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // False when a null was met; `error` then says where.
    bool Write(const SaveValue& data, std::string_view where) {
        return std::visit([&](const auto& v) { return WriteValue(v, where); }, data.value);
    }

    std::string error;

private:
    bool WriteValue(std::nullptr_t, std::string_view where) {
        // An empty `where` occurs for the root value, which is reported as "the top".
        error = "null value at " + std::string(where.empty() ? "the top" : where);
        return false;
    }
    bool WriteValue(bool v, std::string_view) {
        out_ += v ? "true" : "false";
        return true;
    }
    bool WriteValue(std::int32_t v, std::string_view) {
        AppendNumber(out_, v);
        return true;
    }
    bool WriteValue(std::int64_t v, std::string_view) {
        AppendNumber(out_, v);
        return true;
    }
    bool WriteValue(float v, std::string_view) {
        // JSON has no NaN or infinity; such a value would make the whole file unreadable.
        AppendNumber(out_, std::isfinite(v) ? v : 0.0f);
        return true;
    }
    bool WriteValue(const std::string& v, std::string_view) {
        out_ += '"';
        AppendJsonEscaped(out_, v);
        out_ += '"';
        return true;
    }
    bool WriteValue(char16_t v, std::string_view) {
        std::string text;
        // A single unit goes through the string overload so that a quote or backslash gets its
        // escape.
        AppendUtf8(text, v);
        return WriteValue(text, {});
    }
    // A null inside such a value is written as plain null by the library; only a null that is
    // itself a save value makes the write fail.
    bool WriteValue(const nlohmann::ordered_json& v, std::string_view where) {
        // The embedded JSON texts are large; the own escaper is much faster than the library's.
        if (v.is_string()) return WriteValue(v.get_ref<const std::string&>(), where);
        // Replace malformed UTF-8 instead of failing, so one bad byte cannot block every save.
        out_ += v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return true;
    }
    bool WriteValue(const EscapedJsonString& v, std::string_view) {
        out_ += '"';
        // The content is copied unchanged, so it must already be escaped; only the surrounding
        // quotes are added.
        out_ += v.content;
        out_ += '"';
        return true;
    }
    bool WriteValue(const EmbeddedJsonText& v, std::string_view) {
        out_ += '"';
        // The callback appends directly to the output and must escape its own text. Without a
        // callback the value becomes an empty string.
        if (v.appendEscaped) v.appendEscaped(out_);
        out_ += '"';
        return true;
    }
    bool WriteValue(const SaveList& v, std::string_view where) {
        out_ += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out_ += ',';
            // The index is added to the parent's position, so a null in the second element under
            // the key "items" is reported at "items[1]".
            if (!Write(v[i], std::string(where) + "[" + std::to_string(i) + "]")) return false;
        }
        out_ += ']';
        return true;
    }
    bool WriteValue(const SaveDictionary& v, std::string_view) {
        out_ += '{';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out_ += ',';
            out_ += '"';
            AppendJsonEscaped(out_, v[i].key);
            out_ += "\":";
            // The key replaces the parent's position instead of extending it: a null under "b"
            // inside "a" is reported at "b".
            if (!Write(v[i].value, v[i].key)) return false;
        }
        out_ += '}';
        return true;
    }

    std::string& out_;
};

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF are continuation bytes; as
    // lead bytes they all end in the final branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would encode a value under U+10000, which needs only
        // three bytes. After 0xF4 one above 0x8F would pass U+10FFFF, the end of Unicode.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before its later bytes are read.
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    return length;
}

int Base64Index(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // '=' also gives -1. DecryptData() handles legal padding before it asks, so a misplaced '=' is
    // rejected as a foreign character.
    return -1;
}

}  // namespace

void AppendJsonEscaped(std::string& out, std::string_view text) {
    // Two passes: measure, then write into the grown string. Embedded JSON texts
    // are megabytes with a quote every few bytes, so appending piece by piece is
    // the slow part of a save.
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr auto kExtra = [] {
        std::array<std::uint8_t, 256> extra{};
        for (int c = 0; c < 0x20; ++c) extra[static_cast<std::size_t>(c)] = 5;  // \u00XX
        // Runs after the loop on purpose: newline, tab and the other short escapes first received
        // 5 and are lowered to 1 here.
        for (const char c : {'"', '\\', '\n', '\r', '\t', '\b', '\f'}) extra[static_cast<unsigned char>(c)] = 1;
        return extra;
    }();

    std::size_t size = 0;
    bool malformed = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            size += 1 + kExtra[c];
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            malformed = true;
            // Each malformed byte is replaced on its own, so it takes one byte of input and three
            // of output.
            size += 3;  // U+FFFD
            ++i;
        } else {
            size += length;
            i += length;
        }
    }
    // Every escape or replacement makes the text longer, so an equal size means it can be appended
    // as it is.
    if (size == text.size() && !malformed) {
        out.append(text);
        return;
    }
    const std::size_t start = out.size();
    // `text` must not point into `out`, because growing the string can move its buffer while
    // `text` is still being read.
    out.resize(start + size);
    char* p = out.data() + start;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                // Malformed UTF-8 would make the whole file unreadable to a strict reader.
                *p++ = '\xEF', *p++ = '\xBF', *p++ = '\xBD';
                ++i;
            } else {
                for (std::size_t k = 0; k < length; ++k) *p++ = text[i + k];
                i += length;
            }
            continue;
        }
        ++i;
        if (kExtra[c] == 0) {
            *p++ = static_cast<char>(c);
            continue;
        }
        *p++ = '\\';
        switch (c) {
            case '"': *p++ = '"'; break;
            case '\\': *p++ = '\\'; break;
            case '\n': *p++ = 'n'; break;
            case '\r': *p++ = 'r'; break;
            case '\t': *p++ = 't'; break;
            case '\b': *p++ = 'b'; break;
            case '\f': *p++ = 'f'; break;
            default:
                *p++ = 'u', *p++ = '0', *p++ = '0';
                *p++ = kHex[c >> 4];
                *p++ = kHex[c & 0xF];
        }
    }
}

bool ConvertToJsonStringInto(const SaveValue& data, std::string& out, std::string* error) {
    // Clearing first lets a caller pass the same string for every save and reuse its grown buffer.
    out.clear();
    Writer writer(out);
    if (!writer.Write(data, {})) {
        if (error) *error = writer.error;
        return false;
    }
    return true;
}

std::optional<std::string> ConvertToJsonString(const SaveValue& data, bool addQuoteEscapes, std::string* error) {
    std::string text;
    if (!ConvertToJsonStringInto(data, text, error)) return std::nullopt;
    // The escaped form has no surrounding quotes: {"a":1} becomes {\"a\":1}, ready to be placed
    // between quotes in another JSON text.
    if (!addQuoteEscapes) return text;
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 8);
    AppendJsonEscaped(escaped, text);
    return escaped;
}

// "A" is the unit 0x0041, stored as the bytes 41 00. They fill 16 of 24 bits, giving the values
// 16, 16 and 0 and one padding sign: "QQA=".
std::string EncryptData(std::string_view inText) {
    const std::u16string units = ToUtf16(inText);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::string out;
    // Rounds up to whole groups of three bytes: 4 bytes need 2 groups, so 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8) | static_cast<std::uint8_t>(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // Two units make 4 bytes, which leaves one byte over and ends in "=="; one unit leaves two
    // bytes and ends in a single '='.
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16;
        if (rest == 2) n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> DecryptData(std::string_view inText) {
    // Tolerate a trailing line break left by an editor; anything else must be Base64.
    while (!inText.empty() && (inText.back() == '\n' || inText.back() == '\r')) inText.remove_suffix(1);
    if (inText.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(inText.size() / 4 * 3);
    for (std::size_t i = 0; i < inText.size(); i += 4) {
        const bool last = i + 4 == inText.size();
        std::array<int, 4> idx{};
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = inText[i + static_cast<std::size_t>(k)];
            // Padding is legal only in the last two places of the final group. In "QQ=A" the '='
            // is accepted, but the 'A' after it makes the whole text invalid.
            if (c == '=' && last && k >= 2) {
                idx[static_cast<std::size_t>(k)] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after padding
            idx[static_cast<std::size_t>(k)] = Base64Index(c);
            if (idx[static_cast<std::size_t>(k)] < 0) return std::nullopt;
        }
        const std::uint32_t n = (static_cast<std::uint32_t>(idx[0]) << 18) | (static_cast<std::uint32_t>(idx[1]) << 12) |
                                (static_cast<std::uint32_t>(idx[2]) << 6) | static_cast<std::uint32_t>(idx[3]);
        bytes += static_cast<char>((n >> 16) & 0xFF);
        // Each padding sign drops one byte: "QQA=" gives n = 0x410000 with one sign, so 41 and 00
        // are kept and the third byte is left out.
        if (padding < 2) bytes += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(n & 0xFF);
    }
    // An odd byte count cannot form 16-bit units. "QQ==" is valid Base64 but holds a single byte,
    // so it is refused here.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                              (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    }
    return ToUtf8(units);
}

}  // namespace game::Utilities
