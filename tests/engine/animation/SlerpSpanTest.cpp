// SlerpSpan stands in for Quaternion::Slerp when a track is sampled: the poses it gives must be the very
// same bits, or a character's bones (and the colliders on them) would move differently.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "engine/animation/SlerpSpan.h"

namespace ks {
namespace {

// Comparing bit patterns is stricter than == in one way and looser in another: 0.0 and -0.0 differ
// here, while a NaN matches a NaN with identical bits. A quaternion and its negation are the same
// rotation but do not pass.
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
           std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

// Quaternion::Slerp is the reference, so this checks agreement with it, not that either result is
// a correct rotation. The message prints floats at stream precision, so two values can read alike
// and still differ in their last bits.
void ExpectSlerpAt(const Quaternion& from, const Quaternion& to, float t) {
    const Quaternion expected = Quaternion::Slerp(from, to, t);
    const Quaternion got = SlerpSpan::Between(from, to).At(t);
    EXPECT_TRUE(SameBits(got, expected))
        << "t " << t << ": got (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << "), slerp ("
        << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

TEST(SlerpSpanTest, GivesSlerpsBitsForTheCasesItTellsApart) {
    // yaw170 * yaw170 below is a turn of 340 degrees. Its half angle is 170 against 5 for yaw10,
    // so their dot product is cos(165), about -0.97, which is the negative sign that calls for a
    // flip.
    const Quaternion yaw10 = Quaternion::AngleAxis(10.f, Vector3::Up());
    const Quaternion yaw170 = Quaternion::AngleAxis(170.f, Vector3::Up());
    const Quaternion flipped = {-yaw10.x, -yaw10.y, -yaw10.z, -yaw10.w};
    const struct {
        const char* name;
        Quaternion from, to;
    } cases[] = {
        {"the same key twice", yaw10, yaw10},
        {"a tiny turn (blended linearly)", yaw10, Quaternion::AngleAxis(10.0001f, Vector3::Up())},
        {"the long way round (the far end flipped)", yaw10, yaw170 * yaw170},
        {"the same rotation spelled negated", yaw10, flipped},
        {"ends not of unit length", {0.f, 0.2f, 0.f, 2.f}, {0.5f, 0.f, 0.f, 0.5f}},
        {"a zero quaternion (identity once normalised)", {0.f, 0.f, 0.f, 0.f}, yaw170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The times include both ends and values outside 0 to 1, so the two must also agree on how
        // they treat -0.5 and 1.5.
        for (float t : {-0.5f, 0.f, 0.25f, 0.5f, 0.999f, 1.f, 1.5f}) ExpectSlerpAt(c.from, c.to, t);
    }
}

TEST(SlerpSpanTest, GivesSlerpsBitsForRandomKeys) {
    // The fixed seed repeats the same keys on each run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> component(-1.f, 1.f), time(0.f, 1.f);
    for (int i = 0; i < 2000; ++i) {
        // Braces evaluate their elements left to right, so the draws go to the components in a
        // fixed order. The keys are deliberately left unnormalised.
        const Quaternion from{component(rng), component(rng), component(rng), component(rng)};
        const Quaternion to{component(rng), component(rng), component(rng), component(rng)};
        ExpectSlerpAt(from, to, time(rng));
    }
}

}  // namespace
}  // namespace ks
