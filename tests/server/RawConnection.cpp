/*
 * Opens an IPv4 TCP socket to a loopback port and cuts HTTP answers out of the raw byte stream by
 * hand. Fill appends received bytes to `pending` and Read removes one whole answer at a time, so
 * pipelined answers wait there for later calls. `closed` records that receiving has ended, while
 * `fd` is -1 once this side has no socket.
 */
#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::test {

RawConnection::RawConnection(int port, const char* from) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Binding before connect fixes the source address the server sees; the port stays 0, so the
    // kernel picks one.
    if (fd >= 0 && (::inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
                    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)) {
        Close();
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
}

RawConnection::~RawConnection() { Close(); }

void RawConnection::Close() {
    if (fd >= 0) ::close(fd);
    // Makes a repeated Close harmless, such as the destructor's after an explicit one.
    fd = -1;
}

bool RawConnection::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return fd >= 0;
}

// Reads what arrives within `seconds`; false when nothing did or the peer closed.
bool RawConnection::Fill(double seconds) {
    if (fd < 0 || closed) return false;
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
    char buffer[65536];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
        closed = true;
        return false;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::optional<RawConnection::Answer> RawConnection::Read(double seconds, bool toHead) {
    while (true) {
        std::size_t end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            Answer answer;
            answer.head = pending.substr(0, end + 2);
            std::size_t length = 0;
            std::size_t at = answer.head.find("Content-Length: ");
            if (at == std::string::npos) at = answer.head.find("content-length: ");
            if (at != std::string::npos && !toHead) length = std::stoul(answer.head.substr(at + 16));
            // With `end` 40 and `length` 5 this needs 49 bytes; if 60 are pending, 11 stay for the
            // next answer.
            if (pending.size() >= end + 4 + length) {
                answer.body = pending.substr(end + 4, length);
                pending.erase(0, end + 4 + length);
                // In "HTTP/1.1 200" the code starts at offset 9.
                if (answer.head.size() > 12) answer.status = std::stoi(answer.head.substr(9, 3));
                return answer;
            }
        }
        if (!Fill(seconds)) return std::nullopt;
    }
}

bool RawConnection::ClosedWithin(double seconds) {
    while (!closed) {
        // Fill returns false for a timeout and a close alike; `closed` tells them apart.
        if (!Fill(seconds) && !closed) return false;
    }
    return true;
}

}  // namespace server::test
