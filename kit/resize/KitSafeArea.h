#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

// Anchors a UI object to the screen's safe area horizontally and at the top; the bottom stays on
// the screen's bottom edge. A desktop window has no notch, so its safe area is the whole window;
// SimulatedNotch cuts a band off the top (and the same off each side as rounded corners would)
// to try layouts against a phone's notch (`catseek --notch PIXELS`). Runs when created and again
// when the window changes size.
class KitSafeArea : public engine::Component {
public:
    bool enable = true;
    // Drawable pixels of a pretend notch at the top of the screen; 0 for none.
    static inline int SimulatedNotch = 0;

    // The safe area in screen pixels (y up), with the simulated notch applied.
    static engine::Rect SafeArea();
    void Apply();

protected:
    void Awake() override { Apply(); }
    void Update() override;

private:
    int appliedWidth = -1;
    int appliedHeight = -1;
};

} // namespace kit
