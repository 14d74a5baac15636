/*
 * Turns messages into bounded single lines and hands them to the installed sink, or to standard
 * error when there is none. Write and Throttled take one mutex, write the counts of suppressed
 * warnings that are due, and then their own line. The helpers ending in Locked rely on that lock
 * for the sink, the level and the throttle, and do not take it themselves.
 */
#include "server/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "server/WarningThrottle.h"

namespace server {
namespace {

// A function-local static is built on first use, so code that logs during static initialization
// finds a ready mutex. The accessors below work the same way.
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

WarningThrottle& Throttle() {
    static WarningThrottle throttle(Log::kThrottledPerMinute, std::chrono::seconds(60));
    return throttle;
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

// A message of 1030 bytes becomes its first 1024 and "...", 1027 in all. The unsigned cast keeps
// UTF-8 bytes, which a signed char would hold as negative numbers, below 0x20.
std::string Bounded(std::string_view message) {
    std::string line;
    line.reserve(std::min(message.size(), Log::kMaxLineBytes) + 3);
    for (char c : message.substr(0, Log::kMaxLineBytes)) {
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    if (message.size() > Log::kMaxLineBytes) line += "...";
    return line;
}

// Called with the lock held.
void WriteLocked(LogLevel level, std::string_view message) {
    if (level < MinimumLevel()) return;
    std::string line = Bounded(message);
    if (CurrentSink()) {
        // The sink runs with the lock held, so it must not log through this class: the mutex is
        // not recursive.
        CurrentSink()(level, line);
        return;
    }
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(stderr, "%s %s %s\n", stamp, LevelName(level), line.c_str());
}

void WriteSuppressedLocked(bool all) {
    // The steady clock keeps the throttle's timing independent of changes to the wall clock.
    for (const auto& [kind, count] : Throttle().TakeSuppressed(std::chrono::steady_clock::now(), all)) {
        WriteLocked(LogLevel::Warning, "suppressed " + std::to_string(count) + " more \"" + kind +
                                           "\" warnings in the last minute");
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(Mutex());
    WriteSuppressedLocked(false);
    WriteLocked(level, message);
}

void Log::Throttled(std::string_view kind, std::string_view message) {
    std::lock_guard lock(Mutex());
    WriteSuppressedLocked(false);
    if (Throttle().Allow(kind, std::chrono::steady_clock::now())) WriteLocked(LogLevel::Warning, message);
}

void Log::FlushSuppressed() {
    std::lock_guard lock(Mutex());
    WriteSuppressedLocked(true);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(Mutex());
    // The moved-from function is left in an unspecified state, so it must be assigned before the
    // lock is released.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(Mutex());
    MinimumLevel() = level;
}

}  // namespace server
