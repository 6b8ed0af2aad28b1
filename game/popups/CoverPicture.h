#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Keeps a full-screen picture covering its parent at any window shape: the picture keeps the
// proportions its layout gives it and grows until no edge of the parent shows, cropping what
// overflows (the sides of a portrait picture in a narrow window, top and bottom in a wide one).
// With `contain` it is sized to fit whole inside the parent instead, for art that must not be
// cropped (a title painted into it); what it leaves free shows the parent's background.
class CoverPicture : public engine::Component {
public:
    bool contain = false;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vec2 authoredSize;
};

} // namespace game
