#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// At most `perWindow` lines of one kind in each window; the others are counted,
// so that a flood of one refusal costs a few lines and a number. Not thread-safe:
// the log holds its lock around it.
class WarningThrottle {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    WarningThrottle(std::size_t perWindow, std::chrono::seconds window);

    // True when a line of `kind` may be written now; otherwise it is counted as suppressed.
    bool Allow(std::string_view kind, TimePoint now);
    // The kinds whose window is over (every kind when `all`) with the lines they suppressed; counts restart.
    std::vector<std::pair<std::string, std::size_t>> TakeSuppressed(TimePoint now, bool all = false);

    std::chrono::seconds Window() const { return window; }

private:
    struct Kind {
        TimePoint windowStart;
        std::size_t written = 0;
        std::size_t suppressed = 0;
    };

    std::size_t perWindow;
    std::chrono::seconds window;
    std::map<std::string, Kind, std::less<>> kinds;
};

}  // namespace server
