#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace server {

// What one connection may take of the server.
struct HttpLimits {
    std::size_t threads = 8;
    // Past this many open connections a new one is answered 503 and closed.
    std::size_t maxConnections = 15000;
    // A keep-alive connection may wait this long for its next request; waiting costs no thread.
    std::chrono::milliseconds idleTimeout{60000};
    // From the first byte of a request to the end of its head, and then for the whole body.
    std::chrono::milliseconds headTimeout{10000};
    std::chrono::milliseconds bodyTimeout{30000};
    std::uint32_t maxHeadBytes = 16 * 1024;
};

}  // namespace server
