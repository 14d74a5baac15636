#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace game {

class CategoryPicture;

// One cell of the question grid: the question's picture in its frame, the tick of a solved
// question and the connectors to its neighbours. It only holds its parts; the grid fills it.
class CelebCell : public engine::Component {
public:
    // Where the tick sits from the cell's centre: on a shield, and lower on a stadium's wide frame.
    static constexpr engine::Vec2 kTickOnShield{93.3f, 59.1f};
    static constexpr engine::Vec2 kTickOnStadium{100.6f, 103.5f};

    // Builds a cell's nodes into `cell` and puts the component on it.
    static CelebCell& Build(engine::Node& cell);

    CategoryPicture* picture = nullptr;
    engine::Node* doneImage = nullptr;
    // The dotted connector down to the next row, and the line along the row.
    engine::Node* points = nullptr;
    engine::Node* lines = nullptr;
    engine::Button* button = nullptr;
};

}  // namespace game
