#pragma once

#include <cstdint>

#include "engine/core/ScopedConnection.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

// The countdown to the next free spin, "HH:MM:SS", by the trusted clock when it is known and the
// device clock otherwise. When it reaches zero the spin is ready (the profile's `isSpinAvailable`)
// and `getSpin` tells the listeners. Without internet it shows the no-internet title instead.
// Recomputes whenever the clock syncs; ticks once a second while shown.
class LuckyWheelTimer : public engine::Component {
public:
    explicit LuckyWheelTimer(engine::Text& timer);

    engine::Text& timer;
    // Re-reads the clocks and the profile and starts or stops the countdown.
    void TakeInternetTime();

    // "Now" on the clock in use and the Unix time the next free spin is ready at.
    std::int64_t currentTime = 0;
    std::int64_t spinHoursInterval = 0;
    bool isTimerOn = false;
    // The countdown's own size (the no-internet title shrinks to fit instead): the widget's at start.
    float fontSize;
    // A free spin became ready.
    engine::Signal<> getSpin;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Tick();
    void ShowNoInternet();
    void SpinReady();

    engine::ScopedConnection internetTime;
    engine::RoutineId ticking = 0;
};

}  // namespace game
