/*
 * Turns a resource path into a decoded clip and keeps the result in one shared map, failures
 * included as null entries. A request first checks that the map still belongs to the current audio
 * device, dropping it whole if not, then looks the path up; a miss goes to the disk.
 */
#include "kit/media/KitAudioClips.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <map>

namespace kit {
namespace {

struct Cache {
    std::weak_ptr<engine::AudioDevice> device; // clips belong to the device they were loaded on
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Weak pointers match when neither orders before the other, which compares owners without locking.
// Two empty ones would match as well, so the expired check makes the first Load, and one after the
// old device has gone, start afresh.
bool SameDevice(const std::weak_ptr<engine::AudioDevice>& a,
                const std::weak_ptr<engine::AudioDevice>& b) {
    return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

std::shared_ptr<engine::AudioClip> LoadFile(std::string_view path) {
    std::error_code ec;
    // Ogg wins when both files exist, and an Ogg that fails to decode ends the search without
    // trying the wav.
    for (const char* extension : {".ogg", ".wav"}) {
        auto file = engine::Resources::FileOf(path, extension);
        if (!file) {
            engine::Log::Error("sound: " + file.Error());
            return nullptr;
        }
        if (!std::filesystem::is_regular_file(*file, ec)) {
            continue;
        }
        auto clip = engine::AudioClip::Load(*file);
        if (!clip) {
            engine::Log::Error("sound: cannot decode " + file->string() + ": " + clip.Error());
            return nullptr;
        }
        return clip.Value();
    }
    engine::Log::Error("sound: no file for '" + std::string(path) +
                       "' (looked for .ogg and .wav in " + engine::Resources::Root().string() +
                       ")");
    return nullptr;
}

} // namespace

std::shared_ptr<engine::AudioClip> KitAudioClips::Load(std::string_view path) {
    Cache& cache = TheCache();
    auto device = engine::AudioSystem::Current().DeviceHandle();
    if (!SameDevice(cache.device, device)) {
        cache.clips.clear();
        cache.device = device;
    }
    if (auto it = cache.clips.find(path); it != cache.clips.end()) {
        return it->second;
    }
    auto clip = LoadFile(path);
    cache.clips.emplace(std::string(path), clip); // a failure is remembered too: logged once
    return clip;
}

// Forgets remembered failures too, so the next Load looks at the disk again.
void KitAudioClips::Clear() {
    TheCache().clips.clear();
}

} // namespace kit
