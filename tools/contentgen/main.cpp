// contentgen: draws the game's pictures and synthesises its sounds into the content folder.
//   contentgen --out DIR --catalogue FILE [--force] [--only TEXT] [--threads N]
// Outputs whose inputs did not change since the last run are kept (see JobRunner).

#include "ContentJobs.h"
#include "JobRunner.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>

// Returns 2 when an argument is unknown, lacks its value or a required option is missing, 1 when
// the job list cannot be built or a job failed, and 0 otherwise.
int main(int argc, char** argv) {
    std::filesystem::path out, catalogue;
    bool force = false;
    std::string only;
    int threads = contentgen::JobRunner::AvailableCores();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i onto the value, so the loop's own ++i lands on the next option: for "--out DIR"
        // at i = 1 it returns argv[2] and leaves i at 2. It exits the process itself, so callers
        // need no check for a missing value.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "contentgen: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--out") {
            out = value();
        } else if (arg == "--catalogue") {
            catalogue = value();
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--only") {
            only = value();
        } else if (arg == "--threads") {
            // Zero and negative counts become 1, so "--threads 0" runs on a single thread.
            threads = std::max(1, std::stoi(value()));
        } else {
            std::cerr << "contentgen: unknown argument " << arg << "\n";
            return 2;
        }
    }
    if (out.empty() || catalogue.empty()) {
        std::cerr << "usage: contentgen --out DIR --catalogue FILE [--force] [--only TEXT] "
                     "[--threads N]\n";
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::vector<contentgen::Job> jobs;
    try {
        jobs = contentgen::AllJobs(catalogue);
    } catch (const std::exception& e) {
        std::cerr << "contentgen: " << catalogue.string() << ": " << e.what() << "\n";
        return 1;
    }
    if (!only.empty()) {
        // Keeps the jobs whose key contains the text anywhere, matching case. Dropped jobs never
        // reach the runner, so they are missing from the summary counts too.
        std::erase_if(jobs, [&](auto& j) { return j.key.find(only) == std::string::npos; });
    }
    contentgen::JobRunner runner(out);
    auto summary = runner.Run(std::move(jobs), threads, force);
    // The clock started before the catalogue was read, so this time covers building the job list
    // as well as running it.
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "contentgen: " << summary.ran << " generated, " << summary.skipped
              << " up to date, " << summary.failed << " failed in " << seconds << " s on "
              << threads << " threads\n";
    return summary.failed == 0 ? 0 : 1;
}
