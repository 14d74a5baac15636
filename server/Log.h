#pragma once

#include <functional>
#include <string_view>

namespace server {

enum class LogLevel { Debug, Info, Warning, Error };

// The server's log: one line per event on standard error, thread-safe. Never
// given a secret: callers log what failed and why, not tokens or keys. Lines are
// bounded in length and control characters are shown as "?", so that no caller's
// text can forge a line.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr std::size_t kThrottledPerMinute = 10;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // A warning that outside input can repeat at will: at most kThrottledPerMinute
    // lines a minute of each `kind`, then one line with the count of the others.
    static void Throttled(std::string_view kind, std::string_view message);
    // Writes the counts of suppressed warnings now (at shutdown).
    static void FlushSuppressed();

    static void Write(LogLevel level, std::string_view message);

    // Replaces the destination; an empty sink restores standard error.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace server
