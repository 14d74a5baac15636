#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct SaveValue;
struct SaveEntry;

// A JSON string node given by its already escaped content: the cheap form of a
// string node for an embedded JSON text of megabytes.
struct EscapedJsonString {
    std::string content;
};

// A JSON string node whose escaped content is appended straight to the file's
// text when it is written: a record's embedded JSON text of megabytes then needs
// no buffer of its own. It reads the record as it is at that moment, so the
// dictionary must be written while the record lives.
struct EmbeddedJsonText {
    std::function<void(std::string& out)> appendEscaped;
};

// A record's values in the order the record inserted them: the file lists its
// keys in that order.
using SaveDictionary = std::vector<SaveEntry>;
using SaveList = std::vector<SaveValue>;

// One value of a record's dictionary. A JSON node is written as its own compact
// JSON text; a string node is how a record embeds a whole JSON text in one value.
// A null value cannot be written: the record's write fails.
struct SaveValue {
    using Storage = std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, float, std::string, char16_t,
                                 nlohmann::ordered_json, EscapedJsonString, EmbeddedJsonText, SaveList, SaveDictionary>;
    Storage value;

    SaveValue() : value(nullptr) {}
    SaveValue(std::nullptr_t) : value(nullptr) {}
    SaveValue(bool v) : value(v) {}
    SaveValue(std::int32_t v) : value(v) {}
    SaveValue(std::int64_t v) : value(v) {}
    SaveValue(float v) : value(v) {}
    SaveValue(std::string v) : value(std::move(v)) {}
    SaveValue(const char* v) : value(std::string(v)) {}
    SaveValue(char16_t v) : value(v) {}
    SaveValue(nlohmann::ordered_json v) : value(std::move(v)) {}
    SaveValue(EscapedJsonString v) : value(std::move(v)) {}
    SaveValue(EmbeddedJsonText v) : value(std::move(v)) {}
    SaveValue(SaveList v) : value(std::move(v)) {}
    SaveValue(SaveDictionary v) : value(std::move(v)) {}
};

struct SaveEntry {
    std::string key;
    SaveValue value;
};

}  // namespace game
