#include "server/PacedWrites.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/types.h>

#include "server/Log.h"

namespace server::PacedWrites {
namespace {

// Small enough that a report's sync behind one step is not felt, large enough
// that a fold's writes keep up with the reports at full rate.
constexpr std::size_t kStepBytes = 64 * 1024;

// pwrite and pwrite64 are one call where the offset is 64 bits wide.
static_assert(sizeof(off_t) == 8);
using WriteAt = ssize_t (*)(int, const void*, size_t, off_t);
WriteAt systemWrite = nullptr;

thread_local bool pacedThread = false;
thread_local std::size_t unsynced = 0;

ssize_t PacedWrite(int file, const void* data, size_t size, off_t offset) {
    ssize_t written = systemWrite(file, data, size, offset);
    if (!pacedThread || written <= 0) return written;
    unsynced += static_cast<std::size_t>(written);
    if (unsynced < kStepBytes) return written;
    unsynced = 0;
    // The data on the disk, not its cache flushed: that is the final sync's job.
    // A writeback error seen here would not be seen by that sync again, so it
    // fails this write, and SQLite rolls back what it belongs to.
    if (sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
        return -1;
    }
    return written;
}

}  // namespace

void Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        // The library writes through one of the two, as it was built.
        for (const char* name : {"pwrite64", "pwrite"}) {
            auto found = vfs != nullptr && vfs->xGetSystemCall != nullptr ? vfs->xGetSystemCall(vfs, name) : nullptr;
            if (found == nullptr) continue;
            systemWrite = reinterpret_cast<WriteAt>(found);
            if (vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(&PacedWrite)) == SQLITE_OK) return;
            systemWrite = nullptr;
        }
        Log::Warning("sqlite: cannot pace the writes of folds and checkpoints; they may delay answers");
    });
}

void ForThisThread(bool paced) {
    pacedThread = paced;
    unsynced = 0;
}

}  // namespace server::PacedWrites
