#pragma once

#include "engine/render/RenderList.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Helpers that turn a UI node into drawable-pixel geometry (y down).
Vec2 NodePointToDrawable(const UiNode& node, Vec2 normalised);
ClipRect NodeClip(const UiNode& node);

} // namespace engine
