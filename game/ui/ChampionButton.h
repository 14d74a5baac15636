#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// The champions quiz's entry on the level map: while locked, a star badge with the stars the quiz
// needs; with no run today, the enter label; with a run, the badge with solved/total over the run's
// progress. A tap goes into an unfinished run at once, else to the champions screen; a run that
// has just been finished sends the player there once to take the prize.
//
// Nodes: Champions (the entry, carrying this) / Button, Badge/Fill|Row/Star|Amount, Enter/Label.
class ChampionButton : public engine::Component {
public:
    // Adds the badge and the enter label to the level map's entry `entry`, whose button is
    // `button`, and puts the component on it.
    static ChampionButton& Build(engine::Node& entry, KitButton& button);

    // The entry on the level map, or null.
    static ChampionButton* Instance;

    ChampionButton();
    ~ChampionButton() override;

    // Draws the entry for the quiz's state; runs each time it shows.
    void InitButton();
    void ButtonClick();

    engine::Node* starBG = nullptr;
    engine::Node* EnterText = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Text* starsToUnlockChampionText = nullptr;
    std::int32_t starsToUnlockChampion = 0;
    bool isNeedToEnterGame = false;

protected:
    void OnEnable() override { InitButton(); }
};

}  // namespace game
