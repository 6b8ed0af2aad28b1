#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

#include <string>

namespace engine {
class Text;
}

namespace kit {

// One floating message: shows its text, and removes itself after 0.9 of the asked duration
// (0.6 shown, then 0.3 on its way out; its look is the template's).
class KitTooltip : public engine::Component {
public:
    engine::Ref<engine::Text> txtTooltip;

    void Begin(const std::string& content, double duration);

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace kit
