#pragma once

#include "engine/scene/Component.h"
#include "game/gameplay/LetterState.h"

namespace game {

class KeyView;

// One key of the keyboard on screen. It keeps its place in the keyboard grid; while its letter sits
// in a tile the key is hidden and the tile shows the letter (the screen keeps the two in step).
class Letter : public engine::Component, public LetterState {
public:
    explicit Letter(KeyView& view);

    // A tap on the key hands it to the gameplay screen.
    void OnClick();

    // Shows the key as the state says: ready, greyed (a decoy), or hidden (in a tile).
    void Refresh();

    KeyView& View() const { return view; }

private:
    KeyView& view;
};

}  // namespace game
