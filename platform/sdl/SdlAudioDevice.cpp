/*
 * Plays clips as voices on SDL_mixer channels. Loading turns a file or float samples into a chunk
 * in the mixer's output format and stores it under a handle; Play looks the handle up, starts a
 * channel and writes the voice's id into channelOwner at that channel's index. That table tells
 * whether a voice still holds its channel, since the mixer reuses channels that have finished.
 * Positions come from the performance counter, not from the mixer. Advance has to run regularly,
 * as it ends finished voices and restarts loops.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include "engine/base/Log.h"
#include "engine/core/Math.h"
#include "platform/sdl/SdlSubsystems.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64. The clamp matters because Mix_Volume takes a
// negative value as a query and changes nothing.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME));
}

} // namespace

// Multiplies the samples in place by a gain that grows linearly. With 220 frames, frame 0 is
// silent, frame 110 is at half level and frame 220 is the first one left untouched.
void SdlAudioDevice::RampIn(std::vector<Uint8>& bytes, Uint16 format, int channels, int frames) {
    if (format != AUDIO_S16SYS || channels <= 0 || frames <= 0) {
        return; // the mixer is opened for 16-bit samples; anything else plays as it is
    }
    auto* samples = reinterpret_cast<Sint16*>(bytes.data());
    // Counts sample frames, not samples: 880 bytes of 16-bit stereo are 440 samples, or 220
    // frames.
    std::size_t total = bytes.size() / sizeof(Sint16) / static_cast<std::size_t>(channels);
    // A buffer shorter than the ramp gets a shorter, steeper ramp, which keeps the loop inside the
    // data.
    std::size_t ramp = std::min(total, static_cast<std::size_t>(frames));
    for (std::size_t f = 0; f < ramp; ++f) {
        float gain = static_cast<float>(f) / static_cast<float>(ramp);
        for (int c = 0; c < channels; ++c) {
            Sint16& s =
                samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            s = static_cast<Sint16>(std::lround(s * gain));
        }
    }
}

Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::Open() {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    std::string error;
    if (!device->OpenMixer(error)) {
        return Result<std::unique_ptr<SdlAudioDevice>>::Fail(error);
    }
    return device;
}

bool SdlAudioDevice::OpenMixer(std::string& error) {
    // No fallback to SDL's dummy driver here: without an output the game stays on a silent
    // device that keeps the voices' time (see DeferredAudioDevice).
    std::lock_guard lock(SdlSubsystemLock());
    // The mixer is opened only if the audio subsystem came up. A buffer of 1024 frames adds about
    // 23 ms of delay at 44100 Hz.
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                  Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, 1024) == 0;
    if (!opened) {
        // Mix_GetError is SDL's own error text, so it covers a failure of either call. It is read
        // before the shutdown below can change it.
        error = std::string("no sound output (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    // The device may open with another rate or channel count than requested. Lengths, offsets and
    // conversions all use the values read back here.
    Mix_QuerySpec(&frequency, &format, &channels);
    bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // The table has one entry per mixer channel; 0 means that no voice holds it, which works
    // because voice ids start at 1.
    channelOwner.assign(static_cast<std::size_t>(Mix_AllocateChannels(START_CHANNELS)), 0);
    Log::Info("audio: " + driver + " driver, " + std::to_string(frequency) + " Hz, " +
              std::to_string(channels) + " channels");
    return true;
}

// The order matters: channels are halted before the chunks they read are freed, and chunks are
// freed before the mixer closes. Sample buffers go last, with the members.
SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices) {
        if (v.partial) {
            Mix_FreeChunk(v.partial);
        }
    }
    for (auto& [handle, clip] : clips) {
        Mix_FreeChunk(clip.chunk);
    }
    Mix_CloseAudio();
    std::lock_guard lock(SdlSubsystemLock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs its work once. The flag makes Play return 0 from then on, while the clips stay loaded, so
// their handles can still be unloaded. EndVoice erases the entry it is given, which is what ends
// the loop.
void SdlAudioDevice::OnDeviceLost() {
    if (lost) {
        return;
    }
    lost = true;
    Log::Warning("audio: the output device was removed; sound is off for this run");
    Mix_HaltChannel(-1);
    while (!voices.empty()) {
        EndVoice(voices.begin());
    }
}

// Decoding is done by the time this is called, so the lock is held only to number and store the
// clip. Moving the clip keeps its sample buffer at the same address, which the chunk points into.
AudioClipInfo SdlAudioDevice::AddClip(Clip clip) {
    std::lock_guard lock(clipsMutex);
    AudioClipInfo info{nextClip++, clip.length, channels, frequency};
    clips.emplace(info.handle, std::move(clip));
    return info;
}

Result<AudioClipInfo> SdlAudioDevice::LoadClipFile(const std::filesystem::path& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        return Result<AudioClipInfo>::Fail("cannot load sound " + path.string() + ": " +
                                           Mix_GetError());
    }
    Clip clip;
    clip.chunk = chunk;
    // Mix_LoadWAV has already converted the sound to the output format, so bytes divide straight
    // into seconds: 176400 bytes at 44100 Hz and 4 bytes per frame last 1 second.
    clip.length =
        static_cast<double>(chunk->alen) / (static_cast<double>(frequency) * bytesPerFrame);
    return AddClip(std::move(clip));
}

Result<AudioClipInfo> SdlAudioDevice::LoadClipSamples(const std::string& name,
                                                      const std::vector<float>& samples,
                                                      int sourceChannels, int sourceFrequency) {
    SDL_AudioCVT cvt;
    // SDL_BuildAudioCVT returns 0 when no conversion is needed and 1 when one is, so only a
    // negative result is an error.
    if (sourceChannels <= 0 || sourceFrequency <= 0 || samples.empty() ||
        SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(sourceChannels), sourceFrequency,
                          format, static_cast<Uint8>(channels), frequency) < 0) {
        return Result<AudioClipInfo>::Fail("sound " + name + ": unusable samples");
    }
    Clip clip;
    cvt.len = static_cast<int>(samples.size() * sizeof(float));
    // SDL converts in place and may need more room than the input takes, so the buffer is len_mult
    // times as large while only the first len bytes are filled.
    clip.samples.resize(static_cast<std::size_t>(cvt.len) * cvt.len_mult);
    std::memcpy(clip.samples.data(), samples.data(), static_cast<std::size_t>(cvt.len));
    cvt.buf = clip.samples.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
        return Result<AudioClipInfo>::Fail("sound " + name + ": " + SDL_GetError());
    }
    // Drops an incomplete last frame: with 4 bytes per frame, 4002 converted bytes become 4000.
    int length = cvt.len_cvt - cvt.len_cvt % bytesPerFrame;
    clip.samples.resize(static_cast<std::size_t>(length));
    // The chunk borrows this memory instead of copying it, so the buffer must have its final size
    // first and must outlive the chunk.
    clip.chunk = Mix_QuickLoad_RAW(clip.samples.data(), static_cast<Uint32>(length));
    if (!clip.chunk) {
        return Result<AudioClipInfo>::Fail("sound " + name + ": " + Mix_GetError());
    }
    clip.length = static_cast<double>(length) / (static_cast<double>(frequency) * bytesPerFrame);
    return AddClip(std::move(clip));
}

// Takes the clip out of the map under the lock, then ends its voices without it, since voices are
// touched only by the game's thread. The local copy keeps the samples alive until the chunk is
// freed at the end.
void SdlAudioDevice::UnloadClip(AudioDataHandle handle) {
    std::unique_lock lock(clipsMutex);
    auto clip = clips.find(handle);
    if (clip == clips.end()) {
        return;
    }
    Clip gone = std::move(clip->second);
    clips.erase(clip);
    lock.unlock();
    for (auto it = voices.begin(); it != voices.end();) {
        // EndVoice erases the current entry, so the next one is looked up first.
        auto next = std::next(it);
        if (it->second.clip == handle) {
            EndVoice(it);
        }
        it = next;
    }
    Mix_FreeChunk(gone.chunk);
}

// Returns the channel, or -1 if the second try fails too. Loops is -1 for endless play and 0 for a
// single pass. The owner table grows together with the mixer's channels, from 32 to 64 at the
// first shortage, so a returned channel is a valid index.
int SdlAudioDevice::StartChannel(Mix_Chunk* chunk, int loops) {
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        // Every channel is busy (paused ones count): double them and try once more.
        auto more = static_cast<int>(channelOwner.size()) * 2;
        channelOwner.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)), 0);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

// Returns 0 when the clip is unknown, the device is lost or no channel can be had. The lock covers
// just the lookup; the chunk stays valid afterwards because unloading happens on this same thread.
VoiceId SdlAudioDevice::Play(AudioDataHandle handle, const VoiceParams& params,
                             double startSeconds) {
    Voice v;
    {
        std::lock_guard lock(clipsMutex);
        auto clip = clips.find(handle);
        if (lost || clip == clips.end()) {
            return 0;
        }
        v.chunk = clip->second.chunk;
        v.length = clip->second.length;
    }
    v.clip = handle;
    v.params = params;
    Mix_Chunk* chunk = v.chunk;
    // Rounds to whole frames before turning them into bytes, so the cut never splits a frame: 0.5
    // s at 44100 Hz is frame 22050, byte 88200.
    auto offset = static_cast<Uint32>(std::max(startSeconds, 0.0) * frequency) *
                  static_cast<Uint32>(bytesPerFrame);
    // A start at or past the end fails this test, and the clip then plays from its beginning.
    if (offset > 0 && offset < chunk->alen) {
        // A copy whose first milliseconds ramp up from silence: a jump into the middle of the
        // waveform (a sound carried over from the silent start-up device) would click.
        v.partialData =
            std::make_shared<std::vector<Uint8>>(chunk->abuf + offset, chunk->abuf + chunk->alen);
        RampIn(*v.partialData, format, channels, frequency * PART_WAY_RAMP_MS / 1000);
        v.partial =
            Mix_QuickLoad_RAW(v.partialData->data(), static_cast<Uint32>(v.partialData->size()));
        v.startOffset =
            static_cast<double>(offset) / (static_cast<double>(frequency) * bytesPerFrame);
    }
    // A looping voice that starts part-way plays the rest once, then loops the whole clip.
    int loops = params.loop && !v.partial ? -1 : 0;
    v.channel = StartChannel(v.partial ? v.partial : chunk, loops);
    if (v.channel < 0) {
        Log::Warning(std::string("audio: cannot play a sound: ") + Mix_GetError());
        if (v.partial) {
            // The voice was not stored yet, so nothing else would free this chunk.
            Mix_FreeChunk(v.partial);
        }
        return 0;
    }
    VoiceId id = nextVoice++;
    auto& owner = channelOwner[static_cast<std::size_t>(v.channel)];
    if (auto old = voices.find(owner); old != voices.end()) {
        owner = 0; // the old voice had finished, its channel was free: end it without a halt
        EndVoice(old);
    }
    owner = id;
    v.startTicks = SDL_GetPerformanceCounter();
    // A channel keeps the volume of whatever played on it before, so each new voice sets its own.
    Mix_Volume(v.channel, MixVolume(params.volume));
    // The stored copy shares partialData with the local voice, so the buffer that the partial
    // chunk points into stays where it is.
    auto& stored = voices.emplace(id, v).first->second;
    ApplyPan(stored);
    SetPitch(id, params.pitch);
    return id;
}

SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
}

// Tells whether the channel still belongs to this voice. If voice 7 ends on channel 3 and voice 9
// starts there, the entry reads 9 and voice 7 no longer counts as its owner.
bool SdlAudioDevice::Owns(const Voice& v, VoiceId id) const {
    return v.channel >= 0 && static_cast<std::size_t>(v.channel) < channelOwner.size() &&
           channelOwner[static_cast<std::size_t>(v.channel)] == id;
}

// Halts the channel only if this voice still holds it, as it may be playing another voice by now.
// The halt comes before the partial chunk is freed, and the iterator is invalid afterwards.
void SdlAudioDevice::EndVoice(std::map<VoiceId, Voice>::iterator it) {
    Voice& v = it->second;
    if (Owns(v, it->first)) {
        Mix_HaltChannel(v.channel);
        channelOwner[static_cast<std::size_t>(v.channel)] = 0;
    }
    if (v.partial) {
        Mix_FreeChunk(v.partial);
    }
    voices.erase(it);
}

void SdlAudioDevice::Stop(VoiceId voice) {
    if (auto it = voices.find(voice); it != voices.end()) {
        EndVoice(it);
    }
}

void SdlAudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    // A second pause is ignored; it must not overwrite the position that was saved.
    if (v && Owns(*v, voice) && v->pausedAt < 0) {
        v->pausedAt = Elapsed(*v);
        Mix_Pause(v->channel);
    }
}

void SdlAudioDevice::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (v && Owns(*v, voice) && v->pausedAt >= 0) {
        // Restarts the clock from the saved position. A voice paused at 2 s and resumed 10 s later
        // reads 3 s one second after that.
        v->startOffset = v->pausedAt;
        v->startTicks = SDL_GetPerformanceCounter();
        v->pausedAt = -1;
        Mix_Resume(v->channel);
    }
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->params.volume = volume;
        Mix_Volume(v->channel, MixVolume(volume));
    }
}

void SdlAudioDevice::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v || v->params.loop == loop) {
        return;
    }
    v->params.loop = loop;
    if (!loop && !v->partial) {
        // The channel loops for ever: let it end with the cycle that is playing.
        double length = v->length;
        double into = length > 0 ? std::fmod(Elapsed(*v), length) : 0;
        // A 3 s clip at 7.5 s elapsed is 1.5 s into its cycle, so it expires in 1500 ms. At least
        // 1 is passed because 0 would clear the expiry.
        Mix_ExpireChannel(v->channel, std::max(1, static_cast<int>((length - into) * 1000)));
    }
    // Turned on: Advance starts the clip again when the current play ends.
}

void SdlAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->params.pitch = pitch;
        if (pitch != 1 && !pitchWarned) {
            pitchWarned = true;
            Log::Warning("audio: pitch changes are not heard with SDL_mixer");
        }
    }
}

void SdlAudioDevice::SetStereoPan(VoiceId voice, float pan) {
    if (Voice* v = Find(voice)) {
        v->params.stereoPan = pan;
        ApplyPan(*v);
    }
}

// Panning only lowers the far side: 0 gives 255 and 255, 0.5 gives 128 and 255, and -1 gives 255
// and 0.
void SdlAudioDevice::ApplyPan(const Voice& v) {
    float pan = std::clamp(v.params.stereoPan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
    Mix_SetPanning(v.channel, left, right);
}

VoiceState SdlAudioDevice::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || !Owns(*v, voice)) {
        return VoiceState::Stopped;
    }
    // Mix_Playing stays 1 while a channel is paused, so paused is asked first.
    if (Mix_Paused(v->channel)) {
        return VoiceState::Paused;
    }
    // A looping voice counts as playing even when its channel has run out, because the next
    // Advance starts it again.
    if (Mix_Playing(v->channel) || v->params.loop) {
        return VoiceState::Playing;
    }
    return VoiceState::Stopped;
}

// Counts on past the clip's end and through loops; PlaybackTime does the wrapping or capping.
double SdlAudioDevice::Elapsed(const Voice& v) const {
    if (v.pausedAt >= 0) {
        return v.pausedAt;
    }
    double since = static_cast<double>(SDL_GetPerformanceCounter() - v.startTicks) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    return v.startOffset + since;
}

double SdlAudioDevice::PlaybackTime(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || State(voice) == VoiceState::Stopped) {
        return 0;
    }
    double length = v->length;
    double t = Elapsed(*v);
    if (length <= 0) {
        return 0;
    }
    // At 7.5 s elapsed, a 3 s clip reads 1.5 when looping and 3 when not.
    return v->params.loop ? std::fmod(t, length) : std::min(t, length);
}

// The argument is unused because time is read from the performance counter. Paused voices survive
// this pass, since Mix_Playing still reports them.
void SdlAudioDevice::Advance(double) {
    for (auto it = voices.begin(); it != voices.end();) {
        auto next = std::next(it);
        Voice& v = it->second;
        if (!Owns(v, it->first)) {
            voices.erase(it);
        } else if (!Mix_Playing(v.channel)) {
            if (v.params.loop) {
                // The partial first pass (or a non-looping play turned looping) ended: loop
                // the whole clip on the same channel.
                if (v.partial) {
                    Mix_FreeChunk(v.partial);
                    v.partial = nullptr;
                    v.partialData.reset();
                }
                // Staying on the same channel keeps the owner entry right, and -1 lets the mixer
                // repeat the clip by itself from here on.
                Mix_PlayChannel(v.channel, v.chunk, -1);
                v.startOffset = 0;
                v.startTicks = SDL_GetPerformanceCounter();
            } else {
                EndVoice(it);
            }
        }
        it = next;
    }
}

} // namespace engine
