/*
 * Builds the two kinds of environment lookup, both of which treat an empty value like a missing
 * one.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace engine {

EnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated name, which a string_view does not promise, hence the copy.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    };
}

EnvironmentLookup EnvironmentFromTable(std::map<std::string, std::string, std::less<>> table) {
    return [table = std::move(table)](std::string_view name) -> std::optional<std::string> {
        const auto found = table.find(name);
        if (found == table.end() || found->second.empty()) return std::nullopt;
        return found->second;
    };
}

}  // namespace engine
