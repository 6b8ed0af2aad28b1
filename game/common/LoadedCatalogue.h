#pragma once

namespace game {

class CollectionItemConfig;

// The catalogue the config manager holds, or null (logged once per call) when none is loaded,
// as in a screen previewed on its own.
const CollectionItemConfig* LoadedCatalogue();

} // namespace game
