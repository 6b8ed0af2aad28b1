#pragma once

#include "UiPainter.h"

namespace contentgen {

// The collection screen's art: its room (a cosy gallery wall in the maps' style), the cards'
// frame, backgrounds and locks for the normal and the legendary tab, the tabs, the name and
// count plates and the detail popup's glow. The card frame is near white so the layout's tint
// colours it per tab.
const std::vector<UiArtSpec>& CollectionArt();

} // namespace contentgen
