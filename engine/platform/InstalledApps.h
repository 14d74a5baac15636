#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/platform/Environment.h"

namespace engine {

// Whether another app is installed on this desktop: a desktop entry "<id>.desktop" for its
// identifier in the XDG application folders ($XDG_DATA_HOME/applications, then each of
// $XDG_DATA_DIRS/applications). As with menus, the first folder holding a readable entry
// decides: one marked Hidden stands for an app the user removed. Identifiers come from remote
// settings, so one that is not a plain name (a path, "..") is never looked up.
class InstalledApps {
public:
    explicit InstalledApps(const EnvironmentLookup& environment);

    bool IsInstalled(std::string_view appId) const;

    // The folders searched, in order of precedence.
    const std::vector<std::filesystem::path>& Folders() const { return folders; }

    // Letters, digits, '.', '_' and '-', not starting with '.' or '-'.
    static bool IsPlainId(std::string_view appId);

private:
    std::vector<std::filesystem::path> folders;
};

}  // namespace engine
