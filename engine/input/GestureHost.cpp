/*
 * Feeds the frame's touches to registered recognisers through non-owning pointers. The list here
 * and the host pointer in each recogniser must agree, so adding, removing and destruction update
 * both.
 */
#include "engine/input/GestureHost.h"

#include "engine/core/Engine.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

GestureHost::~GestureHost() {
    // Recognisers may outlive the host; clearing the pointer keeps their destructors from calling
    // into it.
    for (GestureRecognizer* g : gestures) {
        g->host = nullptr;
    }
}

GestureHost& GestureHost::Current() {
    return Engine::Current().System<GestureHost>();
}

void GestureHost::AddGesture(GestureRecognizer& gesture) {
    if (gesture.host == this) {
        return;
    }
    if (gesture.host) {
        gesture.host->RemoveGesture(gesture);
    }
    gesture.host = this;
    gesture.Reset();
    gestures.push_back(&gesture);
}

void GestureHost::RemoveGesture(GestureRecognizer& gesture) {
    if (gesture.host != this) {
        return;
    }
    gesture.host = nullptr;
    std::erase(gestures, &gesture);
    gesture.Reset();
}

bool GestureHost::HasGesture(const GestureRecognizer& gesture) const {
    return gesture.host == this;
}

void GestureHost::SetShowTouches(bool show) {
    Input::Current().showTouches = show;
}

bool GestureHost::ShowTouches() const {
    return Input::Current().showTouches;
}

void GestureHost::PreUpdate() {
    const auto& touches = Input::Current().Touches();
    // Handlers may change the gesture list during the loop, so it runs over weak references copied
    // beforehand. A recogniser added meanwhile is first fed next frame.
    snapshot.assign(gestures.begin(), gestures.end());
    for (auto& ref : snapshot) {
        // A handler may have removed or destroyed any recogniser of the snapshot.
        if (GestureRecognizer* g = ref.Get(); g && g->host == this) {
            g->Process(touches);
        }
    }
    snapshot.clear();
}

} // namespace engine
