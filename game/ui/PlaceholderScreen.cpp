/*
 * Builds a hidden full-screen page from a name, a title and an icon: one card inset by the margin,
 * with a large gold icon and a bold title below it.
 */
#include "game/ui/PlaceholderScreen.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"

namespace game {

engine::Node& PlaceholderScreen::Build(engine::Node& parent, std::string name,
                                       const Languagecontroller::Translations& title, std::string_view icon) {
    using engine::RectTransform;
    // `name` is moved into the node, so it must not be read after this line.
    engine::Node& root = parent.CreateChild(std::move(name), false);
    root.SetTransform(RectTransform::Stretch());
    engine::Image& card = BuildPanel(root, "Card", Role::surface);
    card.GetNode().SetTransform(RectTransform::Stretch(Style::margin, Style::margin, Style::margin, Style::margin));
    BuildIcon(card.GetNode(), "Icon", icon, 360, Role::gold)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0.4f}, {0, 0}, {360, 360}));
    // Shares the icon's anchor at 40% of the card's height; the offset of 300 puts it below the
    // icon.
    BuildLabel(card.GetNode(), "Title", title, {.size = Style::title, .color = Role::gold, .bold = true})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0.4f}, {0, 300}, {900, 120}));
    return root;
}

}  // namespace game
