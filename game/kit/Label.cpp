/*
 * Creates text nodes and keeps the keyed ones in step with the current language. Both builders go
 * through AddText, which makes a stretched child and styles it. BuildLabel then attaches a Label
 * that looks its key up again when enabled, while BuildRawLabel writes its string once and
 * attaches nothing, so raw text does not follow a later language change.
 */
#include "game/kit/Label.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace game {

// Keeps the address of the key, not a copy, so the Translations object must outlive the label.
Label::Label(engine::Text& textWidget, const Languagecontroller::Translations& textKey)
    : text(textWidget), key(&textKey) {}

void Label::SetKey(const Languagecontroller::Translations& textKey) {
    key = &textKey;
    // Otherwise only the key is stored, and OnEnable looks it up when the label is shown.
    if (IsLive()) Refresh();
}

// Digits and Latin words inside a right-to-left string (a brand name) keep their own order.
void Label::Refresh() { Languagecontroller::LocalizeSingleString(text, Languagecontroller::Text(*key)); }

void ApplyLabelStyle(engine::Text& text, const LabelStyle& style) {
    text.SetFontSize(style.size);
    if (style.minSize > 0) text.SetAutoSize(style.minSize, style.size);
    text.SetColor(Palette::Fill(style.color));
    text.SetAlignment(style.align);
    text.SetBold(style.bold);
    text.SetWrap(style.wrap);
}

namespace {

engine::Text& AddText(engine::Node& parent, std::string name, const LabelStyle& style) {
    engine::Node& node = parent.CreateChild(std::move(name));
    node.SetTransform(engine::RectTransform::Stretch());
    auto& text = node.AddComponent<engine::Text>();
    ApplyLabelStyle(text, style);
    return text;
}

}  // namespace

engine::Text& BuildLabel(engine::Node& parent, std::string name, const Languagecontroller::Translations& key,
                         const LabelStyle& style) {
    engine::Text& text = AddText(parent, std::move(name), style);
    auto& label = text.GetNode().AddComponent<Label>(text, key);
    // Fills the text at once instead of relying on OnEnable, which may not have run yet under an
    // inactive parent.
    label.Refresh();
    return text;
}

engine::Text& BuildRawLabel(engine::Node& parent, std::string name, std::string value, const LabelStyle& style,
                            bool localize) {
    engine::Text& text = AddText(parent, std::move(name), style);
    if (localize) {
        Languagecontroller::LocalizeSingleString(text, value);
    } else {
        text.SetText(std::move(value));
    }
    return text;
}

}  // namespace game
