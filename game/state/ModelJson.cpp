/*
 * Writes the save model's record lists as JSON text and reads them back, driven by one table of
 * fields per record type. WriteValue and ReadValue choose their branch by type at compile time and
 * recurse through vectors, optionals and records; a table entry carries a key and three functions
 * that lead back into them for one member. Writing builds a string or appends to the caller's;
 * reading goes through ListFromJson, which replaces the caller's list after the whole text was
 * accepted. On failure the error message gains its path on the way up.
 */
#include "game/state/ModelJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include <simdjson.h>

#include "game/state/OutsideJson.h"

#include "game/state/SaveUtilities.h"
#include "game/state/Utf16.h"

namespace game {
namespace {


// One member of a record of type T. The member's own type is hidden behind the function pointers,
// which lets members of different types share one vector.
template <typename T>
struct Field {
    // A view of the string literal passed to F, so nothing has to own it.
    std::string_view key;
    // The key as written before its value, in the plain and the embedded form.
    std::string plainName;
    // For the key id the plain name is "id": and this one is \"id\":, both with the colon, so a
    // key takes a single append.
    std::string embeddedName;
    void (*write)(std::string& out, const T& record);
    void (*writeEmbedded)(std::string& out, const T& record);
    // Returns false with `error` filled in when the value does not fit. ReadRecord skips nulls
    // before calling it.
    bool (*read)(T& record, simdjson::ondemand::value& value, std::string& error);
};

// Marks the types that have a field table. A type that matches no branch and lacks this mark stops
// at the static_assert in WriteValue or ReadValue, with a clear message.
template <typename T>
struct IsRecord : std::false_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Declared without a body so that the templates below can call it. Each record type supplies its
// own specialisation further down.
template <typename T>
const std::vector<Field<T>>& Fields();

// ---- writing ----

// `embedded` writes the text already escaped as the inside of a JSON string, the
// way the profile stores its lists: one pass instead of writing and then escaping
// megabytes.
enum class Form { plain, embedded };

template <Form form>
constexpr std::string_view kQuote = form == Form::plain ? std::string_view("\"") : std::string_view("\\\"");

// Declared early because vectors, optionals and records call it again for what they contain.
template <Form form, typename T>
void WriteValue(std::string& out, const T& value);

template <typename Number>
void WriteNumber(std::string& out, Number value) {
    // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so the buffer cannot
    // run out and the error code needs no check.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

// Printable ASCII without quote or backslash: written as it is in both forms.
constexpr auto kPlainAscii = [] {
    std::array<bool, 256> plain{};
    // Control characters below 0x20 stay false because JSON requires them to be escaped, and bytes
    // from 0x80 up because they belong to longer UTF-8 sequences. 0x7F may stand unescaped and is
    // let through.
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

bool IsPlainAscii(std::string_view text) {
    for (const char c : text) {
        // Without the cast a byte from 0x80 up would be a negative index where char is signed.
        if (!kPlainAscii[static_cast<unsigned char>(c)]) return false;
    }
    return true;
}

// Writes a quoted string. The embedded form needs two rounds of escaping, one for the inner JSON
// and one for the string around it: with the short escape for a quote, a"b is a\"b after the first
// round and a\\\"b after the second.
template <Form form>
void WriteString(std::string& out, std::string_view text) {
    out += kQuote<form>;
    if (IsPlainAscii(text)) {
        // Nearly every value of the model: no escaping and no UTF-8 check needed.
        out += text;
    } else if constexpr (form == Form::plain) {
        Utilities::AppendJsonEscaped(out, text);
    } else {
        std::string once;
        Utilities::AppendJsonEscaped(once, text);
        // Escaping only ever lengthens, so an unchanged length means nothing was
        // escaped (UTF-8 letters only), and escaping twice is escaping once.
        if (once.size() == text.size()) {
            out += once;
        } else {
            Utilities::AppendJsonEscaped(out, once);
        }
    }
    out += kQuote<form>;
}

// One tile as a whole JSON string: one append instead of a string of one character.
template <Form form>
void WriteTile(std::string& out, char16_t unit) {
    if (unit == 0) {
        out += form == Form::plain ? R"("\u0000")" : R"(\"\\u0000\")";
        return;
    }
    // Control characters, quotes and backslashes take the general route through the escaper. The
    // test against 0x80 has to come first: the table has 256 entries and a unit can be far larger.
    if (unit < 0x80 && !kPlainAscii[unit]) {
        WriteString<form>(out, std::string(1, static_cast<char>(unit)));
        return;
    }
    // At most two characters of quote on each side and three bytes between them, 7 in all, so 16
    // is enough.
    std::array<char, 16> buffer{};
    std::size_t size = 0;
    for (const char c : kQuote<form>) buffer[size++] = c;
    const auto put = [&](unsigned bits) { buffer[size++] = static_cast<char>(bits); };
    if (unit < 0x80) {
        put(unit);
    } else if (unit < 0x800) {
        // The top five bits go into the first byte and the low six into the second: 0xE9 gives
        // 0xC3 0xA9. None of these bytes needs escaping, so both forms share this code.
        put(0xC0 | (unit >> 6)), put(0x80 | (unit & 0x3F));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        // The bytes are those of U+FFFD, the replacement character, so a tile holding a surrogate
        // reads back as U+FFFD and not as what it was.
        put(0xEF), put(0xBF), put(0xBD);  // a lone surrogate has no UTF-8 form
    } else {
        // Split four, six and six bits: 0x20AC gives 0xE2 0x82 0xAC.
        put(0xE0 | (unit >> 12)), put(0x80 | ((unit >> 6) & 0x3F)), put(0x80 | (unit & 0x3F));
    }
    for (const char c : kQuote<form>) buffer[size++] = c;
    out.append(buffer.data(), size);
}

template <Form form, typename T>
void WriteValue(std::string& out, const T& value) {
    // bool and char16_t are integral types as well, so their branches must stay above the integral
    // one, which knows nothing of words or characters.
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char16_t>) {
        WriteTile<form>(out, value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteNumber(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        WriteNumber(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString<form>(out, value);
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        // A std::map iterates in key order, so equal maps give equal text.
        out += '{';
        bool first = true;
        for (const auto& [key, text] : value) {
            if (!first) out += ',';
            first = false;
            WriteString<form>(out, key);
            out += ':';
            WriteString<form>(out, text);
        }
        out += '}';
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue<form>(out, *value);
        } else {
            // Written out instead of leaving the key away: a record then has all its keys in table
            // order, which is the order ReadRecord guesses first.
            out += "null";
        }
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            WriteValue<form>(out, value[i]);
        }
        out += ']';
    } else {
        static_assert(IsRecord<T>::value, "no JSON form for this type");
        out += '{';
        bool first = true;
        for (const auto& field : Fields<T>()) {
            if (!first) out += ',';
            first = false;
            out += form == Form::plain ? field.plainName : field.embeddedName;
            (form == Form::plain ? field.write : field.writeEmbedded)(out, value);
        }
        out += '}';
    }
}

// ---- reading ----

// The on-demand reader fills the records straight from the text, without a
// document tree in between: for a profile of megabytes the tree was most of the
// load's time and memory.
using Node = simdjson::ondemand::value;
using simdjson::ondemand::json_type;

// Names the kind of a value for an error message. It goes by the kind alone, so text called "a
// number" may still be a malformed one.
std::string Describe(Node& node) {
    json_type type{};
    if (node.type().get(type) != simdjson::SUCCESS) return "malformed JSON";
    switch (type) {
        case json_type::array: return "an array";
        case json_type::object: return "an object";
        case json_type::string: return "a string";
        case json_type::boolean: return "a boolean";
        case json_type::null: return "null";
        // Leaves the switch for the last return, so the function ends in a return whatever the
        // type.
        case json_type::number: break;
    }
    return "a number";
}

bool IsType(Node& node, json_type wanted) {
    json_type type{};
    return node.type().get(type) == simdjson::SUCCESS && type == wanted;
}

// Consumes the value when it is null.
bool IsNull(Node& node) {
    bool isNull = false;
    // A reader error counts as not null, which leaves it to the read that follows to fail and
    // report it.
    return node.is_null().get(isNull) == simdjson::SUCCESS && isNull;
}

template <typename T>
bool ReadValue(Node& node, T& value, std::string& error);

// Accepts a whole number in three spellings: 7, 7.0 and "7" all give 7, while 7.5, true and "7 "
// are refused. `value` changes on success alone.
template <typename Integer>
bool ReadInteger(Node& node, Integer& value, std::string& error) {
    using Limits = std::numeric_limits<Integer>;
    const auto fits = [&](auto number) {
        // in_range compares by value across signed and unsigned types: 3000000000 is rejected for
        // a 32-bit signed field instead of wrapping to a negative number.
        if (!std::in_range<Integer>(number)) return false;
        value = static_cast<Integer>(number);
        return true;
    };
    // Nearly every value is a plain integer; a failed attempt consumes nothing.
    if (std::int64_t plain = 0; node.get_int64().get(plain) == simdjson::SUCCESS) {
        // The text was a valid 64-bit integer, so when it does not fit the field no other reading
        // could help.
        if (fits(plain)) return true;
        error = "not an integer of the field's range (a number)";
        return false;
    }
    // Reached by numbers that are no signed 64-bit integer, such as 7.0 or one above
    // 9223372036854775807, and by values of other kinds.
    simdjson::ondemand::number_type numberType{};
    if (IsType(node, json_type::number) && node.get_number_type().get(numberType) == simdjson::SUCCESS) {
        std::int64_t signedValue = 0;
        std::uint64_t unsignedValue = 0;
        double floating = 0;
        switch (numberType) {
            case simdjson::ondemand::number_type::signed_integer:
                if (node.get_int64().get(signedValue) == simdjson::SUCCESS && fits(signedValue)) return true;
                break;
            case simdjson::ondemand::number_type::unsigned_integer:
                if (node.get_uint64().get(unsignedValue) == simdjson::SUCCESS && fits(unsignedValue)) return true;
                break;
            case simdjson::ondemand::number_type::floating_point_number:
                // The upper bound is the negated minimum because a double holds that power of two
                // exactly. The maximum of a 64-bit type would round up to 2^63, and a comparison
                // with it would let 2^63 through into an overflowing cast.
                if (node.get_double().get(floating) == simdjson::SUCCESS && std::trunc(floating) == floating &&
                    floating >= static_cast<double>(Limits::min()) && floating < -static_cast<double>(Limits::min())) {
                    value = static_cast<Integer>(floating);
                    return true;
                }
                break;
        }
    } else if (std::string_view text; IsType(node, json_type::string) && node.get_string().get(text) == simdjson::SUCCESS) {
        Integer parsed{};
        // The whole text must be digits with an optional minus: "-12" passes, while "12x", "+12"
        // and the empty string do not. This is stricter than the profile's Convert, which trims
        // and takes a plus.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty()) {
            value = parsed;
            return true;
        }
        error = "not an integer of the field's range (a string)";
        return false;
    }
    error = "not an integer of the field's range (" + Describe(node) + ")";
    return false;
}

// Appends the elements to `list` and leaves it partly filled on failure, so callers pass a
// temporary and take its contents after success.
template <typename Item>
bool ReadItems(simdjson::ondemand::array& array, std::vector<Item>& list, std::string& error) {
    std::size_t i = 0;
    for (auto item : array) {
        Node element;
        if (const auto failure = std::move(item).get(element); failure != simdjson::SUCCESS) {
            error = "[" + std::to_string(i) + "] malformed JSON: " + simdjson::error_message(failure);
            return false;
        }
        // Starts from the type's defaults for each element, so nothing carries over from the one
        // before.
        Item read{};
        if (!ReadValue(element, read, error)) {
            // Each level puts its own place in front, so a message reads from the outside in, for
            // example: [0] levelProgresses: [3] levels: [12] id: not an integer of the field's
            // range (a boolean).
            error = "[" + std::to_string(i) + "] " + error;
            return false;
        }
        list.push_back(std::move(read));
        ++i;
    }
    return true;
}

// Reads an object in whatever order its keys come. Missing keys are no error here; the profile's
// check for completeness covers its own top-level keys and not the records inside its lists.
template <typename T>
bool ReadRecord(Node& node, T& record, std::string& error) {
    simdjson::ondemand::object object;
    if (!IsType(node, json_type::object) || node.get_object().get(object) != simdjson::SUCCESS) {
        error = "not an object (" + Describe(node) + ")";
        return false;
    }
    // Built once per record type. It points at the entries of the table, which is a static vector
    // that is not changed after it is made, so the pointers stay valid.
    static const auto byKey = [] {
        std::unordered_map<std::string_view, const Field<T>*> map;
        for (const auto& field : Fields<T>()) map.emplace(field.key, &field);
        return map;
    }();
    const auto& fields = Fields<T>();
    // Filled in place of `record`, which is untouched on failure. On success a key missing from
    // the text ends with the type's default, not with what `record` held before.
    T fresh{};
    std::size_t next = 0;
    for (auto member : object) {
        simdjson::ondemand::field field;
        if (const auto failure = std::move(member).get(field); failure != simdjson::SUCCESS) {
            error = std::string("malformed JSON: ") + simdjson::error_message(failure);
            return false;
        }
        // Files list the keys in declaration order, so the next field is nearly
        // always the one; the map serves other orders and escaped keys.
        const Field<T>* target = nullptr;
        std::string_view key;
        // Compares the key as it is written in the text, which avoids unescaping it. A key spelled
        // with escapes fails this test even when it is the right one and is found through the map.
        if (next < fields.size() && field.key() == fields[next].key) {
            target = &fields[next];
            key = target->key;
        } else if (const auto failure = field.unescaped_key().get(key); failure != simdjson::SUCCESS) {
            error = std::string("malformed JSON: ") + simdjson::error_message(failure);
            return false;
        } else if (const auto found = byKey.find(key); found != byKey.end()) {
            target = found->second;
        }
        // Unknown keys come from other versions of the game; skip them.
        if (target == nullptr) continue;
        // Matching goes on after the field just found. If a question lacks `nation`, the guess at
        // index 1 misses on `position`, the map finds it at index 2 and `next` becomes 3, so one
        // gap costs one lookup. An unknown key leaves `next` where it was.
        next = static_cast<std::size_t>(target - fields.data()) + 1;
        // Null stands for absent: the member keeps its default, even one whose type has no null,
        // such as an integer. For an optional the default is empty, which is how a written null
        // comes back.
        if (IsNull(field.value())) continue;
        // A key that occurs twice is read twice, and the later value stays.
        if (!target->read(fresh, field.value(), error)) {
            error = std::string(target->key) + ": " + error;
            return false;
        }
    }
    record = std::move(fresh);
    return true;
}

// The counterpart of WriteValue with the same order of branches, for the same reason. It takes
// more than WriteValue produces: booleans and integers are also read from strings.
template <typename T>
bool ReadValue(Node& node, T& value, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        std::string_view text;
        // A failed get_bool leaves the value in place, so it can still be tried as a string.
        if (node.get_bool().get(value) == simdjson::SUCCESS) return true;
        if (IsType(node, json_type::string) && node.get_string().get(text) == simdjson::SUCCESS) {
            if (text == "true" || text == "false") {
                value = text == "true";
                return true;
            }
            error = "not a boolean (a string)";
            return false;
        }
        error = "not a boolean (" + Describe(node) + ")";
        return false;
    } else if constexpr (std::is_same_v<T, char16_t>) {
        std::string_view text;
        if (IsType(node, json_type::string) && node.get_string().get(text) == simdjson::SUCCESS) {
            // A tile is one character of up to three bytes: decode it here instead
            // of converting a string of one unit.
            const auto byte = [&](std::size_t k) { return static_cast<char16_t>(static_cast<unsigned char>(text[k])); };
            const auto continues = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
            if (text.size() == 1 && byte(0) < 0x80) {
                value = byte(0);
                return true;
            }
            // First bytes 0xC0 and 0xC1 would spell an ASCII character in two bytes, which UTF-8
            // forbids, so the range starts at 0xC2. 0xC3 0xA9 gives (3 << 6) | 0x29, that is 0xE9.
            if (text.size() == 2 && byte(0) >= 0xC2 && byte(0) <= 0xDF && continues(1)) {
                value = static_cast<char16_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
                return true;
            }
            if (text.size() == 3 && (byte(0) & 0xF0) == 0xE0 && continues(1) && continues(2)) {
                const auto unit = static_cast<char16_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
                // Below 0x800 the character should have had a shorter form, and 0xD800 to 0xDFFF
                // are surrogates; UTF-8 allows neither in three bytes.
                if (unit >= 0x800 && (unit < 0xD800 || unit > 0xDFFF)) {
                    value = unit;
                    return true;
                }
            }
            // What is left is anything but one well-formed character of up to three bytes. A
            // four-byte character takes two UTF-16 units and is refused, as a tile holds one.
            const std::u16string units = ToUtf16(text);
            if (units.size() == 1) {
                value = units[0];
                return true;
            }
            error = "not a one-character string (a longer string)";
            return false;
        }
        error = "not a one-character string (" + Describe(node) + ")";
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(node, raw, error)) return false;
        // A number that names no member is kept as it is, so code that switches on such a field
        // can meet values outside the enumeration.
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(node, value, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string_view text;
        if (node.get_string().get(text) != simdjson::SUCCESS) {
            error = "not a string (" + Describe(node) + ")";
            return false;
        }
        // The text lies in the parser's memory, which goes away when ListFromJson returns, so it
        // has to be copied.
        value.assign(text);
        return true;
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        simdjson::ondemand::object object;
        if (!IsType(node, json_type::object) || node.get_object().get(object) != simdjson::SUCCESS) {
            error = "not an object (" + Describe(node) + ")";
            return false;
        }
        T map;
        for (auto member : object) {
            simdjson::ondemand::field field;
            std::string_view key;
            if (std::move(member).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS) {
                error = "malformed JSON in an object";
                return false;
            }
            std::string name(key);
            // An entry with a null is left out, so LevelTitle sees that language as missing and
            // tries its fallback.
            if (IsNull(field.value())) continue;
            std::string_view text;
            if (!IsType(field.value(), json_type::string) || field.value().get_string().get(text) != simdjson::SUCCESS) {
                error = name + ": not a string";
                return false;
            }
            // Assignment through the index lets the later of two equal keys win, as in a record.
            map[std::move(name)] = std::string(text);
        }
        value = std::move(map);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (IsNull(node)) {
            value.reset();
            return true;
        }
        // Read aside first, so a failure leaves the optional as it was.
        typename T::value_type inner{};
        if (!ReadValue(node, inner, error)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        simdjson::ondemand::array array;
        if (!IsType(node, json_type::array) || node.get_array().get(array) != simdjson::SUCCESS) {
            error = "not an array (" + Describe(node) + ")";
            return false;
        }
        using Item = typename T::value_type;
        // A trivially copyable item cannot contain a vector, so reading one does not come back to
        // the same buffer while it is in use. Being thread_local keeps loads on different threads
        // apart.
        if constexpr (std::is_trivially_copyable_v<Item>) {
            // Boards are read into one kept buffer and copied out at their final
            // size: growing thousands of small vectors one element at a time was
            // a large part of a load.
            static thread_local std::vector<Item> scratch;
            // Drops what an earlier read, perhaps a failed one, left behind, but keeps the
            // capacity.
            scratch.clear();
            if (!ReadItems(array, scratch, error)) return false;
            value.assign(scratch.begin(), scratch.end());
        } else {
            T list;
            if (!ReadItems(array, list, error)) return false;
            value = std::move(list);
        }
        return true;
    } else {
        static_assert(IsRecord<T>::value, "no JSON form for this type");
        return ReadRecord(node, value, error);
    }
}

// ---- the records' fields, in declaration order ----

template <typename T>
struct MemberOf;
// Takes a pointer to member apart: for &LevelProgress::levelNum, Class is LevelProgress and Type
// is std::int32_t.
template <typename C, typename M>
struct MemberOf<M C::*> {
    using Class = C;
    using Type = M;
};

// Makes the table entry for one member. The member is a template argument, so the lambdas capture
// nothing and can turn into the plain function pointers of Field.
template <auto Member>
Field<typename MemberOf<decltype(Member)>::Class> F(std::string_view key) {
    using C = typename MemberOf<decltype(Member)>::Class;
    using M = typename MemberOf<decltype(Member)>::Type;
    return {key, "\"" + std::string(key) + "\":", "\\\"" + std::string(key) + "\\\":",
            [](std::string& out, const C& record) { WriteValue<Form::plain, M>(out, record.*Member); },
            [](std::string& out, const C& record) { WriteValue<Form::embedded, M>(out, record.*Member); },
            [](C& record, Node& value, std::string& error) { return ReadValue<M>(value, record.*Member, error); }};
}

// A specialisation must come before the first use that would instantiate the general template. The
// tables below are such uses: the entry for `levels` needs the writer and reader of
// QuestionProgress, so these marks stand above them.
template <>
struct IsRecord<QuestionProgress> : std::true_type {};
template <>
struct IsRecord<LevelProgress> : std::true_type {};
template <>
struct IsRecord<ChampionObject> : std::true_type {};
template <>
struct IsRecord<LevelsDataBase> : std::true_type {};
template <>
struct IsRecord<HeartNotificationObject> : std::true_type {};
template <>
struct IsRecord<RetentionNotificationObject> : std::true_type {};
template <>
struct IsRecord<OurGamesObject> : std::true_type {};

// The tables go from inner records to outer ones, because a table's entries pull in the code for
// the records inside it, and that code needs their tables declared.
template <>
const std::vector<Field<QuestionProgress>>& Fields() {
    using Q = QuestionProgress;
    // The order here is the order in the file. Moving an entry does not break old saves, since the
    // map finds it, but costs them lookups. Renaming a key does lose data: the old one is skipped
    // as unknown.
    static const std::vector<Field<Q>> fields = {
        F<&Q::imageName>("imageName"),
        F<&Q::nation>("nation"),
        F<&Q::position>("position"),
        F<&Q::categoryId>("categoryId"),
        F<&Q::isDone>("isDone"),
        F<&Q::timeNextLifeURL>("timeNextLifeURL"),
        F<&Q::timeNextLifeLocal>("timeNextLifeLocal"),
        F<&Q::answer>("answer"),
        F<&Q::keyboardLang>("keyboardLang"),
        F<&Q::lifeNum>("lifeNum"),
        F<&Q::id>("id"),
        F<&Q::topicId>("topicId"),
        F<&Q::word>("word"),
        F<&Q::wordColorState>("wordColorState"),
        F<&Q::letters>("letters"),
        F<&Q::lettersColorState>("lettersColorState"),
        F<&Q::hasFullLogo>("hasFullLogo"),
        F<&Q::rows>("rows"),
        F<&Q::extraFrames>("extraFrames"),
        F<&Q::frameShow>("frameShow"),
    };
    return fields;
}

template <>
const std::vector<Field<LevelProgress>>& Fields() {
    using L = LevelProgress;
    // A member without an entry is dropped on save and back at its default after a load, with no
    // error, so a new member of the struct needs a line here.
    static const std::vector<Field<L>> fields = {
        F<&L::imageName>("imageName"),
        F<&L::titleLang>("titleLang"),
        F<&L::categoryId>("categoryId"),
        F<&L::isSpecialLevel>("isSpecialLevel"),
        F<&L::isVip>("isVip"),
        F<&L::levelNum>("levelNum"),
        F<&L::order>("order"),
        F<&L::topicId>("topicId"),
        F<&L::doneCount>("doneCount"),
        F<&L::starAmount>("starAmount"),
        F<&L::coinAmount>("coinAmount"),
        F<&L::levelState>("levelState"),
        F<&L::levels>("levels"),
        F<&L::id>("id"),
        F<&L::minVersion>("minVersion"),
    };
    return fields;
}

template <>
const std::vector<Field<ChampionObject>>& Fields() {
    using C = ChampionObject;
    // `levelProgress` nests a whole level, so a run carries its own questions in the text, apart
    // from those of the database's levels.
    static const std::vector<Field<C>> fields = {
        F<&C::questionSolved>("questionSolved"),
        F<&C::levelProgress>("levelProgress"),
        F<&C::needsToTakePrize>("needsToTakePrize"),
        F<&C::isFromVideo>("isFromVideo"),
        F<&C::needsToDelete>("needsToDelete"),
    };
    return fields;
}

template <>
const std::vector<Field<LevelsDataBase>>& Fields() {
    using D = LevelsDataBase;
    // The two optionals are written as null while there is no run or no pool, and come back empty.
    static const std::vector<Field<D>> fields = {
        F<&D::levelProgresses>("levelProgresses"),
        F<&D::dataBase>("dataBase"),
        F<&D::version>("version"),
        F<&D::stars>("stars"),
        F<&D::questionSolved>("questionSolved"),
        F<&D::allTimeStars>("allTimeStars"),
        F<&D::weekStars>("weekStars"),
        F<&D::monthStars>("monthStars"),
        F<&D::championObject>("championObject"),
        F<&D::championQuestionSolvedDay>("championQuestionSolvedDay"),
        F<&D::championObjectQuestionList>("championObjectQuestionList"),
    };
    return fields;
}

template <>
const std::vector<Field<HeartNotificationObject>>& Fields() {
    using H = HeartNotificationObject;
    // Integers and a bool only, so a list of these is read through the scratch buffer in
    // ReadValue.
    static const std::vector<Field<H>> fields = {
        F<&H::id>("id"),
        F<&H::topicId>("topicId"),
        F<&H::timeToSend>("timeToSend"),
        F<&H::isCurrentNotification>("isCurrentNotification"),
    };
    return fields;
}

template <>
const std::vector<Field<RetentionNotificationObject>>& Fields() {
    using R = RetentionNotificationObject;
    static const std::vector<Field<R>> fields = {
        F<&R::notificationName>("notificationName"),
        F<&R::bonusCoins>("bonusCoins"),
        F<&R::isRepeat>("isRepeat"),
        F<&R::isNeedToTake>("isNeedToTake"),
        F<&R::isTookBonus>("isTookBonus"),
        F<&R::timeToTake>("timeToTake"),
    };
    return fields;
}

template <>
const std::vector<Field<OurGamesObject>>& Fields() {
    using O = OurGamesObject;
    static const std::vector<Field<O>> fields = {
        F<&O::bundle>("bundle"),
        F<&O::isTookCoins>("isTookCoins"),
    };
    return fields;
}

template <Form form, typename T>
std::string ListToText(const std::vector<T>& list) {
    std::string out;
    WriteValue<form>(out, list);
    return out;
}

template <typename T>
bool ListFromJson(const std::string& text, std::vector<T>& list, std::string& error) {
    // A string with the reader's padding to spare is read in place; any other is copied once.
    const bool padded = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
    // Declared at this level because `input` may point into it until the reading is done.
    simdjson::padded_string copy;
    if (!padded) copy = simdjson::padded_string(text);
    // The reader may look past the end of the text by up to the padding. With a padding of 64, a
    // text of 1000 in a capacity of 1100 is used in place, and one in a capacity of 1040 is
    // copied.
    const simdjson::padded_string_view input =
        padded ? simdjson::padded_string_view(text.data(), text.size(), text.capacity()) : simdjson::padded_string_view(copy);
    // Has to outlive `document` and the values taken from it, which work on its memory.
    simdjson::ondemand::parser parser;
    // Records nest a few levels; a deeper text is refused by the reader itself.
    if (parser.allocate(text.size(), OutsideJson::kMaxDepth) != simdjson::SUCCESS) {
        error = "no memory to read the list";
        return false;
    }
    simdjson::ondemand::document document;
    simdjson::ondemand::value root;
    // This step finds the structure of the text; a malformed value inside it shows up later, when
    // the read reaches it.
    if (const auto failure = parser.iterate(input).get(document); failure != simdjson::SUCCESS) {
        error = std::string("not JSON: ") + simdjson::error_message(failure);
        return false;
    }
    // A bare scalar such as 5 is refused here, because the reader hands out no value for a
    // document that is neither array nor object.
    if (const auto failure = document.get_value().get(root); failure != simdjson::SUCCESS) {
        error = std::string("not JSON: ") + simdjson::error_message(failure);
        return false;
    }
    std::vector<T> read;
    if (!ReadValue(root, read, error)) return false;
    // Past the last token the document has no location left.
    const char* rest = nullptr;
    // Spaces after the list hold no token and pass; a second value such as in [] [] is refused.
    if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) {
        error = "not JSON: text after the list";
        return false;
    }
    list = std::move(read);
    return true;
}

}  // namespace

// The templates are local to this unit, so these overloads are what others can call. A further
// list type needs its mark, its table and the same four functions.
std::string ToJsonText(const std::vector<LevelsDataBase>& list) { return ListToText<Form::plain>(list); }
std::string ToEmbeddedJsonText(const std::vector<LevelsDataBase>& list) { return ListToText<Form::embedded>(list); }
// Adds no outer quotes: [{"id":1}] arrives as [{\"id\":1}], ready to stand between quotes the
// caller writes. Appending straight to `out` spares a temporary of the list's full size.
void AppendEmbeddedJsonText(std::string& out, const std::vector<LevelsDataBase>& list) { WriteValue<Form::embedded>(out, list); }
std::string ToJsonText(const std::vector<HeartNotificationObject>& list) { return ListToText<Form::plain>(list); }
std::string ToEmbeddedJsonText(const std::vector<HeartNotificationObject>& list) { return ListToText<Form::embedded>(list); }
void AppendEmbeddedJsonText(std::string& out, const std::vector<HeartNotificationObject>& list) { WriteValue<Form::embedded>(out, list); }
std::string ToJsonText(const std::vector<RetentionNotificationObject>& list) { return ListToText<Form::plain>(list); }
std::string ToEmbeddedJsonText(const std::vector<RetentionNotificationObject>& list) { return ListToText<Form::embedded>(list); }
void AppendEmbeddedJsonText(std::string& out, const std::vector<RetentionNotificationObject>& list) { WriteValue<Form::embedded>(out, list); }
std::string ToJsonText(const std::vector<OurGamesObject>& list) { return ListToText<Form::plain>(list); }
std::string ToEmbeddedJsonText(const std::vector<OurGamesObject>& list) { return ListToText<Form::embedded>(list); }
void AppendEmbeddedJsonText(std::string& out, const std::vector<OurGamesObject>& list) { WriteValue<Form::embedded>(out, list); }

// Expects the plain form. Text saved in the embedded form has lost its outer escaping by the time
// the surrounding file was parsed, and GameData passes on that string.
bool FromJsonText(const std::string& text, std::vector<LevelsDataBase>& list, std::string& error) {
    return ListFromJson(text, list, error);
}
bool FromJsonText(const std::string& text, std::vector<HeartNotificationObject>& list, std::string& error) {
    return ListFromJson(text, list, error);
}
bool FromJsonText(const std::string& text, std::vector<RetentionNotificationObject>& list, std::string& error) {
    return ListFromJson(text, list, error);
}
bool FromJsonText(const std::string& text, std::vector<OurGamesObject>& list, std::string& error) {
    return ListFromJson(text, list, error);
}

}  // namespace game
