#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "game/lobby/collection/CollectionTabType.h"

#include <functional>
#include <vector>

namespace game {

class CollectionItemData;
class CollectionItemView;

// One row of the collection grid: its cards (the row's children with a CollectionItemView, in
// order) show consecutive cats of the tab. Layout "UI/CollectionCard".
class CollectionCellView : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/CollectionCard";

    std::vector<engine::Ref<CollectionItemView>> itemViews;

    // Card i shows list[startingIndex + i], or hides past the end of the list.
    void SetData(const std::vector<const CollectionItemData*>& list, CollectionTabType tab,
                 int startingIndex, std::function<void(const CollectionItemData&)> onSelect);

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace game
