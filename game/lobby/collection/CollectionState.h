#pragma once

#include <vector>

namespace game {

class CatCollectionData;
class CollectionItemConfig;
class CollectionItemData;

// The collection read against the catalogue. A saved collection may name cats that a later
// catalogue no longer has; they are left out of every count and badge, so the screens show only
// what exists.
class CollectionState {
public:
    // The loaded catalogue, or null when none was loaded (a layout previewed on its own).
    static const CollectionItemConfig* Catalogue();
    // How many of `cats` (one tab's cats) the player has collected.
    static int CountUnlocked(const std::vector<const CollectionItemData*>& cats,
                             const CatCollectionData& collection);
    // Ids in the collection (owned or marked new) that the catalogue does not have, each once.
    static std::vector<int> UnknownIds(const CollectionItemConfig& catalogue,
                                       const CatCollectionData& collection);
    // Logs one warning naming the unknown ids, if there are any.
    static void WarnUnknown(const CollectionItemConfig& catalogue,
                            const CatCollectionData& collection);
    // Some collected cat of the catalogue is still marked new (its card not opened yet).
    static bool HasNewCat(const CollectionItemConfig& catalogue,
                          const CatCollectionData& collection);
};

} // namespace game
