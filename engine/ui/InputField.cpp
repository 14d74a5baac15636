/*
 * Edits one line of UTF-8 text held in a string and mirrors it into a label. Typing, Backspace and
 * SetText change the string and then call Show, which updates the label and the placeholder; only
 * user edits also emit onValueChanged. Focus is held by the world, while the field keeps just the
 * caret's blink state, toggled by a routine that lives as long as the focus.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Counts the bytes that start a character, so "é" (C3 A9) counts once.
std::size_t CountCharacters(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

// The first `limit` characters of the text, never cutting one in half.
std::string_view FirstCharacters(std::string_view utf8, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(utf8[i]))) continue;
        // This byte starts the character after the last allowed one, so cutting here keeps whole
        // characters.
        if (count == limit) return utf8.substr(0, i);
        ++count;
    }
    return utf8;
}

}  // namespace

InputField::InputField(Text& displayText, Text* placeholderText) : display(displayText), placeholder(placeholderText) {}

void InputField::SetText(std::string value) {
    text = characterLimit > 0 ? std::string(FirstCharacters(value, static_cast<std::size_t>(characterLimit))) : std::move(value);
    Show();
}

bool InputField::Focused() const { return IsLive() && GetWorld().Focus() == this; }

void InputField::Focus() {
    if (!IsLive() || Focused()) return;
    // Focus is set before Show runs, because Show hides the placeholder according to Focused().
    GetWorld().SetFocus(this);
    caretOn = true;
    StartRoutine(Blink());
    Show();
}

void InputField::OnPointerClick(const PointerEvent&) { Focus(); }

void InputField::OnTextInput(std::string_view utf8) {
    // Control characters (a pasted newline, a tab) have no place in a one-line field.
    std::string clean;
    // Filtering byte by byte leaves multi-byte characters whole, as their bytes are all 0x80 or
    // above. The cast matters: with a signed char those bytes would be negative and be dropped.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    if (characterLimit > 0) {
        const std::size_t used = CountCharacters(text);
        // With a limit of 10 and 8 characters held, room is 2. The text can be longer than a limit
        // lowered later, and the unsigned subtraction would then wrap, hence the explicit 0.
        const std::size_t room = used >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - used;
        clean = std::string(FirstCharacters(clean, room));
    }
    if (clean.empty()) return;
    text += clean;
    Show();
    onValueChanged.Emit(text);
}

void InputField::OnKey(Key key) {
    if (key == Key::Backspace && !text.empty()) {
        // Steps back over continuation bytes to the start of the last character, so "aé" (61 C3
        // A9) is cut at index 1 and leaves "a".
        std::size_t cut = text.size() - 1;
        while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
        text.erase(cut);
        Show();
        onValueChanged.Emit(text);
    } else if (key == Key::Enter) {
        GetWorld().SetFocus(nullptr);
    }
}

void InputField::OnFocusLost() {
    // Blink loops without end, so it has to be stopped here; a later Focus starts a new one.
    StopAllRoutines();
    caretOn = false;
    Show();
    onFocusLost.Emit(text);
}

void InputField::Show() {
    display.SetText(text);
    if (placeholder != nullptr) placeholder->GetNode().SetActive(text.empty() && !Focused());
    MarkVisualDirty();
}

Routine InputField::Blink() {
    while (true) {
        co_await Seconds(0.5);
        caretOn = !caretOn;
        MarkVisualDirty();
    }
}

void InputField::Draw(DrawContext& context) const {
    if (!caretOn || !Focused()) return;
    const Node& label = display.GetNode();
    const Rect box = label.LocalRect();
    const TextStyle& style = display.Style();
    // The huge limit measures the text unwrapped; the cap stops a long text from pushing the caret
    // outside the label.
    const float width = std::min(display.PreferredSize(1e6f).x, box.width);
    // Where the line starts as the text engine aligns it; typing extends it at its right end, or
    // at its left end in right-to-left mode.
    float start = 0;
    if (style.align == TextAlign::Center) start = (box.width - width) * 0.5f;
    if (style.align == TextAlign::Right) start = box.width - width;
    constexpr float kCaretWidth = 4, kGap = 2;
    // A centred text 100 wide in a box 300 wide starts at 100, which puts the caret at 202. A text
    // that fills the box would put it at 302; the clamp below brings that back to 296, so the
    // 4-wide caret stays inside.
    const float end = style.rightToLeft ? start - kGap - kCaretWidth : start + width + kGap;
    const float x = box.x + std::clamp(end, 0.0f, std::max(0.0f, box.width - kCaretWidth));
    const float height = style.fontSize * 1.2f;
    context.Fill({x, box.y + (box.height - height) * 0.5f, kCaretWidth, height}, display.GetColor());
}

}  // namespace engine
