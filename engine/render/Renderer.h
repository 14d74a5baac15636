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

#include "engine/render/DrawList.h"
#include "engine/render/Bitmap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

// Draws a DrawList with SDL_Renderer, into a window or, headless, into a software
// RGBA surface. Owns every texture it hands out; handles are never reused.
class Renderer {
public:
    // A resizable window with an accelerated renderer, falling back to software.
    // nullptr and a log line on failure.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height);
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

    // Clear, then every command. A window keeps the frame in a canvas and draws again only the area
    // that changed since the last frame, then shows the canvas whole.
    void Draw(const DrawList& list, Color background);
    void Present();                                     // window: show; headless: nothing
    // The last drawn frame, in both modes.
    std::optional<Bitmap> CaptureFrame();
    bool SaveScreenshot(const std::filesystem::path& png);
    void* NativeWindow() const;  // SDL_Window*, or nullptr when headless
    // Textures alive (each one holds its pixels in video memory).
    std::size_t TextureCount() const { return textures.size(); }

private:
    Renderer() = default;
    bool Initialise();
    // Into the current target; with `area`, only inside it (the rest of the target is kept).
    void DrawCommands(const DrawList& list, Color background, const SDL_Rect* area = nullptr);
    // A window's frame through the canvas; false when the canvas cannot be used.
    bool DrawThroughCanvas(const DrawList& list, Color background);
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
    // The window's last frame, kept so a small change redraws only its area; null until the first
    // frame, and after a resize.
    SDL_Texture* canvas = nullptr;
    int canvasWidth = 0;
    int canvasHeight = 0;
    bool canvasUnsupported = false;
    // Textures whose pixels changed since the last frame: their quads must be drawn again.
    std::unordered_set<TextureHandle> changedTextures;
};

}  // namespace engine
