#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace studio {

// Secrets (the studio token, the country lookup's key) live in files given on
// the command line, never in the catalogue or on the command line itself.
class SecretFile {
public:
    // The file's first line without surrounding blanks; none (with `error`
    // set, not naming the secret) when the file is missing, empty or holds
    // characters other than letters, digits and "-_.~".
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error);
};

}  // namespace studio
