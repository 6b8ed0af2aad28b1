/*
 * Keeps one collection in memory and moves it to and from Prefs as JSON. Load, or Save with an
 * argument, replaces the instance; edits are made on the object Instance returns and reach Prefs
 * only through a later Save. Replacing destroys the old object, so a pointer taken from Instance
 * must not be kept across those calls.
 */
#include "game/data/CatCollectionData.h"

#include "engine/json/JsonWriter.h"
#include "engine/json/StoredRecord.h"
#include "engine/store/Prefs.h"

#include <algorithm>

namespace game {
namespace {

std::unique_ptr<CatCollectionData>& Slot() {
    static std::unique_ptr<CatCollectionData> data;
    return data;
}

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

CatCollectionData* CatCollectionData::Instance() {
    return Slot().get();
}

void CatCollectionData::Load() {
    Slot() = engine::StoredRecord::Load<CatCollectionData>(KEY);
}

void CatCollectionData::Save(std::unique_ptr<CatCollectionData> data) {
    Slot() = std::move(data);
    Save();
}

void CatCollectionData::Save() {
    // With no instance nothing is written, so saving null empties the slot but leaves the stored
    // record as it was.
    if (const CatCollectionData* data = Instance()) {
        engine::Prefs::SetString(KEY, data->ToJson());
    }
}

void CatCollectionData::UnlockCat(int id, bool isLegend) {
    std::vector<int>& list = isLegend ? legendCatId : normalCatId;
    if (!Contains(list, id)) {
        list.push_back(id);
    }
}

bool CatCollectionData::IsUnlock(int id, bool isLegend) const {
    return Contains(isLegend ? legendCatId : normalCatId, id);
}

void CatCollectionData::RemoveNotifyCatId(int id) {
    // Only the first match goes: for id 3, [3, 5, 3] becomes [5, 3].
    if (auto it = std::find(notifyCatId.begin(), notifyCatId.end(), id); it != notifyCatId.end()) {
        notifyCatId.erase(it);
    }
}

bool CatCollectionData::IsShouldNotifyCat(int id) const {
    return Contains(notifyCatId, id);
}

std::string CatCollectionData::ToJson() const {
    engine::JsonWriter j;
    j.Write("showNotifyCollectionCat", showNotifyCollectionCat);
    j.Write("notifyCatId", notifyCatId);
    j.Write("normalCatId", normalCatId);
    j.Write("legendCatId", legendCatId);
    return j.Finish();
}

// The names must match those in ToJson, or a saved member is not found again.
void CatCollectionData::ReadJson(engine::JsonReader& reader, CatCollectionData& data) {
    reader.Read("showNotifyCollectionCat", data.showNotifyCollectionCat);
    reader.Read("notifyCatId", data.notifyCatId);
    reader.Read("normalCatId", data.normalCatId);
    reader.Read("legendCatId", data.legendCatId);
}

} // namespace game
