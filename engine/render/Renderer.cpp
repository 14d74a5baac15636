/*
 * Turns draw lists into SDL calls and, for a window, keeps track of the last frame so that little
 * is drawn twice. Draw compares the list with lastList through AreaToRedraw, has DrawCommands
 * paint the resulting area into the canvas or back buffer, and adds that area to unshown; Present
 * shows unshown and empties it. Textures live in a map by handle, and UpdateTexture notes changed
 * ones until the next Draw. A headless renderer paints each frame whole into its surface.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Clamped first, since a value out of range would wrap in the conversion to 8 bits. 0.5 becomes
// 127.5 and rounds to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Edges rounded, so neighbouring rectangles meet without gaps or overlaps.
SDL_Rect ToPixels(const Rect& r) {
    // The size is the difference of the rounded edges, not a rounded size: x 0.4 with width 1.2
    // spans 0 to 2, and a neighbour starting at 1.6 begins at 2. Rounding the width alone would
    // give 1 and leave a gap. A thin rectangle, such as 0.6 to 0.9, gets width 0.
    const long left = std::lround(r.x);
    const long top = std::lround(r.y);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::lround(r.Right()) - left),
            static_cast<int>(std::lround(r.Bottom()) - top)};
}

SDL_FRect ToFloat(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

std::string SdlError() { return SDL_GetError(); }

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height,
                                                   FrameKeeping keeping) {
    // The object exists before the first SDL call, so on an early return its destructor releases
    // whatever was made so far.
    std::unique_ptr<Renderer> result(new Renderer());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Renderer: no video: " + SdlError());
        return nullptr;
    }
    // Set only after a successful start, so the destructor's SDL_QuitSubSystem has an
    // SDL_InitSubSystem to match.
    result->videoStarted = true;
    result->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!result->window) {
        Log::Error("Renderer: cannot open a window: " + SdlError());
        return nullptr;
    }
    result->renderer =
        SDL_CreateRenderer(result->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!result->renderer) {
        Log::Warning("Renderer: no accelerated renderer (" + SdlError() + "), using software");
        result->renderer = SDL_CreateRenderer(result->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!result->renderer) {
        Log::Error("Renderer: no renderer for the window: " + SdlError());
        return nullptr;
    }
    // SDL's software renderer scales a clipped quad from another sample origin, so a redrawn
    // part would not meet the rest exactly; it draws every frame whole.
    SDL_RendererInfo info{};
    // A renderer whose info cannot be read is treated like the software one: no sub-buffer, no
    // canvas, whole frames.
    result->canvasUnsupported =
        SDL_GetRendererInfo(result->renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // While subBuffer stays null, Draw makes a canvas at the first frame instead.
    if (!result->canvasUnsupported && keeping == FrameKeeping::Best)
        result->subBuffer = SubBufferPresenter::Create(result->window, result->renderer);
    if (!result->Initialise()) return nullptr;
    return result;
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Renderer: headless size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not drawable");
        return nullptr;
    }
    std::unique_ptr<Renderer> result(new Renderer());
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is also the layout
    // of Bitmap.
    result->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!result->surface) {
        Log::Error("Renderer: no headless surface: " + SdlError());
        return nullptr;
    }
    result->renderer = SDL_CreateSoftwareRenderer(result->surface);
    if (!result->renderer) {
        Log::Error("Renderer: no software renderer: " + SdlError());
        return nullptr;
    }
    if (!result->Initialise()) return nullptr;
    return result;
}

bool Renderer::Initialise() {
    // Unrotated fills blend by this mode; DrawCommands switches it off for its area fill and must
    // put it back.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const std::uint8_t opaqueWhite[4] = {255, 255, 255, 255};
    // SDL_RenderFillRect cannot rotate, so turned fills are drawn as copies of this one white
    // pixel.
    white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white || SDL_UpdateTexture(white, nullptr, opaqueWhite, 4) != 0) {
        Log::Error("Renderer: cannot create the fill texture: " + SdlError());
        return false;
    }
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    return true;
}

Renderer::~Renderer() {
    // Textures go before the renderer that made them, and the renderer before the surface or
    // window it draws into.
    for (auto& [handle, texture] : textures) SDL_DestroyTexture(texture);
    if (white) SDL_DestroyTexture(white);
    if (canvas) SDL_DestroyTexture(canvas);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Renderer::OutputSize() const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Takes ownership: the texture now lives until DestroyTexture or the destructor. Handles count up
// from 1, which leaves 0 free to mean none.
TextureHandle Renderer::Adopt(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const TextureHandle handle = nextHandle++;
    textures.emplace(handle, texture);
    return handle;
}

TextureHandle Renderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    // A default-made Bitmap, 0 by 0, ends here too and gives handle 0.
    if (width <= 0 || height <= 0) {
        Log::Warning("Renderer: no texture of size " + std::to_string(width) + "x" + std::to_string(height));
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Warning("Renderer: cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                     " texture: " + SdlError());
        return 0;
    }
    // A new texture's contents are undefined; an empty one must really be transparent.
    const std::vector<std::uint8_t> clear(rgba ? 0 : static_cast<std::size_t>(width) * height * 4, 0);
    // The pitch is exactly width * 4, so rgba must hold unpadded rows: a 16 by 8 texture reads 512
    // bytes.
    if (SDL_UpdateTexture(texture, nullptr, rgba ? rgba : clear.data(), width * 4) != 0) {
        Log::Warning("Renderer: cannot fill a new texture: " + SdlError());
        SDL_DestroyTexture(texture);
        return 0;
    }
    return Adopt(texture);
}

TextureHandle Renderer::CreateTexture(const Bitmap& image) {
    return CreateTexture(image.Width(), image.Height(), image.Data());
}

bool Renderer::UpdateTexture(TextureHandle handle, int x, int y, int width, int height, const std::uint8_t* rgba,
                             int pitch) {
    SDL_Texture* texture = Find(handle);
    // An unknown handle has size {0, 0}, so no region counts as inside it. In a texture 64 wide, x
    // 60 with width 4 fits and width 5 is refused.
    const Vec2 size = TextureSize(handle);
    const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= static_cast<int>(size.x) &&
                        y + height <= static_cast<int>(size.y);
    // The pitch may exceed width * 4, so a caller can upload part of a wider picture straight from
    // its rows.
    if (!texture || !rgba || !inside || pitch < width * 4) {
        Log::Warning("Renderer: texture update of " + std::to_string(width) + "x" + std::to_string(height) + " at " +
                     std::to_string(x) + "," + std::to_string(y) + " refused for texture " + std::to_string(handle));
        return false;
    }
    const SDL_Rect region{x, y, width, height};
    if (SDL_UpdateTexture(texture, &region, rgba, pitch) != 0) {
        Log::Warning("Renderer: texture update failed: " + SdlError());
        return false;
    }
    // Noted only once the pixels are in. A command drawing this texture may equal last frame's,
    // and this entry is what makes the next Draw repaint it.
    changedTextures.insert(handle);
    return true;
}

TextureHandle Renderer::LoadImage(const std::filesystem::path& file) {
    const auto image = Bitmap::Load(file);
    return image ? CreateTexture(*image) : 0;
}

TextureHandle Renderer::LoadImageFromMemory(const void* bytes, std::size_t size) {
    const auto image = Bitmap::LoadFromMemory(bytes, size);
    return image ? CreateTexture(*image) : 0;
}

Vec2 Renderer::TextureSize(TextureHandle handle) const {
    SDL_Texture* texture = Find(handle);
    int w = 0;
    int h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::DestroyTexture(TextureHandle handle) {
    const auto found = textures.find(handle);
    // An unknown or already destroyed handle is ignored. A list that still names it has those
    // commands skipped in DrawCommands.
    if (found == textures.end()) return;
    SDL_DestroyTexture(found->second);
    textures.erase(found);
}

SDL_Texture* Renderer::Find(TextureHandle handle) const {
    const auto found = textures.find(handle);
    return found == textures.end() ? nullptr : found->second;
}

void Renderer::Draw(const DrawList& list, Color background) {
    if (!window) {
        // Neither lastList nor unshown is kept here: CaptureFrame reads the surface itself and
        // Present does nothing.
        DrawCommands(list, background);
        // Headless: the surface must hold the frame once Draw returns.
        SDL_RenderFlush(renderer);
        changedTextures.clear();
        return;
    }
    const SDL_Rect whole = WholeOutput();
    // The kept size starts at 0, so the first frame counts as a resize and is drawn whole. Present
    // sets keptWidth to 0 to force the same.
    const bool resized = whole.w != keptWidth || whole.h != keptHeight;
    keptWidth = whole.w;
    keptHeight = whole.h;
    if (resized && !subBuffer && !canvasUnsupported) MakeCanvas(whole.w, whole.h);
    // A kept back buffer takes a new window size only at a swap; it is drawn whole after it.
    if (resized && subBuffer) SDL_RenderPresent(renderer);
    // After a resize no usable picture of the new size is kept, so comparing the lists would not
    // help.
    SDL_Rect area = resized ? whole : AreaToRedraw(list, background, whole);
    // Without a kept frame every frame that changed is drawn whole.
    if (!subBuffer && !canvas && !SDL_RectEmpty(&area)) area = whole;
    if (!SDL_RectEmpty(&area)) {
        if (canvas) SDL_SetRenderTarget(renderer, canvas);
        // Null for the whole output lets DrawCommands clear the target instead of filling a
        // rectangle.
        DrawCommands(list, background, SDL_RectEquals(&area, &whole) ? nullptr : &area);
        if (canvas) SDL_SetRenderTarget(renderer, nullptr);
        // Draw may run several times before a Present, so areas add up: columns 0 to 10 and then
        // 30 to 40 leave 0 to 40 unshown.
        SDL_UnionRect(&unshown, &area, &unshown);
    }
    // Stored even when nothing was painted. The next comparison starts from this list, and without
    // a kept frame Present and CaptureFrame draw it again.
    lastList = list;
    lastBackground = background;
    changedTextures.clear();
}

SDL_Rect Renderer::WholeOutput() const {
    int width = 0;
    int height = 0;
    // A failed query gives an empty rectangle, so Draw runs no commands and Present finds nothing
    // to show.
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return {};
    return {0, 0, std::max(0, width), std::max(0, height)};
}

void Renderer::MakeCanvas(int width, int height) {
    // The old picture need not be carried over, because Draw paints the whole frame after a size
    // change.
    if (canvas) SDL_DestroyTexture(canvas);
    canvas = width > 0 && height > 0 && SDL_RenderTargetSupported(renderer)
                 ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height)
                 : nullptr;
    if (!canvas) {
        Log::Info("Renderer: no canvas to keep frames in (" + SdlError() + "); every frame is drawn whole");
        // Stops later resizes from trying again; with canvas null, Draw widens any area to the
        // whole output.
        canvasUnsupported = true;
        return;
    }
    // Copied over the window as it is, never blended with what was there.
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
}

SDL_Rect Renderer::AreaToRedraw(const DrawList& list, Color background, const SDL_Rect& whole) const {
    // The background can show anywhere between the commands, so a new one touches the whole
    // output.
    if (background != lastBackground) return whole;
    const std::optional<Rect> changed =
        list.ChangedArea(lastList, [this](TextureHandle texture) { return changedTextures.contains(texture); });
    if (!changed) return whole;
    if (changed->Empty()) return {};
    // A margin for the pixels that filtering and rounding reach beyond a quad's edge.
    constexpr float kMargin = 2;
    // Edges round outwards and are cut to the output: a change from 10.4 to 20.2 becomes 8.4 to
    // 22.2 with the margin, then pixels 8 to 22, 14 wide.
    const long left = std::max(0L, static_cast<long>(std::floor(changed->x - kMargin)));
    const long top = std::max(0L, static_cast<long>(std::floor(changed->y - kMargin)));
    const long right = std::min<long>(whole.w, static_cast<long>(std::ceil(changed->Right() + kMargin)));
    const long bottom = std::min<long>(whole.h, static_cast<long>(std::ceil(changed->Bottom() + kMargin)));
    // The change lies wholly outside the output, so nothing visible differs.
    if (right <= left || bottom <= top) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

void Renderer::DrawCommands(const DrawList& list, Color background, const SDL_Rect* area) {
    SDL_RenderSetClipRect(renderer, area);
    SDL_SetRenderDrawColor(renderer, Channel(background.r), Channel(background.g), Channel(background.b),
                           Channel(background.a));
    if (area) {
        // A clear ignores the clip: the area is filled instead, replacing what was there.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, area);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderClear(renderer);
    }

    const std::optional<Rect> outer =
        area ? std::optional<Rect>(Rect{static_cast<float>(area->x), static_cast<float>(area->y),
                                        static_cast<float>(area->w), static_cast<float>(area->h)})
             : std::nullopt;
    // Commands wholly outside the area change none of its pixels.
    const auto outside = [&outer](const DrawCommand& command) {
        // Covered gives a turned quad its turning circle, so one whose corner reaches into the
        // area is still drawn.
        return outer && command.Covered().Intersect(*outer).Empty();
    };
    // Each entry is already cut by those below it, so the last one alone is the clip in force.
    std::vector<Rect> clips;
    // SDL treats an empty clip rectangle as no clip at all, so an empty one is tracked here.
    bool clippedAway = false;
    // Run after each change to the stack. It sets SDL's clip and clippedAway together, and with no
    // clips left it goes back to the redraw area, so drawing cannot spill outside it.
    auto applyClip = [&] {
        clippedAway = false;
        if (clips.empty()) {
            SDL_RenderSetClipRect(renderer, area);
            return;
        }
        const SDL_Rect clip = ToPixels(outer ? clips.back().Intersect(*outer) : clips.back());
        // Tested after rounding, because a clip with a little width left can still come to 0
        // pixels.
        clippedAway = clip.w <= 0 || clip.h <= 0;
        // Passing null here lifts the clip, which does no harm only because quads are skipped
        // while clippedAway is set.
        SDL_RenderSetClipRect(renderer, clippedAway ? nullptr : &clip);
    };
    bool unbalanced = false;

    for (const DrawCommand& command : list.Commands()) {
        switch (command.type) {
        case DrawCommand::Type::PushClip:
            // Storing the intersection means a pop needs no recomputing: 50 to 150 inside 0 to 100
            // is kept as 50 to 100, and removing it brings back 0 to 100.
            clips.push_back(clips.empty() ? command.destination : clips.back().Intersect(command.destination));
            applyClip();
            break;
        case DrawCommand::Type::PopClip:
            if (clips.empty()) {
                // A surplus pop changes nothing, and is reported once after the loop however many
                // there were.
                unbalanced = true;
            } else {
                clips.pop_back();
                applyClip();
            }
            break;
        case DrawCommand::Type::FillRect:
            // Only quads are skipped. Clip commands run even when they lie outside the area, or
            // the stack would no longer match the list.
            if (clippedAway || outside(command)) break;
            if (command.rotation == 0) {
                const SDL_Rect destination = ToPixels(command.destination);
                SDL_SetRenderDrawColor(renderer, Channel(command.color.r), Channel(command.color.g),
                                       Channel(command.color.b), Channel(command.color.a));
                SDL_RenderFillRect(renderer, &destination);
            } else {
                // The modulation multiplies the texture's colour, so white comes out as exactly
                // the fill colour.
                SDL_SetTextureColorMod(white, Channel(command.color.r), Channel(command.color.g),
                                       Channel(command.color.b));
                SDL_SetTextureAlphaMod(white, Channel(command.color.a));
                const SDL_FRect destination = ToFloat(command.destination);
                // The null centre makes SDL turn the quad about the middle of its destination, as
                // DrawCommand::rotation asks. Coordinates stay fractional, since snapping would
                // make a turning quad jitter.
                SDL_RenderCopyExF(renderer, white, nullptr, &destination, command.rotation, nullptr, SDL_FLIP_NONE);
            }
            break;
        case DrawCommand::Type::Texture: {
            if (clippedAway || outside(command)) break;
            SDL_Texture* texture = Find(command.texture);
            if (!texture) {
                // insert reports true only for a handle not yet in the set, so a list drawn every
                // frame does not fill the log.
                if (reportedMissing.insert(command.texture).second)
                    Log::Warning("Renderer: draw of unknown texture " + std::to_string(command.texture) + " skipped");
                break;
            }
            // Colour and alpha modulation stay on the texture after a copy, so they are set before
            // each one; otherwise the last command's tint would carry over.
            SDL_SetTextureColorMod(texture, Channel(command.color.r), Channel(command.color.g),
                                   Channel(command.color.b));
            SDL_SetTextureAlphaMod(texture, Channel(command.color.a));
            const SDL_Rect source = ToPixels(command.source);
            if (command.rotation == 0) {
                // Snapped like the fills, so an upright texture and a fill with the same edge meet
                // on the same pixel.
                const SDL_Rect destination = ToPixels(command.destination);
                SDL_RenderCopy(renderer, texture, &source, &destination);
            } else {
                const SDL_FRect destination = ToFloat(command.destination);
                SDL_RenderCopyExF(renderer, texture, &source, &destination, command.rotation, nullptr,
                                  SDL_FLIP_NONE);
            }
            break;
        }
        }
    }
    if (unbalanced) Log::Warning("Renderer: a clip was popped that was never pushed");
    // Clips that were pushed and not popped end with the list instead of reaching into later
    // drawing.
    SDL_RenderSetClipRect(renderer, nullptr);
}

void Renderer::Present(bool whole) {
    if (!window) return;
    const SDL_Rect all = WholeOutput();
    if (whole) {
        // A frame drawn whole every time is gone from the back buffer once shown.
        if (!subBuffer && !canvas && SDL_RectEmpty(&unshown)) DrawCommands(lastList, lastBackground);
        // Marking everything unshown sends a forced present through the same steps as a normal
        // one.
        unshown = all;
    }
    SDL_Rect area{};
    // After the window shrinks, unshown can reach past the output: 800 columns noted against an
    // output of 600 are cut to 600.
    const bool any = SDL_IntersectRect(&unshown, &all, &area) == SDL_TRUE;
    // Emptied on every path from here, so a second Present without a Draw between shows nothing.
    unshown = {};
    if (!any) return;
    if (subBuffer) {
        if (subBuffer->Show(area)) return;
        // Resized since the back buffer was: swapped, it takes the window's size, and the next frame
        // is drawn whole.
        SDL_RenderPresent(renderer);
        // A real output is wider than 0, so the next Draw takes this for a resize.
        keptWidth = 0;
        return;
    }
    // The canvas is copied whole even for a small change, because SDL does not promise what the
    // back buffer holds after a present. With no canvas, Draw has already painted the frame there.
    if (canvas) SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

std::optional<Bitmap> Renderer::CaptureFrame() {
    // A window's frame is its canvas or its kept back buffer; otherwise it is drawn again, as the back
    // buffer is gone once shown.
    const bool fromCanvas = window && canvas;
    if (fromCanvas) {
        // SDL reads pixels from the current target, so the canvas must be bound for the read
        // below; the output size then is the canvas's as well.
        SDL_SetRenderTarget(renderer, canvas);
    } else if (window && !subBuffer) {
        // Painted into the back buffer only to be read; nothing is presented here.
        DrawCommands(lastList, lastBackground);
    }
    const Vec2 size = OutputSize();
    Bitmap image(static_cast<int>(size.x), static_cast<int>(size.y));
    // The size is checked first, so a failed size query ends as nullopt without a read into an
    // empty image.
    const bool read = image.Width() > 0 && image.Height() > 0 &&
                      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(), image.Width() * 4) == 0;
    // Unbound before the failure return, or later drawing meant for the window would land in the
    // canvas.
    if (fromCanvas) SDL_SetRenderTarget(renderer, nullptr);
    if (!read) {
        Log::Warning("Renderer: cannot read the frame: " + SdlError());
        return std::nullopt;
    }
    return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& png) {
    const auto frame = CaptureFrame();
    // Without a frame no file is written and the result is false.
    return frame && frame->SavePng(png);
}

void* Renderer::NativeWindow() const { return window; }

}  // namespace engine
