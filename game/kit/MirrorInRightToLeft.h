#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace game {

// Mirrors a node where reading order matters, each time it is shown in Hebrew or Arabic: a
// horizontal row lays its children out from the right, and a placed node (a back button in the top
// left corner) moves to the other side. An icon that points (the back arrow) takes its mirrored
// icon. Pictures and the wheel get none of this.
class MirrorInRightToLeft : public engine::Component {
public:
    MirrorInRightToLeft() = default;
    // For an icon image: `rightToLeftIcon` in place of `leftToRightIcon` in those languages.
    MirrorInRightToLeft(std::string_view leftToRightIcon, std::string_view rightToLeftIcon)
        : icons(IconPair{std::string(leftToRightIcon), std::string(rightToLeftIcon)}) {}

    // Whether the current language reads right to left.
    static bool RightToLeft();
    // A placement seen in a mirror: anchors, pivot and position swap sides.
    static engine::RectTransform Mirrored(const engine::RectTransform& transform);

protected:
    void OnEnable() override;

private:
    struct IconPair {
        std::string leftToRight;
        std::string rightToLeft;
    };
    std::optional<IconPair> icons;
    std::optional<engine::RectTransform> leftToRight;  // the placement as built
    bool mirrored = false;
};

}  // namespace game
