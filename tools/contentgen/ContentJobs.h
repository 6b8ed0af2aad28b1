#pragma once

#include "JobRunner.h"

namespace contentgen {

// Every generated file of the game, grouped into jobs. The level list comes from the catalogue.
std::vector<Job> AllJobs(const std::filesystem::path& catalogue);

} // namespace contentgen
