#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// An allowance per caller address: `perMinute` events at once, then `perMinute`
// a minute as it accrues. A few bytes per address whatever the rate.
class AddressLimiter {
public:
    explicit AddressLimiter(std::size_t perMinute);

    // Spends one event of the address's allowance; false (and nothing spent) when it is used up.
    bool Allow(const std::string& address, std::int64_t now);

private:
    static constexpr std::size_t kMaxAddresses = 100000;

    // Counted in sixtieths of an event, so that a second accrues exactly `perMinute` of them.
    struct Allowance {
        std::int64_t sixtieths = 0;
        std::int64_t at = 0;
    };

    std::size_t perMinute;
    std::mutex mutex;
    std::unordered_map<std::string, Allowance> allowances;
};

}  // namespace server
