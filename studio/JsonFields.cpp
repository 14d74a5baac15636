/*
 * Reads single fields of a JSON object, giving a value only when the key is there and its type
 * fits. The typed reads share Find, which also turns a node that is not an object into a missing
 * field.
 */
#include "studio/JsonFields.h"

#include <limits>

namespace studio {
namespace {

// The pointer leads into `object` and holds only while that object is unchanged.
const nlohmann::ordered_json* Find(const nlohmann::ordered_json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

bool JsonFields::Has(const nlohmann::ordered_json& object, std::string_view key) {
    return Find(object, key) != nullptr;
}

std::optional<std::int32_t> JsonFields::Int(const nlohmann::ordered_json& object, std::string_view key) {
    const auto* value = Find(object, key);
    if (value == nullptr) return std::nullopt;
    // Must come before the signed test, which is true for unsigned numbers too:
    // 18446744073709551615 read as signed would be -1 and pass the range check.
    if (value->is_number_unsigned()) {
        const auto n = value->get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(n);
    }
    if (value->is_number_integer()) {
        const auto n = value->get<std::int64_t>();
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(n);
    }
    // Fractions end here, so 3.0 gives none just as "3" does.
    return std::nullopt;
}

std::optional<std::string> JsonFields::String(const nlohmann::ordered_json& object, std::string_view key) {
    const auto* value = Find(object, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> JsonFields::Bool(const nlohmann::ordered_json& object, std::string_view key) {
    const auto* value = Find(object, key);
    if (value == nullptr || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

}  // namespace studio
