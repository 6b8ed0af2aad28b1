#pragma once

#include <mutex>

namespace engine {

// SDL's subsystem start and stop keep unguarded counts and hints, and the sound output opens on
// a thread of its own: every SDL_InitSubSystem or SDL_QuitSubSystem after the window is up holds
// this lock.
std::mutex& SdlSubsystemLock();

} // namespace engine
