#pragma once

#include "game/kit/PopUp.h"

namespace engine {
class Node;
}

namespace game {

class GameData;

// Asks before wiping the progress of the current database; the confirm restarts the game from the
// loading screen, which reloads the content.
class PopUpResetGame : public PopUp {
public:
    static PopUp& Build(engine::Node& node);

    // The progress of the current database back to a first run: stars and solved counts, every
    // question unanswered with full hearts, the levels locked except the first and the open ones
    // (`isVip`), and the first social prizes and the last completed level. Coins, hints, counters,
    // names, the wheel, the quiz and the other databases stay. False (logged) without a current
    // database.
    static bool ResetProgress(GameData& profile);

    // The confirm button.
    void ResetClick();

private:
    bool resetting = false;
};

}  // namespace game
