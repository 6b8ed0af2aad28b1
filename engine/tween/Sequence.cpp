/*
 * Fills a timeline by passing tweens and callbacks to the manager with a start time in seconds.
 * Builder calls on a handle whose Core() is null change nothing and still return the sequence for
 * chaining. Append and AppendInterval also have no effect once the sequence has started.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence Sequence::Create() {
    return Tweens().MakeSequence();
}

Sequence& Sequence::Add(double at, Tween tween, bool join) {
    TweenCore* seq = Core();
    TweenCore* child = tween.Core();
    if (seq && child && tween.SameManager(*this)) {
        manager->AddToSequence(*seq, *child, at, join);
    }
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenCore* seq = Core(); seq && !seq->started) {
        seq->lastAppendStart = seq->duration;
        return Add(seq->duration, tween, false);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    return Add(0, tween, true);
}

Sequence& Sequence::Insert(double atSeconds, Tween tween) {
    return Add(std::max(0.0, atSeconds), tween, false);
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (TweenCore* seq = Core(); seq && !seq->started) {
        // Stored before duration grows: from 2 seconds, an interval of 0.5 leaves lastAppendStart
        // at 2 and duration at 2.5.
        seq->lastAppendStart = seq->duration;
        seq->duration += std::max(0.0, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    if (TweenCore* seq = Core()) {
        manager->AddCallback(*seq, seq->duration, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(double atSeconds, Callback fn) {
    if (TweenCore* seq = Core()) {
        manager->AddCallback(*seq, atSeconds, std::move(fn));
    }
    return *this;
}

} // namespace engine
