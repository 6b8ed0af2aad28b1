/*
 * Reads the stock anew on each call, counting absent game data as zero.
 */
#include "game/main/hud/BoosterTimeButton.h"

#include "game/data/GameData.h"

namespace game {

int BoosterTimeButton::GetNumTool() const {
    GameData* data = GameData::Instance();
    return data ? data->timeup : 0;
}

} // namespace game
