#pragma once

#include "UiPainter.h"

namespace contentgen {

// The pictures of the two lose popups: a cat-eared heart broken in two, and an alarm clock that
// has rung out at twelve.
const std::vector<UiArtSpec>& LoseArt();

} // namespace contentgen
