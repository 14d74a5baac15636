/*
 * Loads PNG files as sprites, either directly or through the decode queue. Load does all its work
 * in the call. LoadAsync either defers to Load or gathers callbacks in `decoding` until Decoded
 * makes the texture and answers them. Both routes record their outcome in `loaded`, which is
 * looked at first, so a path keeps one texture.
 */
#include "game/startup/FolderPictures.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace game {

FolderPictures::FolderPictures(std::filesystem::path pictureFolder, engine::Renderer& pictureRenderer,
                               engine::PictureDecodeQueue* pictureDecodes)
    : folder(std::move(pictureFolder)), renderer(pictureRenderer), decodes(pictureDecodes) {}

// Frame-end loads were registered with `this` as owner and are stopped here. Decodes under way are
// not; their callbacks check `alive` instead.
FolderPictures::~FolderPictures() {
    *alive = false;
    if (auto* loop = engine::FrameLoop::Current()) loop->Routines().StopOwnedBy(this);
}

bool FolderPictures::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return false;
    }
    // "flags/PT" is checked as "flags", then "PT". "flags/" leaves an empty last part and is
    // refused, as is "a//b".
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
            // A handle of 0 means no texture was made, and the picture then counts as absent.
            if (texture != 0) sprite = engine::Sprite{.texture = texture, .region = {0, 0, size.x, size.y}};
        }
    }
    // Misses are kept too, so a refused or absent path is examined once, and a file added later is
    // not noticed by this object.
    loaded.emplace(std::string(path), sprite);
    return sprite;
}

void FolderPictures::LoadAsync(std::string path, Done done) {
    const auto file = folder / (path + ".png");
    // Only an existing file that is not loaded yet is worth a trip to the worker. The other cases
    // go through Load at the end of the frame, so even a kept picture does not call `done` from
    // inside this call.
    const bool decodeHere = !decodes || loaded.contains(path) || !IsSafePath(path) || !engine::files::Exists(file);
    if (decodeHere) {
        // Textures belong to the main thread's renderer: the load waits for the end of the frame.
        engine::WaitFrameFunction([this, path = std::move(path), done = std::move(done)] { done(Load(path)); }, this);
        return;
    }
    auto& waiting = decoding[path];
    waiting.push_back(std::move(done));
    // The first request starts the decode and later ones just join the list: three calls for
    // "flags/PT" give one decode and three answers.
    if (waiting.size() > 1) return;
    // The callback holds its own share of the flag, because this object may be gone by then; the
    // flag is read before any member is touched.
    decodes->DecodeFile(file, [this, alive = alive, path](std::optional<engine::Bitmap> pixels) {
        if (*alive) Decoded(path, std::move(pixels));
    });
}

void FolderPictures::Decoded(const std::string& path, std::optional<engine::Bitmap> pixels) {
    std::optional<engine::Sprite> sprite;
    if (pixels) {
        const engine::TextureHandle texture = renderer.CreateTexture(*pixels);
        if (texture != 0) sprite = engine::Sprite{.texture = texture, .region = {0, 0, static_cast<float>(pixels->Width()),
                                                                                  static_cast<float>(pixels->Height())}};
    }
    // A direct Load of the same path may have come first: keep its texture.
    if (const auto found = loaded.find(path); found != loaded.end()) {
        // The new texture has not been handed out yet, while sprites with the earlier one may be
        // in use.
        if (sprite) renderer.DestroyTexture(sprite->texture);
        sprite = found->second;
    } else {
        loaded.emplace(path, sprite);
    }
    // The list leaves the map before the callbacks run, so one that calls LoadAsync again cannot
    // change the list being walked.
    auto waiting = decoding.extract(path);
    if (waiting.empty()) return;
    for (const Done& done : waiting.mapped()) done(sprite);
}

}  // namespace game
