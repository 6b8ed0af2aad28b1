#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades a UI subtree (alpha multiplies down the tree) and can take it out of raycasts.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace engine
