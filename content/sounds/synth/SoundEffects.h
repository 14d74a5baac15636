#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/sounds/synth/Synth.h"

namespace content::sounds {

// The game's short effects, by the ids it plays.
class SoundEffects {
public:
    static const std::vector<std::string>& Ids();
    // Samples at Wav::kSampleRate, or nothing for an id the game does not play.
    static std::optional<Rendered> Make(const std::string& id);
};

}  // namespace content::sounds
