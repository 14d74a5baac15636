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

std::optional<nlohmann::json> OutsideJson::Parse(std::string_view text, std::string_view what) {
    if (NestsDeeperThan(text, kMaxDepth)) {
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
