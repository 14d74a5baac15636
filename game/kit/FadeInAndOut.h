#pragma once

#include "engine/scene/Component.h"

namespace engine {
class OpacityGroup;
}

namespace game {

// Fades a panel in each time it is shown, and out on request. Sits on a node with an opacity group.
class FadeInAndOut : public engine::Component {
public:
    explicit FadeInAndOut(engine::OpacityGroup& group);

    bool fadeIn = true;
    float fadeInTime = 0.3f;
    bool fadeOut = true;
    float fadeOutTime = 0.3f;

    // Fades the panel out when `fadeOut` is set, hiding it at the end when asked; otherwise does
    // nothing at all (the panel stays shown).
    void FadeOut(bool hideAtEnd);

protected:
    void OnEnable() override;

private:
    engine::OpacityGroup& group;
};

}  // namespace game
