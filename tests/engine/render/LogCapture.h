#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

// Collects warnings and errors while alive, so a test can check that a fault was logged.
class LogCapture {
public:
    LogCapture()
        : previous(Log::SetSink([this](LogLevel level, std::string_view message) {
              if (level >= LogLevel::Warning) lines.emplace_back(message);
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
