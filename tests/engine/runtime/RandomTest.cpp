// The engine generator: repeatable per seed, and inside its documented ranges.
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/Random.h"

namespace ks {
namespace {

// Generators a and b are drawn in lockstep. One draw of c may equal a's by chance, so the
// differences are gathered over all 100 draws.
TEST(RandomTest, SameSeedSameDrawsAndDifferentSeedsDiffer) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndCoversTheRest) {
    RandomGenerator g(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The values -2 to 2 make five, and the fixed seed makes the outcome the same on every run.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(g.Range(4, 4), 4) << "an empty range yields its lower bound";
}

TEST(RandomTest, FloatRangeStaysInsideBothBounds) {
    RandomGenerator g(9);
    for (int i = 0; i < 2000; ++i) {
        const float v = g.Range(0.8f, 1.2f);
        ASSERT_GE(v, 0.8f);
        // Unlike the integer range, the float range may return its upper bound.
        ASSERT_LE(v, 1.2f);
    }
}

}  // namespace
}  // namespace ks
