#pragma once

#include "UiPainter.h"

namespace contentgen {

// The gameplay screen's frames: the top and bottom bars, the booster plates, the found-cat
// counter, the timer panels, the 3-2-1 ring and the win banner. Warm cream wood and brown ink,
// like the maps' props, so the HUD sits on a map as part of the picture.
const std::vector<UiArtSpec>& HudArt();

} // namespace contentgen
