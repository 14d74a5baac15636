/*
 * Translates the schedule to JSON and back and runs each change as one locked cycle: Change takes
 * the lock, Load reads and checks the file, a lambda edits the Contents, and Save writes them. A
 * lambda that returns false ends the cycle without a save. Load accepts a file whole or not at
 * all, so the lambdas can rely on unique ids and a next id above them. Pending and ShownData read
 * without the lock and depend on the file being replaced by a rename, never edited in place.
 */
#include "engine/platform/NotificationSchedule.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

// An exclusive lock on FILE.lock while it lives; the game and the timer's delivery take turns.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file) {
        // The lock sits on a file of its own because each save replaces the schedule by a rename.
        // A lock on the schedule itself would stay with the replaced file, and a second process
        // could lock the new one at the same time.
        const auto path = file.string() + ".lock";
        // O_CLOEXEC matters here: a program started while the lock is held would otherwise inherit
        // the descriptor and keep the lock after this process closed its own.
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            Log::Warning("cannot open the lock " + path + ": " + std::strerror(errno));
            return;
        }
        // flock waits until the other holder is done; a signal can interrupt that wait, which is
        // no failure, so it tries again.
        while (::flock(descriptor, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            Log::Warning("cannot lock " + path + ": " + std::strerror(errno));
            break;
        }
    }
    ~FileLock() {
        if (descriptor >= 0) ::close(descriptor);  // closing releases the lock
    }
    // A copy would close the same descriptor a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int descriptor = -1;
};

std::optional<std::string> Text(const json& node) {
    if (!node.is_string()) return std::nullopt;
    auto text = node.get<std::string>();
    // The limit counts bytes, so a text with accents or emoji reaches it in fewer characters.
    if (text.size() > NotificationSchedule::kMaxTextBytes) return std::nullopt;
    return text;
}

std::optional<long long> Integer(const json& node, long long lowest, long long highest) {
    if (!node.is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned. One above LLONG_MAX is cut down to it
    // before the cast, or 18446744073709551615 would turn into -1; the cut value then fails the
    // INT_MAX or UINT32_MAX bound of the callers.
    const long long value = node.is_number_unsigned()
                                ? static_cast<long long>(std::min<std::uint64_t>(node.get<std::uint64_t>(), LLONG_MAX))
                                : node.get<long long>();
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

std::optional<ScheduledNotification> PendingFromJson(const json& node) {
    if (!node.is_object()) return std::nullopt;
    // A missing key yields a JSON null, which fails the type check in Integer or Text, so absent
    // and mistyped fields are refused alike. value() throws on anything but an object, hence the
    // test before it.
    const auto id = Integer(node.value("id", json()), 1, INT_MAX);
    auto title = Text(node.value("title", json()));
    auto body = Text(node.value("body", json()));
    auto data = Text(node.value("data", json()));
    const auto fireText = Text(node.value("fire_at", json()));
    const auto fireAt = fireText ? LocalDateTime::Parse(*fireText) : std::nullopt;
    if (!id || !title || !body || !data || !fireAt) return std::nullopt;
    return ScheduledNotification{static_cast<int>(*id), std::move(*title), std::move(*body), std::move(*data),
                                 *fireAt};
}

std::optional<ShownNotification> ShownFromJson(const json& node) {
    if (!node.is_object()) return std::nullopt;
    const auto trayId = Integer(node.value("tray_id", json()), 1, UINT32_MAX);
    auto data = Text(node.value("data", json()));
    if (!trayId || !data) return std::nullopt;
    return ShownNotification{static_cast<std::uint32_t>(*trayId), std::move(*data)};
}

}  // namespace

NotificationSchedule::NotificationSchedule(std::filesystem::path scheduleFile) : file(std::move(scheduleFile)) {}

std::optional<NotificationSchedule::Contents> NotificationSchedule::Load() const {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return Contents{};
    const auto size = std::filesystem::file_size(file, error);
    std::optional<std::string> text;
    // The size is checked before reading, so an oversized file is never pulled into memory.
    if (!error && size <= kMaxFileBytes) text = files::ReadAll(file);

    // Returns no Contents at all, which Change tells apart from the empty Contents of a missing
    // file: only the former makes it move the file aside.
    const auto damaged = [&](const std::string& why) {
        Log::Warning("the notification schedule " + file.string() + " is damaged (" + why +
                     "); starting with an empty one");
        return std::optional<Contents>();
    };
    if (!text) return damaged(error ? error.message() : "too large or unreadable");
    // With exceptions turned off, malformed JSON comes back as a discarded value.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return damaged("not a JSON object");
    const auto pending = root.value("pending", json());
    const auto shown = root.value("shown", json());
    if (!pending.is_array() || pending.size() > kMaxPending) return damaged("no list of pending notifications");
    if (!shown.is_array() || shown.size() > kMaxShown) return damaged("no list of shown notifications");

    Contents contents;
    std::set<int> ids;
    for (const auto& node : pending) {
        auto entry = PendingFromJson(node);
        if (!entry) return damaged("a pending notification without a valid id, texts or local time");
        // Ids must be unique because Cancel removes every entry with the given id.
        if (!ids.insert(entry->id).second) return damaged("two notifications with id " + std::to_string(entry->id));
        contents.pending.push_back(std::move(*entry));
    }
    for (const auto& node : shown) {
        auto entry = ShownFromJson(node);
        if (!entry) return damaged("a shown notification without a valid id or data");
        contents.shown.push_back(std::move(*entry));
    }
    const auto nextId = Integer(root.value("next_id", json()), 1, INT_MAX);
    // The set is sorted, so its last element is the highest pending id, and the next id must lie
    // above it. With 3 and 7 pending, a next id of 7 is refused and 8 accepted; otherwise Add
    // could hand out an id still in use.
    if (!nextId || (!ids.empty() && *nextId <= *ids.rbegin())) return damaged("the next id is missing or already used");
    contents.nextId = static_cast<int>(*nextId);
    return contents;
}

bool NotificationSchedule::Save(const Contents& contents) const {
    json pending = json::array();
    for (const auto& entry : contents.pending) {
        pending.push_back({{"id", entry.id},
                           {"title", entry.title},
                           {"body", entry.body},
                           {"data", entry.data},
                           {"fire_at", entry.fireAt.ToText()}});
    }
    json shown = json::array();
    for (const auto& entry : contents.shown) shown.push_back({{"tray_id", entry.trayId}, {"data", entry.data}});
    const json root = {{"next_id", contents.nextId}, {"pending", pending}, {"shown", shown}};
    // Invalid UTF-8 in a text becomes U+FFFD instead of throwing.
    const auto text = root.dump(2, ' ', false, json::error_handler_t::replace);

    // The temporary file lies beside the schedule because a rename works only within one file
    // system.
    const auto temporary = std::filesystem::path(file.string() + ".tmp");
    if (!files::WriteDurably(temporary, text) || !files::ReplaceDurably(temporary, file)) {
        Log::Warning("cannot save the notification schedule " + file.string());
        files::Remove(temporary);
        return false;
    }
    return true;
}

bool NotificationSchedule::Change(const std::function<bool(Contents&)>& change) {
    // The folder has to exist before FileLock can create its file there.
    files::EnsureDirectory(file.parent_path());
    // A named object, so the lock is held until the function returns. If it were released between
    // Load and Save, two processes could start from the same contents and the later save would
    // undo the earlier one.
    const FileLock lock(file);
    auto contents = Load();
    if (!contents) {
        // Kept for a look later; the next save starts a fresh file.
        const auto aside = std::filesystem::path(file.string() + ".bad");
        if (files::ReplaceDurably(file, aside)) Log::Warning("kept the damaged schedule as " + aside.string());
        contents.emplace();
    }
    // Edits made by a lambda that returns false are dropped with `contents`. A damaged file has
    // already been moved aside by then.
    if (!change(*contents)) return false;
    return Save(*contents);
}

std::optional<int> NotificationSchedule::Add(std::string title, std::string body, std::string data,
                                             LocalDateTime fireAt) {
    std::optional<int> id;
    const bool saved = Change([&](Contents& contents) {
        if (title.size() > kMaxTextBytes || body.size() > kMaxTextBytes || data.size() > kMaxTextBytes) {
            Log::Warning("a notification text is longer than " + std::to_string(kMaxTextBytes) +
                         " bytes; not adding \"" + data.substr(0, 64) + "\"");
            return false;
        }
        // INT_MAX is never given out, because the increment below would overflow; the last usable
        // id is 2147483646.
        if (contents.pending.size() >= kMaxPending || contents.nextId == INT_MAX) {
            Log::Warning("the notification schedule is full; not adding \"" + data.substr(0, 64) + "\"");
            return false;
        }
        // The counter is saved with the entries and only grows, so cancelling a notification does
        // not free its id for another.
        id = contents.nextId++;
        contents.pending.push_back({*id, std::move(title), std::move(body), std::move(data), fireAt});
        return true;
    });
    // `id` is set before the save, so it counts only if the save succeeded.
    return saved ? id : std::nullopt;
}

// A damaged file reads as no reminders here and stays where it is until the next Change.
std::vector<ScheduledNotification> NotificationSchedule::Pending() const { return Load().value_or(Contents{}).pending; }

bool NotificationSchedule::Cancel(int id) {
    return Change([id](Contents& contents) {
        // Removing nothing returns false, which spares the file a rewrite and is also the answer
        // to the caller.
        return std::erase_if(contents.pending, [id](const auto& entry) { return entry.id == id; }) > 0;
    });
}

std::vector<ScheduledNotification> NotificationSchedule::TakeDue(const LocalDateTime& now) {
    std::vector<ScheduledNotification> due;
    const bool saved = Change([&](Contents& contents) {
        // Moves the due entries to the front and keeps the order of adding within both groups. At
        // 10:50, entries for 10:50, 11:00 and 10:40 give 10:50 and 10:40 as due, not sorted by
        // time, and leave 11:00.
        const auto firstLater = std::stable_partition(contents.pending.begin(), contents.pending.end(),
                                                      [&](const auto& entry) { return entry.fireAt <= now; });
        due.assign(contents.pending.begin(), firstLater);
        contents.pending.erase(contents.pending.begin(), firstLater);
        return !due.empty();
    });
    // After a failed save the file still lists these entries, so returning them would show them
    // now and again at the next call.
    return saved ? due : std::vector<ScheduledNotification>{};
}

void NotificationSchedule::AddShown(const std::vector<ShownNotification>& shown) {
    if (shown.empty()) return;
    Change([&](Contents& contents) {
        contents.shown.insert(contents.shown.end(), shown.begin(), shown.end());
        // Drops from the front, where the oldest are: 98 kept and 5 new make 103, so the first 3
        // go. Load refuses a longer list as damaged.
        if (contents.shown.size() > kMaxShown)
            contents.shown.erase(contents.shown.begin(), contents.shown.end() - kMaxShown);
        return true;
    });
}

std::optional<std::string> NotificationSchedule::ShownData(std::uint32_t trayId) const {
    for (const auto& entry : Load().value_or(Contents{}).shown) {
        if (entry.trayId == trayId) return entry.data;
    }
    return std::nullopt;
}

std::vector<ShownNotification> NotificationSchedule::TakeShown() {
    std::vector<ShownNotification> shown;
    const bool saved = Change([&](Contents& contents) {
        shown = std::move(contents.shown);
        // A moved-from vector has no promised contents, so it is emptied explicitly before the
        // save.
        contents.shown.clear();
        return !shown.empty();
    });
    return saved ? shown : std::vector<ShownNotification>{};
}

}  // namespace engine
