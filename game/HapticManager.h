#pragma once

#include "engine/core/Component.h"

namespace game {

// The game's haptic patterns, one per play event. Each does nothing while the player has
// switched vibration off. The first instance created becomes Instance until it is destroyed.
class HapticManager : public engine::Component {
public:
    HapticManager();
    ~HapticManager() override;

    static HapticManager* Instance();

    // A cat found in play (a tap, the magic stick or a tutorial step).
    void CatFindHaptic();
    // A counted wrong tap.
    void WrongHaptic();
    // The lobby's mini cat flies into the collection.
    void CatCollectionHaptic();
    // The lobby's progress reward is collected.
    void RewardCollectHaptic();

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace game
