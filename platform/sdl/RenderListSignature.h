#pragma once

#include "engine/render/RenderList.h"

#include <cstdint>

namespace engine {

// A hash of everything a render list would put on screen (geometry, colours, textures and their
// revisions, clips, texts). The window skips drawing a frame whose signature equals the last
// one shown, which is what keeps an idle game near zero CPU.
std::uint64_t RenderListSignature(const RenderList& list);

} // namespace engine
