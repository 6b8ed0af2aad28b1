#pragma once

#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>

namespace testsupport {

// A throw-away content folder, made the resource root for the test's lifetime.
class TempContent {
public:
    TempContent() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("catseek-content-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        previous = engine::Resources::Root();
        engine::Resources::SetRoot(dir);
        engine::Resources::ClearCache();
    }
    ~TempContent() {
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes `text` to <root>/<relative>, making folders as needed.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = dir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Copies these folders of another content root (for example the shipped layouts and art).
    void CopyFrom(const std::filesystem::path& root, std::initializer_list<const char*> folders) {
        for (const char* folder : folders) {
            std::filesystem::create_directories((dir / folder).parent_path());
            std::filesystem::copy(root / folder, dir / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }
    const std::filesystem::path& Dir() const { return dir; }

private:
    std::filesystem::path dir;
    std::filesystem::path previous;
};

} // namespace testsupport
