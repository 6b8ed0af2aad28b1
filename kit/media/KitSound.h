#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kit/media/Audio.h"

#include <map>
#include <memory>

namespace engine {
class AudioClip;
}

namespace kit {

// The sound manager: plays every sound on three channels (music, sounds, UI sounds), each play an
// Audio with a unique id. It fades volumes frame by frame in real time, applies the channel and
// global volumes, retires finished audio to a pool from which it can be replayed by id, and drops
// non-persistent audio when a scene loads. The interface is static; the state lives on one
// component on an object that survives scene loads ("MirelSoundManager"), made on first use, so
// a new engine starts with a fresh manager.
class KitSound : public engine::Component {
public:
    using AudioPtr = std::shared_ptr<Audio>;
    using AudioType = Audio::AudioType;
    static constexpr const char* OBJECT_NAME = "MirelSoundManager";
    // The heard music level follows GlobalMusicVolume over this many real seconds, so the
    // music switch fades the tune out and back in instead of cutting it with a click.
    static constexpr double MUSIC_SWITCH_FADE = 0.3;

    static KitSound& Instance();
    static bool Exists();
    // The manager's own object, where the audio sources go by default.
    static engine::GameObject* HolderObject() { return &Instance().gameObject(); }

    static bool IgnoreDuplicateMusic();
    static void SetIgnoreDuplicateMusic(bool value);
    static bool IgnoreDuplicateSounds();
    static void SetIgnoreDuplicateSounds(bool value);
    static bool IgnoreDuplicateUISounds();
    static void SetIgnoreDuplicateUISounds(bool value);
    static float GlobalVolume();
    static void SetGlobalVolume(float value);
    static float GlobalMusicVolume();
    static void SetGlobalMusicVolume(float value);
    static float GlobalSoundsVolume();
    static void SetGlobalSoundsVolume(float value);
    static float GlobalUISoundsVolume();
    static void SetGlobalUISoundsVolume(float value);

    using Clip = std::shared_ptr<engine::AudioClip>;
    static int PlayMusic(Clip clip, float volume = 1, bool loop = false, bool persist = false,
                         float fadeInSeconds = 1, float fadeOutSeconds = 1,
                         float currentMusicfadeOutSeconds = -1,
                         engine::GameObject* sourceObject = nullptr);
    static int PlaySound(Clip clip, float volume = 1, bool loop = false,
                         engine::GameObject* sourceObject = nullptr);
    static int PlaySound(Clip clip, bool loop) { return PlaySound(std::move(clip), 1, loop); }
    static int PlayUISound(Clip clip, float volume = 1);
    static int PrepareMusic(Clip clip, float volume = 1, bool loop = false, bool persist = false,
                            float fadeInSeconds = 1, float fadeOutSeconds = 1,
                            float currentMusicfadeOutSeconds = -1,
                            engine::GameObject* sourceObject = nullptr);
    static int PrepareSound(Clip clip, float volume = 1, bool loop = false,
                            engine::GameObject* sourceObject = nullptr);
    static int PrepareUISound(Clip clip, float volume = 1);

    // By id: the channel's table first, then the pool (an entry of the channel's type).
    static AudioPtr GetAudio(int audioID);
    static AudioPtr GetMusicAudio(int audioID);
    static AudioPtr GetSoundAudio(int audioID);
    static AudioPtr GetUISoundAudio(int audioID);
    // By clip: the first audio of the channel with that clip.
    static AudioPtr GetAudio(const Clip& clip);
    static AudioPtr GetMusicAudio(const Clip& clip);
    static AudioPtr GetSoundAudio(const Clip& clip);
    static AudioPtr GetUISoundAudio(const Clip& clip);

    // These act on the audio in the channel tables (not on pooled audio).
    static void StopAll(float musicFadeOutSeconds = -1);
    static void StopAllMusic(float fadeOutSeconds = -1);
    static void StopAllSounds();
    static void StopAllUISounds();
    static void PauseAll();
    static void ResumeAll();
    static void PauseAllMusic();
    static void PauseAllSounds();
    static void PauseAllUISounds();
    static void ResumeAllMusic();
    static void ResumeAllSounds();
    static void ResumeAllUISounds();

    // Moves a retired audio back into its channel's table; false when the pool no longer has it.
    static bool RestoreAudioFromPool(AudioType type, int audioID);

    // What the channel tables and the pool hold, for tests and the UI tree dump.
    static int CountIn(AudioType type);
    static int PoolCount();
    // The music level the sources are given now (see MUSIC_SWITCH_FADE).
    static float HeardMusicVolume();

    ~KitSound() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    using Table = std::map<int, AudioPtr>;
    struct Channel {
        Table table;
        bool ignoreDuplicates = false;
        float volume = 1;
    };

    static int PrepareAudio(AudioType type, Clip clip, float volume, bool loop, bool persist,
                            float fadeIn, float fadeOut, engine::GameObject* source);
    static int PlayAudio(AudioType type, Clip clip, float volume, bool loop, bool persist,
                         float fadeIn, float fadeOut, float currentMusicFadeOut,
                         engine::GameObject* source);
    static AudioPtr Find(AudioType type, int audioID);
    static AudioPtr Find(AudioType type, const Clip& clip);
    static void StopAllAudio(AudioType type, float fadeOutSeconds);
    static void PauseAllAudio(AudioType type, bool pause);
    Channel& ChannelOf(AudioType type) { return channels[static_cast<int>(type)]; }
    void UpdateChannel(AudioType type, double realSeconds, float channelVolume, bool focused);
    void OnSceneLoaded();

    Channel channels[3];
    Table audioPool;
    float globalVolume = 1;
    float heardMusicVolume = 1;
    engine::Connection sceneLoadedConnection;
};

} // namespace kit
