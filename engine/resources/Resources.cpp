/*
 * Serves the type-erased calls behind the Resources templates from one process-wide registry of
 * loaders, finished loads and running prefetches, the last two keyed by path and type. A blocking
 * load tries the cache, then waits for a prefetch, then runs the loader itself. An asynchronous
 * load hands a future to AsyncLoadPump with a callback that fills the cache before the caller
 * hears of it. The maps have no lock: worker jobs touch only their own copies of loader and
 * request and a promise or future, and results enter the maps on the calling side.
 */
#include "engine/resources/Resources.h"

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/resources/AsyncLoadPump.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/TextAsset.h"

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>

namespace engine {
namespace {

struct Registry {
    std::filesystem::path root = "content";
    std::map<std::type_index, Resources::ErasedLoader> loaders;
    // With the type in the key, one path can be held as both a TextAsset and a Prefab, each read
    // separately. It also makes casting the void pointer back sound.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> cache;
    // Prefetches on worker threads, until their result is taken into the cache.
    std::map<std::pair<std::string, std::type_index>, std::shared_future<Resources::Erased>>
        prefetches;
};

// A parse error is caught here and returned as a failure, so text that is not JSON never yields a
// half-filled asset.
Result<std::shared_ptr<TextAsset>> ReadText(const LoadRequest& r) {
    std::ifstream in(r.file, std::ios::binary);
    if (!in) {
        return Result<std::shared_ptr<TextAsset>>::Fail("no file " + r.file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto asset = std::make_shared<TextAsset>();
    asset->path = r.path;
    asset->text = text.str();
    try {
        asset->json = nlohmann::json::parse(asset->text);
    } catch (const nlohmann::json::exception& e) {
        return Result<std::shared_ptr<TextAsset>>::Fail("malformed JSON in " + r.file.string() +
                                                        ": " + e.what());
    }
    return asset;
}

Result<std::shared_ptr<Prefab>> ReadPrefab(const LoadRequest& r) {
    Result<std::shared_ptr<TextAsset>> text = ReadText(r);
    if (!text) {
        return Result<std::shared_ptr<Prefab>>::Fail(text.Error());
    }
    return Prefab::FromJson(r.path, (*text)->json);
}

// Works on the registry passed in, because calling Reg() here would re-enter the static
// initialisation that is still running.
void RegisterBuiltins(Registry& reg) {
    auto add = [&reg](std::type_index type, Resources::ErasedLoader loader) {
        reg.loaders.emplace(type, std::move(loader));
    };
    add(typeid(TextAsset), {".json",
                            [](const LoadRequest& r) -> Resources::Erased {
                                auto t = ReadText(r);
                                if (!t) {
                                    return Resources::Erased::Fail(t.Error());
                                }
                                // The cast shares the original control block, so the object is
                                // still destroyed as a TextAsset when the last pointer goes.
                                return std::static_pointer_cast<void>(*t);
                            },
                            true});
    add(typeid(Prefab), {".json",
                         [](const LoadRequest& r) -> Resources::Erased {
                             auto p = ReadPrefab(r);
                             if (!p) {
                                 return Resources::Erased::Fail(p.Error());
                             }
                             return std::static_pointer_cast<void>(*p);
                         },
                         true});
    add(typeid(Texture), {".png",
                          [](const LoadRequest& r) -> Resources::Erased {
                              auto t = Texture::StreamFile(r.file);
                              if (!t) {
                                  return Resources::Erased::Fail(t.Error());
                              }
                              return std::static_pointer_cast<void>(*t);
                          },
                          true});
}

// Built on first use, so code that registers a loader during static initialisation finds the
// built-in ones already present.
Registry& Reg() {
    static Registry reg = [] {
        Registry r;
        RegisterBuiltins(r);
        return r;
    }();
    return reg;
}

// Resolves the loader and the file, or says why not.
Result<std::pair<const Resources::ErasedLoader*, LoadRequest>> Prepare(std::type_index type,
                                                                       std::string_view path) {
    using R = Result<std::pair<const Resources::ErasedLoader*, LoadRequest>>;
    auto it = Reg().loaders.find(type);
    if (it == Reg().loaders.end()) {
        return R::Fail("no loader for resource type " + std::string(type.name()) + " (path '" +
                       std::string(path) + "')");
    }
    Result<std::filesystem::path> file = Resources::FileOf(path, it->second.extension);
    if (!file) {
        return R::Fail(file.Error());
    }
    // The loader pointer stays valid while other types are registered, since std::map does not
    // move its nodes.
    return std::pair<const Resources::ErasedLoader*, LoadRequest>{
        &it->second, LoadRequest{std::string(path), *file}};
}

// The result of a prefetch of `key`, waited for when `wait`, and taken into the cache when it
// loaded; nothing when there is none (or it is still running and `wait` is false).
std::optional<Resources::Erased> TakePrefetch(const std::pair<std::string, std::type_index>& key,
                                              bool wait) {
    auto it = Reg().prefetches.find(key);
    if (it == Reg().prefetches.end()) {
        return std::nullopt;
    }
    // A zero timeout only polls, so a running prefetch keeps its entry for a later call.
    if (!wait && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return std::nullopt;
    }
    // Moved out first because the erase destroys the mapped future. The entry goes whether the
    // load succeeded or failed; a failure is handed out once, and the next load reads the file
    // again.
    std::shared_future<Resources::Erased> result = std::move(it->second);
    Reg().prefetches.erase(it);
    try {
        Resources::Erased r = result.get();
        if (r) {
            Reg().cache[key] = *r;
        }
        return r;
    } catch (const std::future_error&) {
        return std::nullopt; // the workers stopped before it ran: the caller loads it itself
    }
}

} // namespace

void Resources::SetRoot(std::filesystem::path dir) {
    Reg().root = std::move(dir);
}

const std::filesystem::path& Resources::Root() {
    return Reg().root;
}

// The check is on the path's text, part by part: "a..b" passes, while "a/../b" is refused even
// though it would end up inside the folder.
Result<std::filesystem::path> Resources::FileOf(std::string_view path, std::string_view extension) {
    std::filesystem::path rel(path);
    bool escapes = path.empty() || rel.is_absolute();
    for (const auto& part : rel) {
        escapes = escapes || part == "..";
    }
    if (escapes) {
        return Result<std::filesystem::path>::Fail("resource path '" + std::string(path) +
                                                   "' must stay inside the content folder");
    }
    // The extension is appended, not substituted, so "Icons/v1.2" with ".png" becomes
    // "Icons/v1.2.png".
    return Reg().root / (std::string(path) + std::string(extension));
}

// Replaces an existing loader of the type; objects it already put in the cache stay there.
void Resources::RegisterErased(std::type_index type, ErasedLoader loader) {
    Reg().loaders[type] = std::move(loader);
}

bool Resources::HasErased(std::type_index type) {
    return Reg().loaders.count(type) != 0;
}

Resources::Erased Resources::LoadErased(std::type_index type, std::string_view path) {
    auto key = std::pair{std::string(path), type};
    if (auto it = Reg().cache.find(key); it != Reg().cache.end()) {
        return it->second;
    }
    // Blocks until the worker is done. A failed prefetch is returned as it is, while one dropped
    // before it ran falls through to the load below.
    if (auto prefetched = TakePrefetch(key, true)) {
        return *prefetched;
    }
    auto prepared = Prepare(type, path);
    if (!prepared) {
        return Erased::Fail(prepared.Error());
    }
    Erased result = prepared->first->load(prepared->second);
    if (result) {
        Reg().cache[key] = *result;
    }
    return result;
}

// No branch calls `done` directly. Even a cached hit or a bad path goes to the pump as a ready
// future, so callers see one order of events whatever the outcome.
void Resources::LoadAsyncErased(std::type_index type, std::string_view path,
                                std::function<void(Erased)> done) {
    // Copied because the callback outlives this call, and the view's characters may not.
    std::string key(path);
    auto finish = [key, type, done = std::move(done)](Erased r) {
        if (r) {
            // A load of the same path that finished first wins, so every caller shares one object.
            auto [it, inserted] = Reg().cache.try_emplace(std::pair{key, type}, *r);
            // Say two loads of one path both miss the cache and produce A and B. If A finishes
            // first it is inserted, and the second caller receives A while B is dropped.
            if (!inserted) {
                r = Erased(it->second);
            }
        }
        done(std::move(r));
    };
    AsyncLoadPump& pump = Engine::Current().System<AsyncLoadPump>();
    if (auto it = Reg().prefetches.find(std::pair{key, type}); it != Reg().prefetches.end()) {
        // Waits off the main thread for the prefetch; `finish` caches its result.
        std::shared_future<Erased> prefetch = it->second;
        // From here Prefetching reports false for this path; the copied future keeps the result
        // alive.
        Reg().prefetches.erase(it);
        // The async launch policy forces a separate thread; a deferred task would do its waiting
        // on whichever thread asks for the result.
        pump.Add(std::async(std::launch::async,
                            [prefetch] {
                                try {
                                    return prefetch.get();
                                } catch (const std::future_error&) {
                                    // Unlike the blocking load, a dropped prefetch is reported as
                                    // a failure here and not loaded again.
                                    return Erased::Fail("its load on a worker was dropped");
                                }
                            }),
                 std::move(finish));
        return;
    }
    if (auto it = Reg().cache.find(std::pair{key, type}); it != Reg().cache.end()) {
        std::promise<Erased> ready;
        ready.set_value(it->second);
        pump.Add(ready.get_future(), std::move(finish));
        return;
    }
    auto prepared = Prepare(type, path);
    if (!prepared) {
        std::promise<Erased> failed;
        failed.set_value(Erased::Fail(prepared.Error()));
        pump.Add(failed.get_future(), std::move(finish));
        return;
    }
    auto [loader, request] = *prepared;
    if (loader->threadSafe) {
        // std::async copies the loader function and the request, so registering another loader
        // meanwhile does not disturb this load.
        pump.Add(std::async(std::launch::async, loader->load, request), std::move(finish));
    } else {
        // A loader that is not thread-safe runs right here, so the call lasts as long as the load
        // and only the delivery is deferred.
        std::promise<Erased> now;
        now.set_value(loader->load(request));
        pump.Add(now.get_future(), std::move(finish));
    }
}

std::shared_ptr<void> Resources::CachedErased(std::type_index type, std::string_view path) {
    auto key = std::pair{std::string(path), type};
    // Moves a finished prefetch into the cache so that the lookup below finds it; one still
    // running is left alone and reads as null.
    TakePrefetch(key, false);
    auto it = Reg().cache.find(key);
    return it == Reg().cache.end() ? nullptr : it->second;
}

bool Resources::PrefetchErased(std::type_index type, std::string_view path, WorkerPool& workers) {
    auto key = std::pair{std::string(path), type};
    if (Reg().cache.count(key) || Reg().prefetches.count(key)) {
        return false;
    }
    auto prepared = Prepare(type, path);
    if (!prepared || !prepared->first->threadSafe) {
        return false;
    }
    // Held by shared pointer to keep the job copyable, which a std::promise captured by value
    // would prevent.
    auto promise = std::make_shared<std::promise<Erased>>();
    // Shared, so that an asynchronous load can copy the future out before erasing the entry.
    Reg().prefetches.emplace(key, promise->get_future().share());
    workers.Submit([promise, load = prepared->first->load, request = prepared->second] {
        promise->set_value(load(request));
    });
    return true;
}

bool Resources::PrefetchingErased(std::type_index type, std::string_view path) {
    return Reg().prefetches.count(std::pair{std::string(path), type}) != 0;
}

// Matches the exact path under every type; "UI" does not drop "UI/LobbyScene". A worker job whose
// prefetch is dropped still completes, but its result is discarded.
void Resources::Unload(std::string_view path) {
    std::erase_if(Reg().cache, [path](const auto& entry) { return entry.first.first == path; });
    std::erase_if(Reg().prefetches,
                  [path](const auto& entry) { return entry.first.first == path; });
}

// Loaders and the root folder stay registered.
void Resources::ClearCache() {
    Reg().cache.clear();
    Reg().prefetches.clear();
}

} // namespace engine
