#pragma once

#include <functional>
#include <string>

#include "engine/core/TweenRunner.h"
#include "engine/scene/Component.h"
#include "game/features/LeaderBoardObject.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

// One row of a leaderboard: place (a medal for the first three), flag, name (gold with a moving shine for gold
// rows), stars; the player's own row is highlighted, carries a pencil and opens the name popup when tapped.
// Laid out from the right in right-to-left languages.
class LeaderBoardCell : public engine::Component {
public:
    static constexpr float kHeight = 140;
    static constexpr float kSpacing = 12;
    static constexpr float kWidth = 1000;
    // Places from this on show "---", as an unplaced player does.
    static constexpr int kNoPlaceFrom = 20000;
    static constexpr double kShineLoopSeconds = 2.5;
    static constexpr float kNameWidth = 445;
    static constexpr float kUserNameWidth = 375;
    static constexpr float kNameHeight = 90;

    // Builds a row's nodes into `cell` and puts the component on it.
    static LeaderBoardCell& Build(engine::Node& cell);

    // The place shown for a position from 0: its number from 1, or "---" for none or beyond the last counted.
    static std::string PlaceText(int index);
    // How far the shine travels over a gold name of `nameLength` characters in one loop.
    static float ShineDistance(std::size_t nameLength);

    // Draws `leaderBoardPlayerStats` as the row at position `index` (from 0; -1 for none).
    void ConfigureCell(const LeaderBoardPlayerStats& leaderBoardPlayerStats, int index);

    engine::Image* Bg = nullptr;
    engine::Image* medal = nullptr;
    engine::Text* placeText = nullptr;
    engine::Text* userName = nullptr;
    // Holds the name and its shine; narrower on the player's row, beside the pencil.
    engine::Node* nameArea = nullptr;
    engine::Image* country = nullptr;
    engine::Text* starsText = nullptr;
    engine::Node* starIcon = nullptr;
    engine::Node* userStrip = nullptr;
    engine::Node* shine = nullptr;
    engine::Node* editorIcon = nullptr;
    engine::Button* rowButton = nullptr;
    int userIndex = -1;
    // The player's row was tapped (open the name popup); set by the list.
    std::function<void()> onEditName;

protected:
    void OnEnable() override;

private:
    void LoadFlag();
    void StartShine(std::size_t nameLength);
    void ShineLoop();
    void StopShine();

    bool isUser = false;
    // The country whose flag the row shows; empty for none.
    std::string flagCode;
    engine::TweenId shineTween = 0;
    float shineDistance = 0;
};

}  // namespace game
