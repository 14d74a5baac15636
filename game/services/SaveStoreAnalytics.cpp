/*
 * Turns each save-store callback into one EventsManager call and keeps no state of its own. A
 * failed save passes on where it came from, while the load failures differ only by event name.
 */
#include "game/services/SaveStoreAnalytics.h"

#include "game/services/EventsManager.h"

namespace game {

void SaveStoreAnalytics::ErrorWhileSaving(std::string_view from) {
    EventsManager::LogEventErrorWhileSaving(from);
}

void SaveStoreAnalytics::ErrorLoadFromNewFile() {
    EventsManager::LogEventWithOutParameters(EventsManager::EventErrorLoadFromNewFile);
}

void SaveStoreAnalytics::ErrorLoadFromExtraFile() {
    EventsManager::LogEventWithOutParameters(EventsManager::EventErrorLoadFromExtraFile);
}

void SaveStoreAnalytics::ErrorFilesNotFound() {
    EventsManager::LogEventWithOutParameters(EventsManager::EventErrorFilesNotFound);
}

}  // namespace game
