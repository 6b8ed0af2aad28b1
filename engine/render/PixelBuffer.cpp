#include "engine/render/PixelBuffer.h"

#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define CATSEEK_MAPPED_PIXELS 1
#endif

namespace engine::pixelmemory {
namespace {

#ifdef CATSEEK_MAPPED_PIXELS
// Smaller blocks come from the heap: a mapping per small picture would cost more than it saves.
constexpr std::size_t MAPPED_FROM = 256 * 1024;
#endif

} // namespace

std::uint8_t* Allocate(std::size_t bytes) {
    if (bytes == 0) {
        return nullptr;
    }
#ifdef CATSEEK_MAPPED_PIXELS
    if (bytes >= MAPPED_FROM) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return static_cast<std::uint8_t*>(p);
    }
#endif
    return new std::uint8_t[bytes];
}

void Free(std::uint8_t* p, std::size_t bytes) {
    if (!p) {
        return;
    }
#ifdef CATSEEK_MAPPED_PIXELS
    if (bytes >= MAPPED_FROM) {
        munmap(p, bytes);
        return;
    }
#endif
    delete[] p;
}

} // namespace engine::pixelmemory
