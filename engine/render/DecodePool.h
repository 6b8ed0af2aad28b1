#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few worker threads that decode pictures in the background, in the order asked. The work
// holds what it needs (shared state, its own cancellation), so a job whose picture went away
// finishes at once.
class DecodePool {
public:
    static DecodePool& Instance();
    explicit DecodePool(int workers);
    ~DecodePool(); // drops the jobs not started and waits for the running ones
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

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
