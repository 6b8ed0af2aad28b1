// catseek_validator CONTENT_DIR [--report FILE]
// Checks the catalogue and every level template of a content folder, and measures how findable
// every cat is; prints one line per broken rule ("file: entry: rule") and exits with 1 when there
// is any. With --report, writes the findability table of every level to FILE.
#include "game/config/ContentValidator.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--report")) {
        std::cerr << "usage: catseek_validator CONTENT_DIR [--report FILE]\n";
        return 2;
    }
    auto check = game::ContentValidator::CheckFolder(argv[1]);
    if (argc == 4) {
        std::ofstream report(argv[3]);
        report << game::FindabilityReport::Table(check.levels, check.levelCount);
        if (!report) {
            std::cerr << "cannot write the findability report " << argv[3] << '\n';
            return 1;
        }
    }
    int count = 0;
    for (const auto& file : check.broken) {
        std::cerr << game::DescribeProblems(file.file, file.problems) << '\n';
        count += static_cast<int>(file.problems.size());
    }
    if (count > 0) {
        std::cerr << "content validation failed: " << count << " broken rule(s) in "
                  << check.broken.size() << " file(s)\n";
        return 1;
    }
    return 0;
}
