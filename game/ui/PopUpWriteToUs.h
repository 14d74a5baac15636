#pragma once

#include <string>

#include "game/kit/PopUp.h"

namespace engine {
class InputField;
class Node;
class Text;
}  // namespace engine

namespace game {

// One short message from the player to the studio, stored with the studio's documents. Each
// install sends at most one.
class PopUpWriteToUs : public PopUp {
public:
    static constexpr int kCharacterLimit = 300;

    static PopUp& Build(engine::Node& node);

    // The counter under the field follows what was typed.
    void OnValueChange();
    // Closes; sends the text when no message went before, messages are on and it has two
    // characters or more.
    void OkClick();

    engine::InputField* inputField = nullptr;
    engine::Text* charLimit = nullptr;

protected:
    void OnFirstShown() override;
};

}  // namespace game
