#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/kit/PopUp.h"

namespace engine {
class InputField;
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// The leaderboard name: a field that takes only the allowed characters and turns upper case when left, a button
// that proposes a generated name, and OK, which refuses a name of fewer than two characters (spaces aside) or one
// holding a listed word. An accepted name is the player's; the leaderboard loads again with it. On the first visit
// leaving the popup leaves the leaderboard too.
class PopUpUserName : public PopUp {
public:
    // The characters a name may hold.
    static constexpr std::string_view stringInput =
        "abcdefghijklmnopqrstuvwxyzàèùéèçäöüáéíóúüñáâãàçéêíóôõú"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÙÉÈÇÄÖÜÁÉÍÓÚÜÑÁÂÃÀÇÉÊÍÓÔÕÚ"
        "0123456789_!|?@#$%^&*()+ ";
    // Words a name may not contain, in any letter case, even inside a longer word. None is part of a common first
    // name or of a name the catalogue or the name generator uses.
    static const std::array<std::string_view, 21> badWords;

    // Shows (or queues) the popup; the first visit's popup cannot be closed by a tap beside it.
    static PopUpUserName* Open(bool isFirstEnterLeaderboard);
    // Builds the popup into the node the popup manager gives it.
    static PopUp& Build(engine::Node& node);

    // `text` without every character outside `stringInput`.
    static std::string RemoveDisallowed(std::string_view text);
    // `text` in upper case (the letters of `stringInput`; other characters as they are).
    static std::string ToUpper(std::string_view text);
    // Whether OK takes `name`.
    static bool IsAcceptedName(std::string_view name);

    void OKButton();
    void GenerateRandomName();
    void OnFieldValueChanged(const std::string& text);
    void OnFieldFocusLost(const std::string& text);

    engine::InputField* userNameText = nullptr;
    KitButton* exitButton = nullptr;
    engine::Node* placeHolderBG = nullptr;
    bool isFirstEnterLeaderboard = false;

protected:
    void OnFirstShown() override;
};

}  // namespace game
