#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/tween/Sequence.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The praise text that pops over a found cat: one of several text sprites, tilted a little,
// swells and fades. The shown text stays active but transparent afterwards.
class TextHolderController : public engine::Component {
public:
    // One object per praise text, each with a sprite renderer.
    std::vector<engine::Ref<engine::GameObject>> texts;
    // Smallest and largest tilt in degrees.
    engine::Vec2 rotateRange{-15, 15};

    void Show(engine::Vec3 position);
    // The text shown last; null before the first Show.
    engine::GameObject* Current() const { return current.Get(); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    engine::Sequence currentSequence;
    engine::Ref<engine::GameObject> current;
};

} // namespace game
