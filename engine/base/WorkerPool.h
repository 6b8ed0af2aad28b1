#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few worker threads that run jobs in the background, in the order asked (picture decodes,
// network requests). A job holds what it needs (shared state, its own cancellation), so one whose
// reason went away finishes at once.
class WorkerPool {
public:
    explicit WorkerPool(int workers);
    ~WorkerPool(); // drops the jobs not started and waits for the running ones
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(std::function<void()> job);

private:
    void Work();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};

} // namespace engine
