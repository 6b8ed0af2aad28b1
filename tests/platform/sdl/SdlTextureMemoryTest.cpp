#include "platform/sdl/SdlTextureMemory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace engine;

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

void WaitWarm(std::size_t bytes) {
    for (int i = 0; i < 2000 && sdltexturememory::Warming(bytes); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

// SDL's allocation of a reserved size takes the block faulted in for it; anything else is the C
// library's, and each goes back where it came from.
TEST(SdlTextureMemoryTest, AReservedBlockServesTheAllocationThatFitsIt) {
    sdltexturememory::Install();
    ASSERT_TRUE(sdltexturememory::Installed());
    sdltexturememory::DropStale(std::chrono::milliseconds(0)); // what earlier tests left
    std::size_t inUse = sdltexturememory::BlocksInUse();

    sdltexturememory::Reserve(2 * MB);
    WaitWarm(2 * MB);
    EXPECT_FALSE(sdltexturememory::Warming(2 * MB));
    auto* p = static_cast<unsigned char*>(SDL_malloc(2 * MB + 200)); // SDL's bookkeeping added
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(sdltexturememory::BlocksInUse(), inUse + 1);
    EXPECT_EQ(sdltexturememory::ReservedBytes(), 0u);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2 * MB + 199], 0);
    std::memset(p, 7, 2 * MB + 200);

    // Moved by realloc: the contents come along and the block goes back.
    auto* q = static_cast<unsigned char*>(SDL_realloc(p, 3 * MB));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q[2 * MB + 199], 7);
    EXPECT_EQ(sdltexturememory::BlocksInUse(), inUse);
    SDL_free(q);

    // Sizes nobody reserved, and small ones, are the C library's.
    void* other = SDL_malloc(5 * MB);
    void* small = SDL_malloc(64);
    EXPECT_EQ(sdltexturememory::BlocksInUse(), inUse);
    SDL_free(other);
    SDL_free(small);

    // A block nobody takes goes back to the system.
    sdltexturememory::Reserve(2 * MB);
    WaitWarm(2 * MB);
    EXPECT_EQ(sdltexturememory::ReservedBytes(), 2 * MB);
    sdltexturememory::DropStale(std::chrono::milliseconds(0));
    EXPECT_EQ(sdltexturememory::ReservedBytes(), 0u);
    void* after = SDL_malloc(2 * MB);
    EXPECT_EQ(sdltexturememory::BlocksInUse(), inUse);
    SDL_free(after);
}
