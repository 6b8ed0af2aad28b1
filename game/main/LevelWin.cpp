/*
 * Moves the player past a won level and then stores what the win brought. AdvanceProgress returns
 * the level as it was before the step, and that number has to be passed to UnlockAndSave, because
 * GameData has moved on by then.
 */
#include "game/main/LevelWin.h"

#include "engine/base/Log.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"

#include <memory>
#include <string>

namespace game {

int LevelWin::AdvanceProgress(const CollectionItemConfig& config) {
    GameData* data = GameData::Instance();
    if (!data) {
        // The 0 returned here makes UnlockAndSave skip the unlock.
        engine::Log::Error("Win without a loaded player: progress not advanced");
        return 0;
    }
    int level = data->level;
    data->NextLevel(config.IsLegendMode(level));
    return level;
}

void LevelWin::UnlockAndSave(int level, const CollectionItemConfig& config) {
    if (level > 0 && config.IsLevelUnlockCat(level)) {
        if (!CatCollectionData::Instance()) {
            // No collection stored yet: start one rather than lose the unlock.
            CatCollectionData::Save(std::make_unique<CatCollectionData>());
        }
        // Fetched again rather than kept from the check above, which may have found no instance.
        CatCollectionData* collection = CatCollectionData::Instance();
        collection->showNotifyCollectionCat = true;
        int id = config.GetCatIdUnlock(level);
        collection->NotifyCat(id);
        collection->UnlockCat(id, config.IsLegendMode(level));
        engine::Log::Info("Unlock cat " + std::to_string(id));
        // Saved after the flag, the notice and the unlock are set, so all three are part of what
        // is written.
        CatCollectionData::Save();
    }
    GameData::Save();
}

} // namespace game
