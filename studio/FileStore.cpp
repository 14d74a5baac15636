/*
 * Reads whole files and replaces files so that a crash cannot leave a half-written one.
 * WriteDurably depends on its order of steps: write a temporary file, sync it, rename it over the
 * target, then sync the folder. Failures up to the rename remove the temporary file and leave the
 * old target in place.
 */
#include "studio/FileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace studio {
namespace {

bool SyncFd(int fd) { return ::fsync(fd) == 0; }

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = SyncFd(fd);
    ::close(fd);
    return ok;
}

}  // namespace

// An empty file yields an empty string; nullopt means the file could not be read.
std::optional<std::string> FileStore::ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool FileStore::WriteDurably(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // Sits in the target's folder because a rename cannot cross file systems. "db.json" uses
    // ".db.json.tmp"; the name is fixed, so O_TRUNC clears a leftover.
    const auto temporary = folder / ("." + path.filename().string() + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop continues from what was taken.
    while (done < bytes.size()) {
        const auto written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(temporary, ec);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    // Must precede the rename, or after a crash the new name could point to data that never
    // reached the disk.
    const bool synced = SyncFd(fd);
    ::close(fd);
    if (!synced) {
        error = "cannot sync " + temporary.string() + ": " + std::strerror(errno);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The rename lives in the folder's own data. A failure here returns false although `path`
    // already holds the new bytes.
    if (!SyncFolder(folder)) {
        error = "cannot sync " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace studio
