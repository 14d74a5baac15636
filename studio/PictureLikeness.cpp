/*
 * Reduces pictures to signatures and measures how far apart two signatures are. Both kinds of
 * picture go through Downscale to a fixed grid of samples and through Hash to a bit pattern.
 * OfPicture adds mean colours, while OfMove first subtracts the background shared by the frames.
 * Between averages the differences over paired looks, and Closeness scales them by the limits so
 * that one number decides.
 */
#include "studio/PictureLikeness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace studio {
namespace {

constexpr int kSide = 32;  // the grey picture the hash is taken of
constexpr int kLow = PictureLikeness::kLow;
constexpr float kBackdrop = 128;  // transparent parts look like a mid-grey page

using Samples = std::array<std::array<std::array<float, 3>, kSide>, kSide>;

// Row u holds the cosine wave of frequency u sampled at the kSide positions. It is built once, as
// each hash needs the same values.
const std::array<std::array<double, kSide>, kLow>& Cosines() {
    static const auto table = [] {
        std::array<std::array<double, kSide>, kLow> t{};
        for (int u = 0; u < kLow; ++u)
            for (int x = 0; x < kSide; ++x) t[u][x] = std::cos((2 * x + 1) * u * std::numbers::pi / (2 * kSide));
        return t;
    }();
    return table;
}

// Box-filters a region down to kSide x kSide colour samples over the backdrop.
Samples Downscale(const PngImage& image, int left, int top, int width, int height) {
    Samples small{};
    for (int sy = 0; sy < kSide; ++sy) {
        // A box covers at least one row even when the picture is smaller than the grid. At height
        // 100 the first box is rows 0 to 2; at height 16 it would be empty without the max, and
        // the mean would divide by zero.
        const int y0 = top + sy * height / kSide, y1 = std::max(y0 + 1, top + (sy + 1) * height / kSide);
        for (int sx = 0; sx < kSide; ++sx) {
            const int x0 = left + sx * width / kSide, x1 = std::max(x0 + 1, left + (sx + 1) * width / kSide);
            std::array<double, 3> sum{};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const auto* p = image.Pixel(x, y);
                    const double alpha = p[3] / 255.0;
                    // A fully transparent pixel counts as 128 whatever colour is stored under it.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * alpha + kBackdrop * (1 - alpha);
                }
            }
            const double count = static_cast<double>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c) small[sy][sx][c] = static_cast<float>(sum[c] / count);
        }
    }
    return small;
}

PictureLikeness::Bits Hash(const Samples& small) {
    const auto& cosines = Cosines();
    // Rows first, then columns: the transform is separable.
    std::array<std::array<double, kLow>, kSide> rows{};
    for (int y = 0; y < kSide; ++y) {
        for (int u = 0; u < kLow; ++u) {
            double sum = 0;
            for (int x = 0; x < kSide; ++x) {
                const auto& p = small[y][x];
                sum += (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * cosines[u][x];
            }
            rows[y][u] = sum;
        }
    }
    std::vector<double> coefficients;
    for (int v = 0; v < kLow; ++v) {
        for (int u = 0; u < kLow; ++u) {
            if (u == 0 && v == 0) continue;  // the constant term says only how bright it is
            double sum = 0;
            for (int y = 0; y < kSide; ++y) sum += rows[y][u] * cosines[v][y];
            coefficients.push_back(sum);
        }
    }
    // Sorted in a copy, because nth_element reorders and bit i must stay tied to one frequency.
    // With 63 values, index 31 is the true median, so at most 31 bits are set.
    auto sorted = coefficients;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    PictureLikeness::Bits bits;
    for (std::size_t i = 0; i < coefficients.size(); ++i) bits[i] = coefficients[i] > median;
    return bits;
}

}  // namespace

PictureLikeness::Signature PictureLikeness::OfPicture(const PngImage& image) {
    const auto small = Downscale(image, 0, 0, image.width, image.height);
    Look look;
    constexpr int kCell = kSide / kGrid;
    for (int sy = 0; sy < kSide; ++sy)
        for (int sx = 0; sx < kSide; ++sx)
            for (int c = 0; c < 3; ++c) look.colours[(sy / kCell) * kGrid + sx / kCell][c] += small[sy][sx][c];
    for (auto& cell : look.colours)
        for (auto& channel : cell) channel /= kCell * kCell;
    look.shape = Hash(small);
    return {false, {look}};
}

PictureLikeness::Signature PictureLikeness::OfMove(const PngImage& image, int columns, int rows, int frames) {
    // Both counts must be above zero. Pixels left over by the division are ignored at the right
    // and bottom edges.
    const int cellWidth = image.width / columns, cellHeight = image.height / rows;
    // Keeps reads inside the sheet and leaves at least one frame, so the signature is not empty.
    frames = std::clamp(frames, 1, columns * rows);
    std::vector<Samples> cells;
    for (int frame = 0; frame < frames; ++frame)
        cells.push_back(
            Downscale(image, (frame % columns) * cellWidth, (frame / columns) * cellHeight, cellWidth, cellHeight));
    // The median frame is the scene without its players: they never stand
    // on one spot for most of the move.
    Samples background{};
    std::vector<float> values(cells.size());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 3; ++c) {
                for (std::size_t f = 0; f < cells.size(); ++f) values[f] = cells[f][y][x][c];
                std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
                // For 10, 12, 200 and 14 this picks 14, the upper middle value, so the one frame
                // with a player at 200 does not shift the background; a mean would give 59.
                background[y][x][c] = values[values.size() / 2];
            }
    Signature signature{true, {}};
    for (auto& cell : cells) {
        // The absolute difference lets dark and light players count equally. A frame equal to the
        // background becomes all zeros and hashes to no set bits.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 3; ++c) cell[y][x][c] = std::abs(cell[y][x][c] - background[y][x][c]);
        // Colours stay zero, so the colour distance between two moves is 0.
        signature.looks.push_back({Hash(cell), {}});
    }
    return signature;
}

PictureLikeness::Distance PictureLikeness::Between(const Signature& a, const Signature& b) {
    // Far beyond the limits, so Closeness comes out above 1.
    if (!Comparable(a, b)) return {kBits, std::numeric_limits<double>::infinity()};
    // Frames are paired at the same point of each move, so one animation
    // drawn over more frames still meets itself.
    const std::size_t pairs = std::max(a.looks.size(), b.looks.size());
    Distance distance;
    for (std::size_t i = 0; i < pairs; ++i) {
        // First frames meet and last frames meet. With 4 and 10 frames there are 10 pairs, and
        // pair 3 compares frame 3 * 3 / 9 = 1 with frame 3 * 9 / 9 = 3. A single pair is handled
        // apart because pairs - 1 would be a zero divisor.
        const auto& lookA = a.looks[pairs == 1 ? 0 : i * (a.looks.size() - 1) / (pairs - 1)];
        const auto& lookB = b.looks[pairs == 1 ? 0 : i * (b.looks.size() - 1) / (pairs - 1)];
        distance.shape += static_cast<double>((lookA.shape ^ lookB.shape).count());
        double squares = 0;
        for (int cell = 0; cell < kGrid * kGrid; ++cell)
            for (int c = 0; c < 3; ++c) {
                const double d = lookA.colours[cell][c] - lookB.colours[cell][c];
                squares += d * d;
            }
        // Divided by the 16 cells, not by their 48 channels, so black against white gives about
        // 442.
        distance.colour += std::sqrt(squares / (kGrid * kGrid));
    }
    distance.shape /= static_cast<double>(pairs);
    distance.colour /= static_cast<double>(pairs);
    return distance;
}

double PictureLikeness::Closeness(const Signature& a, const Signature& b) {
    const auto distance = Between(a, b);
    if (a.move && b.move) return distance.shape / kAlikeMove;
    // The larger share wins, so both must be within their limits: shape 4 and colour 45 give
    // max(0.5, 1.5) = 1.5, which is not alike.
    return std::max(distance.shape / kAlikeShape, distance.colour / kAlikeColour);
}

}  // namespace studio
