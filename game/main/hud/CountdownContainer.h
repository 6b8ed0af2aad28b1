#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

#include <functional>

namespace engine {
class Text;
}

namespace game {

// The 3-2-1 overlay before a legendary level's clock starts (and restarts after a revive): each
// number stays a second with its meow, then the overlay hides and runs its continuation.
class CountdownContainer : public engine::Component {
public:
    static constexpr int FROM = 3;

    engine::Ref<engine::Text> timer;
    std::function<void()> callback;

    void Show(std::function<void()> action);
    bool IsCounting() const { return counting; }

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    bool counting = false;
};

} // namespace game
