#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One of the studio's promotional clips: a picture, or a sprite sheet of 10 columns and `rows`
// rows (the last `extraFrames` cells empty) that loops while the clip plays for `seconds`.
struct HouseAdClip {
    std::string name;
    int rows = 0;
    int extraFrames = 0;
    int seconds = 0;
    // Opened when the viewer taps the clip; empty for none. Only http and https.
    std::string link;
};

// The studio server's answer to /ads/list: whether it has ads to give, and the clips.
struct AdInventory {
    static constexpr std::size_t kMaxClips = 20;
    static constexpr int kMaxRows = 20;
    static constexpr int kMinSeconds = 3;
    static constexpr int kMaxSeconds = 60;

    bool fill = false;
    std::vector<HouseAdClip> clips;

    // Nothing (logged) for an answer that is not an inventory; a clip that breaks the rules (a name
    // with a path, a link that is not http or https, a length out of range) is logged and left
    // out, and an inventory left without clips has no fill.
    static std::optional<AdInventory> Parse(std::string_view body);
};

}  // namespace game
