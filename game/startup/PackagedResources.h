#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The resources packaged with the game: the text resources ("db" is db.json, "names" is
// names.json) and the picture folders under one folder, the build's content folder unless the
// program is told another (--resources).
class PackagedResources {
public:
    static const std::filesystem::path& Folder();
    static void UseFolder(std::filesystem::path folder);

    // The text resource `name`, or nothing (logged) when it is missing or unreadable.
    static std::optional<std::string> ReadText(std::string_view name);
};

}  // namespace game
