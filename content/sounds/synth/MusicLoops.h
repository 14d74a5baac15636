#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/sounds/synth/Synth.h"

namespace content::sounds {

// The two background loops, over a minute each: a calm one for the menus and
// a livelier one for play. Each is a whole number of bars in sections (a
// melody over chords, bass and a beat) that starts right in its first bar and
// wraps its tails round, so it repeats without a seam.
class MusicLoops {
public:
    static const std::vector<std::string>& Ids();  // "menu", "gameplay"
    // Nothing for an id that is not a loop, or when a score does not parse
    // (logged with the bar at fault).
    static std::optional<Rendered> Make(const std::string& id);
};

}  // namespace content::sounds
