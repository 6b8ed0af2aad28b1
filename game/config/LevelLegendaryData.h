#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// The timing entry of one legendary level; only the time limit drives play.
class LevelLegendaryData {
public:
    LevelLegendaryData() = default;
    LevelLegendaryData(int id, int totalTime, std::vector<std::string> magics)
        : id(id), totalTime(totalTime), magics(std::move(magics)) {}

    int ID() const { return id; }
    // The level's time limit in seconds.
    int TotalTime() const { return totalTime; }
    const std::vector<std::string>& Magics() const { return magics; }

private:
    int id = 0;
    int totalTime = 0;
    std::vector<std::string> magics;
};

} // namespace game
