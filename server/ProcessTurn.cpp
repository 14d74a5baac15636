#include "server/ProcessTurn.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "server/Log.h"

namespace server {
namespace {

// Byte 0 is the turn. A waiter holds byte 1 shared while it waits for byte 0,
// and whoever gives the turn back takes byte 1 whole before taking the turn
// again, which waits until every waiter of that moment has had its turn.
constexpr int kTurn = 0;
constexpr int kWaiting = 1;

}  // namespace

std::unique_ptr<ProcessTurn> ProcessTurn::Open(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<ProcessTurn>(new ProcessTurn(fd));
}

ProcessTurn::~ProcessTurn() { ::close(fd); }

void ProcessTurn::Take() {
    Lock(F_RDLCK, kWaiting);
    Lock(F_WRLCK, kTurn);
    Lock(F_UNLCK, kWaiting);
}

void ProcessTurn::GiveBack() {
    Lock(F_UNLCK, kTurn);
    Lock(F_WRLCK, kWaiting);
    Lock(F_UNLCK, kWaiting);
}

void ProcessTurn::Lock(short type, int byte) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    while (::fcntl(fd, F_OFD_SETLKW, &range) != 0) {
        if (errno == EINTR) continue;
        // The turn only makes waiting fair; what it guards stays correct without it.
        Log::Throttled("process_turn", std::string("cannot take turns at a lock file: ") + std::strerror(errno));
        return;
    }
}

}  // namespace server
