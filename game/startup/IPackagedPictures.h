#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace game {

// Pictures packaged with the game, by resource path without extension ("flags/PT").
class IPackagedPictures {
public:
    using Done = std::function<void(std::optional<engine::Sprite>)>;

    virtual ~IPackagedPictures() = default;

    // Nothing when the package has no such picture or it cannot be decoded.
    virtual std::optional<engine::Sprite> Load(std::string_view path) = 0;
    // The same, answered on the main thread and never inside the call.
    virtual void LoadAsync(std::string path, Done done) = 0;
};

}  // namespace game
