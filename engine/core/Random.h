#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace engine {

// A small, fast generator (xoshiro256**) whose sequence depends only on its seed, so a run
// started with --seed N replays exactly. Not thread-safe: main thread, or one per worker.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t Next();
    // Uniform in [0, bound); 0 when bound is 0. Unbiased.
    std::uint64_t NextBelow(std::uint64_t bound);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between min and max (max itself only through float rounding).
    float Range(float min, float max);
    // Uniform in [0, 1).
    float Value();

    template <class T>
    void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[NextBelow(i)]);
        }
    }

    // The run's shared source: seeded from the system at first use unless SeedShared was called.
    // Game code takes a Random& or uses this one, never its own unseeded source.
    static Random& Shared();
    static void SeedShared(std::uint64_t seed);

private:
    std::uint64_t state[4];
};

}  // namespace engine
