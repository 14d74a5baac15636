/*
 * Keeps a countdown label to local midnight: SetDay works out the end of the day and writes the
 * first text, and Update advances the time by frames until the end is reached, then calls SetDay
 * again.
 */
#include "game/ui/WatchVideoTimer.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "game/startup/DateTimeUtilities.h"

namespace game {

namespace {
constexpr std::int64_t kDaySeconds = 86400;
}

WatchVideoTimer::WatchVideoTimer(engine::Text& text) : timerText(text) {}

std::string WatchVideoTimer::Format(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void WatchVideoTimer::SetDay() {
    // The progress resets at the local change of day, so the label counts to local midnight.
    const DeviceDateTime now = Utilities::GetDateTimeNow();
    currentTime = now.ToUnixTimeSeconds();
    std::int64_t intoDay = (currentTime + now.utcOffsetSeconds) % kDaySeconds;
    // The remainder of a negative number is negative in C++. With currentTime 1000 and an offset
    // of -3600, intoDay is -2600, becomes 83800, and endDay comes out as 3600, which is local
    // midnight.
    if (intoDay < 0) intoDay += kDaySeconds;
    endDay = currentTime + kDaySeconds - intoDay;
    oneSec = 0;
    timerText.SetText(Format(endDay - currentTime));
}

void WatchVideoTimer::Update(double deltaTime) {
    oneSec += static_cast<float>(deltaTime);
    if (oneSec < 1) return;
    ++currentTime;
    oneSec = 0;
    if (endDay - currentTime > 0) {
        timerText.SetText(Format(endDay - currentTime));
    } else {
        SetDay();
    }
}

}  // namespace game
