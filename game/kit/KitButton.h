#pragma once

#include <string>
#include <string_view>

#include "engine/core/TweenRunner.h"
#include "engine/ui/Button.h"
#include "game/kit/Palette.h"
#include "game/services/Languagecontroller.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

enum class ButtonKind {
    primary,    // the one thing to do: pitch green, dark text
    secondary,  // other choices
    danger,     // destructive confirm
    reward,     // pay or collect: gold, dark text
    icon,       // a round button holding an icon
};

// A button that answers every tap: its face sinks onto its lip and shrinks a little while held,
// springs back on release, and the tap plays a sound.
//
// Nodes: <name> (this button, the lip image) / Face (the face image) / Label or Icon.
class KitButton : public engine::Button {
public:
    KitButton(engine::Image& face, engine::Node& faceNode, ButtonKind kind);

    // The effect played on each click; empty for none (a screen that plays its own).
    std::string tapSound = "click";

    ButtonKind Kind() const { return kind; }
    engine::Node& Face() const { return faceNode; }
    // The label on the face, when the button has one.
    engine::Text* LabelText() const;
    // Changes the fill (a kind's colour for another role, for a selected tab).
    void SetRole(Role role);

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerCancel() override;
    void OnPointerClick(const engine::PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    void Press(bool sink);

    engine::Node& faceNode;
    ButtonKind kind;
    engine::TweenId scaleTween = 0;
    bool down = false;
};

// The colour role of a kind's face.
Role FaceRole(ButtonKind kind);

// A button with a label from the language table. Sized `size` and centred until placed.
KitButton& BuildButton(engine::Node& parent, std::string name, ButtonKind kind,
                       const Languagecontroller::Translations& key, engine::Vec2 size = {640, 132});
// A button with text that is not in the table (a price, a count).
KitButton& BuildRawButton(engine::Node& parent, std::string name, ButtonKind kind, std::string text,
                          engine::Vec2 size = {640, 132});
// A round button with an icon of the interface art.
KitButton& BuildIconButton(engine::Node& parent, std::string name, std::string_view icon, float size = 120);

}  // namespace game
