#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/Task.h"
#include "kit/config/IConfig.h"
#include "kit/config/TypeLoadError.h"
#include "kit/object/TypeName.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace kit {

// Loads a list of config assets once and hands them out by exact type for the rest of the run.
class KitConfigManager {
public:
    // Replaces the cache, loads each path in order (calling OnMapValue on each asset), yields
    // one frame and completes. A path that is missing or not a config asset is logged and
    // skipped; an error raised by an asset (or a second asset of the same type) fails the task,
    // keeping the assets handled before it.
    static engine::Task<void> Load(std::vector<std::string> paths);

    // The loaded asset of exactly type T; raises TypeLoadError when none was loaded.
    template <class T> static T* Get() {
        auto it = Cache().find(typeid(T));
        if (it == Cache().end()) {
            throw TypeLoadError("Unload config by type " + FullTypeName<T>());
        }
        return dynamic_cast<T*>(it->second.get());
    }
    static void Clear() { Cache().clear(); }

private:
    static std::map<std::type_index, std::shared_ptr<IConfig>>& Cache();
    static engine::Routine LoadAll(std::vector<std::string> paths, engine::TaskSource<void> done);
};

} // namespace kit
