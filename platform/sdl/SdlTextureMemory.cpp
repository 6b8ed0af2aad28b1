#include "platform/sdl/SdlTextureMemory.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::sdltexturememory {
namespace {

using Clock = std::chrono::steady_clock;

// Smaller allocations are not textures worth a block of their own.
constexpr std::size_t MIN_BLOCK = std::size_t{1} << 20;
// SDL asks for a texture's bytes plus its alignment bookkeeping (under a few hundred bytes).
constexpr std::size_t SLACK = 64 * 1024;
// How long an allocation waits for the block being faulted in for it: longer than one block
// takes, short enough that a stuck thread cannot hold a frame for long.
constexpr auto MAX_WAIT = std::chrono::milliseconds(100);

struct Block {
    std::size_t want = 0, capacity = 0;
    void* memory = nullptr;
    bool warming = false, ready = false;
    bool orphan = false; // given up on by the allocation it was for
    Clock::time_point made;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<Block>> reserved; // queued, warming or ready, in order
    std::deque<std::shared_ptr<Block>> queue;     // not started
    std::unordered_map<void*, std::size_t> inUse; // blocks SDL holds, by address
    std::atomic<std::size_t> inUseCount{0};
    int threads = 0;
};

// Threads faulting blocks in: a map's few tiles side by side, as its strips decode.
constexpr int WARMERS = 3;

// Never destroyed: SDL may free memory after static destructors have run.
State& S() {
    static auto* state = new State;
    return *state;
}

std::atomic<bool> installed{false};

std::size_t PageRound(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void* MapFaulted(std::size_t capacity) {
    void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        return nullptr;
    }
    // Touched page by page rather than populated in one call: a fault locks only this mapping,
    // where populating holds the process's whole memory map, and the main thread's own mappings
    // (a new thread's stack, a large allocation) would wait for it.
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t at = 0; at < capacity; at += page) {
        static_cast<volatile char*>(p)[at] = 0;
    }
    return p;
}

void WarmForever() {
    State& s = S();
    for (;;) {
        std::shared_ptr<Block> block;
        {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&] { return !s.queue.empty(); });
            block = s.queue.front();
            s.queue.pop_front();
            block->warming = true;
        }
        void* memory = MapFaulted(block->capacity);
        {
            std::lock_guard lock(s.mutex);
            block->memory = memory;
            block->warming = false;
            block->ready = true;
        }
        s.changed.notify_all();
    }
}

void* HookMalloc(std::size_t bytes) {
    if (bytes >= MIN_BLOCK) {
        State& s = S();
        std::unique_lock lock(s.mutex);
        auto it = std::find_if(s.reserved.begin(), s.reserved.end(), [&](const auto& b) {
            return !b->orphan && b->want <= bytes && bytes <= b->capacity;
        });
        if (it != s.reserved.end()) {
            std::shared_ptr<Block> block = *it;
            s.reserved.erase(it);
            if (!block->ready && !block->warming) {
                std::erase(s.queue, block); // not started: mapped here, as without a reserve
            } else {
                s.changed.wait_for(lock, MAX_WAIT, [&] { return block->ready; });
            }
            if (block->ready && block->memory) {
                s.inUse.emplace(block->memory, block->capacity);
                ++s.inUseCount;
                return block->memory;
            }
            // Still warming after the wait: its memory, when it comes, is freed by DropStale.
            if (block->warming) {
                block->orphan = true;
                s.reserved.push_back(block);
            }
        }
    }
    return std::malloc(bytes);
}

bool FreeOwn(void* p) {
    State& s = S();
    if (!p || s.inUseCount.load() == 0) {
        return false;
    }
    std::size_t capacity = 0;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.inUse.find(p);
        if (it == s.inUse.end()) {
            return false;
        }
        capacity = it->second;
        s.inUse.erase(it);
        --s.inUseCount;
    }
    munmap(p, capacity);
    return true;
}

void HookFree(void* p) {
    if (!FreeOwn(p)) {
        std::free(p);
    }
}

void* HookCalloc(std::size_t count, std::size_t size) {
    return std::calloc(count, size);
}

void* HookRealloc(void* p, std::size_t bytes) {
    std::size_t capacity = 0;
    if (p && S().inUseCount.load() > 0) {
        std::lock_guard lock(S().mutex);
        if (auto it = S().inUse.find(p); it != S().inUse.end()) {
            capacity = it->second;
        }
    }
    if (capacity == 0) {
        return std::realloc(p, bytes);
    }
    void* moved = std::malloc(bytes);
    if (moved) {
        std::memcpy(moved, p, std::min(bytes, capacity));
        FreeOwn(p);
    }
    return moved;
}

} // namespace

void Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (SDL_SetMemoryFunctions(HookMalloc, HookCalloc, HookRealloc, HookFree) == 0) {
            installed = true;
        }
    });
}

bool Installed() {
    return installed;
}

void Reserve(std::size_t bytes) {
    if (!installed || bytes < MIN_BLOCK) {
        return;
    }
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        auto block = std::make_shared<Block>();
        block->want = bytes;
        block->capacity = PageRound(bytes + SLACK);
        block->made = Clock::now();
        s.reserved.push_back(block);
        s.queue.push_back(block);
        if (s.threads < WARMERS && s.threads < static_cast<int>(s.queue.size())) {
            ++s.threads;
            std::thread(WarmForever).detach();
        }
    }
    s.changed.notify_all();
}

bool Warming(std::size_t bytes) {
    if (!installed || bytes < MIN_BLOCK) {
        return false;
    }
    std::lock_guard lock(S().mutex);
    for (const auto& b : S().reserved) {
        if (!b->orphan && b->want == bytes) {
            return !b->ready;
        }
    }
    return false;
}

void DropStale(std::chrono::milliseconds maxAge) {
    if (!installed) {
        return;
    }
    State& s = S();
    std::vector<std::pair<void*, std::size_t>> unmap;
    {
        std::lock_guard lock(s.mutex);
        auto now = Clock::now();
        std::erase_if(s.reserved, [&](const std::shared_ptr<Block>& b) {
            bool orphan = b->orphan && b->ready;
            bool stale = now - b->made >= maxAge && !b->warming;
            if (!orphan && !stale) {
                return false;
            }
            if (b->memory) {
                unmap.emplace_back(b->memory, b->capacity);
            }
            std::erase(s.queue, b);
            return true;
        });
    }
    for (auto [p, capacity] : unmap) {
        munmap(p, capacity);
    }
}

std::size_t ReservedBytes() {
    std::lock_guard lock(S().mutex);
    std::size_t total = 0;
    for (const auto& b : S().reserved) {
        total += b->orphan ? 0 : b->want;
    }
    return total;
}

std::size_t BlocksInUse() {
    return S().inUseCount.load();
}

} // namespace engine::sdltexturememory
