/*
 * Serves text resources from one process-wide folder that starts as the build's content folder;
 * each read uses whichever folder is set at that moment, so UseFolder affects later reads only.
 */
#include "game/startup/PackagedResources.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#ifndef BREVANTA_RESOURCES_DIR
#error "BREVANTA_RESOURCES_DIR is set by game/CMakeLists.txt to the build's content folder"
#endif

namespace game {

namespace {

// Built on first use, so the folder is ready even if another file's static initialiser asks for
// it.
std::filesystem::path& CurrentFolder() {
    static std::filesystem::path folder = BREVANTA_RESOURCES_DIR;
    return folder;
}

}  // namespace

const std::filesystem::path& PackagedResources::Folder() { return CurrentFolder(); }

void PackagedResources::UseFolder(std::filesystem::path folder) { CurrentFolder() = std::move(folder); }

std::optional<std::string> PackagedResources::ReadText(std::string_view name) {
    const auto file = Folder() / (std::string(name) + ".json");
    auto text = engine::files::ReadAll(file);
    if (!text) engine::Log::Error("the packaged resource '" + std::string(name) + "' cannot be read at " + file.string());
    return text;
}

}  // namespace game
