#include "game/startup/FolderPictures.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace game {

FolderPictures::FolderPictures(std::filesystem::path pictureFolder, engine::Renderer& pictureRenderer)
    : folder(std::move(pictureFolder)), renderer(pictureRenderer) {}

FolderPictures::~FolderPictures() {
    if (auto* loop = engine::FrameLoop::Current()) loop->Routines().StopOwnedBy(this);
}

bool FolderPictures::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<engine::Sprite> FolderPictures::Load(std::string_view path) {
    if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
    std::optional<engine::Sprite> sprite;
    if (!IsSafePath(path)) {
        engine::Log::Warning("refused the picture path '" + std::string(path) + "'");
    } else {
        const auto file = folder / (std::string(path) + ".png");
        if (engine::files::Exists(file)) {
            const engine::TextureHandle texture = renderer.LoadImage(file);
            const engine::Vec2 size = renderer.TextureSize(texture);
            if (texture != 0) sprite = engine::Sprite{.texture = texture, .region = {0, 0, size.x, size.y}};
        }
    }
    loaded.emplace(std::string(path), sprite);
    return sprite;
}

void FolderPictures::LoadAsync(std::string path, Done done) {
    // Textures belong to the main thread's renderer: the load waits for the end of the frame.
    engine::WaitFrameFunction([this, path = std::move(path), done = std::move(done)] { done(Load(path)); }, this);
}

}  // namespace game
