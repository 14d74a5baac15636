/*
 * Stores records as JSON files and reads them back from the best copy available. Loading looks at
 * the main file, then the temporary file, then the backup, and passes each candidate through
 * decoding and parsing before a record sees it. Saving goes the other way: one text is built in
 * memory, encoded if that is enabled, and written to both folders. Loading a record also registers
 * it, and SaveData() writes only registered records, so a record has to be loaded before it can
 * take part. The list holds plain pointers, which makes Forget() necessary before a record dies.
 */
#include "game/state/SaveManager.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <utility>

#include <simdjson.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/state/OutsideJson.h"
#include "game/state/SaveUtilities.h"

namespace game {
namespace {

SaveManager* liveStore = nullptr;

// The fast strict reader first, since the profile is megabytes; a file it refuses
// (comments, say) gets a second chance with the lenient one.
// `text` must be followed by the reader's padding.
std::optional<nlohmann::json> ParseObject(std::string_view text) {
    // When the fast reader sets `refused`, the lenient parser is never tried. Only an empty result
    // with the flag still false goes on to the depth check and the second parse.
    bool refused = false;
    if (auto fast = OutsideJson::ReadFast(text, refused)) {
        // A top-level array or number is valid JSON but no record, so it counts as unreadable and
        // the callers move on to the next copy.
        if (!fast->is_object()) return std::nullopt;
        return fast;
    }
    // Copying a deep tree into nodes recurses; records nest a few levels at most.
    if (refused || OutsideJson::NestsDeeperThan(text, OutsideJson::kMaxDepth)) return std::nullopt;
    // The arguments mean no callback, no exceptions, and comments skipped. With exceptions off, a
    // syntax error comes back as a discarded value, which the next line has to test.
    auto parsed = nlohmann::json::parse(text, nullptr, false, true);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace

// `events` falls back to the store's own silent member, so the rest of the class calls it without
// a null check. That member is constructed after the pointer is set, which is fine because only
// its address is taken here.
SaveManager::SaveManager(std::filesystem::path saveFolderPathIn, std::filesystem::path saveFolderPathExtraAndroidIn,
                         ISaveStoreEvents* eventsIn, bool enableEncryptionIn)
    : saveFolderPath(std::move(saveFolderPathIn)),
      saveFolderPathExtraAndroid(std::move(saveFolderPathExtraAndroidIn)),
      events(eventsIn ? eventsIn : &noEvents),
      enableEncryption(enableEncryptionIn) {}

SaveManager::~SaveManager() {
    // An idle second store may be destroyed while another is live; it must not clear the other's
    // pointer.
    if (liveStore == this) liveStore = nullptr;
}

SaveManager* SaveManager::Instance() { return liveStore; }

bool SaveManager::Start(const std::vector<std::function<void()>>& initAssets) {
    if (liveStore != nullptr && liveStore != this) {
        engine::Log::Warning("a save store is already live; the second one stays idle");
        return false;
    }
    // Set before the callbacks run, so that they can reach this store through Instance(). Calling
    // Start() again on the live store is accepted and runs the callbacks again.
    liveStore = this;
    for (const auto& init : initAssets) init();
    return true;
}

bool SaveManager::EnsureFolders() const {
    // Both results are taken before they are combined; a failure in the primary folder therefore
    // does not skip the backup folder.
    const bool primary = engine::files::EnsureDirectory(saveFolderPath);
    const bool backup = engine::files::EnsureDirectory(saveFolderPathExtraAndroid);
    return primary && backup;
}

void SaveManager::SetEvents(ISaveStoreEvents* newEvents) { events = newEvents ? newEvents : &noEvents; }

std::filesystem::path SaveManager::GetSaveFilePath(const std::string& saveId) const {
    return saveFolderPath / (saveId + ".json");
}

std::filesystem::path SaveManager::GetSaveFilePathNew(const std::string& saveId) const {
    // The suffix goes before the extension: "profile" gives "profile_new.json" next to
    // "profile.json".
    return saveFolderPath / (saveId + newPathFolder + ".json");
}

std::filesystem::path SaveManager::GetSaveFilePathExtraAndroid(const std::string& saveId) const {
    return saveFolderPathExtraAndroid / (saveId + ".json");
}

void SaveManager::Register(ISaveable& saveable) {
    // Records are compared by address, so loading one twice keeps a single entry at its first
    // position.
    if (std::find(saveables.begin(), saveables.end(), &saveable) == saveables.end()) saveables.push_back(&saveable);
}

std::optional<nlohmann::json> SaveManager::LoadSave(ISaveable& saveable) {
    // Registration comes before reading, so a record without any file yet is still written by the
    // next SaveData().
    Register(saveable);
    return LoadSave(saveable.SaveId());
}

// For "profile.json" and second 0 the result is "profile.damaged-19700101-000000.json". UTC keeps
// the name independent of the device's time zone.
std::filesystem::path SaveManager::AsideName(const std::filesystem::path& copy, std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    auto aside = copy;
    aside.replace_filename(copy.stem().string() + ".damaged-" + stamp + copy.extension().string());
    return aside;
}

void SaveManager::KeepAside(const std::filesystem::path& copy, std::string_view why) const {
    const auto aside = AsideName(copy, static_cast<std::int64_t>(std::time(nullptr)));
    std::error_code error;
    // The file is copied, not moved, so the original stays readable at its path. If the same name
    // was already used within this second, the earlier copy is kept and no error is set.
    std::filesystem::copy_file(copy, aside, std::filesystem::copy_options::skip_existing, error);
    if (error) {
        engine::Log::Error("cannot keep the damaged copy " + copy.string() + " aside: " + error.message());
    } else {
        engine::Log::Warning("the copy " + copy.string() + " " + std::string(why) + "; kept aside as " + aside.string());
    }
}

// Suppose the main file converts 40 values, the temporary file 55 and the backup 50, none of them
// whole. The main file is loaded first, the other two are only tried, and then the temporary file
// is loaded over the record because 55 is the highest count.
bool SaveManager::LoadInto(ISaveable& saveable, const CopyLoader& load, const CopyLoader& trial) {
    Register(saveable);
    const std::string saveId = saveable.SaveId();
    std::vector<std::filesystem::path> copies;
    // The list order is the order of preference; the steps below rely on it.
    for (const auto& path : {GetSaveFilePath(saveId), GetSaveFilePathNew(saveId), GetSaveFilePathExtraAndroid(saveId)})
        if (engine::files::Exists(path)) copies.push_back(path);
    // Copies are read only as far as needed: a main file that loads whole is the only one read.
    auto readCopy = [this](const std::filesystem::path& path) {
        auto content = ReadCopy(path);
        if (!content) KeepAside(path, "cannot be read");
        return content;
    };
    std::optional<nlohmann::json> content;
    // `next` stops at the copy whose content was read, and the search for a better copy resumes
    // behind it.
    auto next = copies.begin();
    while (next != copies.end() && !(content = readCopy(*next))) ++next;
    if (!content) {
        // The "not found" event needs an existing primary folder. Copies that exist but cannot be
        // read are logged without that event.
        if (!copies.empty()) {
            engine::Log::Error("no copy of " + saveId + " could be read; starting from defaults");
        } else if (engine::files::Exists(saveFolderPath)) {
            engine::Log::Warning("no save file of " + saveId + " in " + saveFolderPath.string());
            events->ErrorFilesNotFound();
        }
        return false;
    }
    std::filesystem::path used = *next;
    // This changes the live record at once. `load` may run a second time below with a better copy,
    // so it has to replace whatever the first run left behind.
    const SaveLoadResult first = load(*content);
    if (!first.whole) {
        KeepAside(used, "loads only partly");
        std::size_t bestConverted = first.converted;
        std::optional<std::pair<std::filesystem::path, nlohmann::json>> best;
        for (++next; next != copies.end(); ++next) {
            auto later = readCopy(*next);
            if (!later) continue;
            const SaveLoadResult result = trial(*later);
            // A whole copy wins even with a lower count than a partial one. Between partial copies
            // a tie keeps the earlier, preferred one.
            if (result.whole || result.converted > bestConverted) {
                bestConverted = result.converted;
                best.emplace(*next, std::move(*later));
            }
            if (result.whole) break;
            KeepAside(*next, "loads only partly");
        }
        if (best) {
            // The trial left the live record alone, so the winner still has to be loaded for real.
            load(best->second);
            used = best->first;
        }
    }
    // The report follows the copy finally used, not the first one read. Using the main file raises
    // no event, even if it loaded only partly.
    if (used == GetSaveFilePathNew(saveId)) {
        engine::Log::Warning("loaded " + saveId + " from the temporary file " + used.string());
        events->ErrorLoadFromNewFile();
    } else if (used == GetSaveFilePathExtraAndroid(saveId)) {
        engine::Log::Warning("loaded " + saveId + " from the backup copy " + used.string());
        events->ErrorLoadFromExtraFile();
    }
    return true;
}

void SaveManager::Forget(const ISaveable& saveable) {
    saveables.erase(std::remove(saveables.begin(), saveables.end(), &saveable), saveables.end());
}

std::optional<nlohmann::json> SaveManager::ReadCopy(const std::filesystem::path& path) const {
    // The reader sizes its buffer from the end offset, which a folder does not have.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        engine::Log::Warning("save file is not a regular file: " + path.string());
        return std::nullopt;
    }
    // Read straight into a padded buffer: the parser then needs no copy of its own.
    simdjson::padded_string bytes;
    if (const auto failure = simdjson::padded_string::load(path.string()).get(bytes); failure != simdjson::SUCCESS) {
        engine::Log::Warning("cannot read save file " + path.string() + ": " + simdjson::error_message(failure));
        return std::nullopt;
    }
    if (enableEncryption) {
        auto decoded = Utilities::DecryptData(bytes);
        if (!decoded) {
            engine::Log::Warning("save file is not in the encrypted form: " + path.string());
            return std::nullopt;
        }
        // The decoded string lacks the padding that ParseObject() requires, so it is copied into a
        // padded buffer. With encryption enabled a plain JSON file never gets this far, because a
        // brace is not a Base64 character.
        bytes = simdjson::padded_string(*decoded);
    }
    std::string_view view = bytes;
    // Only the start of the view moves; the padding after its end stays where the parser expects
    // it.
    if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);  // a byte-order mark left by an editor
    auto parsed = ParseObject(view);
    if (!parsed) engine::Log::Warning("save file does not hold a JSON object: " + path.string());
    return parsed;
}

// Unlike LoadInto(), this overload neither registers a record nor keeps damaged copies aside, and
// it judges a copy by parsing alone.
std::optional<nlohmann::json> SaveManager::LoadSave(const std::string& saveId) {
    const auto mainPath = GetSaveFilePath(saveId);
    const auto newPath = GetSaveFilePathNew(saveId);
    const auto extraPath = GetSaveFilePathExtraAndroid(saveId);
    const bool anyExists =
        engine::files::Exists(mainPath) || engine::files::Exists(newPath) || engine::files::Exists(extraPath);

    // A copy that exists but does not parse must not end the search: the next
    // save would otherwise replace every good copy with defaults.
    if (engine::files::Exists(mainPath)) {
        if (auto parsed = ReadCopy(mainPath)) return parsed;
    }
    if (engine::files::Exists(newPath)) {
        if (auto parsed = ReadCopy(newPath)) {
            engine::Log::Warning("loaded " + saveId + " from the temporary file " + newPath.string());
            events->ErrorLoadFromNewFile();
            return parsed;
        }
    }
    if (engine::files::Exists(extraPath)) {
        if (auto parsed = ReadCopy(extraPath)) {
            engine::Log::Warning("loaded " + saveId + " from the backup copy " + extraPath.string());
            events->ErrorLoadFromExtraFile();
            return parsed;
        }
    }
    if (anyExists) {
        engine::Log::Error("no copy of " + saveId + " could be read; starting from defaults");
    } else if (engine::files::Exists(saveFolderPath)) {
        engine::Log::Warning("no save file of " + saveId + " in " + saveFolderPath.string());
        events->ErrorFilesNotFound();
    }
    return std::nullopt;
}

// If writing the temporary file fails, the function returns before the replace step, so `path` is
// not touched.
bool SaveManager::WriteAtomically(const std::filesystem::path& tempPath, const std::filesystem::path& path,
                                  const std::string& text, std::string& error) const {
    // The temporary file is synced before the rename and the folder after it, so
    // a crash or power cut at any moment leaves the old or the new complete copy.
    if (!engine::files::WriteDurably(tempPath, text)) {
        error = "cannot write " + tempPath.string();
        return false;
    }
    if (!engine::files::ReplaceDurably(tempPath, path)) {
        error = "cannot rename " + tempPath.string() + " to " + path.string();
        return false;
    }
    return true;
}

// The backup is attempted only after the main file succeeded. A false result can therefore also
// mean that the main file is new and the backup still holds the previous text.
bool SaveManager::Save(const ISaveable& saveable) {
    const std::string saveId = saveable.SaveId();
    std::string error;
    bool ok = false;
    try {
        if (Utilities::ConvertToJsonStringInto(saveable.Save(), saveText, &error)) {
            std::string encrypted;
            if (enableEncryption) encrypted = Utilities::EncryptData(saveText);
            // Binding a reference avoids copying a large text; `saveText` must stay unchanged
            // until both writes are done.
            const std::string& content = enableEncryption ? encrypted : saveText;
            // Both copies are written from the bytes in memory: the backup never
            // depends on reading back a file that was just written.
            ok = WriteAtomically(GetSaveFilePathNew(saveId), GetSaveFilePath(saveId), content, error) &&
                 WriteAtomically(saveFolderPathExtraAndroid / (saveId + newPathFolder + ".json"),
                                 GetSaveFilePathExtraAndroid(saveId), content, error);
        }
    } catch (const std::exception& e) {
        // `ok` is still false here, so an exception takes the same reporting path as a failed
        // write and does not stop SaveData() from reaching the remaining records.
        error = e.what();
    }
    if (!ok) {
        engine::Log::Error("An exception occured while saving " + saveId + ": " + error);
        events->ErrorWhileSaving(error);
    }
    return ok;
}

bool SaveManager::SaveData() {
    bool ok = true;
    // Copy: a record's Save() must not be able to invalidate the loop.
    const auto records = saveables;
    // Save() stands left of `&&` so that it runs for each record. If the second of three fails,
    // the third is still written and the result is false.
    for (const ISaveable* saveable : records) ok = Save(*saveable) && ok;
    return ok;
}

void SaveManager::OnLifecycleEvent(engine::LifecycleEvent event) {
    // The result is dropped because Save() has already logged and reported each failure.
    if (event == engine::LifecycleEvent::Background || event == engine::LifecycleEvent::QuitRequested) SaveData();
}

}  // namespace game
