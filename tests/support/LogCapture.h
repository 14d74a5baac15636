#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

// Keeps what is logged at `minimum` or above while it lives, so a test can check that a fault was
// reported; puts the previous sink back when it goes.
class LogCapture {
public:
    explicit LogCapture(LogLevel minimum = LogLevel::Warning)
        : previous(Log::SetSink([this, minimum](LogLevel level, std::string_view message) {
              if (level >= minimum) lines.emplace_back(message);
          })) {}
    ~LogCapture() { Log::SetSink(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    bool Empty() const { return lines.empty(); }

    std::vector<std::string> lines;

private:
    Log::Sink previous;
};

}  // namespace engine::testing
