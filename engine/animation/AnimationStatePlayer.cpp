/*
 * Translates a state name to a clip name, falling back to the state name itself, and leaves the
 * playing to the Animation beside it.
 */
#include "engine/animation/AnimationStatePlayer.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"

namespace engine {

bool AnimationStatePlayer::Play(const std::string& state) {
    auto* animation = gameObject().GetComponent<Animation>();
    if (!animation) {
        return false;
    }
    auto mapped = states.find(state);
    if (!animation->Play(mapped != states.end() ? mapped->second : state)) {
        return false;
    }
    // Recorded only after the clip has started, so a failed Play keeps the previous state name.
    current = state;
    return true;
}

bool AnimationStatePlayer::IsInState(const std::string& state) const {
    auto* animation = gameObject().GetComponent<Animation>();
    if (!animation || current != state) {
        return false;
    }
    auto mapped = states.find(state);
    return animation->IsPlaying(mapped != states.end() ? mapped->second : state);
}

} // namespace engine
