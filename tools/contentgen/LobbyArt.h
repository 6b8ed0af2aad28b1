#pragma once

#include "UiPainter.h"

#include <vector>

namespace contentgen {

// The lobby's overlay pictures: the cat-shaped window of the level transition ("cat_hole") and
// the round opening of the unlock tutorials ("focus_hole"), each opaque around a clear shape so
// that scaling it opens or closes the view.
const std::vector<UiArtSpec>& LobbyArt();

} // namespace contentgen
