#include "server/AddressLimiter.h"

namespace server {

AddressLimiter::AddressLimiter(std::size_t perMinute_) : perMinute(perMinute_) {}

bool AddressLimiter::Allow(const std::string& address, std::int64_t now) {
    std::lock_guard lock(mutex);
    // Bound the memory a flood of addresses can take: forget the idle ones.
    if (recent.size() >= kMaxAddresses) {
        for (auto it = recent.begin(); it != recent.end();) {
            it = it->second.empty() || it->second.back() <= now - 60 ? recent.erase(it) : std::next(it);
        }
    }
    std::deque<std::int64_t>& times = recent[address];
    while (!times.empty() && times.front() <= now - 60) times.pop_front();
    if (times.size() >= perMinute) return false;
    times.push_back(now);
    return true;
}

}  // namespace server
