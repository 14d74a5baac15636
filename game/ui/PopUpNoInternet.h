#pragma once

#include <functional>

#include "game/kit/PopUp.h"

namespace engine {
class Node;
}

namespace game {

// Tells the player the server time could not be had; "try again" starts a new clock sync, runs
// the opener's retry and closes.
class PopUpNoInternet : public PopUp {
public:
    // Shows (or queues) the popup; `action` (may be empty) runs on "try again".
    static PopUpNoInternet* Open(std::function<void()> action);
    static PopUp& Build(engine::Node& node);

    void TryAgainNotLoading();

    std::function<void()> action;
};

}  // namespace game
