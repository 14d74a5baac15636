/*
 * Builds the tiles of the board and recolours them as their state changes. A look maps to one
 * palette role, and both the fill and the letter's ink follow from that role, so the two change
 * together. The builder creates the image, letter and mark before the component, which keeps
 * references to them. The letter is set separately and survives a change of look.
 */
#include "game/kit/TileView.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/Label.h"
#include "game/kit/Palette.h"
#include "game/kit/Style.h"

namespace game {
namespace {

Role LookRole(TileLook look) {
    switch (look) {
        case TileLook::empty: return Role::surface;
        case TileLook::filled: return Role::surfaceRaised;
        case TileLook::green: return Role::pitch;
        case TileLook::yellow: return Role::near;
        case TileLook::grey: return Role::miss;
        // Falls through to the background role, which then decides only the ink, because SetLook
        // gives a symbol tile a clear fill.
        case TileLook::symbol: break;
    }
    return Role::background;
}

}  // namespace

TileView::TileView(engine::Image& tileImage, engine::Text& letterText, engine::Image& markImage)
    : background(tileImage), letter(letterText), mark(markImage) {}

void TileView::SetLook(TileLook newLook) {
    look = newLook;
    const Role role = LookRole(look);
    background.SetColor(look == TileLook::symbol ? engine::Color::Clear() : Palette::Fill(role));
    engine::Color ink = Palette::TextOn(role);
    if (look == TileLook::grey) ink = ink.WithAlpha(0.7f);
    letter.SetColor(ink);
    const bool marked = look == TileLook::green || look == TileLook::yellow;
    mark.GetNode().SetActive(marked);
    // The icon is chosen only for a visible mark; a hidden one keeps its last icon until the next
    // green or yellow.
    if (marked) SetIcon(mark, look == TileLook::green ? Icons::tick : Icons::dot, Role::background);
}

void TileView::SetLetter(std::string value) { letter.SetText(std::move(value)); }

const std::string& TileView::Letter() const { return letter.GetText(); }

TileView& BuildTile(engine::Node& parent, std::string name, float size) {
    engine::Node& node = parent.CreateChild(std::move(name));
    node.SetSize({size, size});
    auto& image = node.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    KitArt::Apply(image, KitArt::tile);
    engine::Text& letter = BuildRawLabel(node, "Letter", "", {.size = Style::tileLetter, .bold = true});
    letter.SetAutoSize(Style::caption, Style::tileLetter);
    // The tick is a first value only, since SetLook picks the icon before showing the mark. A 120
    // unit tile gets a mark of 31.2 units, set in by 7.2.
    engine::Image& mark = BuildIcon(node, "Mark", Icons::tick, size * 0.26f, Role::background);
    // Top right: away from the letter, and the same corner in both reading directions.
    mark.GetNode().SetTransform(engine::RectTransform::Fixed({1, 0}, {-size * 0.06f, size * 0.06f},
                                                             {size * 0.26f, size * 0.26f}, {1, 0}));
    auto& tile = node.AddComponent<TileView>(image, letter, mark);
    // The member already starts as empty, but only this call applies the colours and hides the
    // mark.
    tile.SetLook(TileLook::empty);
    return tile;
}

}  // namespace game
