#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/resources/Resources.h"

#include <functional>
#include <future>
#include <vector>

namespace engine {

// Hands finished background loads back to the main thread: each frame, before anything else
// runs, the completions of the loads that finished are called in the order they were started.
class AsyncLoadPump : public EngineSystem {
public:
    static constexpr int ORDER = -1000;

    ~AsyncLoadPump() override;
    int Order() const override { return ORDER; }
    void PreUpdate() override;

    void Add(std::future<Resources::Erased> job, std::function<void(Resources::Erased)> done);
    std::size_t PendingCount() const { return jobs.size(); }

private:
    struct Job {
        std::future<Resources::Erased> result;
        std::function<void(Resources::Erased)> done;
    };
    std::vector<Job> jobs;
};

} // namespace engine
