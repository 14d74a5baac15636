/*
 * Counts lines per kind: Allow admits or suppresses each one, and TakeSuppressed hands over the
 * suppressed counts and restarts those windows.
 */
#include "server/WarningThrottle.h"

namespace server {

WarningThrottle::WarningThrottle(std::size_t perWindow_, std::chrono::seconds window_)
    : perWindow(perWindow_), window(window_) {}

bool WarningThrottle::Allow(std::string_view kind, TimePoint now) {
    auto found = kinds.find(kind);
    if (found == kinds.end()) found = kinds.emplace(std::string(kind), Kind{now}).first;
    Kind& state = found->second;
    // A window that suppressed lines stays open past its end until TakeSuppressed collects the
    // count, which a restart here would lose; until then the kind stays blocked.
    if (now - state.windowStart >= window && state.suppressed == 0) state = Kind{now};
    if (state.written < perWindow) {
        ++state.written;
        return true;
    }
    ++state.suppressed;
    return false;
}

std::vector<std::pair<std::string, std::size_t>> WarningThrottle::TakeSuppressed(TimePoint now, bool all) {
    std::vector<std::pair<std::string, std::size_t>> taken;
    for (auto& [name, state] : kinds) {
        if (state.suppressed == 0 || (!all && now - state.windowStart < window)) continue;
        taken.emplace_back(name, state.suppressed);
        state = Kind{now};
    }
    return taken;
}

}  // namespace server
