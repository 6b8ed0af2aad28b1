#include "platform/sdl/SdlRumbleDevice.h"

#include "engine/base/Log.h"
#include "platform/sdl/SdlSubsystems.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

// A looping rumble is asked for this long and asked again well before it runs out.
constexpr int LOOP_CHUNK_MS = 1000;
constexpr double LOOP_REFRESH_SECONDS = 0.5;

// The share of a pattern's loop part (from `repeat` on) that the motor is on.
float DutyCycle(const VibrationPattern& p) {
    int on = 0, all = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(0, p.repeat)); i < p.timings.size();
         ++i) {
        all += p.timings[i];
        on += i % 2 == 1 ? p.timings[i] : 0;
    }
    return all > 0 ? static_cast<float>(on) / static_cast<float>(all) : 0.0f;
}

} // namespace

// The game controller subsystem is started at the first scan, a second into the run: starting
// it scans the input devices, which takes a quarter of a second that the first frame must not
// wait for.
SdlRumbleDevice::SdlRumbleDevice() = default;

SdlRumbleDevice::~SdlRumbleDevice() {
    if (controller) {
        SDL_GameControllerRumble(controller, 0, 0, 0);
        SDL_GameControllerClose(controller);
    }
    if (subsystem) {
        std::lock_guard lock(SdlSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlRumbleDevice::Scan() {
    sinceScan = 0;
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
        Log::Info("vibration: the game controller was unplugged");
    }
    if (!triedSubsystem) {
        // While the sound output is still opening, the start waits for the next scan.
        std::unique_lock lock(SdlSubsystemLock(), std::try_to_lock);
        if (!lock.owns_lock()) {
            return;
        }
        triedSubsystem = true;
        subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!subsystem) {
            Log::Warning(std::string("vibration: no game controller support: ") + SDL_GetError());
        }
    }
    if (controller || !subsystem) {
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) && (controller = SDL_GameControllerOpen(i))) {
            const char* name = SDL_GameControllerName(controller);
            Log::Info(std::string("vibration: rumble on ") + (name ? name : "a game controller"));
            return;
        }
    }
}

bool SdlRumbleDevice::HasVibrator() const {
    return controller != nullptr;
}

bool SdlRumbleDevice::Rumble(float strength, int milliseconds) {
    if (!controller) {
        return false;
    }
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    return SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(milliseconds)) ==
           0;
}

void SdlRumbleDevice::Vibrate(const VibrationPattern& pattern) {
    looping = pattern.repeat >= 0;
    if (looping) {
        loopStrength = pattern.strength * DutyCycle(pattern);
        sinceLoopRefresh = 0;
    }
    bool felt = looping
                    ? Rumble(loopStrength, LOOP_CHUNK_MS)
                    : Rumble(pattern.strength, std::max(MIN_RUMBLE_MS, pattern.OnMilliseconds()));
    if (!felt) {
        Log::Info("vibration: " + pattern.name + " (" + std::to_string(pattern.OnMilliseconds()) +
                  " ms" + (looping ? ", looping" : "") + "; no game controller to rumble)");
    }
}

void SdlRumbleDevice::Cancel() {
    looping = false;
    Rumble(0, 0);
}

void SdlRumbleDevice::Advance(double realSeconds) {
    sinceScan += realSeconds;
    if (sinceScan >= RESCAN_SECONDS) {
        Scan();
    }
    if (looping && (sinceLoopRefresh += realSeconds) >= LOOP_REFRESH_SECONDS) {
        sinceLoopRefresh = 0;
        Rumble(loopStrength, LOOP_CHUNK_MS);
    }
}

} // namespace engine
