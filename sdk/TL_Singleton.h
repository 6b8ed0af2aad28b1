#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "kit/object/TypeName.h"

#include <map>
#include <typeindex>

namespace sdk {

// The cached instance and the quitting flag of each singleton type. They live in the engine, so
// a new engine (a new run, a new test) starts with none.
class SingletonRegistry : public engine::EngineSystem {
public:
    struct Slot {
        engine::Ref<engine::Component> cached;
        bool quitting = false;
    };
    Slot& SlotOf(std::type_index type) { return slots[type]; }

private:
    std::map<std::type_index, Slot> slots;
};

// Base of the SDK layer's managers, each over itself. Instance finds the live one in the loaded
// scenes or creates an object named after T with a T on it; once an instance has been
// destroyed, Instance gives none for the rest of the run (the app is going down).
template <class T> class TL_Singleton : public engine::Component {
public:
    static T* Instance() {
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (!engine) {
            return nullptr;
        }
        auto& slot = engine->System<SingletonRegistry>().SlotOf(typeid(T));
        if (slot.quitting) {
            return nullptr;
        }
        if (auto* live = slot.cached.Get()) {
            return static_cast<T*>(live);
        }
        T* found = engine->Scenes().template FindFirstObjectOfType<T>(true);
        if (!found) {
            found = &engine::GameObject::Create(kit::ShortTypeName<T>()).template AddComponent<T>();
        }
        slot.cached = found;
        return found;
    }
    static void Reset() {
        if (engine::Engine* engine = engine::Engine::TryCurrent()) {
            engine->System<SingletonRegistry>().SlotOf(typeid(T)).cached.Reset();
        }
    }
    static bool Exists() {
        engine::Engine* engine = engine::Engine::TryCurrent();
        return engine && engine->System<SingletonRegistry>().SlotOf(typeid(T)).cached;
    }

protected:
    // Derived managers that override OnDestroy call this one.
    void OnDestroy() override {
        if (engine::Engine* engine = engine::Engine::TryCurrent()) {
            engine->System<SingletonRegistry>().SlotOf(typeid(T)).quitting = true;
        }
    }
};

} // namespace sdk
