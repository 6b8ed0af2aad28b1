#pragma once

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks that plays as one tween: its own ease maps its whole time,
// its loops replay (or reverse) the whole timeline. A tween put in a sequence is driven by it
// and no longer runs on its own; killing the sequence kills its tweens. Children run in start
// order, so a child captures its start value when the children before it have ended.
// Callbacks inside a sequence fire when the timeline passes them going forward.
class Sequence : public Tween {
public:
    Sequence() = default;
    // A new empty sequence on the current engine.
    static Sequence Create();

    // Adds at the end of the timeline.
    Sequence& Append(Tween tween);
    // Adds at the start of the last appended tween, in parallel with it.
    Sequence& Join(Tween tween);
    // Adds at `atSeconds` from the start of the timeline.
    Sequence& Insert(double atSeconds, Tween tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(double atSeconds, Callback fn);

private:
    friend class TweenManager;
    Sequence(TweenManager& m, std::uint32_t index, std::uint32_t generation)
        : Tween(m, index, generation) {}
    Sequence& Add(double at, Tween tween, bool join);
};

} // namespace engine
