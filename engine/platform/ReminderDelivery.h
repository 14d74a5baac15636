#pragma once

#include "engine/platform/Platform.h"

namespace engine {

// The whole of a `--deliver-reminders` run, which a user timer starts while the game may be
// closed: shows the reminders of the data folder that are due now and returns the exit status.
// A missing notification service is logged and is not a failure; an unusable data folder is.
int DeliverReminders(const PlatformOptions& options);

}  // namespace engine
