#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/state/LevelProgress.h"

namespace engine {
class GridLayoutGroup;
class Image;
class Node;
class ScrollView;
class Text;
}  // namespace engine

namespace game {

class CelebCell;

// The question grid of the level chosen on the map: every question as a picture cell, three to a
// row, solved ones dimmed with a tick; the header shows the level's title and how much of it is
// done. Opening another level than last time scrolls to the row of its first unsolved question.
class CelebScreen : public engine::Component {
public:
    static constexpr int kColumns = 3;
    static constexpr float kFingerScale = 0.7f;

    // Builds the screen into `parent` (hidden) and returns its root, which carries the component.
    static engine::Node& Build(engine::Node& parent);

    // The live grid, or null.
    static CelebScreen* Instance;

    CelebScreen();
    ~CelebScreen() override;

    // The tap on a cell: that question in gameplay, solved or not.
    void CelebClick(const QuestionProgress& question);

    // Where the grid opens for `level`: the row of its first unsolved question at the top.
    static float ScrollPositionFor(const LevelProgress& level, float cellHeight, float spacing);
    // The dotted connector to the next row and the line along a row, for cell `index` of `count`.
    static bool ShowsPoints(int index, int count) { return index % kColumns == 0 && index + kColumns < count; }
    static bool ShowsLines(int index) { return index % kColumns == 1; }

    engine::Node* content = nullptr;
    engine::ScrollView* scrollRect = nullptr;
    engine::GridLayoutGroup* gridLayoutGroup = nullptr;
    engine::Text* levelNum = nullptr;
    engine::Text* levelProgresText = nullptr;
    engine::Image* progressFill = nullptr;
    // The level shown; points into the live level model.
    const LevelProgress* levelProgress = nullptr;
    bool isInitCells = false;
    bool finishFingerTutorial = false;
    engine::Node* finger = nullptr;

protected:
    void OnEnable() override;
    void Start() override;

private:
    // Grows or shrinks the cells to the level's questions and fills them.
    void LoadCells();
    // Right to left, rows start at the right.
    void MirrorRows();
    void LoadCell(CelebCell& cell, const QuestionProgress& question, int index, int count);
    // The level at the menu's `currentLevelIndex`, or null (logged).
    LevelProgress* ChosenLevel() const;

    // The cells in question order (their places in the grid follow the reading direction).
    std::vector<CelebCell*> cells;
    // Empty slots that push a short last row to the right, right to left.
    std::vector<engine::Node*> spacers;
};

}  // namespace game
