#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// Whole-file helpers. None of them throws: a failure is logged and reported
// through the return value, so a caller can fall back instead of crashing.

// The file's bytes, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);

// Writes the bytes, flushes them and syncs the file to the disk before returning,
// so that a rename after it never exposes a half-written file. Creates the folder.
bool WriteDurably(const std::filesystem::path& path, std::string_view bytes);

// Renames `from` over `to` (atomic on one file system) and syncs the folder, so
// the new name survives a power cut.
bool ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies through a temporary file in the destination folder and ReplaceDurably,
// so the destination is always either the old or the complete new copy.
bool CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Syncs the folder's entries to the disk, so a name just created or linked in it survives a power cut.
bool SyncFolder(const std::filesystem::path& folder);

bool Exists(const std::filesystem::path& path);
bool Remove(const std::filesystem::path& path);
bool EnsureDirectory(const std::filesystem::path& path);

}  // namespace engine::files
