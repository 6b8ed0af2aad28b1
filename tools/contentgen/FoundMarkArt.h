#pragma once

#include "UiPainter.h"

namespace contentgen {

// The marks of a found cat: a ring that pulses out from it and a check badge that stays beside
// it. Drawn in shape and light as well as colour, so that they read for colour-blind players and
// on black, cream and ginger cats, whose found tint barely shows.
const std::vector<UiArtSpec>& FoundMarkArt();

} // namespace contentgen
