#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace studio {

// Typed reads of catalogue fields that never throw: a missing field or one of
// another type gives none, so the check can say which.
class JsonFields {
public:
    // A whole number that fits the game's 32-bit fields.
    static std::optional<std::int32_t> Int(const nlohmann::ordered_json& object, std::string_view key);
    static std::optional<std::string> String(const nlohmann::ordered_json& object, std::string_view key);
    static std::optional<bool> Bool(const nlohmann::ordered_json& object, std::string_view key);
    static bool Has(const nlohmann::ordered_json& object, std::string_view key);
};

}  // namespace studio
