#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Keeps a full-screen picture covering its parent at any window shape: the picture keeps the
// proportions its layout gives it and grows until no edge of the parent shows, cropping what
// overflows (the sides of a portrait picture in a narrow window, top and bottom in a wide one).
class CoverPicture : public engine::Component {
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vec2 authoredSize;
};

} // namespace game
