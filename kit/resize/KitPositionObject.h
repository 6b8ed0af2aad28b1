#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "kit/resize/KitSize.h"

#include <vector>

namespace kit {

// Moves its object to the position given for the reference screen closest to the screen's
// shape (differences above 1 never count; on a tie the later entry wins): the anchored position
// of a UI object, else the local position. With no entry chosen nothing moves. Runs when created.
class KitPositionObject : public engine::Component {
public:
    struct Data {
        KitSize screen = KitSize::Size1920x1080_16x9;
        engine::Vec3 position;
    };
    std::vector<Data> allData{{KitSize::Size1920x1080_16x9, {}}, {KitSize::Size2732x2048_4x3, {}}};

    void Apply();

protected:
    void Awake() override { Apply(); }
    bool WantsUpdate() const override { return false; }
};

// Scales its object to the scale given for the closest reference screen (chosen as
// KitPositionObject chooses), or to (1, 1, 1) when none is chosen. Runs when created.
class KitScaleObject : public engine::Component {
public:
    struct Data {
        KitSize screen = KitSize::Size1920x1080_16x9;
        engine::Vec3 scale{1, 1, 1};
    };
    std::vector<Data> allData{{KitSize::Size1920x1080_16x9, {1, 1, 1}},
                              {KitSize::Size2732x2048_4x3, {0.9f, 0.9f, 0}}};

    void Apply();

protected:
    void Awake() override { Apply(); }
    bool WantsUpdate() const override { return false; }
};

} // namespace kit
