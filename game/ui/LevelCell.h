#pragma once

#include "engine/scene/Component.h"
#include "game/services/LocalizedText.h"
#include "game/state/LevelProgress.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class CategoryPicture;

// One card of the level map: the level's picture in its category's frame, its title, and by its
// state the progress bar, the done bar, or the stars and coins that open it. The recycling list
// builds a few of these and fills them again as they scroll.
class LevelCell : public engine::Component {
public:
    // Card height and the gap between cards, in canvas units.
    static constexpr float kHeight = 300;
    static constexpr float kSpacing = 28;
    // The star icon sits further in while the number beside it has two digits or fewer.
    static constexpr float kStarShiftNarrow = 16.9f;
    static constexpr float kTitleMinSizeOpen = 45;
    static constexpr float kTitleMinSizeLocked = 18;

    // Builds a card's nodes into `cell` and puts the component on it.
    static LevelCell& Build(engine::Node& cell);

    // A level's title as cards and the grid show it: a VIP level's own title in the player's
    // language (its English one when that language has none), otherwise the numbered title.
    static void ShowTitle(engine::Text& text, const LevelProgress& level);
    // "Level 12" in the player's language, digits kept readable right to left.
    static LocalizedText NumberedTitle(std::int32_t levelNum);

    // Stores the level and draws the card.
    void ConfigureCell(LevelProgress& level);
    void LoadCell();

    engine::Image* bgImage = nullptr;
    CategoryPicture* picture = nullptr;
    engine::Text* levelText = nullptr;
    engine::Node* progressionObject = nullptr;
    engine::Image* progressBar = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* progressionText = nullptr;
    engine::Node* lockObject = nullptr;
    engine::Node* starTransform = nullptr;
    engine::Text* starAmount = nullptr;
    engine::Node* coins = nullptr;
    engine::Text* coinsAmount = nullptr;
    engine::Button* button = nullptr;
    // The level shown; points into the live level model.
    LevelProgress* levelProgress = nullptr;

private:
    // The star icon's shift for a short number, toward the reading direction's end.
    float starShift = kStarShiftNarrow;

    void LoadTitle();
    void LoadPicture();
    void LoadState();
};

}  // namespace game
