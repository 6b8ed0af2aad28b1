#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Tracked.h"

#include <vector>

namespace engine {

class GestureRecognizer;

// Holds the active gesture recognisers (it does not own them) and feeds them the frame's touches
// at the start of each frame, after the input has read the backend's events. A recogniser can be
// removed at any time, even from inside a handler while it executes: it goes back to Possible
// without a further callback and is not fed again. A destroyed recogniser removes itself.
class GestureHost : public EngineSystem {
public:
    ~GestureHost() override;
    static GestureHost& Current();

    int Order() const override { return -200; }
    void PreUpdate() override;

    void AddGesture(GestureRecognizer& gesture);
    void RemoveGesture(GestureRecognizer& gesture);
    bool HasGesture(const GestureRecognizer& gesture) const;
    int GestureCount() const { return static_cast<int>(gestures.size()); }

    // The backend's debugging display of touches.
    void SetShowTouches(bool show);
    bool ShowTouches() const;

private:
    std::vector<GestureRecognizer*> gestures;
    std::vector<Ref<GestureRecognizer>> snapshot;
};

} // namespace engine
