/*
 * Turns a random draw into a wheel segment, a segment into a reward, and the player's spin state
 * into the set of buttons to show. It keeps no state: callers pass in the draw, the spin total,
 * the data and the time.
 */
#include "game/lobby/spin/SpinRules.h"

#include "game/GameConst.h"
#include "game/data/GameData.h"

#include <algorithm>

namespace game {

SpinRules::Reward SpinRules::SegmentReward(int index) {
    static constexpr Reward REWARDS[SEGMENTS] = {
        {RewardKind::Hint, 3},      {RewardKind::PieceHint, 6},  {RewardKind::BoosterTime, 2},
        {RewardKind::PieceHint, 3}, {RewardKind::PieceHint, 12}, {RewardKind::PieceHint, 1}};
    // Out-of-range indices are clamped: -1 pays like segment 0, 9 like segment 5.
    return REWARDS[std::clamp(index, 0, SEGMENTS - 1)];
}

// The running sums are 3, 18, 25, 55, 65 and 100, so r = 20 passes 3 and 18 and stops at segment
// 2. A draw of 100 or more falls through to segment 0.
int SpinRules::SegmentForDraw(int r) {
    int sum = 0;
    for (int i = 0; i < SEGMENTS; ++i) {
        sum += RATES[i];
        // Strictly greater: a segment of weight w takes exactly w of the 100 draws.
        if (sum > r) {
            return i;
        }
    }
    return 0;
}

int SpinRules::ValidNumberSpin(int totalNumberOfSpin, int index) {
    static constexpr int FIRST_SPINS[] = {2, 4, 0};
    if (totalNumberOfSpin >= 0 && totalNumberOfSpin < 3) {
        return FIRST_SPINS[totalNumberOfSpin];
    }
    return index;
}

int SpinRules::ChooseSegment(int r, int totalNumberOfSpin) {
    return ValidNumberSpin(totalNumberOfSpin, SegmentForDraw(r));
}

void SpinRules::Claim(int index, GameData& data) {
    Reward reward = SegmentReward(index);
    switch (reward.kind) {
    case RewardKind::Hint:
        data.AddHint(reward.amount);
        break;
    case RewardKind::PieceHint:
        data.AddPieceHint(reward.amount);
        break;
    case RewardKind::BoosterTime:
        data.AddTimeUp(reward.amount);
        break;
    }
}

SpinRules::Buttons SpinRules::CheckSpin(const GameData& data, std::int64_t now) {
    Buttons b;
    b.freeSpins = data.TotalCanFreeSpin();
    if (data.CanSpinFree()) {
        b.freeSpin = true;
        // The early return leaves the advert button, the lock and the countdown off while a free
        // spin is left.
        return b;
    }
    b.freeCountdown = true;
    if (data.CanSpinAds()) {
        b.adSpin = true;
    } else {
        b.locked = true;
        b.adSecondsLeft = std::max<std::int64_t>(0, data.LastSpinUnixTime() +
                                                        GameConst::TIMER_RELOAD_SPIN_AD - now);
    }
    return b;
}

} // namespace game
