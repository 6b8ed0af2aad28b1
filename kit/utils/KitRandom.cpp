/*
 * Keeps one generator, created at first use, that Seed restarts and both Range overloads advance,
 * so results depend on the order of calls.
 */
#include "kit/utils/KitRandom.h"

#include <chrono>

namespace kit {

std::mt19937& KitRandom::Generator() {
    static std::mt19937 random(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

void KitRandom::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

// `low` must not exceed `high`.
int KitRandom::Range(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(Generator());
}

float KitRandom::Range(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(Generator());
}

} // namespace kit
