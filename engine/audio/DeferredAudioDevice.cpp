#include "engine/audio/DeferredAudioDevice.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

DeferredAudioDevice::~DeferredAudioDevice() {
    if (worker.joinable()) {
        worker.join();
    }
}

void DeferredAudioDevice::StartOpening(Opener open) {
    if (started || !open) {
        return;
    }
    started = true;
    worker =
        std::thread([this, open = std::move(open)]() mutable { OpenAndLoad(std::move(open)); });
}

void DeferredAudioDevice::FinishOpening() {
    if (started && !handedOver) {
        worker.join();
        HandOver();
    }
}

// On the thread: the output is the thread's alone until it is done, so clips are loaded into it
// with the lock released.
void DeferredAudioDevice::OpenAndLoad(Opener open) {
    auto opened = open();
    std::unique_lock lock(mutex);
    if (!opened) {
        openError = opened.Error();
        workerDone = true;
        return;
    }
    output = std::move(opened.Value());
    for (;;) {
        auto next = std::find_if(clips.begin(), clips.end(), [](const auto& c) {
            return !c.second.loadTried && !c.second.unloaded;
        });
        if (next == clips.end()) {
            break;
        }
        AudioDataHandle handle = next->first;
        Source source = next->second.source;
        next->second.loadTried = true;
        lock.unlock();
        auto loaded = LoadInto(*output, source);
        lock.lock();
        Clip& clip = clips.at(handle); // clips are only marked unloaded before the hand-over
        if (loaded) {
            clip.output = loaded.Value();
        } else {
            clip.error = loaded.Error();
        }
    }
    workerDone = true;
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

Result<AudioClipInfo> DeferredAudioDevice::Register(Clip clip, AudioClipInfo info) {
    std::lock_guard lock(mutex);
    info.handle = nextClip++;
    clips.emplace(info.handle, std::move(clip));
    return info;
}

Result<AudioClipInfo> DeferredAudioDevice::LoadClipFile(const std::filesystem::path& path) {
    if (handedOver && output) {
        auto info = output->LoadClipFile(path);
        if (!info) {
            return info;
        }
        return Register({{}, 0, info->handle, true}, info.Value());
    }
    // The stand-in reads only the header, for the clip's length.
    auto info = standIn.LoadClipFile(path);
    if (!info) {
        return info;
    }
    return Register({path, info->handle}, info.Value());
}

Result<AudioClipInfo> DeferredAudioDevice::LoadClipSamples(const std::string& name,
                                                           const std::vector<float>& samples,
                                                           int channels, int frequency) {
    if (handedOver && output) {
        auto info = output->LoadClipSamples(name, samples, channels, frequency);
        if (!info) {
            return info;
        }
        return Register({{}, 0, info->handle, true}, info.Value());
    }
    auto info = standIn.LoadClipSamples(name, samples, channels, frequency);
    if (!info) {
        return info;
    }
    // Kept until the output has its own copy.
    auto copy = std::make_shared<const Samples>(Samples{name, samples, channels, frequency});
    return Register({std::move(copy), info->handle}, info.Value());
}

void DeferredAudioDevice::UnloadClip(AudioDataHandle handle) {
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
    if (clip->second.standIn) {
        standIn.UnloadClip(clip->second.standIn);
    }
    if (!handedOver) {
        // The thread may be loading it: the output's copy is freed at the hand-over.
        clip->second.unloaded = true;
        return;
    }
    if (output && clip->second.output) {
        output->UnloadClip(clip->second.output);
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
        if (handedOver && output && clip->second.output) {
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
    if (!handedOver && started) {
        bool done = false;
        {
            std::lock_guard lock(mutex);
            done = workerDone;
        }
        if (done) {
            worker.join();
            HandOver();
        }
    } else if (handedOver && output) {
        output->Advance(realSeconds);
    }
    std::erase_if(voices, [this](const auto& v) {
        return On(v.second).State(Id(v.second)) == VoiceState::Stopped;
    });
}

// On the game's thread, with the thread joined: clips loaded since the thread finished are
// loaded now, and every live voice moves over.
void DeferredAudioDevice::HandOver() {
    handedOver = true;
    if (!output) {
        Log::Warning("audio: " + openError + "; playing silently");
        return;
    }
    for (auto it = clips.begin(); it != clips.end();) {
        Clip& clip = it->second;
        if (clip.unloaded) {
            if (clip.output) {
                output->UnloadClip(clip.output);
            }
            it = clips.erase(it);
            continue;
        }
        if (!clip.loadTried) {
            clip.loadTried = true;
            auto loaded = LoadInto(*output, clip.source);
            loaded ? void(clip.output = loaded.Value()) : void(clip.error = loaded.Error());
        }
        if (!clip.error.empty()) {
            Log::Error("audio: " + clip.error + "; that sound stays silent");
        }
        clip.source = std::filesystem::path(); // the samples' copy is no longer needed
        ++it;
    }
    int moved = 0;
    for (auto& [id, voice] : voices) {
        moved += MoveVoice(voice) ? 1 : 0;
    }
    Log::Info("audio: sound output open, " + std::to_string(moved) +
              (moved == 1 ? " sound" : " sounds") + " carried over");
}

bool DeferredAudioDevice::MoveVoice(Voice& v) {
    const Clip& clip = clips.at(v.clip);
    VoiceState state = standIn.State(v.standIn);
    const VoiceParams* params = standIn.Params(v.standIn);
    if (v.output || !clip.output || state == VoiceState::Stopped || !params) {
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
