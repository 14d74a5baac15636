#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "game/kit/Palette.h"
#include "game/state/ModelEnums.h"

namespace engine {
class Image;
class Node;
class OpacityGroup;
class Text;
}  // namespace engine

namespace game {

// What a picture slot asks the picture cache for.
struct PictureRequest {
    std::string name;
    bool isFullLogo = false;
    bool isHighlight = false;
    std::int32_t rows = 0;
    std::int32_t extraFrames = 0;
    std::int32_t frameShow = 0;
};

// A content picture in its category's frame, as the level cards and the question grid show it: a
// shield with the category's name for people, clubs and competitions, a shirt frame, a retro photo
// frame with its paper border, or a stadium frame for stadiums and highlights. Each frame has its
// own picture and spinner; showing a category fades the others out.
class CategoryPicture : public engine::Component {
public:
    // Builds the frames into `node` (stretched over it) and puts the component on it.
    static CategoryPicture& Build(engine::Node& node);

    // Shows `request` in the frame of `category`; `done` dims the picture and the badge.
    void Show(CategoryFootball category, const PictureRequest& request, bool done);

    // The badge of a category: 0 player, 1 legend, 2 coach, 3 every other (its fill is the role).
    static Role BadgeRole(CategoryFootball category);
    // Dark on the light badges; light on the coach's dark one.
    static Role BadgeTextRole(CategoryFootball category);

    engine::OpacityGroup* shieldGroup = nullptr;
    engine::Image* shield = nullptr;
    engine::Image* celebImage = nullptr;
    engine::Text* shieldText = nullptr;
    engine::OpacityGroup* jerseyGroup = nullptr;
    engine::Image* jerseyImage = nullptr;
    engine::OpacityGroup* retroGroup = nullptr;
    engine::Image* retroImage = nullptr;
    engine::OpacityGroup* stadium = nullptr;
    engine::Image* staduimImage = nullptr;
    engine::Node* loader = nullptr;
    engine::Node* loaderVIP = nullptr;

    // The last request sent for each slot (tests and the control interface read it).
    PictureRequest lastRequest;

private:
    void Request(engine::Image& image, engine::Node& spinner, const PictureRequest& request);
};

}  // namespace game
