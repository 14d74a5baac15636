#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class OpacityGroup;
}  // namespace engine

namespace game {

class KitButton;

// How a key of the on-screen keyboard looks: ready, greyed (its letter is not in the answer: a
// strike and reduced opacity, so it reads without colour), or hidden while its letter sits in a
// tile (it keeps its place in the grid and takes no taps).
enum class KeyLook { normal, grey, hidden };

// Nodes: <name> (the KitButton) / Face / Label, Strike.
class KeyView : public engine::Component {
public:
    KeyView(KitButton& button, engine::OpacityGroup& group, engine::Image& strike);

    void SetLook(KeyLook look);
    KeyLook Look() const { return look; }
    void SetLetter(std::string letter);
    KitButton& Button() const { return button; }

private:
    KitButton& button;
    engine::OpacityGroup& group;
    engine::Image& strike;
    KeyLook look = KeyLook::normal;
};

// A key `size` units, centred until placed.
KeyView& BuildKey(engine::Node& parent, std::string name, std::string letter, float size = 120);

}  // namespace game
