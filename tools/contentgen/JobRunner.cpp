/*
 * Runs generation jobs on a pool of threads and skips those whose inputs hash and output files
 * show they are up to date. Run reads the manifest, collects the stale jobs, lets the workers
 * claim them through one atomic index, and writes the manifest back after all threads have joined.
 * Workers touch the manifest and the summary only while holding one mutex.
 */
#include "JobRunner.h"

#include "Rng.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <thread>

namespace contentgen {

namespace {

std::string HashText(const std::string& text) {
    return std::to_string(Rng::Hash(text));
}

std::map<std::string, std::string> ReadManifest(const std::filesystem::path& file) {
    std::map<std::string, std::string> result;
    std::ifstream in(file);
    if (!in) {
        return result;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (auto& [k, v] : j.items()) {
            result[k] = v.get<std::string>();
        }
    } catch (const std::exception& e) {
        std::cerr << "contentgen: ignoring unreadable manifest " << file << ": " << e.what()
                  << "\n";
        // Drops the entries read before the failure, so a half-read manifest counts as none and
        // the jobs run again.
        result.clear();
    }
    return result;
}

void WriteManifest(const std::filesystem::path& file,
                   const std::map<std::string, std::string>& manifest) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : manifest) {
        j[k] = v;
    }
    std::filesystem::path temp = file;
    temp += ".tmp";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the rename replaces the old manifest.
    std::ofstream(temp) << j.dump(1) << "\n";
    std::filesystem::rename(temp, file);
}

} // namespace

int JobRunner::AvailableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

RunSummary JobRunner::Run(std::vector<Job> jobs, int threads, bool force) {
    std::filesystem::create_directories(out);
    const auto manifestFile = out / ".contentgen-manifest.json";
    auto manifest = ReadManifest(manifestFile);
    std::vector<Job*> todo;
    RunSummary summary;
    for (auto& job : jobs) {
        bool present = std::all_of(job.outputs.begin(), job.outputs.end(),
                                   [&](auto& o) { return std::filesystem::exists(out / o); });
        auto it = manifest.find(job.key);
        if (!force && present && it != manifest.end() && it->second == HashText(job.inputs)) {
            ++summary.skipped;
        } else {
            // The pointers stay valid because `jobs` is not resized during Run.
            todo.push_back(&job);
        }
    }
    std::stable_sort(todo.begin(), todo.end(), [](Job* a, Job* b) { return a->cost > b->cost; });
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto worker = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) {
            Job& job = *todo[i];
            try {
                job.run(out);
                std::lock_guard guard(lock);
                manifest[job.key] = HashText(job.inputs);
                ++summary.ran;
            } catch (const std::exception& e) {
                std::lock_guard guard(lock);
                // Forgetting the old hash makes the next run try this job again, even if its
                // earlier files still exist.
                manifest.erase(job.key);
                ++summary.failed;
                std::cerr << "contentgen: " << job.key << " failed: " << e.what() << "\n";
            }
        }
    };
    std::vector<std::thread> pool;
    // Eight threads for three jobs become three; with no jobs one thread starts and ends at once.
    int count = std::max(1, std::min<int>(threads, int(todo.size())));
    for (int t = 0; t < count; ++t) {
        pool.emplace_back(worker);
    }
    for (auto& t : pool) {
        t.join();
    }
    WriteManifest(manifestFile, manifest);
    return summary;
}

} // namespace contentgen
