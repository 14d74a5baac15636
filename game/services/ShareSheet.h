#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {
class Bitmap;
class Node;
}  // namespace engine

namespace game {

// Sharing on this desktop: the text and link go to the clipboard, the picture is saved as PNG in
// the player's pictures folder for them to attach.
class ShareSheet {
public:
    struct Result {
        bool textCopied = false;
        bool pictureSaved = false;
    };
    // Without a running application nothing is shared.
    static Result Share(std::string_view text, const engine::Bitmap* picture);

    // The part of the last frame drawn that `node` covers, as the player saw it; nothing when it
    // is off screen or no frame was drawn.
    static std::optional<engine::Bitmap> CaptureShown(const engine::Node& node);

    // Where the picture goes: the user's pictures folder (under the data folder when one is given).
    static std::filesystem::path PicturePath();
};

}  // namespace game
