/*
 * Runs submitted jobs on a few threads that share one queue under one mutex. Submit appends at the
 * back and wakes a worker; a worker takes from the front and runs the job outside the lock. The
 * destructor sets the stop flag and drops what is queued before it joins.
 */
#include "engine/render/DecodePool.h"

#include <algorithm>

namespace engine {

DecodePool& DecodePool::Instance() {
    // Two workers: a level streams one map at a time, and the main thread keeps a core.
    static DecodePool pool(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 2));
    return pool;
}

DecodePool::DecodePool(int workers) {
    for (int i = 0; i < std::max(1, workers); ++i) {
        threads.emplace_back([this] { Work(); });
    }
}

DecodePool::~DecodePool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    for (std::thread& t : threads) {
        t.join();
    }
}

void DecodePool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void DecodePool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            // The condition is tested before sleeping, so a job queued or a stop set while this
            // worker was busy is not missed.
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job();
    }
}

} // namespace engine
