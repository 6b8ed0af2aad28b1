/*
 * Holds one persistent and at most one active scene, and swaps the active one in two steps:
 * LoadScene records a name, FlushPendingLoad carries it out.
 */
#include "engine/core/SceneManager.h"

#include "engine/base/Log.h"

namespace engine {

SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(const std::string& name, Builder builder) {
    builders[name] = std::move(builder);
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named '" + name + "' is registered");
        return false;
    }
    // A later request in the same frame replaces an earlier one.
    pending = name;
    return true;
}

Scene& SceneManager::ActiveScene() {
    if (!active) {
        active = std::make_unique<Scene>("Untitled");
    }
    return *active;
}

void SceneManager::FlushPendingLoad() {
    if (!pending) {
        return;
    }
    std::string name = std::move(*pending);
    // Reset before any callback runs, so a LoadScene made during the switch is kept for the next
    // flush.
    pending.reset();
    if (active) {
        active->Clear();
    }
    // Made active before the builder runs, so objects created without a scene land in it.
    active = std::make_unique<Scene>(name);
    Scene& scene = *active;
    builders.at(name)(scene);
    sceneLoaded.Raise(scene);
}

void SceneManager::UnloadAll() {
    if (active) {
        active->Clear();
    }
    if (persistent) {
        persistent->Clear();
    }
    active.reset();
}

} // namespace engine
