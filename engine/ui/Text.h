#pragma once

#include "engine/render/RenderList.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A text drawn by the backend inside the element's rect. `font` is a font file path (empty: the
// backend's default font); `fontSize` is in canvas units.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    std::string font;
    int fontSize = 36;
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = true;

    void Populate(RenderList& list, const UiNode& node) const override;
};

} // namespace engine
