#pragma once

#include "engine/core/ScopedConnection.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class LuckyWheelTimer;

// An entry that opens the lucky wheel: a badge on its button while a free spin is ready, and
// the countdown to the next one in place of its name while none is.
class LuckyWheelButton : public engine::Component {
public:
    // Adds the badge over `button`, the countdown over `spinText` (the entry's name) and the
    // component to `entry`.
    static LuckyWheelButton& Build(engine::Node& entry, engine::Node& button, engine::Text& spinText);

    LuckyWheelButton(engine::Node& spinObj, LuckyWheelTimer& luckyWheelTimer, engine::Text& spinText);

    // The badge shown if and only if a spin is ready (the name keeps its language by its own label).
    void UpdateSpinButton();

    engine::Node& spinObj;
    LuckyWheelTimer& luckyWheelTimer;
    engine::Text& spinText;

protected:
    void Awake() override;
    void OnEnable() override { UpdateSpinButton(); }

private:
    engine::ScopedConnection spinReady;
};

}  // namespace game
