/*
 * Assembles a pill panel with an icon and an amount label as its children, and returns references
 * to all three. The sizes derive from the style's counter height, so only the width varies by
 * caller. The label starts at "0" until the caller sets it.
 */
#include "game/kit/Counter.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"

namespace game {

CounterParts BuildCounter(engine::Node& parent, std::string name, std::string_view icon, float width) {
    const float height = Style::counterHeight;
    engine::Image& pill = BuildPanel(parent, std::move(name), Role::surfaceRaised, KitArt::disc);
    engine::Node& node = pill.GetNode();
    node.SetTransform(engine::RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {width, height}));
    // The icon overlaps the pill's leading end, a little larger than the pill is tall.
    engine::Image& image = BuildIcon(node, "Icon", icon, height * 1.1f);
    // Centred at 0.45 of the height and 1.1 heights wide, the icon spans -0.1 to 1.0 heights from
    // the pill's edge, so the label's inset of one height starts where it ends.
    image.GetNode().SetTransform(engine::RectTransform::Fixed({0, 0.5f}, {height * 0.45f, 0},
                                                              {height * 1.1f, height * 1.1f}));
    engine::Text& amount = BuildRawLabel(node, "Amount", "0",
                                         {.size = Style::body, .color = Role::ink, .bold = true, .minSize = Style::caption});
    amount.GetNode().SetTransform(engine::RectTransform::Stretch(height, 0, height * 0.3f, 0));
    return {node, image, amount};
}

}  // namespace game
