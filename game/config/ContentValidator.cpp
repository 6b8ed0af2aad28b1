/*
 * Checks a content folder's catalogue and level templates and gathers what is broken as lists of
 * problems instead of stopping at the first bad file. For each template CheckFolder reads the
 * layout, applies LevelRules, measures how findable the cats are from the decoded pictures, then
 * checks those figures. A template with reading problems skips the later steps. Worker threads
 * share out the templates and write to separate slots, which the calling thread merges once they
 * have joined.
 */
#include "game/config/ContentValidator.h"

#include "game/config/CatalogueRules.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/LevelRules.h"
#include "game/config/LevelTemplateLayout.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace game {
namespace {

namespace fs = std::filesystem;

// An empty optional means the file could not be opened; an empty file gives an empty string, which
// the JSON parse then rejects.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Needs 4 readable bytes at `p`. Each is widened to 32 bits before its shift: 00 00 02 80 gives 2
// * 256 + 128 = 640.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

} // namespace

// Reads only the first 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then width at
// 16 and height at 20. No pixels are decoded, so a file accepted here can still fail in
// Texture::LoadFile.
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
    // Sides from 1 to 65536 pass, which also keeps both casts to int in range.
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
    // Parse rather than Load, because Load fails on broken rules, and here missing files are
    // listed along with them.
    auto parsed = CollectionItemConfig::Parse(*text);
    if (!parsed) {
        return {{"", "malformed: " + parsed.Error()}};
    }
    AssetProblems problems = CatalogueRules::Check(**parsed);
    AssetProblems files = CatalogueRules::CheckFiles(**parsed, contentRoot);
    problems.insert(problems.end(), files.begin(), files.end());
    return problems;
}

namespace {

// The level a template describes, as the game would place it; reading problems go to `problems`.
LevelLayout ReadLevel(const fs::path& contentRoot, const fs::path& templateFile,
                      AssetProblems& problems) {
    std::optional<std::string> text = ReadText(templateFile);
    if (!text) {
        problems.push_back({"", "cannot be read"});
        return {};
    }
    auto root = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        problems.push_back({"", "malformed: the template is not valid JSON"});
        return {};
    }
    auto sizes =
        [&](const std::string& texture) -> std::optional<LevelTemplateLayout::PictureSize> {
        auto size =
            ContentValidator::PngSize(CatalogueRules::ResourceFile(contentRoot, texture, ".png"));
        if (!size) {
            return std::nullopt;
        }
        return LevelTemplateLayout::PictureSize{size->first, size->second};
    };
    return LevelTemplateLayout::Read(root, sizes, problems);
}

// The catalogue's level paths in play order, with their 1-based numbers.
std::map<std::string, int> CatalogueLevels(const fs::path& contentRoot) {
    std::map<std::string, int> numbers;
    std::optional<std::string> text = ReadText(contentRoot / "CollectionItemConfig.json");
    if (!text) {
        return numbers;
    }
    auto parsed = CollectionItemConfig::Parse(*text);
    if (!parsed || !*parsed) {
        return numbers;
    }
    int number = 0;
    for (const CollectionItemData& item : (*parsed)->Collection()) {
        for (const std::string& path : item.Levels()) {
            // emplace keeps the first number of a repeated path while the count still moves on: a,
            // b, a, c gives a = 1, b = 2, c = 4.
            numbers.emplace(path, ++number);
        }
    }
    return numbers;
}

// Decoded pictures of one level, by texture path.
class PictureCache {
public:
    explicit PictureCache(fs::path root) : root(std::move(root)) {}

    const engine::Texture* Get(const std::string& texture, AssetProblems& problems) {
        auto it = pictures.find(texture);
        if (it == pictures.end()) {
            auto loaded =
                engine::Texture::LoadFile(CatalogueRules::ResourceFile(root, texture, ".png"));
            if (!loaded) {
                problems.push_back({texture, loaded.Error()});
            }
            // A failed load is stored as null, so the file is tried and reported once per cache,
            // however many pieces use it.
            it = pictures.emplace(texture, loaded ? loaded.Value() : nullptr).first;
        }
        return it->second.get();
    }

private:
    fs::path root;
    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
};

std::optional<DrawnPicture> Drawn(PictureCache& cache, const PictureRef& ref,
                                  const engine::Bounds& world, AssetProblems& problems) {
    const engine::Texture* texture = cache.Get(ref.texture, problems);
    if (!texture || ref.rectX + ref.rectW > texture->width() ||
        ref.rectY + ref.rectH > texture->height()) {
        return std::nullopt;
    }
    DrawnPicture p;
    // Points into pixels held by the cache's texture, so a DrawnPicture must not outlive its
    // PictureCache.
    p.rgba = texture->Pixels().data();
    p.textureWidth = texture->width();
    p.rectX = ref.rectX;
    p.rectY = ref.rectY;
    p.rectW = ref.rectW;
    p.rectH = ref.rectH;
    p.world = world;
    p.sortingOrder = ref.sortingOrder;
    p.grey = ref.grey;
    return p;
}

} // namespace

AssetProblems ContentValidator::ValidateLevel(const fs::path& contentRoot,
                                              const fs::path& templateFile) {
    AssetProblems problems;
    LevelLayout layout = ReadLevel(contentRoot, templateFile, problems);
    // Rules on a half-read template would only repeat its reading problems in other words.
    if (problems.empty()) {
        problems = LevelRules::Check(layout);
    }
    return problems;
}

std::vector<CatFindability> ContentValidator::MeasureLevel(const fs::path& contentRoot,
                                                           const LevelLayout& layout,
                                                           AssetProblems& problems) {
    // Must stay alive through Measure, because `level` holds raw pointers into its textures. It is
    // local to the call, so worker threads share no cache.
    PictureCache cache(contentRoot);
    DrawnLevel level;
    // The caller may pass a list that already holds rule problems, so a failure here is seen by
    // its growth, not by whether it is empty.
    std::size_t before = problems.size();
    auto map = Drawn(cache, layout.mapPicture, layout.map, problems);
    for (const OverlayLayout& overlay : layout.overlays) {
        if (auto p = Drawn(cache, overlay.picture, overlay.sprite, problems)) {
            level.overlays.push_back(*p);
        }
    }
    for (const CatLayout& cat : layout.cats) {
        if (auto p = Drawn(cache, cat.picture, cat.sprite, problems)) {
            level.cats.push_back({cat.id, cat.name, *p});
        }
    }
    // Tested only after overlays and cats were tried, so one run names every picture that failed
    // to load.
    if (!map || problems.size() != before) {
        return {};
    }
    level.map = *map;
    return Findability::Measure(level);
}

std::vector<ContentValidator::FileProblems>
ContentValidator::ValidateFolder(const fs::path& contentRoot) {
    return CheckFolder(contentRoot).broken;
}

ContentValidator::FolderCheck ContentValidator::CheckFolder(const fs::path& contentRoot) {
    FolderCheck out;
    AssetProblems catalogue = ValidateCatalogue(contentRoot);
    if (!catalogue.empty()) {
        out.broken.push_back({"CollectionItemConfig.json", std::move(catalogue)});
    }
    std::map<std::string, int> numbers = CatalogueLevels(contentRoot);
    out.levelCount = static_cast<int>(numbers.size());
    std::vector<fs::path> templates;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentRoot / "Levels", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            templates.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting gives the report a repeatable order.
    std::sort(templates.begin(), templates.end());
    // Decoding the maps takes most of the time; levels are measured side by side.
    std::vector<AssetProblems> problems(templates.size());
    // One slot per template, sized before the threads start: each worker writes at its own index,
    // so no lock is needed and the vectors do not reallocate under it.
    std::vector<LevelFigures> figures(templates.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // next++ is atomic, so each index goes to one worker, and a slow level does not hold up
        // the rest.
        for (std::size_t i = next++; i < templates.size(); i = next++) {
            std::string file = fs::relative(templates[i], contentRoot).string();
            LevelLayout layout = ReadLevel(contentRoot, templates[i], problems[i]);
            if (!problems[i].empty()) {
                continue;
            }
            // Broken rules do not stop the measuring, so a template can end up both in `broken`
            // and in `levels`.
            problems[i] = LevelRules::Check(layout);
            // Gives the form used for the lookup, without extension and with forward slashes:
            // Levels/a.json becomes Levels/a.
            std::string path = fs::path(file).replace_extension().generic_string();
            auto number = numbers.find(path);
            // Catalogue numbers start at 1, so 0 is free to mark a template the catalogue does not
            // list.
            figures[i].level = number != numbers.end() ? number->second : 0;
            figures[i].file = path;
            figures[i].cats = MeasureLevel(contentRoot, layout, problems[i]);
            AssetProblems rules = FindabilityReport::Check(figures[i], out.levelCount);
            problems[i].insert(problems[i].end(), rules.begin(), rules.end());
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1 and caps
    // the rest at 4. The calling thread is one of them, so 4 threads mean 3 in the pool.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    // The workers use this function's locals by reference, so all must be joined before the
    // results are read or the function returns.
    for (std::thread& t : pool) {
        t.join();
    }
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (!problems[i].empty()) {
            out.broken.push_back(
                {fs::relative(templates[i], contentRoot).string(), std::move(problems[i])});
        }
        if (!figures[i].cats.empty()) {
            out.levels.push_back(std::move(figures[i]));
        }
    }
    // Number 0 is compared as 1 << 30, so unlisted templates come last, and the stable sort keeps
    // them in path order.
    std::stable_sort(
        out.levels.begin(), out.levels.end(), [](const LevelFigures& a, const LevelFigures& b) {
            return (a.level == 0 ? 1 << 30 : a.level) < (b.level == 0 ? 1 << 30 : b.level);
        });
    return out;
}

} // namespace game
