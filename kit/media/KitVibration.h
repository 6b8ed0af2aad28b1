#pragma once

#include <vector>

namespace kit {

enum class ImpactFeedbackStyle { Heavy = 0, Medium = 1, Light = 2, Rigid = 3, Soft = 4 };
enum class NotificationFeedbackStyle { Error = 0, Success = 1, Warning = 2 };

// The vibrator: a short tick, a longer pulse, a looping buzz and cancel. On this desktop build
// the patterns go to the engine's vibration device (a game controller's rumble, logged when
// there is none; recorded by the headless device). Callers that follow the player's switch go
// through KitSetting.
class KitVibration {
public:
    static constexpr int POP_MS = 4;
    static constexpr int PEEK_MS = 100;
    // The engine's default handheld vibration.
    static constexpr int DEFAULT_MS = 400;

    static void Init();
    static bool Initialized();
    // The Android API level: 0 off Android, as here.
    static int AndroidVersion() { return 0; }

    static void VibratePop();
    static void VibratePeek();
    // Buzzes (0, 10, 5 ms, repeated) until CancelAndroid.
    static void VibrateNope();
    static void VibrateAndroid(int milliseconds);
    // Alternating off/on milliseconds; `repeat` is the index to loop from, -1 for none.
    static void VibrateAndroid(const std::vector<int>& pattern, int repeat);
    static void CancelAndroid();
    static bool HasVibrator();
    static void Vibrate();
    static void VibrateIOS(ImpactFeedbackStyle) {}
    static void VibrateIOS(NotificationFeedbackStyle) {}
    static void VibrateIOS_SelectionChanged() {}
};

} // namespace kit
