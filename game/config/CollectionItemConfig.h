#pragma once

#include "engine/base/Result.h"
#include "game/config/CollectionItemData.h"
#include "game/config/LevelLegendaryData.h"
#include "game/config/ProgressHintRewardData.h"
#include "kit/config/KitBaseConfig.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// The catalogue: which levels exist and in which order, the collectable cat each level belongs
// to, the timed ("legendary") levels with their time limits, and the lobby's progress rewards.
// Level numbers are 1-based. The authored lists are fixed once loaded; OnMapValue flattens them
// into tables keyed by level, and every query after that is read-only and never fails.
class CollectionItemConfig : public kit::KitBaseConfig {
public:
    static constexpr const char* RESOURCE_NAME = "CollectionItemConfig";

    CollectionItemConfig(std::vector<CollectionItemData> collection,
                         std::vector<ProgressHintRewardData> progressHint,
                         std::vector<LevelLegendaryData> legendaryConfigs);
    // The tables point into the authored lists, so the catalogue stays where it was made.
    CollectionItemConfig(const CollectionItemConfig&) = delete;
    CollectionItemConfig& operator=(const CollectionItemConfig&) = delete;

    // Reads the authored lists from JSON; fails on text that is not a well-typed catalogue.
    static engine::Result<std::unique_ptr<CollectionItemConfig>> Parse(const std::string& text);
    static engine::Result<std::unique_ptr<CollectionItemConfig>>
    Parse(const nlohmann::ordered_json& root);
    // Parses, checks the catalogue's invariants and builds the tables: the loader's one path,
    // so a broken catalogue never reaches play. The error names every broken rule.
    static engine::Result<std::unique_ptr<CollectionItemConfig>> Load(const std::string& text);
    // The config asset factory: parses and checks the catalogue, logging why it is rejected.
    // The config manager calls OnMapValue on what it returns.
    static engine::Result<std::shared_ptr<kit::KitBaseConfig>>
    FromAsset(const nlohmann::json& json);

    void OnMapValue() override;

    bool FindLevel(int level, std::string& levelPath) const;
    bool FindCollectionData(int level, const CollectionItemData*& data) const;
    bool FindLegendaryData(int level, const LevelLegendaryData*& data) const;
    int GetLevelTotalTime(int level) const;
    bool IsLegendMode(int level) const;
    // The level's 0-based position in its item's run and the item; -1 (and the item when it was
    // found) when the level or its path is not there.
    std::pair<int, const CollectionItemData*> GetProgressOfCollection(int level) const;
    // The first reward with this id, or the fallback (999, 20, 0) past the authored ones.
    ProgressHintRewardData GetProgressWithId(int id) const;
    bool HasPassedAllLevel(int level) const;
    bool IsLevelUnlockCat(int level) const;
    int GetCatIdUnlock(int level) const;

    const std::vector<const CollectionItemData*>& Normal() const { return normalBaked; }
    const std::vector<const CollectionItemData*>& Legendary() const { return legendBaked; }
    int GetCountPetCollectionNormal() const { return static_cast<int>(normalBaked.size()); }
    int GetCountPetCollectionLegend() const { return static_cast<int>(legendBaked.size()); }
    // N, the number of levels.
    int LevelCount() const { return static_cast<int>(levelCached.size()); }

    const std::vector<CollectionItemData>& Collection() const { return collection; }
    const std::vector<ProgressHintRewardData>& ProgressHint() const { return progressHint; }
    const std::vector<LevelLegendaryData>& LegendaryConfigs() const { return legendaryConfigs; }

private:
    static void LogWarnings(const CollectionItemConfig& config);
    std::vector<CollectionItemData> collection;
    std::vector<ProgressHintRewardData> progressHint;
    std::vector<LevelLegendaryData> legendaryConfigs;

    std::vector<const CollectionItemData*> normalBaked;
    std::vector<const CollectionItemData*> legendBaked;
    std::map<int, std::string> levelCached;
    std::map<int, const CollectionItemData*> collectionCached;
    std::map<int, const LevelLegendaryData*> legendaryLevelCached;
    std::map<int, int> levelUnlockCatsDic;
};

} // namespace game
