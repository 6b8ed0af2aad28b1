#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace contentgen {

// A small deterministic generator (splitmix64). Standard distributions differ between library
// versions, so every draw is computed here to keep the content identical on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    Rng(std::string_view name, uint64_t seed) : Rng(Hash(name) ^ seed) {}

    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }
    double Sign() { return Chance(0.5) ? 1.0 : -1.0; }
    template <class T> const T& Pick(const std::vector<T>& items) {
        return items[size_t(Next() % items.size())];
    }

    static uint64_t Hash(std::string_view text) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : text) {
            h = (h ^ c) * 1099511628211ull;
        }
        return h;
    }

private:
    uint64_t state;
};

} // namespace contentgen
