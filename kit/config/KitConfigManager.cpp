/*
 * Fills a process-wide cache of config assets, keyed by concrete type, from a detached routine
 * whose outcome reaches the caller through a task. Get finds an asset only after the routine has
 * stored it, so callers wait for the task first.
 */
#include "kit/config/KitConfigManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "kit/config/DuplicateConfigError.h"
#include "kit/config/KitBaseConfig.h"
#include "kit/object/KitResource.h"

namespace kit {

std::map<std::type_index, std::shared_ptr<IConfig>>& KitConfigManager::Cache() {
    static std::map<std::type_index, std::shared_ptr<IConfig>> cache;
    return cache;
}

engine::Task<void> KitConfigManager::Load(std::vector<std::string> paths) {
    engine::TaskSource<void> done;
    engine::Engine::Current().System<engine::RoutineScheduler>().StartDetached(
        LoadAll(std::move(paths), done));
    return done.GetTask();
}

engine::Routine KitConfigManager::LoadAll(std::vector<std::string> paths,
                                          engine::TaskSource<void> done) {
    // From here the cache no longer keeps earlier assets alive, so pointers obtained from Get
    // before a reload must not be used.
    Cache() = {};
    try {
        for (const std::string& path : paths) {
            std::shared_ptr<KitBaseConfig> config;
            try {
                // Only NullReferenceError skips the path; another exception leaves the loop and
                // fails the task.
                config = co_await KitResource::LoadAsync<KitBaseConfig>(path);
            } catch (const NullReferenceError& e) {
                engine::Log::Error("Error parse to " + FullTypeName<IConfig>() + " from: " + path);
                engine::Log::Error(e.what());
                continue;
            }
            // Runs before the asset is stored, so one that throws here never enters the cache.
            config->OnMapValue();
            std::type_index type = typeid(*config);
            // The key is the object's dynamic type, not KitBaseConfig. On a duplicate, emplace
            // leaves the first asset in place.
            if (!Cache().emplace(type, config).second) {
                throw DuplicateConfigError("A config of type " + FullTypeName(typeid(*config)) +
                                           " is already loaded (second one at: " + path + ")");
            }
        }
        co_await engine::WaitFrames(1);
        done.SetResult();
    } catch (...) {
        done.SetError(std::current_exception());
    }
}

} // namespace kit
