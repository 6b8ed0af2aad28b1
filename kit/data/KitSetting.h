#pragma once

#include "kit/data/KitBoolean.h"
#include "kit/data/KitEnum.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace kit {

enum class KitOrientation { Landscape = 0, Portrait = 1 };

template <> struct KitEnumNames<KitOrientation> {
    static constexpr std::pair<KitOrientation, std::string_view> MEMBERS[] = {
        {KitOrientation::Landscape, "Landscape"}, {KitOrientation::Portrait, "Portrait"}};
};

// The user's settings, each stored under its own key, and the one road by which the game plays
// music and sounds and vibrates, so every such call follows the player's choice. Muting works
// through the sound manager's global volumes rather than by refusing to play: a sound started
// while sound is off plays at volume 0.
class KitSetting {
public:
    // The orientation read while none is stored.
    static inline KitOrientation DefaultOrientation = KitOrientation::Portrait;
    static KitOrientation Orientation();
    static void SetOrientation(KitOrientation value);

    static bool CanPlayMusic();
    // Stores and flushes, then sets the global music volume to 1 or 0.
    static void SetCanPlayMusic(bool value);
    static bool CanPlaySound();
    // Stores and flushes, then sets the sound-effect and UI-sound volumes to 1 or 0.
    static void SetCanPlaySound(bool value);
    static bool CanVibrate();
    static void SetCanVibrate(bool value);

    // Through the sound manager; each returns the sound's id.
    static int PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume = 1,
                         bool loop = true);
    static int PlayUISfx(std::shared_ptr<engine::AudioClip> clip, float volume = 1);
    static int PlaySfx(std::shared_ptr<engine::AudioClip> clip, float volume = 1);
    static void PauseSfx(int soundId);
    static void ResumeSfx(int soundId);
    static void StopSfx(int soundId);

    // Writes the stored music and sound switches back through their setters, which applies the
    // sound manager's volumes, and initialises vibration: what the game does at every start.
    static void ApplyStored();
    static void VibrateInit();
    // The short tick, only while vibration is on.
    static void Vibrate();
    // The looping buzz, only while vibration is on; StopLoopVibrate ends it whatever the switch.
    static void BeginLoopVibrate();
    static void StopLoopVibrate();

    static inline KitEnum<KitOrientation> orientation{"GameSetting_orientation",
                                                      DefaultOrientation};
    static inline KitBoolean playMusic{"GameSetting_play_music", true};
    static inline KitBoolean playSound{"GameSetting_play_sound", true};
    static inline KitBoolean vibrate{"GameSetting_vibrate", true};
};

} // namespace kit
