#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The persistent cover that hides the game while a resume advert is on its way. It hides the
// banner while it is up and gives the banner back when it closes. When the app regains focus it
// closes itself 0.15 seconds of real time later, in case no advert followed.
class AdLoading : public engine::Component {
public:
    static constexpr double FOCUS_CLOSE_SECONDS = 0.15;

    AdLoading();
    ~AdLoading() override;
    static AdLoading* Instance();
    static constexpr const char* LAYOUT = "UI/AdLoading";

    // Builds the cover from its layout (its variants are the children of "containers") on a
    // persistent object and installs it as the SDK layer's advert cover; null, with the problem
    // logged, when the layout cannot be read.
    static AdLoading* Create();

    // The variants; one is shown at a time.
    std::vector<engine::Ref<engine::GameObject>> containers;
    static inline bool lastShowAdsBanner = false;
    bool isShowingAdloading = false;

    static void Open();
    static void Close();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void DoOpen();
    void DoClose();
    engine::Routine CloseAfterFocus();

    engine::Connection focusConnection;
};

} // namespace game
