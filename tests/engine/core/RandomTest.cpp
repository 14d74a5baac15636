/*
 * Checks the seeded random generator: equal seeds give equal sequences, ranges keep their bounds,
 * and a shuffle only reorders. Fixed seeds make the statistical checks give the same result on
 * every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"

namespace engine::testing {
namespace {

// Takes the generator by reference, so a second call on the same one carries on where the first
// stopped.
std::vector<std::uint64_t> Sequence(Random& random, int count) {
    std::vector<std::uint64_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Next());
    return values;
}

TEST(RandomTest, SameSeedSameSequence) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 42ULL, ~0ULL}) {
        Random a(seed);
        Random b(seed);
        EXPECT_EQ(Sequence(a, 100), Sequence(b, 100)) << seed;
    }
    Random one(1);
    Random two(2);
    EXPECT_NE(Sequence(one, 10), Sequence(two, 10));

    // Seeding the shared generator again restarts its sequence, whatever was drawn in between.
    Random::SeedShared(7);
    const auto first = Sequence(Random::Shared(), 20);
    Random::SeedShared(7);
    EXPECT_EQ(Sequence(Random::Shared(), 20), first);
}

// The integer range excludes its upper bound, so -3 to 4 has seven values, shifted by 3 to index
// counts. 7000 draws give about 1000 for each, and 800 leaves ample room for chance.
TEST(RandomTest, RangesStayInBoundsAndReachEveryValue) {
    Random random(123);
    std::array<int, 7> counts{};
    for (int i = 0; i < 7000; ++i) {
        const int v = random.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++counts[static_cast<std::size_t>(v + 3)];
    }
    for (int c : counts) EXPECT_GT(c, 800);
    // An empty or reversed range yields its lower bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // The width of this range, 2^32 - 1, does not fit in an int, so the generator must not compute
    // it as one.
    const int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float f = random.Range(-1.3f, 1.3f);
        ASSERT_GE(f, -1.3f);
        // Unlike the integer range, the float range may return its upper bound.
        ASSERT_LE(f, 1.3f);
    }
}

TEST(RandomTest, ShuffleIsAPermutationFixedByTheSeed) {
    std::vector<int> a(20);
    std::iota(a.begin(), a.end(), 0);
    std::vector<int> b = a;
    Random ra(9);
    Random rb(9);
    ra.Shuffle(std::span<int>(a));
    rb.Shuffle(std::span<int>(b));
    // Equal seeds shuffle equally; the sorted copy then shows that no element was lost or doubled,
    // and the last check that the order did change.
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(a, expected);
}

}  // namespace
}  // namespace engine::testing
