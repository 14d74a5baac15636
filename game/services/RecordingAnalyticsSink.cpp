/*
 * Copies the name and the parameter list, because the views passed in may not outlive the call.
 */
#include "game/services/RecordingAnalyticsSink.h"

namespace game {

void RecordingAnalyticsSink::LogEvent(std::string_view name,
                                      std::span<const AnalyticsParameter> parameters) {
    events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
}

}  // namespace game
