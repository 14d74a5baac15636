/*
 * Reads pictures from files or memory into tightly packed RGBA bytes, writes them as PNG and
 * compares them. Every load ends in FromSurface, which converts whatever format the decoder
 * produced and frees the SDL surfaces. A failed load is logged and gives an empty optional.
 * LoadAll runs Load on a few threads at once, after the decoders have been set up.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Takes ownership of `surface` (may be null) and converts it to straight RGBA.
std::optional<Bitmap> FromSurface(SDL_Surface* surface, const std::string& what) {
    // Callers pass the decoder's result straight in, so a failed decode is reported here.
    if (!surface) {
        Log::Warning("Bitmap: cannot read " + what + ": " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so the source is released on both paths.
    SDL_FreeSurface(surface);
    if (!rgba) {
        Log::Warning("Bitmap: cannot convert " + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    Bitmap image(rgba->w, rgba->h);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad its rows: pitch can exceed the 4 bytes per pixel that
    // the bitmap uses.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Data() + rowBytes * y, static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// The image library sets up its decoders on first use; pictures are decoded from several
// threads, so that happens once, before any of them.
void PrepareDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

// Negative sizes become 0. The buffer is sized from the clamped members, not the parameters, so
// width and height must be declared before pixels. It starts as transparent black.
Bitmap::Bitmap(int w, int h)
    : width(std::max(0, w)), height(std::max(0, h)), pixels(static_cast<std::size_t>(width) * height * 4, 0) {}

std::optional<Bitmap> Bitmap::Load(const std::filesystem::path& file) {
    PrepareDecoders();
    return FromSurface(IMG_Load(file.string().c_str()), file.string());
}

std::optional<Bitmap> Bitmap::LoadFromMemory(const void* bytes, std::size_t size) {
    // SDL takes the length as an int, so a larger buffer is refused before the cast below.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Log::Warning("Bitmap: no picture in a buffer of " + std::to_string(size) + " bytes");
        return std::nullopt;
    }
    PrepareDecoders();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // The 1 makes the image library close the stream, even when decoding fails.
    return FromSurface(stream ? IMG_Load_RW(stream, 1) : nullptr, "a picture in memory");
}

// Results keep the order of files, with an empty optional where one failed.
std::vector<std::optional<Bitmap>> Bitmap::LoadAll(const std::vector<std::filesystem::path>& files) {
    PrepareDecoders();
    std::vector<std::optional<Bitmap>> pictures(files.size());
    std::atomic<std::size_t> next{0};
    auto decode = [&] {
        // Each next++ hands an index to one thread only, and the vector is never resized, so the
        // threads write to separate elements without a lock.
        for (std::size_t i = next++; i < files.size(); i = next++) pictures[i] = Load(files[i]);
    };
    // The count includes the calling thread: 10 files on 8 cores give 4, so 3 threads are started.
    // An unknown core count is reported as 0 and raised to 1.
    const std::size_t helpers = std::min<std::size_t>(files.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < helpers; ++i) {
        try {
            threads.emplace_back(decode);
        } catch (const std::system_error&) {
            break;  // fewer threads: the caller's thread decodes the rest
        }
    }
    decode();
    // The threads use local variables by reference, so they must end before the return.
    for (auto& thread : threads) thread.join();
    return pictures;
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    if (width == 0 || height == 0) {
        Log::Warning("Bitmap: an empty picture is not written to " + file.string());
        return false;
    }
    // SDL only reads the pixels here; the surface does not own them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning("Bitmap: cannot wrap pixels for " + file.string() + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) Log::Warning("Bitmap: cannot write " + file.string() + ": " + IMG_GetError());
    return ok;
}

// Counts pixels, not channels: one that differs in several channels counts once. With tolerance 2,
// 100 against 102 matches and 100 against 103 does not. For different sizes the contents are not
// compared: 4x2 against 3x5 gives 4 * 5 = 20.
std::size_t Bitmap::MismatchCount(const Bitmap& other, int tolerance) const {
    if (width != other.width || height != other.height)
        return static_cast<std::size_t>(std::max(width, other.width)) * std::max(height, other.height);
    std::size_t count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int{pixels[i + c]} - int{other.pixels[i + c]}) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

}  // namespace engine
