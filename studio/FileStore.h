#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace studio {

// The studio's own small file helpers (it does not link the engine).
class FileStore {
public:
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    // Writes a sibling temporary file, syncs it, renames it over `path` and
    // syncs the folder, so a crash leaves the old file or the new one, never half.
    static bool WriteDurably(const std::filesystem::path& path, std::string_view bytes, std::string& error);
};

}  // namespace studio
