/*
 * Builds a panel with two labels laid over each other, one for typed text and one for the hint,
 * and hands both to an input field on the panel's own node.
 */
#include "game/kit/TextField.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"

namespace game {

engine::InputField& BuildTextField(engine::Node& parent, std::string name,
                                   const Languagecontroller::Translations& placeholder) {
    engine::Image& well = BuildPanel(parent, std::move(name), Role::background, KitArt::button);
    engine::Node& node = well.GetNode();
    // Both labels share this alignment, so the hint starts at the same edge as the typed text.
    const engine::TextAlign align =
        LanguageUtilities::IsRightToLeft() ? engine::TextAlign::Right : engine::TextAlign::Left;
    engine::Text& text = BuildRawLabel(node, "Text", "", {.size = Style::body, .align = align, .minSize = Style::caption});
    // Half the margin of 48 keeps the text 24 units off each side; the hint repeats it to
    // coincide.
    text.GetNode().SetTransform(engine::RectTransform::Stretch(Style::margin / 2, 0, Style::margin / 2, 0));
    engine::Text& hint = BuildLabel(node, "Placeholder", placeholder,
                                    {.size = Style::body, .color = Role::muted, .align = align, .minSize = Style::caption});
    hint.GetNode().SetTransform(engine::RectTransform::Stretch(Style::margin / 2, 0, Style::margin / 2, 0));
    return node.AddComponent<engine::InputField>(text, &hint);
}

}  // namespace game
