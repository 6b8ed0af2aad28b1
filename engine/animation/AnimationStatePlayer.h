#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>

namespace engine {

// Plays named states on the Animation of the same object: a state maps to a clip (a state with
// no mapping plays the clip of the same name). Playing a state stops the one playing.
class AnimationStatePlayer : public Component {
public:
    void SetState(const std::string& state, const std::string& clip) { states[state] = clip; }
    // false when the object has no Animation or no such clip.
    bool Play(const std::string& state);
    const std::string& currentState() const { return current; }
    bool IsInState(const std::string& state) const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::map<std::string, std::string> states;
    std::string current;
};

} // namespace engine
