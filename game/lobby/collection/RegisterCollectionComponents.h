#pragma once

namespace game {

// The collection screen's layout components: "CollectionPanel", "CollectionCellView",
// "CollectionItemView" (with its tab sprites and tints) and "CollectionItemPopup".
void RegisterCollectionComponents();

} // namespace game
