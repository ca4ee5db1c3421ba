#pragma once
// The one random source of the game. Seeded by the engine, so a seeded headless run draws the
// same numbers frame by frame. The mapping from raw bits to ranges is our own (the standard
// distributions differ between library implementations).

#include <cstdint>

namespace velmora {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform real in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform real in [0, 1].
    static float Value();
    static std::uint64_t NextBits();
};

}  // namespace velmora
