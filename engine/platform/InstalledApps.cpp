/*
 * Tells whether an application is installed by looking for its desktop entry file. The constructor
 * turns environment variables into an ordered folder list, the user's folder before the system
 * ones. A lookup first checks that the id is usable as a file name, then walks the folders until
 * an entry gives a clear answer. Invalid entries are logged and passed over.
 */
#include "engine/platform/InstalledApps.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A desktop entry is a small text file; anything much larger is not one.
constexpr std::size_t kMaxEntryBytes = 256 * 1024;

// Steers the lookup: `app` and `hidden` settle it, `unreadable` lets it go on to the next folder.
enum class Entry { app, hidden, unreadable };

// Returns a view into the caller's text, valid only as long as that text. Dropping a trailing CR
// lets files with CRLF line ends parse.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// What the entry says: an application, one hidden from the user, or not a valid entry (logged).
Entry ReadEntry(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) {
        // Asks for one byte over the limit, so an oversized file shows itself: 262144 bytes pass,
        // 262145 do not.
        text.resize(kMaxEntryBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    const auto invalid = [&file](const std::string& why) {
        Log::Warning("ignoring the desktop entry " + file.string() + ": " + why);
        return Entry::unreadable;
    };
    // A file shorter than the buffer sets both the fail and the end-of-file bit, which is the
    // normal case. Failure without end of file means the open or the read went wrong.
    if (!in && !in.eof()) return invalid("it cannot be read");
    if (text.size() > kMaxEntryBytes) return invalid("it is too large");
    if (text.find('\0') != std::string::npos) return invalid("it is not text");

    std::istringstream lines(text);
    std::string line;
    bool inMainGroup = false;
    bool sawGroup = false;
    std::optional<std::string> type;
    bool hidden = false;
    while (std::getline(lines, line)) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        if (trimmed.front() == '[') {
            if (trimmed.back() != ']') return invalid("a malformed group header");
            if (!sawGroup && trimmed != "[Desktop Entry]") return invalid("it does not start with [Desktop Entry]");
            // Read before sawGroup is set, so it is true for the first group only; any later group
            // header turns it off.
            inMainGroup = !sawGroup;
            sawGroup = true;
            continue;
        }
        if (!sawGroup) return invalid("a line before [Desktop Entry]");
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos || equals == 0) return invalid("a line that is not key=value");
        // Lines of other groups must still look like key=value, but their content is ignored.
        if (!inMainGroup) continue;
        const std::string_view key = Trim(trimmed.substr(0, equals));
        const std::string_view value = Trim(trimmed.substr(equals + 1));
        // A repeated key overwrites the earlier value, so the last one counts.
        if (key == "Type") type = std::string(value);
        if (key == "Hidden") hidden = value == "true";
    }
    if (!sawGroup) return invalid("no [Desktop Entry] group");
    if (!type) return invalid("no Type");
    // Tested before the value of Type, so a hidden entry of another type still counts as hidden.
    if (hidden) return Entry::hidden;
    if (*type != "Application") return invalid("its Type is " + *type + ", not Application");
    return Entry::app;
}

// An absolute folder from the variable, else the default; relative values do not count.
std::vector<fs::path> AbsolutePaths(const std::optional<std::string>& list, std::string_view fallback) {
    std::vector<fs::path> paths;
    // For "/a:b::/c" the loop keeps "/a" and "/c"; the relative "b" and the empty part are
    // dropped.
    std::string_view rest = list ? std::string_view(*list) : fallback;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const fs::path path(rest.substr(0, colon));
        if (path.is_absolute()) paths.push_back(path);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    // A list that is set but holds no absolute path counts as unset. Passing nullopt ends the
    // recursion after one level.
    if (paths.empty() && list) return AbsolutePaths(std::nullopt, fallback);
    return paths;
}

}  // namespace

// The order of `folders` is the order of precedence. A missing or relative XDG_DATA_HOME gives way
// to HOME, so "/home/u" yields "/home/u/.local/share/applications"; with neither there is no user
// folder.
InstalledApps::InstalledApps(const EnvironmentLookup& environment) {
    const std::optional<std::string> dataHome = environment("XDG_DATA_HOME");
    if (dataHome && fs::path(*dataHome).is_absolute()) {
        folders.push_back(fs::path(*dataHome) / "applications");
    } else if (const auto home = environment("HOME")) {
        folders.push_back(fs::path(*home) / ".local" / "share" / "applications");
    }
    for (const fs::path& dir : AbsolutePaths(environment("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
        folders.push_back(dir / "applications");
}

// Admits no path separator and no leading dot, so the id cannot lead out of a folder:
// "org.example.App" passes, "../x" and "a/b" do not.
bool InstalledApps::IsPlainId(std::string_view appId) {
    if (appId.empty() || appId.front() == '.' || appId.front() == '-') return false;
    for (const char c : appId) {
        // isalnum is defined only for unsigned char values and EOF, and a plain char may be
        // negative.
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

bool InstalledApps::IsInstalled(std::string_view appId) const {
    if (!IsPlainId(appId)) {
        Log::Warning("not looking up the app \"" + std::string(appId) + "\": not a plain identifier");
        return false;
    }
    const std::string fileName = std::string(appId) + ".desktop";
    for (const fs::path& folder : folders) {
        // With an error code a missing or inaccessible folder makes the test false instead of
        // throwing.
        std::error_code error;
        const fs::path file = folder / fileName;
        if (!fs::is_regular_file(file, error)) continue;
        switch (ReadEntry(file)) {
            case Entry::app: return true;
            // Ends the search, so a hidden entry in the user's folder masks a system-wide one of
            // the same name.
            case Entry::hidden: return false;
            // Leaves only the switch; the loop goes on to the next folder.
            case Entry::unreadable: break;
        }
    }
    return false;
}

}  // namespace engine
