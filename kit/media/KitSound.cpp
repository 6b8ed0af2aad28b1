/*
 * Keeps each play as an entry in its channel's table, where a frame update fades it, and moves it
 * to a shared pool once it neither plays nor is paused. The static calls all reach one component
 * through Instance, while the engine drives Awake, Update and the scene-load handler on that
 * component. Preparing adds an entry, playing prepares and then starts it, and lookups search the
 * channel before the pool. Volume setters only store a value; the next Update hands it to the
 * entries.
 */
#include "kit/media/KitSound.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"

#include <algorithm>
#include <vector>

namespace kit {
namespace {

// Returns a reference to the pointer itself, so Awake and the destructor can assign through it.
KitSound*& Current() {
    static KitSound* current = nullptr;
    return current;
}

// Search order for lookups that name no channel: when several channels could answer, music wins
// over sounds and sounds over UI sounds.
constexpr Audio::AudioType ORDER[] = {Audio::AudioType::Music, Audio::AudioType::Sound,
                                      Audio::AudioType::UISound};

} // namespace

KitSound& KitSound::Instance() {
    if (!Current()) {
        // The holder must survive scene loads, or the tables, volumes and pool would go with the
        // first scene change.
        auto& holder = engine::GameObject::Create(OBJECT_NAME);
        engine::GameObject::DontDestroyOnLoad(holder);
        holder.AddComponent<KitSound>(); // Awake makes it current
    }
    return *Current();
}

// Does not go through Instance, so asking never creates the manager.
bool KitSound::Exists() {
    return Current() != nullptr;
}

KitSound::~KitSound() {
    // A second component never became current, so its destruction must not clear the pointer to
    // the one in use.
    if (Current() == this) {
        Current() = nullptr;
    }
}

void KitSound::Awake() {
    // The first component wins; a later one leaves the current manager in place.
    if (!Current()) {
        Current() = this;
    }
}

void KitSound::OnEnable() {
    // The handler captures this, so the connection is held as a member and cut in OnDisable.
    sceneLoadedConnection = engine::Engine::Current().Scenes().sceneLoaded.Subscribe(
        [this](engine::Scene&) { OnSceneLoaded(); });
}

void KitSound::OnDisable() {
    sceneLoadedConnection.Disconnect();
}

// Getters go through Instance as well, so even reading a setting creates the manager when there is
// none.
bool KitSound::IgnoreDuplicateMusic() {
    return Instance().ChannelOf(AudioType::Music).ignoreDuplicates;
}
void KitSound::SetIgnoreDuplicateMusic(bool value) {
    Instance().ChannelOf(AudioType::Music).ignoreDuplicates = value;
}
bool KitSound::IgnoreDuplicateSounds() {
    return Instance().ChannelOf(AudioType::Sound).ignoreDuplicates;
}
void KitSound::SetIgnoreDuplicateSounds(bool value) {
    Instance().ChannelOf(AudioType::Sound).ignoreDuplicates = value;
}
bool KitSound::IgnoreDuplicateUISounds() {
    return Instance().ChannelOf(AudioType::UISound).ignoreDuplicates;
}
void KitSound::SetIgnoreDuplicateUISounds(bool value) {
    Instance().ChannelOf(AudioType::UISound).ignoreDuplicates = value;
}
float KitSound::GlobalVolume() {
    return Instance().globalVolume;
}
void KitSound::SetGlobalVolume(float value) {
    Instance().globalVolume = value;
}
float KitSound::GlobalMusicVolume() {
    return Instance().ChannelOf(AudioType::Music).volume;
}
// Sets the target level only. Update moves heardMusicVolume towards it, so HeardMusicVolume can
// differ from this value for some frames.
void KitSound::SetGlobalMusicVolume(float value) {
    Instance().ChannelOf(AudioType::Music).volume = value;
}
float KitSound::GlobalSoundsVolume() {
    return Instance().ChannelOf(AudioType::Sound).volume;
}
void KitSound::SetGlobalSoundsVolume(float value) {
    Instance().ChannelOf(AudioType::Sound).volume = value;
}
float KitSound::GlobalUISoundsVolume() {
    return Instance().ChannelOf(AudioType::UISound).volume;
}
void KitSound::SetGlobalUISoundsVolume(float value) {
    Instance().ChannelOf(AudioType::UISound).volume = value;
}
float KitSound::HeardMusicVolume() {
    return Instance().heardMusicVolume;
}

int KitSound::PlayMusic(Clip clip, float volume, bool loop, bool persist, float fadeIn,
                        float fadeOut, float currentMusicFadeOut, engine::GameObject* source) {
    return PlayAudio(AudioType::Music, std::move(clip), volume, loop, persist, fadeIn, fadeOut,
                     currentMusicFadeOut, source);
}
// Sounds do not persist over scene loads and have no fades. The -1 is a placeholder, since
// PlayAudio reads that argument for music alone.
int KitSound::PlaySound(Clip clip, float volume, bool loop, engine::GameObject* source) {
    return PlayAudio(AudioType::Sound, std::move(clip), volume, loop, false, 0, 0, -1, source);
}
int KitSound::PlayUISound(Clip clip, float volume) {
    return PlayAudio(AudioType::UISound, std::move(clip), volume, false, false, 0, 0, -1, nullptr);
}
int KitSound::PrepareMusic(Clip clip, float volume, bool loop, bool persist, float fadeIn,
                           float fadeOut, float, engine::GameObject* source) {
    return PrepareAudio(AudioType::Music, std::move(clip), volume, loop, persist, fadeIn, fadeOut,
                        source);
}
int KitSound::PrepareSound(Clip clip, float volume, bool loop, engine::GameObject* source) {
    return PrepareAudio(AudioType::Sound, std::move(clip), volume, loop, false, 0, 0, source);
}
int KitSound::PrepareUISound(Clip clip, float volume) {
    return PrepareAudio(AudioType::UISound, std::move(clip), volume, false, false, 0, 0, nullptr);
}

// Makes an entry without starting it and returns its id. A null clip is logged but not refused, so
// the caller still gets an id.
int KitSound::PrepareAudio(AudioType type, Clip clip, float volume, bool loop, bool persist,
                           float fadeIn, float fadeOut, engine::GameObject* source) {
    if (!clip) {
        engine::Log::Error("[Mirel Sound Manager] Audio clip is null");
    }
    KitSound& self = Instance();
    if (self.ChannelOf(type).ignoreDuplicates) {
        // The search covers the pool too, so a retired entry with this clip also counts as a
        // duplicate. The volume, loop, fades and source passed in are then dropped and the
        // existing entry keeps its own.
        if (AudioPtr existing = Find(type, clip)) {
            return existing->AudioID;
        }
    }
    auto audio = std::make_shared<Audio>(type, std::move(clip), loop, persist, volume, fadeIn,
                                         fadeOut, source);
    // Read the id before the pointer is moved into the table.
    int id = audio->AudioID;
    self.ChannelOf(type).table[id] = std::move(audio);
    return id;
}

int KitSound::PlayAudio(AudioType type, Clip clip, float volume, bool loop, bool persist,
                        float fadeIn, float fadeOut, float currentMusicFadeOut,
                        engine::GameObject* source) {
    int id = PrepareAudio(type, std::move(clip), volume, loop, persist, fadeIn, fadeOut, source);
    if (type == AudioType::Music) {
        StopAllMusic(currentMusicFadeOut); // a cross-fade: the old tune fades while this one rises
    }
    // Play has to follow StopAllMusic, because the new entry is already in the music table and the
    // stop reaches it as well.
    if (AudioPtr audio = Find(type, id)) {
        audio->Play();
    }
    return id;
}

KitSound::AudioPtr KitSound::Find(AudioType type, int audioID) {
    KitSound& self = Instance();
    const Table& table = self.ChannelOf(type).table;
    if (auto it = table.find(audioID); it != table.end()) {
        return it->second;
    }
    if (auto it = self.audioPool.find(audioID);
        it != self.audioPool.end() && it->second->Type == type) {
        return it->second;
    }
    return nullptr;
}

// Clips are compared by pointer, not by content. Tables are ordered by id, so among several
// entries with the same clip the lowest id is returned.
KitSound::AudioPtr KitSound::Find(AudioType type, const Clip& clip) {
    KitSound& self = Instance();
    for (const auto& [id, audio] : self.ChannelOf(type).table) {
        if (audio->Clip() == clip) {
            return audio;
        }
    }
    for (const auto& [id, audio] : self.audioPool) {
        if (audio->Type == type && audio->Clip() == clip) {
            return audio;
        }
    }
    return nullptr;
}

KitSound::AudioPtr KitSound::GetAudio(int audioID) {
    for (AudioType type : ORDER) {
        if (AudioPtr a = Find(type, audioID)) {
            return a;
        }
    }
    return nullptr;
}
KitSound::AudioPtr KitSound::GetMusicAudio(int audioID) {
    return Find(AudioType::Music, audioID);
}
KitSound::AudioPtr KitSound::GetSoundAudio(int audioID) {
    return Find(AudioType::Sound, audioID);
}
KitSound::AudioPtr KitSound::GetUISoundAudio(int audioID) {
    return Find(AudioType::UISound, audioID);
}
KitSound::AudioPtr KitSound::GetAudio(const Clip& clip) {
    // Each channel is searched together with its pooled entries before the next one, so a retired
    // music entry comes ahead of a sounding UI sound with the same clip.
    for (AudioType type : ORDER) {
        if (AudioPtr a = Find(type, clip)) {
            return a;
        }
    }
    return nullptr;
}
KitSound::AudioPtr KitSound::GetMusicAudio(const Clip& clip) {
    return Find(AudioType::Music, clip);
}
KitSound::AudioPtr KitSound::GetSoundAudio(const Clip& clip) {
    return Find(AudioType::Sound, clip);
}
KitSound::AudioPtr KitSound::GetUISoundAudio(const Clip& clip) {
    return Find(AudioType::UISound, clip);
}

void KitSound::StopAllAudio(AudioType type, float fadeOutSeconds) {
    // Works on a copy, so the table may change while entries are being stopped, and the copied
    // pointers keep each entry alive meanwhile.
    Table snapshot = Instance().ChannelOf(type).table;
    for (auto& [id, audio] : snapshot) {
        // Zero or less keeps each entry's own fade-out, so 0 does not ask for an instant stop. A
        // positive value overwrites FadeOutSeconds and stays on the entry afterwards.
        if (fadeOutSeconds > 0) {
            audio->FadeOutSeconds = fadeOutSeconds;
        }
        audio->Stop();
    }
}

// Acts on the whole channel without remembering who paused what, so resuming also reaches entries
// that were paused one by one.
void KitSound::PauseAllAudio(AudioType type, bool pause) {
    Table snapshot = Instance().ChannelOf(type).table;
    for (auto& [id, audio] : snapshot) {
        pause ? audio->Pause() : audio->UnPause();
    }
}

void KitSound::StopAll(float musicFadeOutSeconds) {
    StopAllMusic(musicFadeOutSeconds);
    StopAllSounds();
    StopAllUISounds();
}
void KitSound::StopAllMusic(float fadeOutSeconds) {
    StopAllAudio(AudioType::Music, fadeOutSeconds);
}
void KitSound::StopAllSounds() {
    StopAllAudio(AudioType::Sound, -1);
}
void KitSound::StopAllUISounds() {
    StopAllAudio(AudioType::UISound, -1);
}
void KitSound::PauseAll() {
    for (AudioType type : ORDER) {
        PauseAllAudio(type, true);
    }
}
void KitSound::ResumeAll() {
    for (AudioType type : ORDER) {
        PauseAllAudio(type, false);
    }
}
void KitSound::PauseAllMusic() {
    PauseAllAudio(AudioType::Music, true);
}
void KitSound::PauseAllSounds() {
    PauseAllAudio(AudioType::Sound, true);
}
void KitSound::PauseAllUISounds() {
    PauseAllAudio(AudioType::UISound, true);
}
void KitSound::ResumeAllMusic() {
    PauseAllAudio(AudioType::Music, false);
}
void KitSound::ResumeAllSounds() {
    PauseAllAudio(AudioType::Sound, false);
}
void KitSound::ResumeAllUISounds() {
    PauseAllAudio(AudioType::UISound, false);
}

// Files the entry under the type given without comparing it to the entry's own, so the caller must
// pass the right one. Only the map changes here, and the entry must be playing or paused by the
// end of its next update, or it is retired again.
bool KitSound::RestoreAudioFromPool(AudioType type, int audioID) {
    KitSound& self = Instance();
    auto it = self.audioPool.find(audioID);
    if (it == self.audioPool.end()) {
        return false;
    }
    self.ChannelOf(type).table[audioID] = std::move(it->second);
    self.audioPool.erase(it);
    return true;
}

int KitSound::CountIn(AudioType type) {
    return static_cast<int>(Instance().ChannelOf(type).table.size());
}

int KitSound::PoolCount() {
    return static_cast<int>(Instance().audioPool.size());
}

void KitSound::Update() {
    // Unscaled time keeps fades running while the game's time scale is zero.
    double dt = engine::Time::unscaledDeltaTime();
    Channel& music = ChannelOf(AudioType::Music);
    // The share of the full 0 to 1 range to move this frame: at 0.03 s a frame it is 0.03 / 0.3 =
    // 0.1, so a switch from 1 to 0 takes about ten frames and a change of 0.5 about five. The min
    // and max below stop the level at the target instead of overshooting.
    double step = MUSIC_SWITCH_FADE > 0 ? dt / MUSIC_SWITCH_FADE : 1.0;
    heardMusicVolume = music.volume > heardMusicVolume
                           ? std::min(music.volume, heardMusicVolume + static_cast<float>(step))
                           : std::max(music.volume, heardMusicVolume - static_cast<float>(step));
    bool focused = engine::Engine::Current().System<engine::AppEvents>().focused();
    // Music gets the eased level; the other two channels get their stored volume, so their changes
    // apply within one frame.
    UpdateChannel(AudioType::Music, dt, heardMusicVolume, focused);
    UpdateChannel(AudioType::Sound, dt, ChannelOf(AudioType::Sound).volume, focused);
    UpdateChannel(AudioType::UISound, dt, ChannelOf(AudioType::UISound).volume, focused);
}

void KitSound::UpdateChannel(AudioType type, double realSeconds, float channelVolume,
                             bool focused) {
    Table& table = ChannelOf(type).table;
    // Ids are collected first because updating an entry may change the table, and each is looked
    // up again before use. The vector is kept between calls to save an allocation per frame, so
    // this method must not be entered again from within an entry's update.
    static thread_local std::vector<int> ids;
    ids.clear();
    for (const auto& [id, audio] : table) {
        ids.push_back(id);
    }
    for (int id : ids) {
        auto it = table.find(id);
        if (it == table.end()) {
            continue;
        }
        // This copy keeps the entry alive through its update and through the erase below, until
        // the pool takes it over.
        AudioPtr audio = it->second;
        audio->Update(realSeconds, channelVolume, globalVolume, focused);
        // An entry that was prepared but is still neither playing nor paused meets this test too.
        // It goes to the pool, where it can still be found by id.
        if (!audio->IsPlaying && !audio->Paused) {
            // The source is removed on retirement, so a pooled entry keeps its settings and id but
            // no engine audio source.
            audio->DestroySource();
            audio->Pooled = true;
            table.erase(id);
            audioPool[id] = std::move(audio);
        }
    }
}

void KitSound::OnSceneLoaded() {
    // Entries whose Activated flag is still false are kept, so audio prepared ahead of a scene
    // load remains available after it.
    auto dropped = [](const AudioPtr& a) { return !a->Persist && a->Activated; };
    for (AudioType type : ORDER) {
        Table& table = ChannelOf(type).table;
        for (auto it = table.begin(); it != table.end();) {
            if (dropped(it->second)) {
                it->second->DestroySource();
                // Erasing invalidates the iterator, so the loop goes on from the one erase
                // returns.
                it = table.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Sources were already removed at retirement, so erasing is enough here. Persistent entries
    // stay pooled until they are restored.
    std::erase_if(audioPool, [&](const auto& entry) { return dropped(entry.second); });
}

} // namespace kit
