#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// One unit of generation: a function that writes some files below the output folder. `inputs`
// names everything the files depend on (painter version, seeds, parameters); a job whose inputs
// hash matches the manifest and whose files all exist is skipped.
struct Job {
    std::string key;
    std::string inputs;
    std::vector<std::string> outputs;
    double cost = 1;
    std::function<void(const std::filesystem::path& out)> run;
};

struct RunSummary {
    int ran = 0;
    int skipped = 0;
    int failed = 0;
};

// Runs jobs on worker threads (most expensive first) and keeps the manifest of input hashes in
// <out>/.contentgen-manifest.json.
class JobRunner {
public:
    explicit JobRunner(std::filesystem::path out) : out(std::move(out)) {}

    RunSummary Run(std::vector<Job> jobs, int threads, bool force);
    static int AvailableCores();

private:
    std::filesystem::path out;
};

} // namespace contentgen
