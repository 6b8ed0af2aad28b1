#pragma once

#include <string>
#include <vector>

namespace game {

// One broken rule of an authored asset: which entry breaks it and how, worded for the person
// who has to fix the file.
struct AssetProblem {
    std::string entry; // e.g. "collection[2] (id 7)" or "cat 4 (\"4\")"
    std::string rule;  // e.g. "repeated item id 7"
};

using AssetProblems = std::vector<AssetProblem>;

// "file: entry: rule" lines, one per problem, for logs and build failures.
std::string DescribeProblems(const std::string& file, const AssetProblems& problems);

} // namespace game
