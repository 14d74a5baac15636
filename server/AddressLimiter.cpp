#include "server/AddressLimiter.h"

#include <algorithm>

namespace server {

AddressLimiter::AddressLimiter(std::size_t perMinute_) : perMinute(perMinute_) {}

bool AddressLimiter::Allow(const std::string& address, std::int64_t now) {
    const auto rate = static_cast<std::int64_t>(perMinute);
    const std::int64_t full = rate * 60;
    auto refilled = [&](const Allowance& allowance) {
        // A clock that went back accrues nothing; a long pause no more than a full allowance.
        std::int64_t seconds = std::clamp<std::int64_t>(now - allowance.at, 0, 60);
        return std::min(full, allowance.sixtieths + seconds * rate);
    };
    std::lock_guard lock(mutex);
    auto found = allowances.find(address);
    if (found == allowances.end()) {
        // Bound the memory a flood of addresses can take: a full allowance is the same as none kept.
        if (allowances.size() >= kMaxAddresses) {
            std::erase_if(allowances, [&](const auto& entry) { return refilled(entry.second) >= full; });
            if (allowances.size() >= kMaxAddresses) allowances.clear();
        }
        found = allowances.emplace(address, Allowance{full, now}).first;
    }
    Allowance& allowance = found->second;
    allowance.sixtieths = refilled(allowance);
    allowance.at = std::max(allowance.at, now);
    if (allowance.sixtieths < 60) return false;
    allowance.sixtieths -= 60;
    return true;
}

}  // namespace server
