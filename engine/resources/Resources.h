#pragma once

#include "engine/base/Result.h"
#include "engine/routine/Task.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class WorkerPool;

// What a loader is asked for: the resource path ("Levels/Level_001") and the file it names.
struct LoadRequest {
    std::string path;
    std::filesystem::path file;
};

// How one C++ type is read from the content folder. A thread-safe loader may run on a worker
// thread for asynchronous loads (pictures decode there); others run on the main thread.
template <class T> struct ResourceLoader {
    std::string extension; // with the dot: ".json", ".png", ".wav"
    std::function<Result<std::shared_ptr<T>>(const LoadRequest&)> load;
    bool threadSafe = false;
};

template <class T> using LoadTask = Task<Result<std::shared_ptr<T>>>;

// Resources by path from the content folder, without extension: "CollectionItemConfig" reads
// <root>/CollectionItemConfig.json when the type's loader says ".json". JSON text assets
// (TextAsset), pictures (Texture) and object templates (Prefab) are built in; other layers
// register loaders for their types. Loads are cached per (path, type) until Unload; a failed
// load caches nothing and its error names the path and what was wrong. Main thread only.
class Resources {
public:
    static void SetRoot(std::filesystem::path dir);
    static const std::filesystem::path& Root();
    // The file of a resource path, or an error for a path that leaves the content folder.
    static Result<std::filesystem::path> FileOf(std::string_view path, std::string_view extension);

    template <class T> static void RegisterLoader(ResourceLoader<T> loader) {
        auto load = std::move(loader.load);
        RegisterErased(typeid(T), {std::move(loader.extension),
                                   [load](const LoadRequest& r) { return Erase(load(r)); },
                                   loader.threadSafe});
    }
    template <class T> static bool HasLoader() { return HasErased(typeid(T)); }

    template <class T> static Result<std::shared_ptr<T>> Load(std::string_view path) {
        return Restore<T>(LoadErased(typeid(T), path));
    }
    // Completes on the main thread, at the earliest in the next frame.
    template <class T> static LoadTask<T> LoadAsync(std::string_view path) {
        TaskSource<Result<std::shared_ptr<T>>> source;
        LoadAsyncErased(typeid(T), path, [source](Result<std::shared_ptr<void>> r) mutable {
            source.SetResult(Restore<T>(std::move(r)));
        });
        return source.GetTask();
    }
    template <class T> static std::shared_ptr<T> Cached(std::string_view path) {
        return std::static_pointer_cast<T>(CachedErased(typeid(T), path));
    }

    // Starts loading `path` on `workers` (the type's loader must be thread-safe). Until the result
    // is taken into the cache, Load of the path waits for it instead of loading again, and
    // Cached finds it once it is done. A failure is kept for the Load that asks, which reports
    // it. False when the path is cached or started already, or cannot start (no thread-safe
    // loader, a bad path): a later Load then loads it as usual and says what is wrong.
    template <class T> static bool Prefetch(std::string_view path, WorkerPool& workers) {
        return PrefetchErased(typeid(T), path, workers);
    }
    // Whether a prefetch of `path` is started and not yet taken into the cache.
    template <class T> static bool Prefetching(std::string_view path) {
        return PrefetchingErased(typeid(T), path);
    }

    // Forgets every cached load of `path`; the objects live on while others hold them.
    static void Unload(std::string_view path);
    static void ClearCache();

    using Erased = Result<std::shared_ptr<void>>;
    struct ErasedLoader {
        std::string extension;
        std::function<Erased(const LoadRequest&)> load;
        bool threadSafe = false;
    };

private:
    template <class T> static Erased Erase(Result<std::shared_ptr<T>> r) {
        if (!r) {
            return Erased::Fail(r.Error());
        }
        return Erased(std::static_pointer_cast<void>(*r));
    }
    template <class T> static Result<std::shared_ptr<T>> Restore(Erased r) {
        if (!r) {
            return Result<std::shared_ptr<T>>::Fail(r.Error());
        }
        return std::static_pointer_cast<T>(*r);
    }
    static void RegisterErased(std::type_index type, ErasedLoader loader);
    static bool HasErased(std::type_index type);
    static Erased LoadErased(std::type_index type, std::string_view path);
    static void LoadAsyncErased(std::type_index type, std::string_view path,
                                std::function<void(Erased)> done);
    static std::shared_ptr<void> CachedErased(std::type_index type, std::string_view path);
    static bool PrefetchErased(std::type_index type, std::string_view path, WorkerPool& workers);
    static bool PrefetchingErased(std::type_index type, std::string_view path);
};

} // namespace engine
