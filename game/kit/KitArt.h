#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace engine {
class Image;
class Renderer;
}  // namespace engine

namespace game {

// The interface art every builder draws with: rounded shapes for cards, buttons and tiles, and the
// icons, coin, star, heart and present rendered from the repository's drawings at build time.
// Until Load runs (tests without a renderer) nothing is found and images draw plain rectangles, so
// every screen still works and lays out the same.
class KitArt {
public:
    // The shapes: white, tinted by the image, sliced so any size keeps its corners.
    static constexpr std::string_view card = "card";
    static constexpr std::string_view button = "button";
    static constexpr std::string_view tile = "tile";
    static constexpr std::string_view disc = "disc";
    static constexpr std::string_view shadow = "shadow";

    // Reads every PNG of `folder` (the rendered interface art; a file's name without ".png" is the
    // art's name), in place of what was loaded before. A missing folder is logged and leaves every
    // image a plain rectangle.
    static void Load(engine::Renderer& renderer, const std::filesystem::path& folder);
    // Forgets everything (the renderer that owned the textures is going away), and which art was
    // reported missing.
    static void Unload();

    // An invalid sprite when there is no such art.
    static engine::Sprite Get(std::string_view name);
    // Puts the art on the image, sliced when the art has borders; false when there is none.
    static bool Apply(engine::Image& image, std::string_view name);
    // Logs that there is no art `name` and what shows `instead`, once until the art is loaded
    // again: every screen that would show it asks.
    static void ReportMissing(std::string_view name, std::string_view instead);
};

}  // namespace game
