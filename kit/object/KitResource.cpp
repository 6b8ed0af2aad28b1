/*
 * Holds the single path-to-entry map behind the header's loading templates, and empties it in step
 * with the engine's resource cache.
 */
#include "kit/object/KitResource.h"

#include "engine/base/Log.h"

namespace kit {

std::map<std::string, KitResource::Entry>& KitResource::Pool() {
    static std::map<std::string, Entry> pool;
    return pool;
}

KitResource::Entry* KitResource::Find(const std::string& path) {
    // The returned pointer survives later insertions, since std::map keeps its nodes in place.
    auto it = Pool().find(path);
    return it == Pool().end() ? nullptr : &it->second;
}

void KitResource::LogReason(const std::string& reason) {
    engine::Log::Error(reason);
}

void KitResource::Unload(const std::string& path) {
    Pool().erase(path);
    engine::Resources::Unload(path);
}

void KitResource::Clear() {
    Pool().clear();
    engine::Resources::ClearCache();
}

} // namespace kit
