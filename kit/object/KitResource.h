#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Task.h"
#include "kit/config/KitBaseConfig.h"
#include "kit/object/NullReferenceError.h"
#include "kit/object/TypeName.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace kit {

// Cached loading of packaged resources by path. Each path caches what its first successful
// load produced: the asset, or, when a component type was asked for, that component on the
// template's root (read from the template's own inactive copy, never from a scene object).
// Failures raise NullReferenceError with the message naming type and path; nothing is cached
// for them. Config assets load as KitBaseConfig or as their concrete type.
class KitResource {
public:
    template <class T> static std::shared_ptr<T> LoadInstance(const std::string& path) {
        if (auto* e = Find(path)) {
            return FromCache<T>(*e, path);
        }
        auto loaded = engine::Resources::Load<typename Source<T>::Type>(path);
        if (!loaded) {
            LogReason(loaded.Error());
            throw NullReferenceError("Error load instance Object type " + ShortTypeName<T>() +
                                     " at: Resources/" + path);
        }
        return Store<T>(path, *loaded);
    }

    // Completes on the main thread; a cached path completes at once. Faults with the messages
    // of LoadInstance ("Error load async ..." for a missing resource).
    template <class T> static engine::Task<std::shared_ptr<T>> LoadAsync(const std::string& path) {
        engine::TaskSource<std::shared_ptr<T>> source;
        if (auto* e = Find(path)) {
            try {
                source.SetResult(FromCache<T>(*e, path));
            } catch (...) {
                source.SetError(std::current_exception());
            }
            return source.GetTask();
        }
        engine::Engine::Current().System<engine::RoutineScheduler>().StartDetached(
            LoadInBackground<T>(path, source));
        return source.GetTask();
    }

    static void Unload(const std::string& path);
    static bool IsCached(const std::string& path) { return Find(path) != nullptr; }
    // Forgets everything (between tests, or when content changes).
    static void Clear();

private:
    struct Entry {
        std::shared_ptr<void> object;
        std::type_index type = typeid(void);
        std::string typeName;
        std::shared_ptr<engine::Prefab> prefab; // when the entry is a template
        std::shared_ptr<KitBaseConfig> config;  // when the entry is a config asset
    };

    template <class T> static constexpr bool IS_COMPONENT = std::is_base_of_v<engine::Component, T>;
    template <class T> static constexpr bool IS_CONFIG = std::is_base_of_v<KitBaseConfig, T>;
    // What the engine's resources are asked for to make a T.
    template <class T> struct Source {
        using Type = std::conditional_t<IS_COMPONENT<T>, engine::Prefab,
                                        std::conditional_t<IS_CONFIG<T>, KitBaseConfig, T>>;
    };

    static std::map<std::string, Entry>& Pool();
    static Entry* Find(const std::string& path);
    static void LogReason(const std::string& reason);

    template <class T> static std::shared_ptr<T> FromCache(Entry& e, const std::string& path) {
        if (e.type == typeid(T)) {
            return std::static_pointer_cast<T>(e.object);
        }
        if constexpr (IS_COMPONENT<T>) {
            if (!e.prefab || e.type != typeid(engine::Prefab)) {
                throw NullReferenceError("Object type " + e.typeName +
                                         " is not a scene object at: Resources/" + path);
            }
            return ComponentOf<T>(e.prefab, path);
        } else if constexpr (IS_CONFIG<T>) {
            if (auto cast = std::dynamic_pointer_cast<T>(e.config)) {
                return cast;
            }
        }
        throw NullReferenceError("Error parse Object to " + ShortTypeName<T>() + " at: Resources/" +
                                 path + " (cached as " + e.typeName + ")");
    }

    template <class T>
    static std::shared_ptr<T> ComponentOf(const std::shared_ptr<engine::Prefab>& prefab,
                                          const std::string& path) {
        T* component = prefab->TemplateRoot().GetComponent<T>();
        if (!component) {
            throw NullReferenceError("Not found component type " + ShortTypeName<T>() +
                                     " at: Resources/" + path);
        }
        return std::shared_ptr<T>(prefab, component); // keeps the template alive
    }

    template <class T, class S>
    static std::shared_ptr<T> Store(const std::string& path, const std::shared_ptr<S>& loaded) {
        Entry e;
        std::shared_ptr<T> result;
        if constexpr (IS_COMPONENT<T>) {
            result = ComponentOf<T>(loaded, path);
            e.prefab = loaded;
            e.type = typeid(T);
            e.typeName = ShortTypeName<T>();
        } else if constexpr (IS_CONFIG<T>) {
            result = std::dynamic_pointer_cast<T>(loaded);
            if (!result) {
                throw NullReferenceError("Error parse Object to " + ShortTypeName<T>() +
                                         " at: Resources/" + path);
            }
            e.config = loaded;
            e.type = typeid(*loaded);
            e.typeName = ShortTypeName(typeid(*loaded));
        } else {
            result = loaded;
            e.type = typeid(T);
            e.typeName = ShortTypeName<T>();
            if constexpr (std::is_same_v<T, engine::Prefab>) {
                e.prefab = loaded;
            }
        }
        e.object = result;
        Pool()[path] = std::move(e);
        return result;
    }

    template <class T>
    static engine::Routine LoadInBackground(std::string path,
                                            engine::TaskSource<std::shared_ptr<T>> source) {
        try {
            auto loaded = co_await engine::Resources::LoadAsync<typename Source<T>::Type>(path);
            if (auto* e = Find(path)) {
                source.SetResult(FromCache<T>(*e, path)); // another load finished first
            } else if (!loaded) {
                LogReason(loaded.Error());
                throw NullReferenceError("Error load async Object type " + ShortTypeName<T>() +
                                         " at: Resources/" + path);
            } else {
                source.SetResult(Store<T>(path, *loaded));
            }
        } catch (...) {
            source.SetError(std::current_exception());
        }
    }
};

} // namespace kit
