#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

// The caption of the fade screen: each time it is shown it says `loading_splash_screen` in the
// current language, laid out left to right; every language but Arabic (whose shaped forms the
// outlined face lacks) takes the fade screen's own face, bold.
class LoadingFaderTranslate : public engine::Component {
public:
    static constexpr int kArabicSlot = 9;

    explicit LoadingFaderTranslate(engine::Text& text) : caption(text) {}

protected:
    void OnEnable() override;

private:
    engine::Text& caption;
};

}  // namespace game
