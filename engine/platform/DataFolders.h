#pragma once

#include <filesystem>
#include <optional>

#include "engine/platform/Environment.h"

namespace engine {

// Where the game keeps its files on this machine.
//
// Normally (XDG base directories; a relative or unset variable falls back to the default):
//   root          $XDG_DATA_HOME/brevanta              (default ~/.local/share/brevanta)
//   saveFolder    $XDG_DATA_HOME/brevanta/SaveFiles
//   backupFolder  $XDG_STATE_HOME/brevanta/SaveFiles   (default ~/.local/state/brevanta/SaveFiles)
//   pictureCache  the save folder: downloaded pictures sit beside the save files
//
// With --data-dir DIR everything lives under DIR, so tests and extra profiles never
// share files with the player's own:
//   root          DIR
//   saveFolder    DIR/SaveFiles
//   backupFolder  DIR/PrivateFiles/SaveFiles
//   pictureCache  DIR/SaveFiles
struct DataFolders {
    std::filesystem::path root;
    std::filesystem::path saveFolder;
    std::filesystem::path backupFolder;
    std::filesystem::path pictureCache;

    static DataFolders FromEnvironment(const EnvironmentLookup& environment);
    static DataFolders UnderDirectory(const std::filesystem::path& dataDir);
    // UnderDirectory when a data dir is given, FromEnvironment otherwise.
    static DataFolders Resolve(const std::optional<std::filesystem::path>& dataDir,
                               const EnvironmentLookup& environment);

    // Creates every folder; false (and logged) when one cannot be made.
    bool Create() const;
};

}  // namespace engine
