#include "game/kit/KitArt.h"

#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

std::map<std::string, engine::Sprite, std::less<>>& Sprites() {
    static std::map<std::string, engine::Sprite, std::less<>> sprites;
    return sprites;
}

std::set<std::string, std::less<>>& ReportedMissing() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

// The sliced shapes: pixels from each edge that keep their size (the corner radius, and the blur
// of the shadow).
struct Slice {
    std::string_view name;
    float border;
};
constexpr Slice kSlices[] = {{KitArt::card, 30}, {KitArt::button, 22}, {KitArt::tile, 16}, {KitArt::disc, 64},
                             {KitArt::shadow, 54}};

float BorderOf(std::string_view name) {
    for (const Slice& slice : kSlices)
        if (slice.name == name) return slice.border;
    return 0;
}

}  // namespace

void KitArt::Load(engine::Renderer& renderer, const std::filesystem::path& folder) {
    // Art of an earlier renderer would name its textures, gone with it.
    Unload();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        engine::Log::Warning("no interface art at " + folder.string() + ": drawing plain shapes");
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // The art is on the first screen: it is decoded side by side, while the start waits for it.
    const auto pictures = engine::Bitmap::LoadAll(files);
    auto& sprites = Sprites();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!pictures[i]) continue;  // logged by the decoder
        const engine::TextureHandle texture = renderer.CreateTexture(*pictures[i]);
        if (texture == 0) continue;  // logged by the renderer
        const std::string name = files[i].stem().string();
        engine::Sprite sprite;
        sprite.texture = texture;
        sprite.region = {0, 0, static_cast<float>(pictures[i]->Width()), static_cast<float>(pictures[i]->Height())};
        sprite.borderLeft = sprite.borderTop = sprite.borderRight = sprite.borderBottom = BorderOf(name);
        sprites[name] = sprite;
    }
    for (const Slice& slice : kSlices)
        if (!sprites.contains(slice.name)) engine::Log::Warning("interface art has no " + std::string(slice.name));
}

void KitArt::Unload() {
    Sprites().clear();
    ReportedMissing().clear();
}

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

void KitArt::ReportMissing(std::string_view name, std::string_view instead) {
    if (!ReportedMissing().emplace(name).second) return;
    engine::Log::Warning("interface art has no " + std::string(name) + ": " + std::string(instead));
}

}  // namespace game
