/*
 * Holds one non-owned profile pointer and answers each query from it, or with a fixed default
 * while none is attached. The language slot is also range-checked here, so callers can index the
 * language table with the result.
 */
#include "game/services/ServicesProfile.h"

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "game/services/Languagecontroller.h"

namespace game {

namespace {
IServicesProfile* attached = nullptr;
// Every text lookup reads the slot; a bad one is reported once, not on every lookup.
int lastReportedBadSlot = 0;
}

void ServicesProfile::Use(IServicesProfile* profile) { attached = profile; }

IServicesProfile* ServicesProfile::Current() { return attached; }

int ServicesProfile::CurrentLanguage() {
    if (!attached) return 0;
    const int slot = attached->CurrentLanguage();
    if (slot < 0 || slot >= Languagecontroller::LanguageCount) {
        // Slot -1 logs once and then returns 0 silently until a different bad slot appears. The
        // initial 0 is a valid slot, so it cannot hide a first report.
        if (slot == lastReportedBadSlot) return 0;
        lastReportedBadSlot = slot;
        engine::Log::Warning("language slot " + std::to_string(slot) +
                             " is outside the table; showing English");
        return 0;
    }
    return slot;
}

std::string ServicesProfile::CurrentDataBaseName() {
    return attached ? attached->CurrentDataBaseName() : std::string("data_worldwide");
}

std::string ServicesProfile::GameFirstVersion() {
    return attached ? attached->GameFirstVersion() : std::string("none");
}

std::string ServicesProfile::GameVersion() {
    return attached ? attached->GameVersion() : engine::AppVersion();
}

}  // namespace game
