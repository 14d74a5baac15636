#pragma once

#include <functional>
#include <string_view>

namespace server {

enum class LogLevel { Debug, Info, Warning, Error };

// The server's log: one line per event on standard error, thread-safe. Never
// given a secret: callers log what failed and why, not tokens or keys.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    static void Write(LogLevel level, std::string_view message);

    // Replaces the destination; an empty sink restores standard error.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace server
