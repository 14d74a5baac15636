#pragma once

#include <optional>
#include <string>

namespace server::test {

// A plain TCP connection to a loopback port, for requests no HTTP library
// would send: dripped byte by byte, pipelined, or with conflicting headers.
class RawConnection {
public:
    // Connects to 127.0.0.1:port from the loopback address `from`; Connected() is false when that failed.
    explicit RawConnection(int port, const char* from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd >= 0; }
    // False once the server has closed the connection or the send failed.
    bool Send(const std::string& bytes);

    struct Answer {
        int status = 0;
        std::string head;
        std::string body;
    };
    // The next whole answer (Content-Length bodies; none after a HEAD, `toHead`), or
    // nullopt when the connection closes or nothing arrives within `seconds`.
    std::optional<Answer> Read(double seconds = 10, bool toHead = false);
    // True when the server closes the connection within `seconds` (what it sent first is kept for Read).
    bool ClosedWithin(double seconds);
    void Close();

private:
    bool Fill(double seconds);

    int fd = -1;
    std::string pending;
    bool closed = false;
};

}  // namespace server::test
