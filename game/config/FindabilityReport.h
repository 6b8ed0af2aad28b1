#pragma once

#include "game/config/AssetProblem.h"
#include "game/config/Findability.h"

#include <string>
#include <vector>

namespace game {

// The findability figures of one level, and the rules and report the build keeps from them.
struct LevelFigures {
    int level = 0; // 1-based place in the catalogue, 0 for a template the catalogue does not name
    std::string file;
    std::vector<CatFindability> cats;

    float SpottedShare() const;
};

class FindabilityReport {
public:
    // Broken rules of one level: a cat that shows less than the least visible fraction, a level
    // far off its place on the difficulty curve, a guided first level whose cats 9 and 4 are not
    // in plain sight.
    static AssetProblems Check(const LevelFigures& level, int levelCount);

    // The report: one row per level (cats, mean and least visible fraction, mean contrast, share
    // spotted at the first framing and the curve's target), then the hardest cats of the game.
    static std::string Table(const std::vector<LevelFigures>& levels, int levelCount);

    // The cats of level 1 that the tutorial points at.
    static constexpr int GUIDED_CATS[2] = {9, 4};
    static constexpr int HARDEST_LISTED = 10;
};

} // namespace game
