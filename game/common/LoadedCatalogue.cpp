/*
 * Turns the config manager's load error into null, so callers test a pointer instead of catching;
 * any other exception passes through to them.
 */
#include "game/common/LoadedCatalogue.h"

#include "engine/base/Log.h"
#include "game/config/CollectionItemConfig.h"
#include "kit/config/KitConfigManager.h"
#include "kit/config/TypeLoadError.h"

namespace game {

const CollectionItemConfig* LoadedCatalogue() {
    try {
        return kit::KitConfigManager::Get<CollectionItemConfig>();
    } catch (const kit::TypeLoadError& error) {
        engine::Log::Info(std::string("no catalogue: ") + error.what());
        return nullptr;
    }
}

} // namespace game
