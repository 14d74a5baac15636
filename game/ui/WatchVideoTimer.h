#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

// A label counting down to the player's next local midnight, when the watch-video progress
// starts again ("07:05:09"). It counts frame time once set and starts over for the next day.
class WatchVideoTimer : public engine::Component {
public:
    explicit WatchVideoTimer(engine::Text& timerText);

    // "HH:MM:SS" of a number of seconds.
    static std::string Format(std::int64_t seconds);

    std::int64_t currentTime = 0;
    std::int64_t endDay = 0;
    float oneSec = 0;

protected:
    void Awake() override { SetDay(); }
    void Update(double deltaTime) override;

private:
    void SetDay();

    engine::Text& timerText;
};

}  // namespace game
