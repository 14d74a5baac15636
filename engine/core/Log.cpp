/*
 * Filters log messages by level and hands them to the installed sink, or to standard error when
 * there is none. One mutex guards the sink and the level, and it is held while a message is
 * written, so messages from several threads do not interleave.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

// A function-local static is built on first use, so logging works even from another file's static
// initialisers.
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void WriteToStandardError(LogLevel level, std::string_view message) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &utc);
    // The precision bounds the read, because a string_view need not end in a null character.
    std::fprintf(stderr, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(Mutex());
    if (level < MinimumLevel()) return;
    if (CurrentSink()) {
        // Runs under the lock, which is not recursive: a sink must not log or change the log's
        // settings.
        CurrentSink()(level, message);
    } else {
        WriteToStandardError(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(Mutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(Mutex());
    MinimumLevel() = level;
}

}  // namespace engine
