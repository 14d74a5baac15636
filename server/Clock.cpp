/*
 * Gives the time in Unix seconds, from the first line of the override file if it holds a number
 * and otherwise from the system clock, with the offset added either way.
 */
#include "server/Clock.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <string>

#include "server/Log.h"

namespace server {

Clock::Clock(std::optional<std::filesystem::path> overrideFile_, std::int64_t offsetSeconds_)
    : overrideFile(std::move(overrideFile_)), offsetSeconds(offsetSeconds_) {}

std::int64_t Clock::Now() const {
    if (overrideFile) {
        std::ifstream in(*overrideFile);
        std::string text;
        // No file: no override.
        if (in && std::getline(in, text)) {
            std::int64_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Only the start of the line must be a number, so a trailing carriage return does no
            // harm, but a leading space does.
            if (error == std::errc() && end != text.data()) return value + offsetSeconds;
            Log::Warning("clock file " + overrideFile->string() + " holds no Unix time; using the real clock");
        }
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() + offsetSeconds;
}

}  // namespace server
