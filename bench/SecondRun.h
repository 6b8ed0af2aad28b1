#pragma once

// What the start-up benchmarks share: a scratch folder, the built content and a store as a
// player's second run finds it.

#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/entry/GameEntry.h"
#include "kit/config/KitConfigManager.h"
#include "kit/object/KitResource.h"
#include "sdk/services/ConsentAnswer.h"

#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace benchrun {

// A temporary folder made once per process.
inline std::filesystem::path Folder() {
    static std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "catseek-bench-XXXXXX");
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

// The built content, or $CATSEEK_CONTENT_DIR when set (a bench tree that built no content).
inline std::filesystem::path ContentDir() {
    const char* dir = std::getenv("CATSEEK_CONTENT_DIR");
    return dir && *dir ? dir : CATSEEK_CONTENT_DIR;
}

// A store as a second run finds it: a player, consent given, the tutorial done.
inline void PrepareStore() {
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    engine::Prefs::SetInt(game::KitEntryScene::NEW_GAME_KEY, 1);
    engine::Prefs::SetInt("gameplay_tutorial", 1);
    engine::Prefs::SetString(sdk::ConsentAnswer::KEY, sdk::ConsentAnswer::Agree().Serialize());
    // The first counted open: no app-open advert is awaited, so the load ends at the gate.
    game::KitEntryScene::AppOpenCount.Set(0);
    game::GameData::SetInstance(nullptr);
    game::GameRecord::Save(nullptr);
    game::CatCollectionData::Save(nullptr);
    kit::KitConfigManager::Clear();
    kit::KitResource::Clear();
    engine::Resources::ClearCache();
}

} // namespace benchrun
