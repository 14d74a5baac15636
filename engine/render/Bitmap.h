#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// A picture in memory: straight RGBA, 4 bytes a pixel, rows top to bottom, no padding.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);  // transparent black

    // PNG or JPEG; nullopt and a log line when missing or corrupt.
    static std::optional<Bitmap> Load(const std::filesystem::path& file);
    static std::optional<Bitmap> LoadFromMemory(const void* bytes, std::size_t size);
    // Load of each file, decoded side by side on a few threads; in the order given.
    static std::vector<std::optional<Bitmap>> LoadAll(const std::vector<std::filesystem::path>& files);
    bool SavePng(const std::filesystem::path& file) const;

    int Width() const { return width; }
    int Height() const { return height; }
    const std::uint8_t* Data() const { return pixels.data(); }
    std::uint8_t* Data() { return pixels.data(); }
    // RGBA of one pixel; the point must lie inside.
    const std::uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }

    // Pixels where any channel differs by more than `tolerance`; every pixel when the sizes differ.
    std::size_t MismatchCount(const Bitmap& other, int tolerance) const;

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
