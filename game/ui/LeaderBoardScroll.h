#pragma once

#include <functional>
#include <vector>

#include "engine/ui/RecyclingList.h"
#include "game/features/LeaderBoardObject.h"

namespace engine {
class Node;
class OpacityGroup;
class ScrollView;
}  // namespace engine

namespace game {

class KitButton;
class LeaderBoardCell;

// The leaderboard's list on the engine's recycling list: the rows of one list, the player's own row pinned at the
// bottom while their row in the list is out of view, and the jump-to-top and jump-to-bottom buttons that show while
// the player drags and fade out after.
class LeaderBoardScroll : public engine::Component, public engine::ListDataSource {
public:
    // From the bottom of the list: the pinned row, and the jump-to-bottom button above it or, with the pinned row
    // hidden, low.
    static constexpr float kPinnedBottom = 12;
    static constexpr float kBottomButtonOverPinned = 188;
    static constexpr float kBottomButtonLow = 24;
    static constexpr float kJumpFadeSeconds = 1;
    static constexpr float kJumpShownSeconds = 3;

    // Builds the list into `parent`, stretched over it.
    static LeaderBoardScroll& Build(engine::Node& parent);

    LeaderBoardScroll(engine::ScrollView& scrollView, engine::RecyclingList& list);

    int ItemCount() const override;
    void CreateCell(engine::Node& cell) override;
    void BindCell(engine::Node& cell, int index) override;

    // Shows `list` from its top, its pinned row drawn from `playerStats` at `userPlace`.
    void InitData(const LeaderBoardObject& list);
    // Hides every row, the pinned row and the jump buttons.
    void HideCells();
    // The pinned row shows unless the player's own row is in view above it (or the list is pulled past its end).
    void OnScrollMoved();
    void OnDragBegan();
    void OnDragEnded();
    void Top();
    void Bottom();

    bool PinnedRowShown() const;

    engine::ScrollView& scrollView;
    engine::RecyclingList& _recyclingListView;
    std::vector<LeaderBoardPlayerStats> _contactList;
    engine::Node* userRowBg = nullptr;
    LeaderBoardCell* currentUserRow = nullptr;
    int userPlace = -1;
    int userIndex = -1;
    engine::OpacityGroup* topScroll = nullptr;
    engine::OpacityGroup* bottomScroll = nullptr;
    // Fades the rows in and out.
    engine::OpacityGroup* rows = nullptr;
    bool isHidding = true;
    // The player tapped their own row, pinned or in the list.
    std::function<void()> onEditName;

protected:
    // Drags are watched here: the scroll view reports positions, not the start and end of a drag.
    void Update(double deltaTime) override;

private:
    void ShowPinnedRow(bool shown);

    bool wasDragging = false;
};

}  // namespace game
