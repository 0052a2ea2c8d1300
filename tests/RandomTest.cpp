/*
 * Pins the generator to a known output stream, then checks both ends of its float and int ranges.
 * Each test seeds its own generator, so a failure repeats exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/Random.h"

using leap::Random;

TEST(RandomTest, MatchesTheReferenceGenerator) {
    // Outputs of the reference pcg32 seeded with 42 on stream 54.
    Random random(42);
    const std::vector<std::uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t value : expected) EXPECT_EQ(random.next(), value);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(7), b(7), other(8);
    std::vector<std::uint32_t> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.next());
        EXPECT_EQ(first.back(), b.next());
        // Once a difference is found the short circuit stops drawing from other, since one
        // mismatch is enough.
        differs = differs || first.back() != other.next();
    }
    EXPECT_TRUE(differs);
    // Reseeding after 100 draws must lead back to the start of the sequence.
    a.reseed(7);
    for (std::uint32_t value : first) EXPECT_EQ(a.next(), value);
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    Random random(1);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.range(-2.5f, 3.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 3.0f);
    }
    EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, IntRangeIsHalfOpenAndReachesEveryValue) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int v = random.range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    for (int i = 0; i < 1000; ++i) {
        // This span is 4294967295 and does not fit in an int, so range has to work out the width
        // in a wider or unsigned type.
        const int v = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, EmptyIntRangeGivesMin) {
    Random random(5);
    EXPECT_EQ(random.range(5, 5), 5);
    // Reversed ends count as empty too.
    EXPECT_EQ(random.range(5, 2), 5);
}
