#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The studio token and the country-lookup key live in files, never in the code
// or the log.
class Secrets {
public:
    // The file's first line without surrounding white space; nullopt (logged by
    // path, not content) when unreadable or empty.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    // Takes the same time whatever the position of the first difference.
    static bool Equal(std::string_view given, std::string_view expected);
    // The token of "Authorization: Bearer TOKEN", or empty.
    static std::string_view BearerToken(std::string_view header);
};

}  // namespace server
