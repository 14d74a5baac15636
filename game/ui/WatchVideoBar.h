#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

// The level map's watch-video button with a small bar under it that mirrors the progress of the
// watch-video popup ("2/7"). A tap opens the popup.
//
// Nodes: WatchVideo/Button, WatchVideo/Bar/Fill|Text.
class WatchVideoBar : public engine::Component {
public:
    WatchVideoBar(engine::Image& fill, engine::Text& text);
    ~WatchVideoBar() override;

    // Builds the button into a corner of `parent` (the level map) and returns its node.
    static engine::Node& Build(engine::Node& parent);

    // Recomputes the tier from the profile and redraws.
    void VideoBar();
    // Every bar on screen redraws (after a video paid).
    static void RefreshAll();

protected:
    void OnEnable() override { VideoBar(); }

private:
    static std::vector<WatchVideoBar*> live;
    engine::Image& fill;
    engine::Text& text;
};

}  // namespace game
