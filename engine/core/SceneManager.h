#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Scenes are built by registered builder functions. A load happens at the end of the current
// frame: every object not marked DontDestroyOnLoad is destroyed, the new scene is built, and
// sceneLoaded is raised.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return builders.count(name) != 0; }
    // Asks for a load at the end of the frame; false (and an error logged) for an unknown name.
    bool LoadScene(const std::string& name);
    bool HasPendingLoad() const { return pending.has_value(); }

    // The scene new root objects go to; an "Untitled" scene is made when none is loaded.
    Scene& ActiveScene();
    Scene& PersistentScene() { return *persistent; }
    Event<SceneManager, Scene&> sceneLoaded;

    // The first component of type T in the persistent and the active scene.
    template <class T> T* FindFirstObjectOfType(bool includeInactive = false) {
        if (T* found = persistent->FindFirst<T>(includeInactive)) {
            return found;
        }
        return active ? active->FindFirst<T>(includeInactive) : nullptr;
    }

    // Runs a pending load; the engine calls it at the end of the frame.
    void FlushPendingLoad();
    // Destroys every scene's objects (engine shutdown).
    void UnloadAll();

private:
    std::map<std::string, Builder> builders;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::optional<std::string> pending;
};

} // namespace engine
