#pragma once

#include <span>
#include <string>
#include <string_view>

namespace game {

// One (name, value) pair of an analytics event; numbers travel as decimal text.
struct AnalyticsParameter {
    std::string name;
    std::string value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// Where analytics events end up: the hosted analytics service of the game.
// Fire-and-forget: a sink reports nothing back, and a lost event changes nothing in play.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    // The parameters are in the order the event defines; an empty list is the name alone.
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
};

}  // namespace game
