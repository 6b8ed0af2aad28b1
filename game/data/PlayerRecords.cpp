#include "game/data/PlayerRecords.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"

#include <memory>

namespace game {

bool PlayerRecords::LoadAtStart() {
    // Asked before loading: a stored record that is damaged is still a player's, not a new one.
    bool newPlayer = !engine::Prefs::Has(GameData::KEY);
    GameData::Load();
    GameRecord::Load();
    CatCollectionData::Load();
    if (newPlayer) {
        GameData::SetInstance(GameData::CreateGameData());
        GameData::Save();
        if (!CatCollectionData::Instance()) {
            CatCollectionData::Save(std::make_unique<CatCollectionData>());
        }
        engine::Log::Info("level play: a new player");
        return true;
    }
    GameData::Instance()->CheckNewDay();
    return false;
}

void PlayerRecords::SaveAll() {
    GameRecord::Save();
    CatCollectionData::Save();
    GameData::Save(); // flushes the store
}

} // namespace game
