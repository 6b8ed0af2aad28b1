#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

// Hands work from the services' worker threads to the main thread: workers Post, the main thread
// Drains once a frame, calling what was posted in order. Shared by owner and workers, so a
// worker that outlives the engine posts into a queue nobody drains, never into freed memory.
class MainThreadQueue {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex);
        posted.push_back(std::move(fn));
    }
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(posted);
        }
        for (auto& fn : batch) {
            fn();
        }
    }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
};

} // namespace sdk
