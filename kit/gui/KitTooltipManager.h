#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/tween/Ease.h"

#include <string>

namespace engine {
class Canvas;
}

namespace kit {

class KitTooltip;

// Short floating messages ("No ads available"). At most one new tooltip starts per second of
// engine time; requests in between are dropped. Lives across scene loads.
class KitTooltipManager : public engine::Component {
public:
    static constexpr double MIN_SECONDS_BETWEEN = 1;

    KitTooltipManager();
    ~KitTooltipManager() override;
    static KitTooltipManager* Instance();
    // Builds the manager with its own canvas and a plain tooltip template, kept across loads.
    static KitTooltipManager& Create();

    // The template, kept hidden; copies are made under its parent.
    engine::Ref<KitTooltip> kitTooltip;
    engine::Ref<engine::Canvas> canvas;

    // Shows `content` for about `duration` seconds; `ease` has no effect.
    void Show(const std::string& content, double duration,
              engine::Ease ease = engine::Ease::Linear);
    // The tooltip started last; null when none started or it has gone.
    KitTooltip* Last() const { return last.Get(); }

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    KitTooltip* CopyTemplate();

    double lastTimeShowTooltip = -1;
    engine::Ref<KitTooltip> last;
};

} // namespace kit
