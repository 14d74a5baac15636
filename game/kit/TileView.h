#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

// How a tile of the board looks. The judged looks never rely on colour alone: green carries a tick,
// yellow a dot, grey is darker and its letter dimmed.
enum class TileLook { empty, filled, green, yellow, grey, symbol };

// One tile of the answer row: a rounded square, its letter and its mark.
// Nodes: <name> (this, the tile image) / Letter, Mark.
class TileView : public engine::Component {
public:
    TileView(engine::Image& background, engine::Text& letter, engine::Image& mark);

    void SetLook(TileLook look);
    TileLook Look() const { return look; }
    void SetLetter(std::string letter);
    const std::string& Letter() const;

    engine::Image& Background() const { return background; }

private:
    engine::Image& background;
    engine::Text& letter;
    engine::Image& mark;
    TileLook look = TileLook::empty;
};

// A tile `size` units square, centred until placed.
TileView& BuildTile(engine::Node& parent, std::string name, float size = 120);

}  // namespace game
