/*
 * Tests a cat catalogue against its authoring rules and collects every problem found instead of
 * stopping at the first. Check covers the data itself: levels, item ids, legendary timings and
 * rewards. CheckFiles looks for the pictures and level files on disk, and Warnings lists repeated
 * level paths, which Check does not report. The three only read the catalogue and can be called in
 * any order; an empty result means no problem was found.
 */
#include "game/config/CatalogueRules.h"

#include "game/config/CollectionItemConfig.h"

#include <map>
#include <set>

namespace game {
namespace {

// Gives the index as well as the id, because a repeated id alone would not tell which entry is
// meant.
std::string ItemName(std::size_t index, const CollectionItemData& item) {
    return "collection[" + std::to_string(index) + "] (id " + std::to_string(item.ID()) + ")";
}

void CheckItems(const CollectionItemConfig& config, AssetProblems& out) {
    std::map<int, std::size_t> firstWithId;
    const auto& items = config.Collection();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // emplace keeps the existing entry, so each repeat is reported against the first use. If
        // items 0, 2 and 5 share id 7, items 2 and 5 both name collection[0].
        auto [it, fresh] = firstWithId.emplace(items[i].ID(), i);
        if (!fresh) {
            out.push_back({ItemName(i, items[i]),
                           "repeated item id " + std::to_string(items[i].ID()) +
                               " (first used by collection[" + std::to_string(it->second) + "])"});
        }
        const auto& levels = items[i].Levels();
        for (std::size_t k = 0; k < levels.size(); ++k) {
            if (levels[k].empty()) {
                out.push_back({ItemName(i, items[i]) + ".levels[" + std::to_string(k) + "]",
                               "empty level path"});
            }
        }
    }
}

// Counts levels, not cats: two legendary cats with 3 and 4 levels give 7.
int CountLegendaryLevels(const CollectionItemConfig& config) {
    int count = 0;
    for (const CollectionItemData& item : config.Collection()) {
        count += item.Legend() ? static_cast<int>(item.Levels().size()) : 0;
    }
    return count;
}

void CheckTimings(const CollectionItemConfig& config, AssetProblems& out) {
    int legendary = CountLegendaryLevels(config);
    const auto& timings = config.LegendaryConfigs();
    // Timings are matched to legendary levels by count, one entry for each level. Five entries for
    // 7 levels give one problem here, and the five are still checked below.
    if (static_cast<int>(timings.size()) < legendary) {
        out.push_back({"legendaryConfigs", "has " + std::to_string(timings.size()) +
                                               " timing entries for " + std::to_string(legendary) +
                                               " legendary levels"});
    }
    // Only the entries that some level consumes drive play; spare ones are left alone.
    for (std::size_t k = 0; k < timings.size() && static_cast<int>(k) < legendary; ++k) {
        // A limit of exactly 0 is reported too.
        if (timings[k].TotalTime() <= 0) {
            out.push_back(
                {"legendaryConfigs[" + std::to_string(k) + "] (id " +
                     std::to_string(timings[k].ID()) + ")",
                 "time limit " + std::to_string(timings[k].TotalTime()) + " s is not above 0"});
        }
    }
}

void CheckRewards(const CollectionItemConfig& config, AssetProblems& out) {
    std::set<int> ids;
    const auto& rewards = config.ProgressHint();
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        std::string where =
            "progressHint[" + std::to_string(i) + "] (id " + std::to_string(rewards[i].Id()) + ")";
        // insert reports false for an id already in the set. The checks are independent, so one
        // reward can yield two problems.
        if (!ids.insert(rewards[i].Id()).second) {
            out.push_back({where, "repeated reward id " + std::to_string(rewards[i].Id())});
        }
        // Zero is accepted for both values.
        if (rewards[i].Hint() < 0 || rewards[i].Level() < 0) {
            out.push_back({where, "negative level or hint count"});
        }
    }
}

} // namespace

AssetProblems CatalogueRules::Warnings(const CollectionItemConfig& config) {
    AssetProblems out;
    const auto& items = config.Collection();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A fresh set for each cat, so a path shared by two different cats is not reported.
        std::set<std::string> paths;
        const auto& levels = items[i].Levels();
        for (std::size_t k = 0; k < levels.size(); ++k) {
            // Empty paths are left to CheckItems, which reports them as problems; here two of them
            // would also look like a repeat.
            if (!levels[k].empty() && !paths.insert(levels[k]).second) {
                out.push_back({ItemName(i, items[i]) + ".levels[" + std::to_string(k) + "]",
                               "level path \"" + levels[k] +
                                   "\" repeated within the run (its position in the run is the "
                                   "first one's)"});
            }
        }
    }
    return out;
}

AssetProblems CatalogueRules::Check(const CollectionItemConfig& config) {
    AssetProblems out;
    int levels = 0;
    for (const CollectionItemData& item : config.Collection()) {
        levels += static_cast<int>(item.Levels().size());
    }
    // Covers both an empty collection and one whose cats all have no levels. The other checks
    // still run, as their loops accept empty lists.
    if (levels == 0) {
        out.push_back({"collection", "the catalogue has no levels"});
    }
    CheckItems(config, out);
    CheckTimings(config, out);
    CheckRewards(config, out);
    return out;
}

// A path that already names a file is used as it is; otherwise the extension is appended.
// "cats/tom" with ".png" becomes "cats/tom.png" unless a file "cats/tom" exists. The result may
// not exist, so the caller has to test it.
std::filesystem::path CatalogueRules::ResourceFile(const std::filesystem::path& contentRoot,
                                                   const std::string& path, const char* extension) {
    std::filesystem::path asGiven = contentRoot / path;
    // With an error code the test does not throw; a path that cannot be read counts as not being a
    // file.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(asGiven, ignored)) {
        return asGiven;
    }
    // Appended to the string rather than replaced, so a dot in the name survives: "cat.v2" becomes
    // "cat.v2.png".
    return contentRoot / (path + extension);
}

AssetProblems CatalogueRules::CheckFiles(const CollectionItemConfig& config,
                                         const std::filesystem::path& contentRoot) {
    AssetProblems out;
    auto require = [&](const std::string& where, const std::string& path, const char* ext) {
        std::filesystem::path file = ResourceFile(contentRoot, path, ext);
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            // Names the path with the extension added, as that is the last one tried.
            out.push_back({where, "missing file " + file.string()});
        }
    };
    const auto& items = config.Collection();
    for (std::size_t i = 0; i < items.size(); ++i) {
        require(ItemName(i, items[i]) + ".icon", items[i].Icon(), ".png");
        // The same "_2" name that CatIconContainer reads for its grey picture.
        require(ItemName(i, items[i]) + ".icon (grey)", items[i].Icon() + "_2", ".png");
        const auto& levels = items[i].Levels();
        for (std::size_t k = 0; k < levels.size(); ++k) {
            // An empty path is already a problem in Check, and looking it up would only add a
            // misleading missing file.
            if (!levels[k].empty()) {
                require(ItemName(i, items[i]) + ".levels[" + std::to_string(k) + "]", levels[k],
                        ".json");
            }
        }
    }
    return out;
}

} // namespace game
