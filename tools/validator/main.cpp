// catseek_validator CONTENT_DIR
// Checks the catalogue and every level template of a content folder; prints one line per broken
// rule ("file: entry: rule") and exits with 1 when there is any.
#include "game/config/ContentValidator.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: catseek_validator CONTENT_DIR\n";
        return 2;
    }
    auto broken = game::ContentValidator::ValidateFolder(argv[1]);
    int count = 0;
    for (const auto& file : broken) {
        std::cerr << game::DescribeProblems(file.file, file.problems) << '\n';
        count += static_cast<int>(file.problems.size());
    }
    if (count > 0) {
        std::cerr << "content validation failed: " << count << " broken rule(s) in "
                  << broken.size() << " file(s)\n";
        return 1;
    }
    return 0;
}
