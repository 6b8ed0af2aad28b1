#pragma once

#include "game/config/AssetProblem.h"
#include "game/config/LevelLayout.h"

namespace game {

// The rules a level keeps for play to be fair and saved records to stay valid, shared by the
// game (which refuses a broken level) and the build's validator (which fails the build on one):
// cats numbered 1..N in hierarchy order, every hit area a finger wide at the largest zoom, no hit
// area wholly under another, every cat inside the map.
class LevelRules {
public:
    static AssetProblems Check(const LevelLayout& layout, const ScreenFraming& framing = {});

    // "cat 4 ("Cat_4")", how problems point at a cat.
    static std::string CatName(const CatLayout& cat);
};

} // namespace game
