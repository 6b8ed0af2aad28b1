#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left.

// A sprite (or a plain colour without one) stretched over its rect, or a part of it when filled.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    // Sizes the rect to the sprite's pixel size (scaled by its pixels per unit).
    void SetNativeSize();
    void Populate(RenderList& list, const UiNode& node) const override;

private:
    void PopulateRadial(RenderList& list, const UiNode& node, Color tint) const;
};

} // namespace engine
