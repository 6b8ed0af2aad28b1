#pragma once

#include "engine/core/Component.h"
#include "kit/resize/KitSize.h"

#include <vector>

namespace kit {

// On a canvas: picks the reference screen closest to the screen's shape and sets the canvas
// scaler's match-width-or-height to its `scale` (1 matches height, 0 width). A desktop window of
// the other shape (wider than high while the game is portrait) matches its short side instead,
// so the whole height of a portrait layout stays visible. Runs when created and again whenever
// the window changes size.
class KitCanvasScale : public engine::Component {
public:
    struct Data {
        KitSize screen = KitSize::Size1920x1080_16x9;
        float scale = 1;
    };
    std::vector<Data> allData{{KitSize::Size1920x1080_16x9, 1}, {KitSize::Size2732x2048_4x3, 0}};

    // The match value for a screen of this width over height.
    float MatchFor(float ratio) const;
    void Apply();

protected:
    void Awake() override;
    void Update() override;

private:
    int appliedWidth = -1;
    int appliedHeight = -1;
};

} // namespace kit
