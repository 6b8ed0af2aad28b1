/*
 * Forwards each call to the current engine's clock, so values follow whichever engine is current.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

double Time::deltaTime() {
    return Engine::Current().Clock().deltaTime;
}
double Time::unscaledDeltaTime() {
    return Engine::Current().Clock().unscaledDeltaTime;
}
double Time::time() {
    return Engine::Current().Clock().time;
}
double Time::unscaledTime() {
    return Engine::Current().Clock().unscaledTime;
}
double Time::timeScale() {
    return Engine::Current().Clock().timeScale;
}
void Time::SetTimeScale(double value) {
    // Time cannot run backwards: -2 is stored as 0, which stops scaled time. There is no upper
    // limit.
    Engine::Current().Clock().timeScale = std::max(0.0, value);
}
std::int64_t Time::frameCount() {
    return Engine::Current().Clock().frameCount;
}

} // namespace engine
