#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

// A number on screen that follows a balance in the short format. It shows the balance each time it
// is shown; while rewards fly it lags behind, and each landing adds its worth, so it ends on the
// new balance without jumping ahead of the flights.
class BalanceCounter : public engine::Component {
public:
    explicit BalanceCounter(engine::Text& text);

    engine::Text& Text() const { return text; }
    // The number shown.
    std::int64_t Amount() const { return amount; }
    void ShowBalance();
    void AddShown(std::int64_t num);

protected:
    virtual std::int64_t Balance() const = 0;
    void OnEnable() override { ShowBalance(); }

private:
    void Render();

    engine::Text& text;
    std::int64_t amount = 0;
};

}  // namespace game
