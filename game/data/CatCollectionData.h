#pragma once

#include "engine/json/JsonReader.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// Which collectable cats the player owns and which are still marked as new. Stored as JSON
// under "cat_collection_data". Normal and legendary ids are separate lists, so one number may be
// in both.
class CatCollectionData {
public:
    static constexpr const char* KEY = "cat_collection_data";

    // Members in stored order; each is stored under its own name.
    bool showNotifyCollectionCat = false;
    // Cats still marked as new; duplicates possible.
    std::vector<int> notifyCatId;
    // Unlocked cats in unlock order, without duplicates.
    std::vector<int> normalCatId;
    std::vector<int> legendCatId;

    // The loaded collection; null when none is stored.
    static CatCollectionData* Instance();
    // Reads "cat_collection_data" into Instance: null when it is missing or unreadable.
    static void Load();
    // Makes `data` the Instance and, unless it is null, writes it (without flushing).
    static void Save(std::unique_ptr<CatCollectionData> data);
    static void Save();

    void UnlockCat(int id, bool isLegend);
    bool IsUnlock(int id, bool isLegend) const;
    int NumCatNormalUnlocked() const { return static_cast<int>(normalCatId.size()); }
    int NumCatLegendUnlocked() const { return static_cast<int>(legendCatId.size()); }
    void NotifyCat(int id) { notifyCatId.push_back(id); }
    // Removes one mark; a cat marked twice stays marked.
    void RemoveNotifyCatId(int id);
    bool IsShouldNotifyCat(int id) const;
    bool ShouldShowNotifyCollection() const { return showNotifyCollectionCat; }
    void SetShowNotifyCollection(bool value) { showNotifyCollectionCat = value; }

    std::string ToJson() const;
    static void ReadJson(engine::JsonReader& reader, CatCollectionData& data);
};

} // namespace game
