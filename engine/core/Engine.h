#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tracked.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;

// The engine: scenes, the frame clock, the per-frame lists and the systems. The backend (or a
// test) measures the frame and calls Step with its length. One engine is current at a time;
// constructing one makes it current.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame of `seconds` (clamped to the time state's maximumDeltaTime).
    void Step(double seconds);

    SceneManager& Scenes() { return *scenes; }
    TimeState& Clock() { return timeState; }
    const TimeState& Clock() const { return timeState; }
    // Whether a frame is running (between the start of Step and its end-of-frame flush).
    bool InFrame() const { return inFrame; }

    // The system of type T, made on first use.
    template <class T> T& System() {
        for (auto& entry : systems) {
            if (entry.type == typeid(T)) {
                return static_cast<T&>(*entry.system);
            }
        }
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddSystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T> T* FindSystem() {
        for (auto& entry : systems) {
            if (entry.type == typeid(T)) {
                return static_cast<T*>(entry.system.get());
            }
        }
        return nullptr;
    }

    // The per-frame component list and deferred destroys (used by GameObject and Component).
    void AddToRunner(Component& component);
    void RemoveFromRunner(Component& component);
    void QueueStart(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    // Runs queued destroys now; the frame's end does this.
    void FlushDestroys();

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void RunStarts();
    void RunUpdates(bool late);
    void CompactRunner();

    std::unique_ptr<SceneManager> scenes;
    TimeState timeState;
    std::vector<SystemEntry> systems;
    std::vector<Component*> runner; // null slots are compacted after each pass
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<Component>> startBatch;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    bool runnerDirty = false;
    int runnerPasses = 0;
    bool inFrame = false;
    Engine* previous = nullptr;
};

} // namespace engine
