#pragma once

#include "kit/data/KitBoolean.h"
#include "kit/data/KitEnum.h"

#include <functional>

namespace kit {

enum class KitOrientation { Landscape = 0, Portrait = 1 };

template <> struct KitEnumNames<KitOrientation> {
    static constexpr std::pair<KitOrientation, std::string_view> MEMBERS[] = {
        {KitOrientation::Landscape, "Landscape"}, {KitOrientation::Portrait, "Portrait"}};
};

// The user's settings, each stored under its own key. Muting works through the sound manager's
// global volumes rather than by refusing to play, so the sound manager installs VolumeHooks to
// be told the volumes when a switch is written; until it does, the switches are only stored.
class KitSetting {
public:
    struct VolumeHooks {
        std::function<void(float)> setMusicVolume;
        std::function<void(float)> setSfxVolume;
        std::function<void(float)> setUISfxVolume;
    };
    static void SetVolumeHooks(VolumeHooks hooks);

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

    static inline KitEnum<KitOrientation> orientation{"GameSetting_orientation",
                                                      DefaultOrientation};
    static inline KitBoolean playMusic{"GameSetting_play_music", true};
    static inline KitBoolean playSound{"GameSetting_play_sound", true};
    static inline KitBoolean vibrate{"GameSetting_vibrate", true};
};

} // namespace kit
