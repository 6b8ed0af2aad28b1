#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

struct UiNode;

// A drawable UI element: colour, material and whether it catches the pointer.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    RenderMaterial material = RenderMaterial::Default;

    // Adds its draw to the list; `node` is where the walk placed it.
    virtual void Populate(RenderList& list, const UiNode& node) const = 0;

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace engine
