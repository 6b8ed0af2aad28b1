#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Plays one of its clips at a time on its object, in the frame update (scaled time unless
// useUnscaledTime). Playing a clip stops the one playing; the pose of time 0 is applied at once.
// Each event fires once per pass, in the frame whose time step reaches it (an event at 0 in the
// first update after Play); a non-looping clip stops after its last frame at its length. Events
// go to eventFired and to the handler registered under their name.
class Animation : public Component {
public:
    bool useUnscaledTime = false;
    std::string playOnEnable; // clip to play whenever the object is enabled, if any

    void AddClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* GetClip(const std::string& name) const;
    // false (and nothing changes) for an unknown clip.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return current != nullptr; }
    bool IsPlaying(const std::string& name) const;
    // Length of a clip in seconds; 0 for an unknown one.
    double GetClipLength(const std::string& name) const;
    double time() const { return playTime; }

    void SetEventHandler(const std::string& name,
                         std::function<void(const AnimationEventInfo&)> handler);
    Event<Animation, const AnimationEventInfo&> eventFired;

    // Advances the playing clip by `seconds` (the frame update does this).
    void Advance(double seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    // Fires the events in (from, to], or [from, to] on a clip's first step; false when a handler
    // stopped, replaced or destroyed the playback.
    bool FireEvents(double from, double to, bool includeFrom);

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::map<std::string, std::function<void(const AnimationEventInfo&)>> handlers;
    const AnimationClip* current = nullptr;
    double playTime = 0;
    bool firstStep = false;
    unsigned playSerial = 0;
};

} // namespace engine
