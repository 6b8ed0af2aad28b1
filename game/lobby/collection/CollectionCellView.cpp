/*
 * Spreads a run of cats over the cards of one row. Awake collects the cards, inactive ones
 * included, and SetData must come after it, or there is nothing to fill.
 */
#include "game/lobby/collection/CollectionCellView.h"

#include "engine/core/GameObject.h"
#include "game/lobby/collection/CollectionItemView.h"

namespace game {

void CollectionCellView::Awake() {
    for (auto* view : gameObject().GetComponentsInChildren<CollectionItemView>(true)) {
        itemViews.emplace_back(view);
    }
}

void CollectionCellView::SetData(const std::vector<const CollectionItemData*>& list,
                                 CollectionTabType tab, int startingIndex,
                                 std::function<void(const CollectionItemData&)> onSelect) {
    for (std::size_t i = 0; i < itemViews.size(); ++i) {
        if (!itemViews[i]) {
            continue;
        }
        // With two cards, a start of 4 and five cats, card 0 shows list[4] and card 1 gets null.
        std::size_t index = static_cast<std::size_t>(startingIndex) + i;
        const CollectionItemData* cat = index < list.size() ? list[index] : nullptr;
        itemViews[i]->SetData(cat, tab, onSelect);
    }
}

} // namespace game
