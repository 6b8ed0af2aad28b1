#pragma once

#include <cstdint>
#include <random>

namespace kit {

// The one random source every random choice of the game draws from (shuffles, praise texts,
// tilts), so that a run started with the same seed makes the same choices. Seeded once at start
// (from --seed, else the clock); before that it is seeded from the clock at first use.
class KitRandom {
public:
    static void Seed(std::uint32_t seed);
    static std::mt19937& Generator();
    // A whole number in [low, high], both included.
    static int Range(int low, int high);
    // A number in [low, high).
    static float Range(float low, float high);
};

} // namespace kit
