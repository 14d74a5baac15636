/*
 * Gives the device's time together with the local zone's offset at that moment. GetDateTimeNow
 * prefers a replacement source when one is set; otherwise it reads a clock and lets LocalOffsetAt
 * find the offset.
 */
#include "game/startup/DateTimeUtilities.h"

#include <chrono>
#include <ctime>

#include "engine/app/Application.h"

namespace game::Utilities {
namespace {

std::function<DeviceDateTime()>& Source() {
    static std::function<DeviceDateTime()> source;
    return source;
}

// The offset belongs to the given moment, so daylight saving follows a moved clock. A failed
// conversion counts as UTC.
std::int32_t LocalOffsetAt(double unixSeconds) {
    const auto whole = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&whole, &local) == nullptr) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace

DeviceDateTime GetDateTimeNow() {
    if (const auto& source = Source()) return source();
    const auto* app = engine::Application::Current();
    const double now = app != nullptr
                           ? app->DeviceTimeNow()
                           : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return {.unixSeconds = now, .utcOffsetSeconds = LocalOffsetAt(now)};
}

void SetDateTimeSource(std::function<DeviceDateTime()> source) { Source() = std::move(source); }

}  // namespace game::Utilities
