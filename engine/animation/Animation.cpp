/*
 * Moves a play position through the current clip, poses the object for the new time and then
 * raises the events passed on the way. Handlers run in the middle of that work and may play, stop
 * or destroy the animation, so state is written before events fire, and playSerial shows
 * afterwards whether the playback is still the same one. The current clip is a plain pointer into
 * the owned list of clips.
 */
#include "engine/animation/Animation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

namespace {

// Frame steps summed in doubles land a hair short of authored times; this much counts as there.
constexpr double TIME_EPSILON = 1e-9;

} // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return;
    }
    for (auto& existing : clips) {
        if (existing->name == clip->name) {
            // The list owns the clip that current points to, so current moves to the replacement
            // before the old clip is released. The play position is kept.
            if (current == existing.get()) {
                current = clip.get();
            }
            existing = std::move(clip);
            return;
        }
    }
    clips.push_back(std::move(clip));
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const auto& c : clips) {
        if (c->name == name) {
            return c.get();
        }
    }
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    const AnimationClip* clip = GetClip(name);
    if (!clip) {
        return false;
    }
    // Comparing clip pointers would miss a restart of the same clip; the changed serial tells a
    // FireEvents still in progress to give up.
    ++playSerial;
    current = clip;
    playTime = 0;
    firstStep = true;
    clip->Sample(gameObject(), 0);
    return true;
}

void Animation::Stop() {
    ++playSerial;
    current = nullptr;
}

bool Animation::IsPlaying(const std::string& name) const {
    return current && current->name == name;
}

double Animation::GetClipLength(const std::string& name) const {
    const AnimationClip* clip = GetClip(name);
    return clip ? clip->length : 0;
}

void Animation::SetEventHandler(const std::string& name,
                                std::function<void(const AnimationEventInfo&)> handler) {
    handlers[name] = std::move(handler);
}

void Animation::OnEnable() {
    if (!playOnEnable.empty()) {
        Play(playOnEnable);
    }
}

void Animation::Update() {
    const TimeState& clock = Engine::Current().Clock();
    Advance(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

bool Animation::FireEvents(double from, double to, bool includeFrom) {
    unsigned serial = playSerial;
    Ref<Animation> self(this);
    const AnimationClip* clip = current;
    for (const AnimationEventInfo& e : clip->events) {
        bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to + TIME_EPSILON;
        if (!inside) {
            continue;
        }
        eventFired.Raise(e);
        // self is tested first because playSerial is a member and can't be read once a handler has
        // destroyed this component.
        if (!self || playSerial != serial) {
            return false;
        }
        if (auto h = handlers.find(e.name); h != handlers.end()) {
            auto handler = h->second; // the handler may replace itself
            handler(e);
            if (!self || playSerial != serial) {
                return false;
            }
        }
    }
    return true;
}

void Animation::Advance(double seconds) {
    if (!current) {
        return;
    }
    const AnimationClip* clip = current;
    double length = clip->length;
    double from = playTime;
    double to = from + std::max(seconds, 0.0);
    // Cleared before any handler runs, so that a Play from a handler can set it again for its own
    // first step.
    bool first = std::exchange(firstStep, false);
    // A looping clip of length 0 stays in this branch, which keeps a zero divisor away from fmod
    // below.
    if (to < length - TIME_EPSILON || (clip->loop && length <= 0)) {
        playTime = to;
        clip->Sample(gameObject(), to);
        FireEvents(from, to, first);
        return;
    }
    if (!clip->loop) {
        playTime = length;
        clip->Sample(gameObject(), length);
        // A false result can mean that this object is gone, so no member is touched after it. It
        // also leaves a clip started by a handler playing.
        if (FireEvents(from, length, first) && current == clip) {
            current = nullptr;
        }
        return;
    }
    // Looping: finish this pass, then continue from the start.
    if (!FireEvents(from, length, first)) {
        return;
    }
    // With length 1, a step from 0.9 to 1.2 fires the events after 0.9 up to 1, poses at 0.2 and
    // then fires those from 0 to 0.2.
    double wrapped = std::fmod(to, length);
    playTime = wrapped;
    clip->Sample(gameObject(), wrapped);
    FireEvents(0, wrapped, true);
}

} // namespace engine
