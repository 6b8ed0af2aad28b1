#include "game/config/ContentValidator.h"

#include "game/config/CatalogueRules.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/LevelRules.h"
#include "game/config/LevelTemplateLayout.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

} // namespace

std::optional<std::pair<int, int>> ContentValidator::PngSize(const fs::path& file) {
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) ||
        !std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), head.begin()) ||
        std::string(head.begin() + 12, head.begin() + 16) != "IHDR") {
        return std::nullopt;
    }
    std::uint32_t w = BigEndian(&head[16]), h = BigEndian(&head[20]);
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

AssetProblems ContentValidator::ValidateCatalogue(const fs::path& contentRoot) {
    std::optional<std::string> text = ReadText(contentRoot / "CollectionItemConfig.json");
    if (!text) {
        return {{"", "the catalogue is missing"}};
    }
    auto parsed = CollectionItemConfig::Parse(*text);
    if (!parsed) {
        return {{"", "malformed: " + parsed.Error()}};
    }
    AssetProblems problems = CatalogueRules::Check(**parsed);
    AssetProblems files = CatalogueRules::CheckFiles(**parsed, contentRoot);
    problems.insert(problems.end(), files.begin(), files.end());
    return problems;
}

AssetProblems ContentValidator::ValidateLevel(const fs::path& contentRoot,
                                              const fs::path& templateFile) {
    std::optional<std::string> text = ReadText(templateFile);
    if (!text) {
        return {{"", "cannot be read"}};
    }
    auto root = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        return {{"", "malformed: the template is not valid JSON"}};
    }
    AssetProblems problems;
    auto sizes =
        [&](const std::string& texture) -> std::optional<LevelTemplateLayout::PictureSize> {
        auto size = PngSize(CatalogueRules::ResourceFile(contentRoot, texture, ".png"));
        if (!size) {
            return std::nullopt;
        }
        return LevelTemplateLayout::PictureSize{size->first, size->second};
    };
    LevelLayout layout = LevelTemplateLayout::Read(root, sizes, problems);
    // Rules on a half-read template would only repeat its reading problems in other words.
    if (problems.empty()) {
        problems = LevelRules::Check(layout);
    }
    return problems;
}

std::vector<ContentValidator::FileProblems>
ContentValidator::ValidateFolder(const fs::path& contentRoot) {
    std::vector<FileProblems> out;
    AssetProblems catalogue = ValidateCatalogue(contentRoot);
    if (!catalogue.empty()) {
        out.push_back({"CollectionItemConfig.json", std::move(catalogue)});
    }
    std::vector<fs::path> templates;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentRoot / "Levels", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            templates.push_back(it->path());
        }
    }
    std::sort(templates.begin(), templates.end());
    for (const fs::path& file : templates) {
        AssetProblems problems = ValidateLevel(contentRoot, file);
        if (!problems.empty()) {
            out.push_back({fs::relative(file, contentRoot).string(), std::move(problems)});
        }
    }
    return out;
}

} // namespace game
