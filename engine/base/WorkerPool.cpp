/*
 * Feeds jobs from one mutex-guarded queue to a fixed set of threads, at least one. Each thread
 * sleeps until a job arrives or the destructor sets the stop flag, which wins over queued work.
 */
#include "engine/base/WorkerPool.h"

#include <algorithm>

namespace engine {

WorkerPool::WorkerPool(int workers) {
    for (int i = 0; i < std::max(1, workers); ++i) {
        threads.emplace_back([this] { Work(); });
    }
}

WorkerPool::~WorkerPool() {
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

void WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs unlocked, so other workers can take jobs meanwhile and the job itself may call
        // Submit.
        job();
    }
}

} // namespace engine
