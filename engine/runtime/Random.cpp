#include "engine/runtime/Random.h"

#include "engine/runtime/Engine.h"

namespace ks {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

// xoshiro256** seeded through splitmix64: small, fast, and the same on every platform.
void RandomGenerator::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& s : state_) s = SplitMix(x);
}

uint64_t RandomGenerator::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without the bias of a modulo.
    const uint64_t r = (NextU64() >> 32) * span >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float RandomGenerator::Value() {
    // 24 bits give every float in [0, 1] on an even grid, both ends included.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

namespace Random {

RandomGenerator& Generator() {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->Rng();
    static RandomGenerator fallback;  // tools without an engine still get repeatable draws
    return fallback;
}

void InitState(uint64_t seed) {
    Generator().Seed(seed);
}

}  // namespace Random
}  // namespace ks
