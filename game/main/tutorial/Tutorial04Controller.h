#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"

namespace engine {
class Button;
} // namespace engine

namespace game {

// Explains the heart a wrong tap costs, on the first wrong tap of any level, until the player
// has closed it once (stored, so once per installation). Layout "UI/Tutorial04".
class Tutorial04Controller : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/Tutorial04";

    engine::Ref<engine::Button> button;
    engine::Event<Tutorial04Controller> OnClosed;

    void Show();
    void Hide();

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection buttonConnection;
};

} // namespace game
