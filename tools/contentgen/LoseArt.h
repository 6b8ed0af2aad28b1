#pragma once

#include "UiPainter.h"

namespace contentgen {

// The pictures of the two lose popups: a heart broken in two, and an alarm clock that has rung
// out, both with a little cat's ears so that they belong to the game.
const std::vector<UiArtSpec>& LoseArt();

} // namespace contentgen
