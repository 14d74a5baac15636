#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace server {

// The server's notion of now, in Unix seconds. Tests and roll-over drills point
// it at a file whose contents override the real time, so a week can pass in an
// instant (no file: the real time); an offset shifts the result.
class Clock {
public:
    Clock() = default;
    Clock(std::optional<std::filesystem::path> overrideFile, std::int64_t offsetSeconds);

    std::int64_t Now() const;

private:
    std::optional<std::filesystem::path> overrideFile;
    std::int64_t offsetSeconds = 0;
};

}  // namespace server
