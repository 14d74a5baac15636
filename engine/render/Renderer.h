#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL_rect.h>

#include "engine/render/DrawList.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SubBufferPresenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Draws a DrawList with SDL_Renderer, into a window or, headless, into a software
// RGBA surface. Owns every texture it hands out; handles are never reused.
class Renderer {
public:
    // How a window keeps its last frame, so a small change redraws only its area.
    enum class FrameKeeping {
        Best,    // the back buffer itself where the GL is drawn by the CPU, else a canvas
        Canvas,  // a canvas texture, copied whole to the window on each present
    };
    // A resizable window with an accelerated renderer, falling back to software (which draws every
    // frame whole). nullptr and a log line on failure.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height,
                                                    FrameKeeping keeping = FrameKeeping::Best);
    // A software renderer on an offscreen surface; needs no display.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Vec2 OutputSize() const;  // pixels; follows window resizes

    // `rgba` may be null for a transparent texture. 0 and a log line on failure.
    TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba);
    // `pitch` is the byte length of a source row; the region must lie inside the texture.
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const std::uint8_t* rgba,
                       int pitch);
    TextureHandle LoadImage(const std::filesystem::path& file);  // PNG/JPEG; 0 + log on failure
    TextureHandle LoadImageFromMemory(const void* bytes, std::size_t size);
    TextureHandle CreateTexture(const Bitmap& image);
    Vec2 TextureSize(TextureHandle texture) const;  // {0, 0} when unknown
    void DestroyTexture(TextureHandle texture);

    // Clear, then every command. A window keeps the frame and draws again only the area that changed
    // since the last frame; nothing when nothing changed.
    void Draw(const DrawList& list, Color background);
    // Window: shows what was drawn since the last present, nothing when nothing was; `whole` shows the
    // whole frame (the window lost its picture). Headless: nothing.
    void Present(bool whole = false);
    // The last drawn frame, in both modes.
    std::optional<Bitmap> CaptureFrame();
    bool SaveScreenshot(const std::filesystem::path& png);
    void* NativeWindow() const;  // SDL_Window*, or nullptr when headless
    // Textures alive (each one holds its pixels in video memory).
    std::size_t TextureCount() const { return textures.size(); }

private:
    Renderer() = default;
    bool Initialise();
    // Into the current target; with `area`, only inside it (the rest of the target is kept, and
    // commands wholly outside it are skipped).
    void DrawCommands(const DrawList& list, Color background, const SDL_Rect* area = nullptr);
    SDL_Rect WholeOutput() const;  // output pixels
    // The canvas for a window's frames at this size; none (and every frame drawn whole) when it
    // cannot be made.
    void MakeCanvas(int width, int height);
    // The pixels a window must draw again to turn the last frame into this one: none when nothing
    // changed, `whole` when too much did.
    SDL_Rect AreaToRedraw(const DrawList& list, Color background, const SDL_Rect& whole) const;
    SDL_Texture* Find(TextureHandle texture) const;
    TextureHandle Adopt(SDL_Texture* texture);

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* white = nullptr;  // 1×1, stretched and tinted for fills
    bool videoStarted = false;
    std::unordered_map<TextureHandle, SDL_Texture*> textures;
    TextureHandle nextHandle = 1;
    std::unordered_set<TextureHandle> reportedMissing;  // log each unknown handle once
    // The last frame: what the next one is compared with, and what a screenshot draws again when
    // the window has no canvas.
    DrawList lastList;
    Color lastBackground = Color::Black();
    // The window's last frame, kept so a small change redraws only its area: in the back buffer
    // when `subBuffer` shows it, else in `canvas` (null until the first frame, and after a resize);
    // neither with SDL's software renderer.
    std::unique_ptr<SubBufferPresenter> subBuffer;
    SDL_Texture* canvas = nullptr;
    int keptWidth = 0;  // the kept frame's size; 0 before the first frame
    int keptHeight = 0;
    bool canvasUnsupported = false;
    // Drawn since the last present, in output pixels; empty when the window already shows it all.
    SDL_Rect unshown{};
    // Textures whose pixels changed since the last frame: their quads must be drawn again.
    std::unordered_set<TextureHandle> changedTextures;
};

}  // namespace engine
