#include "engine/resources/AsyncLoadPump.h"

#include <chrono>

namespace engine {

AsyncLoadPump::~AsyncLoadPump() {
    // The workers' results are dropped; their futures wait for them to finish.
    jobs.clear();
}

void AsyncLoadPump::Add(std::future<Resources::Erased> job,
                        std::function<void(Resources::Erased)> done) {
    jobs.push_back({std::move(job), std::move(done)});
}

void AsyncLoadPump::PreUpdate() {
    // Completions may start new loads: take the finished ones out first.
    std::vector<Job> finished;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            finished.push_back(std::move(*it));
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
    for (Job& job : finished) {
        job.done(job.result.get());
    }
}

} // namespace engine
