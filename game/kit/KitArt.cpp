#include "game/kit/KitArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/kit/Style.h"

namespace game {
namespace {

std::map<std::string, engine::Sprite, std::less<>>& Sprites() {
    static std::map<std::string, engine::Sprite, std::less<>> sprites;
    return sprites;
}

// A white rounded rectangle, `radius` pixels at the corners, with a soft edge of `blur` pixels
// (0: a crisp anti-aliased edge).
engine::Sprite Rounded(engine::Renderer& renderer, int radius, int blur = 0) {
    const int inset = blur;
    const int size = (radius + inset) * 2 + 2;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    const float r = static_cast<float>(radius);
    const float lo = static_cast<float>(radius + inset), hi = static_cast<float>(size - radius - inset);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, lo, hi), cy = std::clamp(py, lo, hi);
            const float outside = std::hypot(px - cx, py - cy) - r;
            float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            if (blur > 0) coverage = std::clamp(1.0f - (outside + static_cast<float>(blur)) / (2.0f * static_cast<float>(blur)), 0.0f, 1.0f);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    }
    engine::Sprite sprite;
    sprite.texture = renderer.CreateTexture(size, size, pixels.data());
    sprite.region = {0, 0, static_cast<float>(size), static_cast<float>(size)};
    const float border = static_cast<float>(radius + inset);
    sprite.borderLeft = sprite.borderTop = sprite.borderRight = sprite.borderBottom = border;
    return sprite;
}

}  // namespace

void KitArt::Load(engine::Renderer& renderer, const std::filesystem::path& folder) {
    auto& sprites = Sprites();
    sprites[std::string(card)] = Rounded(renderer, static_cast<int>(Style::cardCorner));
    sprites[std::string(button)] = Rounded(renderer, static_cast<int>(Style::buttonCorner));
    sprites[std::string(tile)] = Rounded(renderer, static_cast<int>(Style::tileCorner));
    sprites[std::string(disc)] = Rounded(renderer, 64);
    sprites[std::string(shadow)] = Rounded(renderer, static_cast<int>(Style::cardCorner), 24);

    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        engine::Log::Warning("no interface art at " + folder.string() + ": drawing plain shapes");
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".png") continue;
        const engine::TextureHandle texture = renderer.LoadImage(entry.path());
        if (texture == 0) continue;  // logged by the renderer
        const engine::Vec2 size = renderer.TextureSize(texture);
        engine::Sprite sprite;
        sprite.texture = texture;
        sprite.region = {0, 0, size.x, size.y};
        sprites[entry.path().stem().string()] = sprite;
    }
}

void KitArt::Unload() { Sprites().clear(); }

engine::Sprite KitArt::Get(std::string_view name) {
    const auto& sprites = Sprites();
    const auto it = sprites.find(name);
    return it == sprites.end() ? engine::Sprite{} : it->second;
}

bool KitArt::Apply(engine::Image& image, std::string_view name) {
    const engine::Sprite sprite = Get(name);
    if (!sprite.Valid()) return false;
    image.SetSprite(sprite);
    image.SetType(sprite.Sliced() ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
    if (!sprite.Sliced()) image.SetPreserveAspect(true);
    return true;
}

}  // namespace game
