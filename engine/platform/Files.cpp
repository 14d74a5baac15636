/*
 * File helpers that report failure through their result instead of throwing file system errors.
 * WriteDurably puts bytes on disk under a given name, and ReplaceDurably moves a finished file
 * over another and syncs the folder. Used in that order, as CopyDurably does, they keep the old
 * target whole until the new content is stored.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::files {
namespace {

void LogFailure(std::string_view what, const std::filesystem::path& path, int error) {
    Log::Warning(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

std::optional<std::string> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nothing without a log entry, so callers can probe for one
    // that may not exist.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file sets a fail flag on `bytes`, not the bad flag of `in`, so it is returned as an
    // empty string.
    if (in.bad()) {
        LogFailure("cannot read", path, errno);
        return std::nullopt;
    }
    return std::move(bytes).str();
}

bool WriteDurably(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path() && !EnsureDirectory(path.parent_path())) return false;
    // O_TRUNC empties an existing file at once, so content that must survive a failure needs a
    // temporary name here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogFailure("cannot create", path, errno);
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write() may take only part: if 4 of 10 bytes go out, `data` moves on by 4 and 6 are left.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // Interrupted by a signal before anything was written, so the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            LogFailure("cannot write", path, errno);
            ::close(fd);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0) {
        LogFailure("cannot sync", path, errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        LogFailure("cannot close", path, errno);
        return false;
    }
    return true;
}

bool ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        LogFailure("cannot rename " + from.string() + " to", to, errno);
        return false;
    }
    // The rename is durable only once the folder is synced. False here means that the new file is
    // already in place but may not outlast a crash.
    return SyncFolder(to.parent_path());
}

bool CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto bytes = ReadAll(from);
    if (!bytes) {
        LogFailure("cannot read for copy", from, ENOENT);
        return false;
    }
    std::filesystem::path temporary = to;
    temporary += ".copy";
    return WriteDurably(temporary, *bytes) && ReplaceDurably(temporary, to);
}

bool SyncFolder(const std::filesystem::path& folder) {
    // The parent of a bare name such as "a.txt" is empty, which stands for the current folder.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        LogFailure("cannot open folder", folder, errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) LogFailure("cannot sync folder", folder, errno);
    ::close(fd);
    return ok;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool Remove(const std::filesystem::path& path) {
    std::error_code error;
    // A file that does not exist is no error, so removing it counts as success.
    std::filesystem::remove(path, error);
    if (error) {
        Log::Warning("cannot remove " + path.string() + ": " + error.message());
        return false;
    }
    return true;
}

bool EnsureDirectory(const std::filesystem::path& path) {
    std::error_code error;
    // This also returns false when the folder already exists, so only `error` tells of a failure.
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Warning("cannot create folder " + path.string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace engine::files
