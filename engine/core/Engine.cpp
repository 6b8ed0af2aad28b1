/*
 * Runs each frame in a fixed order: clock, system PreUpdate, queued Starts, component Update,
 * system Update, component LateUpdate, system LateUpdate and EndOfFrame, then destroys and the
 * pending scene load. Components leave the per-frame list through the slot index stored in them,
 * so whatever moves an entry must update that index. Queued destroys wait for the frame's end or
 * an explicit flush.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine() : scenes(std::make_unique<SceneManager>()), previous(current) {
    current = this;
    runner.reserve(1024);
    pendingStarts.reserve(256);
    startBatch.reserve(256);
}

Engine::~Engine() {
    // Scenes go first: their OnDestroy callbacks may still use systems.
    Engine* saved = current;
    // Callbacks run by the unload may call Engine::Current(), which must give this engine even if
    // another became current since.
    current = this;
    scenes->UnloadAll();
    FlushDestroys();
    scenes.reset();
    systems.clear();
    current = (saved == this) ? previous : saved;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

Engine* Engine::TryCurrent() {
    return current;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    int order = system->Order();
    // Inserts before the first system with a higher order, so equal orders keep the order they
    // were made in: adding 5 to 0, 5, 10 puts it just before 10.
    auto at = std::find_if(systems.begin(), systems.end(),
                           [order](const SystemEntry& e) { return e.system->Order() > order; });
    systems.insert(at, SystemEntry{type, std::move(system)});
}

void Engine::Step(double seconds) {
    inFrame = true;
    TimeState& t = timeState;
    // Caps a long stall: with a maximum of 0.1, a 2.5 second frame counts as 0.1, and a negative
    // length counts as 0.
    t.unscaledDeltaTime = std::clamp(seconds, 0.0, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    ++t.frameCount;

    // Index loops: a system may make another system during a phase.
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i].system->PreUpdate();
    }
    RunStarts();
    RunUpdates(false);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i].system->Update();
    }
    RunUpdates(true);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i].system->LateUpdate();
    }
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i].system->EndOfFrame();
    }
    FlushDestroys();
    scenes->FlushPendingLoad();
    // Carries out what the scene load queued, so it doesn't linger into the next frame.
    FlushDestroys();
    inFrame = false;
}

void Engine::AddToRunner(Component& component) {
    component.runnerIndex = static_cast<int>(runner.size());
    runner.push_back(&component);
}

void Engine::RemoveFromRunner(Component& component) {
    if (component.runnerIndex < 0) {
        return;
    }
    // The slot is emptied, not erased, because a running pass walks the list by index; erasing
    // would shift the next component into a slot already passed and skip it.
    runner[static_cast<std::size_t>(component.runnerIndex)] = nullptr;
    component.runnerIndex = -1;
    runnerDirty = true;
    if (runnerPasses == 0) {
        CompactRunner();
    }
}

void Engine::CompactRunner() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < runner.size(); ++i) {
        if (Component* c = runner[i]) {
            c->runnerIndex = static_cast<int>(out);
            runner[out++] = c;
        }
    }
    runner.resize(out);
    runnerDirty = false;
}

void Engine::QueueStart(Component& component) {
    pendingStarts.emplace_back(&component);
}

void Engine::RunStarts() {
    // What a Start queues waits for the next frame.
    startBatch.swap(pendingStarts);
    for (auto& ref : startBatch) {
        Component* c = ref.Get();
        // A component disabled before its Start is passed over and queued again when it is next
        // enabled. One queued twice by going off and on starts once, thanks to the flag.
        if (c && !c->started && c->isActiveAndEnabled()) {
            c->started = true;
            c->Start();
        }
    }
    startBatch.clear();
}

void Engine::RunUpdates(bool late) {
    ++runnerPasses;
    // Stops at the element that was last when the pass began; what a callback adds runs next
    // frame. Slots emptied during the pass are skipped.
    std::size_t count = runner.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = runner[i];
        // A new component added during Update is already in the list for this frame's LateUpdate
        // pass, but is held back here until its Start has run.
        if (!c || !c->started) {
            continue;
        }
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
    }
    if (--runnerPasses == 0 && runnerDirty) {
        CompactRunner();
    }
}

void Engine::QueueDestroy(GameObject& object) {
    destroyObjects.emplace_back(&object);
}
void Engine::QueueDestroy(Component& component) {
    destroyComponents.emplace_back(&component);
}

void Engine::FlushDestroys() {
    // A destroy may queue more destroys; they are handled in the same flush, within a bound.
    for (int round = 0; round < 64; ++round) {
        if (destroyObjects.empty() && destroyComponents.empty()) {
            return;
        }
        std::vector<Ref<Component>> comps;
        // Swapping leaves the member empty, so destroys requested meanwhile go to the next round
        // and don't grow the vector being walked.
        comps.swap(destroyComponents);
        for (auto& ref : comps) {
            GameObject::DestroyImmediate(ref.Get());
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects);
        for (auto& ref : objects) {
            GameObject::DestroyImmediate(ref.Get());
        }
    }
}

} // namespace engine
