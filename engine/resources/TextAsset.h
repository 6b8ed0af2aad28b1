#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// A JSON file from the content folder: its text and the parsed document.
struct TextAsset {
    std::string path;
    std::string text;
    nlohmann::json json;
};

} // namespace engine
