/*
 * Computes the four data folders, either from the XDG variables or below one given directory, and
 * creates them on request. Resolve picks one of the two builders, and both only put paths
 * together: no folder is made until Create runs. The environment is reached solely through the
 * lookup passed in, so the caller decides what the variables hold.
 */
#include "engine/platform/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "brevanta";
constexpr const char* kSaveFolder = "SaveFiles";

std::filesystem::path HomeFolder(const EnvironmentLookup& environment) {
    if (const auto home = environment("HOME")) return *home;
    // A service started without HOME still has a password-database entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 with `found` still null, so both have to be checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        // pw_dir points into `buffer`; the returned path copies the text before the buffer is
        // freed.
        return found->pw_dir;
    }
    Log::Warning("no home folder known; keeping data under the current folder");
    return std::filesystem::path(".");
}

// The XDG rules: only an absolute path counts, anything else means the default.
std::filesystem::path XdgFolder(const EnvironmentLookup& environment, std::string_view variable,
                                const std::filesystem::path& fallbackUnderHome) {
    if (const auto value = environment(variable)) {
        std::filesystem::path path(*value);
        if (path.is_absolute()) return path;
        Log::Warning(std::string(variable) + " is not an absolute path; using the default");
    }
    // Home is looked up only here, so a usable XDG variable also avoids the warning about a
    // missing home.
    return HomeFolder(environment) / fallbackUnderHome;
}

}  // namespace

DataFolders DataFolders::FromEnvironment(const EnvironmentLookup& environment) {
    DataFolders folders;
    folders.root = XdgFolder(environment, "XDG_DATA_HOME", ".local/share") / kAppFolder;
    folders.saveFolder = folders.root / kSaveFolder;
    folders.backupFolder = XdgFolder(environment, "XDG_STATE_HOME", ".local/state") / kAppFolder / kSaveFolder;
    folders.pictureCache = folders.saveFolder;
    return folders;
}

DataFolders DataFolders::UnderDirectory(const std::filesystem::path& dataDir) {
    // Absolute, so that a later change of the working folder cannot move the saves.
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(dataDir, error);
    // On failure absolute() returns an empty path, so the folder is put back as it was given.
    if (error) {
        Log::Warning("cannot make " + dataDir.string() + " absolute: " + error.message());
        root = dataDir;
    }
    DataFolders folders;
    root = root.lexically_normal();
    // After normalizing, "/tmp/p/" has an empty file name and becomes "/tmp/p"; "/" has no
    // relative part and stays as it is.
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();  // "dir/" -> "dir"
    folders.root = root;
    folders.saveFolder = folders.root / kSaveFolder;
    folders.backupFolder = folders.root / "PrivateFiles" / kSaveFolder;
    folders.pictureCache = folders.saveFolder;
    return folders;
}

DataFolders DataFolders::Resolve(const std::optional<std::filesystem::path>& dataDir,
                                 const EnvironmentLookup& environment) {
    if (dataDir && !dataDir->empty()) return UnderDirectory(*dataDir);
    return FromEnvironment(environment);
}

bool DataFolders::Create() const {
    bool ok = true;
    for (const auto* folder : {&root, &saveFolder, &backupFolder, &pictureCache}) {
        // EnsureDirectory stands before `ok`, so one failure does not keep the remaining folders
        // from being tried.
        ok = files::EnsureDirectory(*folder) && ok;
    }
    return ok;
}

}  // namespace engine
