#include "game/state/OutsideJson.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

bool OutsideJson::NestsDeeperThan(std::string_view text, int depth) {
    int level = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++level > depth) return true;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return false;
}

namespace {

constexpr std::size_t kEmbeddedTextSize = 4096;

// Recursive, over trees the reader has bounded to kMaxDepth.
nlohmann::json ToNode(const simdjson::dom::element& element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::OBJECT: {
            nlohmann::json object = nlohmann::json::object();
            for (const auto field : simdjson::dom::object(element)) object[std::string(field.key)] = ToNode(field.value);
            return object;
        }
        case element_type::ARRAY: {
            nlohmann::json array = nlohmann::json::array();
            for (const auto item : simdjson::dom::array(element)) array.push_back(ToNode(item));
            return array;
        }
        case element_type::STRING: {
            const std::string_view text(element);
            // A long string in a save file is an embedded JSON text; room for the reader's
            // padding lets the record parse it in place instead of copying megabytes.
            std::string copy;
            if (text.size() >= kEmbeddedTextSize) copy.reserve(text.size() + simdjson::SIMDJSON_PADDING);
            copy.assign(text);
            return copy;
        }
        case element_type::INT64: return std::int64_t(element);
        case element_type::UINT64: return std::uint64_t(element);
        case element_type::DOUBLE: return double(element);
        case element_type::BOOL: return bool(element);
        case element_type::NULL_VALUE: break;
    }
    return nullptr;
}

}  // namespace

std::optional<nlohmann::json> OutsideJson::ReadFast(std::string_view text, bool& tooDeep) {
    simdjson::dom::parser parser;
    tooDeep = false;
    if (parser.allocate(text.size(), kMaxDepth) != simdjson::SUCCESS) return std::nullopt;
    simdjson::dom::element root;
    const auto error = parser.parse(text.data(), text.size(), false).get(root);
    tooDeep = error == simdjson::DEPTH_ERROR;
    if (error != simdjson::SUCCESS) return std::nullopt;
    return ToNode(root);
}

std::optional<nlohmann::json> OutsideJson::Parse(std::string_view text, std::string_view what) {
    // The fast reader first (documents are megabytes); what it refuses for another reason than
    // depth gets the other reader, which also says what is wrong.
    const simdjson::padded_string padded(text);
    bool tooDeep = false;
    if (auto fast = ReadFast(std::string_view(padded.data(), padded.size()), tooDeep)) return fast;
    if (tooDeep || NestsDeeperThan(text, kMaxDepth)) {
        engine::Log::Warning(std::string(what) + " nests deeper than " + std::to_string(kMaxDepth) + " levels; refused");
        return std::nullopt;
    }
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        engine::Log::Warning(std::string(what) + " is not valid JSON (" + std::to_string(text.size()) + " bytes)");
        return std::nullopt;
    }
    return value;
}

}  // namespace game
