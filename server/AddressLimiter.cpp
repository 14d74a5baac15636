#include "server/AddressLimiter.h"

#include <algorithm>

namespace server {

AddressLimiter::AddressLimiter(std::size_t perMinute_) : perMinute(perMinute_) {}

bool AddressLimiter::Allow(const std::string& address, std::int64_t now) {
    const double full = static_cast<double>(perMinute);
    auto refilled = [&](const Allowance& allowance) {
        // A clock that went back accrues nothing.
        double minutes = static_cast<double>(std::max<std::int64_t>(now - allowance.at, 0)) / 60.0;
        return std::min(full, allowance.events + minutes * full);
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
    allowance.events = refilled(allowance);
    allowance.at = now;
    if (allowance.events < 1.0) return false;
    allowance.events -= 1.0;
    return true;
}

}  // namespace server
