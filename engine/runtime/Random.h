#pragma once
// Random: the one engine generator, seeded per run so that a run is repeatable.
// The algorithms are our own (not std distributions) so the draws are the same on every standard library.

#include <cstdint>

namespace ks {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();

private:
    uint64_t state_[4];
};

namespace Random {
// The engine's generator for this run.
RandomGenerator& Generator();
void InitState(uint64_t seed);
inline int Range(int a, int b) {
    return Generator().Range(a, b);
}
inline float Range(float a, float b) {
    return Generator().Range(a, b);
}
inline float Value() {
    return Generator().Value();
}
}  // namespace Random

}  // namespace ks
