#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace engine {

class Text;

// A one-line text field: a tap gives it the keyboard focus, typed text is appended up to the
// character limit (counted in characters, not bytes), Backspace removes the last character, Enter
// or a tap elsewhere ends the edit. Shows its text through a child label, or the placeholder when
// empty, with a blinking caret while focused.
class InputField : public Component {
public:
    InputField(Text& display, Text* placeholder = nullptr);

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onFocusLost;

    const std::string& GetText() const { return text; }
    // Sets the text without firing onValueChanged (cut to the limit).
    void SetText(std::string value);
    int characterLimit = 0;  // 0: no limit
    bool Focused() const;
    void Focus();

    bool IsRaycastTarget() const override { return true; }
    unsigned PointerHandling() const override { return HandlesPress; }
    void OnPointerClick(const PointerEvent& event) override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(Key key) override;
    void OnFocusLost() override;
    void Draw(DrawContext& context) const override;
    const std::string* DebugText() const override { return &text; }
    bool DebugInteractable() const override { return true; }

private:
    Routine Blink();
    void Show();

    Text& display;
    Text* placeholder;
    std::string text;
    bool caretOn = false;
};

}  // namespace engine
