#pragma once

#include <functional>

#include "game/startup/DeviceDateTime.h"

namespace game::Utilities {

// The device's current local date-time: the one source of device time in the game. It follows
// the application's device clock (so --clock and headless runs move it) and the process clock
// when no application runs.
DeviceDateTime GetDateTimeNow();

// Replaces the source, for tests; an empty function puts the default back.
void SetDateTimeSource(std::function<DeviceDateTime()> source);

}  // namespace game::Utilities
