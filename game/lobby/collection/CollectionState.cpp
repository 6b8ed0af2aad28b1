/*
 * Answers questions about a saved collection by walking the catalogue's cats and asking the
 * collection about each, so saved ids without a catalogue entry drop out of the count and the new
 * badge. UnknownIds goes the other way, from the saved ids to the catalogue, and WarnUnknown turns
 * its result into one log line. The collection is only read, and no state is kept between calls.
 */
#include "game/lobby/collection/CollectionState.h"

#include "engine/base/Log.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "kit/config/KitConfigManager.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

bool InCatalogue(const std::vector<const CollectionItemData*>& cats, int id) {
    return std::any_of(cats.begin(), cats.end(),
                       [id](const CollectionItemData* cat) { return cat->ID() == id; });
}

// An id that is both owned and marked new would otherwise be reported twice.
void AddOnce(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

} // namespace

const CollectionItemConfig* CollectionState::Catalogue() {
    try {
        return kit::KitConfigManager::Get<CollectionItemConfig>();
    } catch (const kit::TypeLoadError&) {
        // Only this load error becomes null, so callers must test the pointer; other exceptions
        // pass through.
        return nullptr;
    }
}

int CollectionState::CountUnlocked(const std::vector<const CollectionItemData*>& cats,
                                   const CatCollectionData& collection) {
    return static_cast<int>(std::count_if(cats.begin(), cats.end(), [&](const auto* cat) {
        return collection.IsUnlock(cat->ID(), cat->Legend());
    }));
}

std::vector<int> CollectionState::UnknownIds(const CollectionItemConfig& catalogue,
                                             const CatCollectionData& collection) {
    std::vector<int> unknown;
    for (int id : collection.normalCatId) {
        // Each owned list is checked against its own tab: an id in normalCatId that exists only
        // among the legendary cats is still unknown.
        if (!InCatalogue(catalogue.Normal(), id)) {
            AddOnce(unknown, id);
        }
    }
    for (int id : collection.legendCatId) {
        if (!InCatalogue(catalogue.Legendary(), id)) {
            AddOnce(unknown, id);
        }
    }
    for (int id : collection.notifyCatId) {
        // A new mark does not say which tab its cat is on, so both tabs must lack the id.
        if (!InCatalogue(catalogue.Normal(), id) && !InCatalogue(catalogue.Legendary(), id)) {
            AddOnce(unknown, id);
        }
    }
    return unknown;
}

void CollectionState::WarnUnknown(const CollectionItemConfig& catalogue,
                                  const CatCollectionData& collection) {
    std::vector<int> unknown = UnknownIds(catalogue, collection);
    if (unknown.empty()) {
        return;
    }
    std::string ids;
    for (int id : unknown) {
        ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    }
    engine::Log::Warning("Collection: the catalogue has no cat with id " + ids +
                         "; the saved collection's entries for it are ignored");
}

bool CollectionState::HasNewCat(const CollectionItemConfig& catalogue,
                                const CatCollectionData& collection) {
    auto isNew = [&](const std::vector<const CollectionItemData*>& cats) {
        return std::any_of(cats.begin(), cats.end(), [&](const CollectionItemData* cat) {
            // The mark alone is not enough: a mark left on a cat that is still locked must not
            // light the badge.
            return collection.IsShouldNotifyCat(cat->ID()) &&
                   collection.IsUnlock(cat->ID(), cat->Legend());
        });
    };
    return isNew(catalogue.Normal()) || isNew(catalogue.Legendary());
}

} // namespace game
