#pragma once

#include <vector>

#include "game/services/IAnalyticsSink.h"

namespace game {

// Keeps every event in memory, for tests that check what the game reported.
class RecordingAnalyticsSink : public IAnalyticsSink {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;

        bool operator==(const Event&) const = default;
    };

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

    std::vector<Event> events;
};

}  // namespace game
