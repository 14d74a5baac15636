#pragma once

#include "game/kit/PopUp.h"
#include "game/state/LevelProgress.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// Offers to open a locked level at once for its coin price. Too few coins send the player to the
// store instead.
class PopUpLevelUnlocked : public PopUp {
public:
    // Shows (or queues) the popup for `level`, a level of the live model.
    static PopUpLevelUnlocked* Open(LevelProgress& level);
    // Builds the popup into the node the popup manager gives it.
    static PopUp& Build(engine::Node& node);

    // The locked level tapped; set right after Show, read when the popup first shows.
    LevelProgress* levelProgress = nullptr;

    // Pays the price and opens the level, or opens the store when the coins are short; closes.
    void UnlockLevelClick();
    // The coin counter: closes and opens the store.
    void CoinClick();

    engine::Text* starAmount = nullptr;
    engine::Text* coinAmount = nullptr;
    KitButton* unlockButton = nullptr;

protected:
    void OnFirstShown() override;
};

}  // namespace game
