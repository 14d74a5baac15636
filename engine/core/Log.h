#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The debug log. Every failure that the program absorbs is written here, so a
// reader of the log can tell what went wrong even when the player saw nothing.
// Thread-safe: workers may log too.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    static void Write(LogLevel level, std::string_view message);

    // Replaces the destination (standard error by default); an empty sink restores it.
    // Returns the previous sink so a test can put it back.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace engine
