#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AppLifecycle.h"
#include "game/state/ISaveable.h"
#include "game/state/NoSaveStoreEvents.h"
#include "game/state/SaveStoreEvents.h"

namespace game {

// Keeps the persistent records on disk. Every record has a main file and a
// temporary file in the primary folder and a backup copy in the backup folder;
// a save replaces each copy atomically and durably, so at any moment each copy
// holds either the previous or the new complete text.
class SaveManager {
public:
    // `events` must outlive the store; nothing is reported when it is null.
    SaveManager(std::filesystem::path saveFolderPath, std::filesystem::path saveFolderPathExtraAndroid,
                ISaveStoreEvents* events = nullptr, bool enableEncryption = false);
    ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // The live store, or null before Start() and after it is destroyed.
    static SaveManager* Instance();

    // Makes this store the live one, then runs each record class's InitAsset, which
    // creates and loads that record. False, doing nothing, when another store is live.
    bool Start(const std::vector<std::function<void()>>& initAssets = {});
    // Creates both folders; the app calls it once the first frame has ended.
    bool EnsureFolders() const;

    // Registers the record for SaveData() and returns its file's parsed content,
    // or nothing when no copy could be read.
    std::optional<nlohmann::json> LoadSave(ISaveable& saveable);
    // Reads main file, then the temporary file, then the backup copy: the first
    // that reads and parses as a JSON object wins.
    std::optional<nlohmann::json> LoadSave(const std::string& saveId);
    // Loads a record from the best copy: the first that parses, when it loads whole; otherwise
    // the first later copy that loads whole (tried with `trial`, which must not touch the live
    // record), else the most complete one. Copies that do not parse or load only partly are kept
    // aside under a dated name (logged) before any save can overwrite them. Registers `saveable`.
    // Returns whether any copy was used.
    using CopyLoader = std::function<SaveLoadResult(const nlohmann::json& copy)>;
    bool LoadInto(ISaveable& saveable, const CopyLoader& load, const CopyLoader& trial);
    // "<name>.damaged-<UTC date and time>.json" beside the copy.
    static std::filesystem::path AsideName(const std::filesystem::path& copy, std::int64_t unixSeconds);
    // A record that is going away must leave the list before it is destroyed.
    void Forget(const ISaveable& saveable);

    // Writes every registered record in load order; false when any write failed.
    // Called at the save moments: the app going to the background or quitting
    // (OnLifecycleEvent), and a solved question earning a present.
    bool SaveData();
    // Saves on Background and QuitRequested; nothing else writes between them.
    void OnLifecycleEvent(engine::LifecycleEvent event);
    // Writes one record; a failure is logged and reported, and leaves its files as they were.
    bool Save(const ISaveable& saveable);

    std::filesystem::path GetSaveFilePath(const std::string& saveId) const;
    std::filesystem::path GetSaveFilePathNew(const std::string& saveId) const;
    std::filesystem::path GetSaveFilePathExtraAndroid(const std::string& saveId) const;

    const std::filesystem::path& SaveFolderPath() const { return saveFolderPath; }
    const std::filesystem::path& SaveFolderPathExtraAndroid() const { return saveFolderPathExtraAndroid; }
    bool EnableEncryption() const { return enableEncryption; }
    void SetEvents(ISaveStoreEvents* newEvents);

    static constexpr const char* newPathFolder = "_new";

private:
    std::optional<nlohmann::json> ReadCopy(const std::filesystem::path& path) const;
    void KeepAside(const std::filesystem::path& copy, std::string_view why) const;
    void Register(ISaveable& saveable);
    bool WriteAtomically(const std::filesystem::path& tempPath, const std::filesystem::path& path,
                         const std::string& text, std::string& error) const;

    std::filesystem::path saveFolderPath;
    std::filesystem::path saveFolderPathExtraAndroid;
    ISaveStoreEvents* events;
    NoSaveStoreEvents noEvents;
    bool enableEncryption;
    std::vector<const ISaveable*> saveables;
    // Kept between saves: the profile's text is megabytes, and a buffer already
    // grown and touched spares every later save the allocation and page faults.
    std::string saveText;
};

}  // namespace game
