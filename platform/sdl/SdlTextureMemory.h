#pragma once

#include <chrono>
#include <cstddef>

namespace engine {

// Memory for SDL's software textures, faulted in ahead of time off the main thread.
//
// A software renderer keeps each texture in fresh memory that it clears when the texture is
// made; on the main thread the kernel's page faults for a 2048 x 2048 tile cost about 12 ms,
// several times the copy of its pixels. When a large picture starts streaming, the renderer
// reserves a block per tile here; threads of their own map and fault the blocks in while the
// picture decodes, and SDL's allocation for the tile's texture takes the block that fits. Every
// other allocation of SDL's goes to the C library as before.
namespace sdltexturememory {

// Routes SDL's allocations through here. Call before SDL_Init; later calls do nothing.
void Install();
bool Installed();
// Faults in a block for one texture of `bytes` bytes of pixels. Without Install, nothing.
void Reserve(std::size_t bytes);
// Whether a block reserved for `bytes` is still being faulted in: an allocation of that size
// now would wait for it.
bool Warming(std::size_t bytes);
// Blocks reserved but not taken within `maxAge` (a picture left before its tiles were made) go
// back to the system.
void DropStale(std::chrono::milliseconds maxAge = std::chrono::seconds(5));
// Bytes reserved and not taken yet, and blocks taken by SDL and still alive (for tests).
std::size_t ReservedBytes();
std::size_t BlocksInUse();

} // namespace sdltexturememory
} // namespace engine
