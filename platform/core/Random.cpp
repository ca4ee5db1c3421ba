/*
 * Draws all numbers from one process-wide 64-bit Mersenne Twister, so each draw moves the sequence
 * on for every later caller.
 */
#include "platform/core/Random.h"

#include <random>

namespace velmora {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(1);
    return generator;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

std::uint64_t Random::NextBits() {
    return Generator()();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws no bits and leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span can exceed an int: -2147483648 to 2147483647 gives 4294967295.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextBits() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both ends exactly.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace velmora
