#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ScopedConnection.h"
#include "engine/scene/Component.h"
#include "game/gameplay/HeartRefill.h"
#include "game/state/QuestionProgress.h"

namespace engine {
class Text;
}

namespace game {

// The countdown on the heart bar: grants the hearts that fell due and counts down, once a second,
// to the next one, by the trusted clock when it is there and the device clock otherwise. It wakes
// the frame loop once a second and no more, so an open screen with a running timer stays idle in
// between. Recomputes whenever the clock syncs.
class LifeTimerController : public engine::Component {
public:
    explicit LifeTimerController(engine::Text& timer);

    // The question whose hearts it counts; null: none (the timer is off).
    QuestionProgress* question = nullptr;
    // Runs after hearts were granted, to refresh the bar and share the hearts.
    std::function<void()> onHeartsChanged;

    std::int64_t currentTime = 0;
    std::int64_t lifeHoursInterval = 0;
    bool isTimerOn = false;
    const std::int32_t lifeNum = QuestionProgress::kMaxLives;

    void StartLifeTimer() { TakeInternetTime(); }
    // Re-reads the clocks, grants due hearts and starts or stops the countdown.
    void TakeInternetTime();
    // Seconds until the next heart.
    std::int64_t GetTime() const { return lifeHoursInterval - currentTime; }
    void NoInternet();

    // The clocks as the game reads them now.
    static HeartRefill::Clocks Now();
    // The refill interval of the settings, in seconds.
    static std::int64_t RefillSeconds();

protected:
    void Awake() override;
    // The screen starts the timer before its children are shown: the countdown begins here then.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Tick();
    void ShowTimeLeft();

    engine::Text& timer;
    engine::ScopedConnection internetTime;
    engine::RoutineId ticking = 0;
};

}  // namespace game
