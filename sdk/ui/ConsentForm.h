#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "sdk/services/ConsentAnswer.h"

#include <functional>
#include <vector>

namespace kit {
class KitButton;
}

namespace sdk {

// The game's consent form (layout "UI/ConsentForm"): a short text with "Agree", "Do not agree"
// and "Manage options", which shows a switch per purpose and "Save choices". The answer is
// handed to `answered` once, and the form goes.
class ConsentForm : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/ConsentForm";

    // Shows the form above everything, surviving scene loads; false (logged) when the layout
    // cannot be built. The opener StoredConsent uses.
    static bool Open(std::function<void(ConsentAnswer)> answered);
    // The form on screen, if any.
    static ConsentForm* Showing();

    void Answer(ConsentAnswer answer);

protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void ShowOptions();
    void SaveOptions();
    void Connect(const char* name, std::function<void()> onClick);

    std::function<void(ConsentAnswer)> answered;
    engine::Ref<engine::GameObject> pageMain, pageOptions;
    engine::Ref<kit::KitButton> storage, personalised, measurement;
    std::vector<engine::Connection> connections;
};

} // namespace sdk
