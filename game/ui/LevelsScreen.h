#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace game {

class LevelsScrollRect;

// The level map, the home screen: the entries to the champions quiz, the leaderboards and the
// lucky wheel above the list of levels. Each time it shows it opens the popups that are due.
class LevelsScreen : public engine::Component {
public:
    // Builds the screen into `parent` (hidden) and returns its root, which carries the component.
    static engine::Node& Build(engine::Node& parent);

    // The live screen, or null.
    static LevelsScreen* Instance;

    LevelsScreen();
    ~LevelsScreen() override;

    void LuckyWheelClick();
    void LeaderBoardClick();

    bool isScreenLoaded = false;
    engine::Node* championMenu = nullptr;
    engine::Node* leaderBoardMenu = nullptr;
    LevelsScrollRect* levels = nullptr;

protected:
    void OnEnable() override;
    void Start() override;

private:
    // The notification and level-completed popups, when due.
    void OpenDuePopups();
};

}  // namespace game
