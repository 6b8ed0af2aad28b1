#pragma once

#include <array>
#include <cstdint>

namespace game {

class GameData;

// The lucky wheel's rules, apart from its popup: six weighted segments, the fixed first three
// spins, what each segment pays, and which spin button the popup offers.
class SpinRules {
public:
    static constexpr int SEGMENTS = 6;
    static constexpr std::array<int, SEGMENTS> ANGLES = {0, 60, 120, 180, 240, 300};
    static constexpr std::array<int, SEGMENTS> RATES = {3, 15, 7, 30, 10, 35};
    static constexpr int TOTAL_RATE = 100;

    enum class RewardKind { Hint, PieceHint, BoosterTime };
    struct Reward {
        RewardKind kind;
        int amount;
    };
    static Reward SegmentReward(int index);

    // The segment a uniform draw `r` in [0, TOTAL_RATE) lands on: each segment takes as many
    // draws as its weight (segment 0 takes 0..2, segment 5 takes 65..99).
    static int SegmentForDraw(int r);
    // The first three spins ever pay fixed segments (2, 4, then 0), whatever was drawn.
    static int ValidNumberSpin(int totalNumberOfSpin, int index);
    // The segment of a spin about to start: the draw, then the fixed first three.
    static int ChooseSegment(int r, int totalNumberOfSpin);
    // Adds the segment's reward to the stock, as a spin does when it starts.
    static void Claim(int index, GameData& data);

    // What the popup offers: the free button, the advert button, or the lock with countdowns.
    struct Buttons {
        bool freeSpin = false;
        bool adSpin = false;
        bool locked = false;
        bool freeCountdown = false;     // seconds to local midnight shown under the buttons
        int freeSpins = 0;              // "Free spin x" count
        std::int64_t adSecondsLeft = 0; // while locked: seconds until the advert spin returns
    };
    static Buttons CheckSpin(const GameData& data, std::int64_t now);
};

} // namespace game
