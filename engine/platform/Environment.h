#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads one environment variable. Services take this instead of calling getenv, so a
// test can hand them a table without touching the process environment.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment. An empty value counts as unset.
EnvironmentLookup ProcessEnvironment();

// A fixed table; names not in it are unset.
EnvironmentLookup EnvironmentFromTable(std::map<std::string, std::string, std::less<>> table);

}  // namespace engine
