/*
 * Loads a layout's prefab by path and instantiates it under the given parent; a failed load is
 * logged with its reason.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace engine {

GameObject* Layout::Instantiate(std::string_view path, Transform* parent) {
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Log::Error("Layout '" + std::string(path) + "' cannot be loaded: " + prefab.Error());
        return nullptr;
    }
    return &(*prefab)->Instantiate(parent);
}

} // namespace engine
