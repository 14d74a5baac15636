/*
 * Stores pictures as files in one folder and reads them back by name. Read and Write both pass the
 * name through IsValidName before building a path from it. Write puts the bytes into a temporary
 * file, syncs it, renames it over the target and then syncs the folder; in that order a reader
 * finds either the old picture or the whole new one. ContentType looks at the name alone.
 */
#include "server/PictureStore.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/Log.h"

namespace server {
namespace {

bool WriteAllAndSync(const std::filesystem::path& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a result of 0 counts as failure, or the loop might not end.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released even when the sync
    // failed.
    return ::close(fd) == 0 && synced;
}

// Syncing a file does not make its directory entry durable; after a rename the folder needs its
// own fsync.
bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

PictureStore::PictureStore(std::filesystem::path folder_) : folder(std::move(folder_)) {}

// A slash or a control character is not in the accepted set, so the name stays a single path
// component. A leading dot is refused, which also keeps out the temporary names of Write, and so
// is ".." anywhere, as in "a..b". Bytes from 0x80 up pass without a check that they form valid
// UTF-8.
bool PictureStore::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    if (name.front() == '.' || name.front() == ' ' || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-' || c == ' ' || c == '(' || c == ')' || c == '+' || u >= 0x80;
        if (!safe) return false;
    }
    return true;
}

std::string PictureStore::ContentType(std::string_view name) {
    // Ignores ASCII case in the name only, so "A.JPG" matches ".jpg"; suffixes must be given in
    // lower case.
    auto ends = [&](std::string_view suffix) {
        if (name.size() < suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            char c = name[name.size() - suffix.size() + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != suffix[i]) return false;
        }
        return true;
    };
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".webp")) return "image/webp";
    if (ends(".gif")) return "image/gif";
    return "application/octet-stream";
}

std::optional<std::string> PictureStore::Read(std::string_view name) const {
    if (!IsValidName(name)) return std::nullopt;
    std::filesystem::path path = folder / std::string(name);
    // No link is followed and only a regular file is served, so nothing outside the folder is reachable.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // With O_NOFOLLOW a link fails with ELOOP. Other failures, such as a missing file, return
        // without a log line.
        if (errno == ELOOP) Log::Throttled("picture_link", "pictures: " + path.string() + " is a link; not served");
        return std::nullopt;
    }
    struct stat status {};
    std::string bytes;
    // Checks the open descriptor, not the path, so the file examined is the one read even if the
    // name is replaced meanwhile. O_NONBLOCK lets a FIFO get this far without waiting for a
    // writer, to be refused here.
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (ok && got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;  // shrunk while read: serve what is there
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // Drops the zero bytes left by resize when the file ended early. An empty file gives an
        // empty string, not nullopt.
        bytes.resize(got);
        if (!ok) Log::Throttled("picture_read", "pictures: cannot read " + path.string() + ": " + std::strerror(errno));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

bool PictureStore::Write(std::string_view name, std::string_view bytes) const {
    if (!IsValidName(name)) return false;
    std::error_code error;
    // The result is not examined here: if the folder is missing, opening the temporary file fails
    // and is logged.
    std::filesystem::create_directories(folder, error);
    // The process id and this counter keep simultaneous uploads, from threads or processes, out of
    // each other's temporary files.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path target = folder / std::string(name);
    // A hidden temporary name: never a valid picture name, so never served half-written.
    std::filesystem::path temporary =
        folder / (".upload-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    if (!WriteAllAndSync(temporary, bytes)) {
        Log::Error("pictures: cannot write " + temporary.string() + ": " + std::strerror(errno));
        std::filesystem::remove(temporary, error);
        return false;
    }
    // Both names are in one folder, so the rename replaces the target in a single step.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // Logged before the removal, which overwrites `error`.
        Log::Error("pictures: cannot store " + target.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    // Only a warning: the picture is already in place and readable, though a crash might still
    // undo the rename.
    if (!SyncFolder(folder)) Log::Warning("pictures: cannot sync the folder " + folder.string());
    return true;
}

}  // namespace server
