#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"
#include "engine/ui/RecyclingList.h"
#include "game/state/LevelProgress.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

namespace game {

class LevelCell;

// The level map's list: one card per level of the current database on the engine's recycling
// list, the first-run finger on the first card, the rate-us strip above the list that shrinks as
// the list scrolls, and the animated scroll to a level.
class LevelsScrollRect : public engine::Component, public engine::ListDataSource {
public:
    // Scrolled past this, the rate-us strip shrinks.
    static constexpr float kRateUsSwitchPoint = 80;
    static constexpr float kRateUsSmallScale = 0.7f;
    // The finger on the first card: its scale and where it points, from the card's top-left.
    static constexpr float kFingerScale = 0.7f;
    static constexpr engine::Vec2 kFingerPoint{168, 150};

    // Builds the list (the rate-us strip above it) into `parent`, stretched over it.
    static LevelsScrollRect& Build(engine::Node& parent);

    // The live list, or null.
    static LevelsScrollRect* Instance;

    LevelsScrollRect(engine::ScrollView& scrollView, engine::RecyclingList& list);
    ~LevelsScrollRect() override;

    int ItemCount() const override;
    void CreateCell(engine::Node& cell) override;
    void BindCell(engine::Node& cell, int index) override;

    // Draws every card in view again from its level (after a level was opened).
    void ReloadLevels();
    // A tap on a card: the grid of an open or done level, the unlock popup of a locked one.
    void LevelClick(LevelProgress& level);
    // The list's top edge without the rate-us strip (the strip closed).
    void ScrollRectPaddingFix();
    // The list scrolled: shrinks or restores the rate-us strip.
    void ScrollRectRateUs();
    // Scrolls so the card at `index` comes near the top, over one to three seconds.
    void ScrollToLevel(int index);
    void FingerTutorial();
    void FingerTutorialBack();

    // How far and how long ScrollToLevel moves for `index` of `count` levels, `pitch` apart.
    struct ScrollPlan {
        float distance;
        double duration;
    };
    static ScrollPlan PlanScroll(int index, int count, float pitch);

    engine::ScrollView& scrollView;
    engine::RecyclingList& recyclingList;
    // Touch blocker during the scroll animation.
    engine::Node* imageBlock = nullptr;
    engine::Node* rateUsMenu = nullptr;
    // The dim layer under the first card while the finger shows.
    engine::Node* tutorialFingerParent = nullptr;
    engine::Node* finger = nullptr;
    bool isTutorialActive = false;
    bool isScrollInit = false;
    bool isRegularScale = true;

protected:
    void OnEnable() override;
    // The first-run finger and its dim strip belong to the map: they go with it and come back with it.
    void OnDisable() override;

private:
    engine::Routine ScrollAnimation(int index);
    // Keeps the finger, and the lift above the dim layer, on whichever card shows the first level.
    void PlaceFinger();
    LevelProgress* LevelAt(int index) const;

    // The levels shown: their number in the current database's list, taken once per scene (levels
    // added later show in the next scene). Read by position each time, so a model whose list moved
    // is never read through a stale pointer.
    int levelCount = 0;
};

}  // namespace game
