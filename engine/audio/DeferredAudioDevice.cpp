#include "engine/audio/DeferredAudioDevice.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

DeferredAudioDevice::~DeferredAudioDevice() {
    {
        // Set under the mutex so the worker cannot check stopping, miss the notify and then sleep
        // for good. A load in progress is completed before the join returns.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

void DeferredAudioDevice::StartOpening(Opener open) {
    if (started || !open) {
        return;
    }
    started = true;
    worker = std::thread([this, open = std::move(open)]() mutable { Work(std::move(open)); });
}

void DeferredAudioDevice::FinishOpening() {
    if (!started || handedOver) {
        return;
    }
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return openEnded; });
    }
    // The lock is released first, because HandOver and AdoptLoaded take this non-recursive mutex
    // themselves.
    HandOver();
}

// Counts clips still queued as well as the one in the worker's hands. After a failed open every
// clip has loadTried set, so the count is 0.
int DeferredAudioDevice::ClipsLoading() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(clips.begin(), clips.end(), [](const auto& c) {
        return !c.second.unloaded && (!c.second.loadTried || c.second.loading);
    }));
}

// On the thread. Until the hand-over the output is this thread's alone; after it, the thread
// only loads clips, and only into an output that allows that.
void DeferredAudioDevice::Work(Opener open) {
    // Runs unlocked, so the game can go on registering and playing clips however long the opening
    // takes.
    auto result = open();
    std::unique_lock lock(mutex);
    if (!result) {
        openError = result.Error();
        openEnded = true;
        opened.notify_all();
        return;
    }
    output = std::move(result.Value());
    outputLoadsAnywhere = output->LoadsOnAnyThread();
    // An output that loads on any thread is released to the game right away and loading goes on
    // beside it. Otherwise openEnded waits until the queue is empty and this thread has finished
    // with the output.
    if (outputLoadsAnywhere) {
        openEnded = true;
        opened.notify_all();
    }
    for (;;) {
        auto next = std::find_if(clips.begin(), clips.end(), [](const auto& c) {
            return !c.second.loadTried && !c.second.unloaded;
        });
        if (next == clips.end()) {
            if (!outputLoadsAnywhere) {
                openEnded = true; // the game takes the output over with every clip loaded
                opened.notify_all();
                return;
            }
            if (stopping) {
                return;
            }
            // No predicate is needed: after any wake-up, spurious or not, the loop searches the
            // clips again and rechecks stopping.
            wake.wait(lock);
            continue;
        }
        if (stopping) {
            return;
        }
        AudioDataHandle handle = next->first;
        // Copied because the lock is dropped during the load. For samples this copies only the
        // shared pointer, which keeps them alive.
        Source source = next->second.source;
        next->second.loadTried = true;
        next->second.loading = true;
        lock.unlock();
        auto loaded = LoadInto(*output, source);
        lock.lock();
        Clip& clip = clips.at(handle); // a clip in the thread's hands is only marked unloaded
        clip.loading = false;
        if (loaded) {
            clip.output = loaded.Value();
        } else {
            clip.error = loaded.Error();
        }
        // Counted for failures too, so AdoptLoaded visits the clip and logs its error.
        ++loadedSinceAdopt;
    }
}

Result<AudioDataHandle> DeferredAudioDevice::LoadInto(AudioDevice& device, const Source& source) {
    Result<AudioClipInfo> info = Result<AudioClipInfo>::Fail("no sound data");
    if (const auto* path = std::get_if<std::filesystem::path>(&source)) {
        info = device.LoadClipFile(*path);
    } else if (const auto& s = std::get<std::shared_ptr<const Samples>>(source)) {
        info = device.LoadClipSamples(s->name, s->data, s->channels, s->frequency);
    }
    if (!info) {
        return Result<AudioDataHandle>::Fail(info.Error());
    }
    return info->handle;
}

Result<AudioClipInfo> DeferredAudioDevice::LoadClipFile(const std::filesystem::path& path) {
    if (handedOver && output && !outputLoadsAnywhere) {
        auto info = output->LoadClipFile(path);
        if (!info) {
            return info;
        }
        return Register({{}, 0, info->handle, true, false, true}, info.Value());
    }
    // The stand-in reads only the header, for the clip's length; the thread loads the sound.
    auto info = standIn.LoadClipFile(path);
    if (!info) {
        return info;
    }
    return Register({path, info->handle}, info.Value());
}

Result<AudioClipInfo> DeferredAudioDevice::LoadClipSamples(const std::string& name,
                                                           const std::vector<float>& samples,
                                                           int channels, int frequency) {
    if (handedOver && output && !outputLoadsAnywhere) {
        auto info = output->LoadClipSamples(name, samples, channels, frequency);
        if (!info) {
            return info;
        }
        return Register({{}, 0, info->handle, true, false, true}, info.Value());
    }
    auto info = standIn.LoadClipSamples(name, samples, channels, frequency);
    if (!info) {
        return info;
    }
    // Kept until the output has its own copy.
    auto copy = std::make_shared<const Samples>(Samples{name, samples, channels, frequency});
    return Register({std::move(copy), info->handle}, info.Value());
}

Result<AudioClipInfo> DeferredAudioDevice::Register(Clip clip, AudioClipInfo info) {
    {
        std::lock_guard lock(mutex);
        if (handedOver && !output) {
            clip.loadTried = true; // no output will ever take it
            clip.source = std::filesystem::path();
        }
        info.handle = nextClip++;
        clips.emplace(info.handle, std::move(clip));
    }
    wake.notify_one();
    return info;
}

void DeferredAudioDevice::UnloadClip(AudioDataHandle handle) {
    // Voices go first, while their device still knows the clip they play.
    std::erase_if(voices, [&](auto& v) {
        if (v.second.clip != handle) {
            return false;
        }
        On(v.second).Stop(Id(v.second));
        return true;
    });
    std::lock_guard lock(mutex);
    auto clip = clips.find(handle);
    if (clip == clips.end()) {
        return;
    }
    Clip& c = clip->second;
    if (c.standIn) {
        standIn.UnloadClip(c.standIn);
        c.standIn = 0;
    }
    // In the thread's hands, or loaded into an output the game does not hold yet: the output's
    // copy is freed once the game may touch it.
    if (c.loading || (!handedOver && c.output)) {
        // AdoptLoaded sees the mark later, frees the output's copy and erases the entry.
        c.unloaded = true;
        return;
    }
    if (c.output) {
        output->UnloadClip(c.output);
    }
    clips.erase(clip);
}

VoiceId DeferredAudioDevice::Play(AudioDataHandle handle, const VoiceParams& params,
                                  double startSeconds) {
    Voice v;
    {
        std::lock_guard lock(mutex);
        auto clip = clips.find(handle);
        if (clip == clips.end() || clip->second.unloaded) {
            return 0;
        }
        v.clip = handle;
        if (clip->second.adopted && clip->second.output) {
            v.output = output->Play(clip->second.output, params, startSeconds);
        } else if (clip->second.standIn) {
            v.standIn = standIn.Play(clip->second.standIn, params, startSeconds);
        }
    }
    if (!Id(v)) {
        return 0;
    }
    VoiceId id = nextVoice++;
    voices.emplace(id, v);
    return id;
}

DeferredAudioDevice::Voice* DeferredAudioDevice::Find(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
}

const DeferredAudioDevice::Voice* DeferredAudioDevice::Find(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
}

void DeferredAudioDevice::Stop(VoiceId voice) {
    if (auto it = voices.find(voice); it != voices.end()) {
        On(it->second).Stop(Id(it->second));
        voices.erase(it);
    }
}

void DeferredAudioDevice::Pause(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        On(*v).Pause(Id(*v));
    }
}

void DeferredAudioDevice::Resume(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        On(*v).Resume(Id(*v));
    }
}

void DeferredAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        On(*v).SetVolume(Id(*v), volume);
    }
}

void DeferredAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) {
        On(*v).SetLoop(Id(*v), loop);
    }
}

void DeferredAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        On(*v).SetPitch(Id(*v), pitch);
    }
}

void DeferredAudioDevice::SetStereoPan(VoiceId voice, float pan) {
    if (Voice* v = Find(voice)) {
        On(*v).SetStereoPan(Id(*v), pan);
    }
}

VoiceState DeferredAudioDevice::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? On(*v).State(Id(*v)) : VoiceState::Stopped;
}

double DeferredAudioDevice::PlaybackTime(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? On(*v).PlaybackTime(Id(*v)) : 0;
}

void DeferredAudioDevice::Advance(double realSeconds) {
    standIn.Advance(realSeconds);
    if (started && !handedOver) {
        bool ended = false;
        {
            std::lock_guard lock(mutex);
            ended = openEnded;
        }
        if (ended) {
            HandOver();
        }
    } else if (handedOver && output) {
        output->Advance(realSeconds);
        AdoptLoaded();
    }
    // Ended voices are forgotten here; from then on their ids read as Stopped because the lookup
    // finds nothing.
    std::erase_if(voices, [this](const auto& v) {
        return On(v.second).State(Id(v.second)) == VoiceState::Stopped;
    });
}

// On the game's thread, once the open has ended.
void DeferredAudioDevice::HandOver() {
    handedOver = true;
    if (!output || !outputLoadsAnywhere) {
        worker.join(); // done: it failed, or it has loaded every clip known at the open
    }
    if (!output) {
        Log::Warning("audio: " + openError + "; playing silently");
        std::lock_guard lock(mutex);
        for (auto& [handle, clip] : clips) {
            clip.loadTried = true;
            clip.source = std::filesystem::path();
        }
        return;
    }
    if (!outputLoadsAnywhere) {
        // Clips loaded between the thread's last load and now.
        std::lock_guard lock(mutex);
        for (auto& [handle, clip] : clips) {
            if (!clip.loadTried && !clip.unloaded) {
                clip.loadTried = true;
                auto loaded = LoadInto(*output, clip.source);
                loaded ? void(clip.output = loaded.Value()) : void(clip.error = loaded.Error());
            }
        }
        // Any nonzero value makes the AdoptLoaded call below scan the table.
        loadedSinceAdopt = 1;
    }
    Log::Info("audio: sound output open, " + std::to_string(AdoptLoaded()) +
              " playing sounds carried over");
}

int DeferredAudioDevice::AdoptLoaded() {
    std::lock_guard lock(mutex);
    if (loadedSinceAdopt == 0) {
        return 0;
    }
    loadedSinceAdopt = 0;
    int moved = 0;
    for (auto it = clips.begin(); it != clips.end();) {
        Clip& clip = it->second;
        if (clip.loading || !clip.loadTried || clip.adopted) {
            ++it;
            continue;
        }
        if (clip.unloaded) {
            if (clip.output) {
                output->UnloadClip(clip.output);
            }
            it = clips.erase(it);
            continue;
        }
        // Set for failed loads as well, so the error is logged once.
        clip.adopted = true;
        clip.source = std::filesystem::path(); // the samples' copy is no longer needed
        if (!clip.output) {
            Log::Error("audio: " + clip.error + "; that sound stays silent");
        }
        for (auto& [id, voice] : voices) {
            if (voice.clip == it->first && clip.output) {
                moved += MoveVoice(voice, clip) ? 1 : 0;
            }
        }
        ++it;
    }
    return moved;
}

bool DeferredAudioDevice::MoveVoice(Voice& v, const Clip& clip) {
    VoiceState state = standIn.State(v.standIn);
    const VoiceParams* params = standIn.Params(v.standIn);
    if (v.output || state == VoiceState::Stopped || !params) {
        return false;
    }
    // A paused voice starts muted and is paused before it is heard.
    VoiceParams start = *params;
    bool paused = state == VoiceState::Paused;
    if (paused) {
        start.volume = 0;
    }
    VoiceId moved = output->Play(clip.output, start, standIn.PlaybackTime(v.standIn));
    if (!moved) {
        return false;
    }
    if (paused) {
        output->Pause(moved);
        output->SetVolume(moved, params->volume);
    }
    standIn.Stop(v.standIn);
    v.standIn = 0;
    v.output = moved;
    return true;
}

} // namespace engine
