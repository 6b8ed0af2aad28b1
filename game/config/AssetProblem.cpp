/*
 * Joins the problems with newlines and no trailing one; a problem without an entry becomes "file:
 * rule".
 */
#include "game/config/AssetProblem.h"

namespace game {

std::string DescribeProblems(const std::string& file, const AssetProblems& problems) {
    std::string text;
    for (const AssetProblem& p : problems) {
        if (!text.empty()) {
            text += '\n';
        }
        text += file + ": " + (p.entry.empty() ? "" : p.entry + ": ") + p.rule;
    }
    return text;
}

} // namespace game
