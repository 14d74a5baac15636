#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// At most `perMinute` events per caller address in any sixty seconds.
class AddressLimiter {
public:
    explicit AddressLimiter(std::size_t perMinute);

    // Records the event and returns true when the address is within its bound.
    bool Allow(const std::string& address, std::int64_t now);

private:
    static constexpr std::size_t kMaxAddresses = 100000;

    std::size_t perMinute;
    std::mutex mutex;
    std::unordered_map<std::string, std::deque<std::int64_t>> recent;
};

}  // namespace server
