#pragma once

#include "engine/core/Component.h"
#include "kit/data/KitInt.h"
#include "kit/data/KitSetting.h"

#include <functional>

namespace game {

// The reusable start of an app: the logging switch, the orientation, the first-run check and
// the services every run starts. The object lives for the whole run (it survives scene loads).
// A derived entry adds its own work through OnNewGame (a fresh install) and OnStart.
class KitEntryScene : public engine::Component {
public:
    // Integer 1 once the first start has run; its absence marks a fresh install.
    static constexpr const char* NEW_GAME_KEY = "app_new_game";
    // How many times the app has been opened, this start included.
    static inline kit::KitInt AppOpenCount{"app_open_count", 0};
    // Starts the network-time request; installed at start, nothing while unset.
    static inline std::function<void(engine::Component& owner)> requestNetworkTime;

    bool enableDebug = true;
    kit::KitOrientation orientation = kit::KitOrientation::Portrait;

    static bool IsFirstRun();

protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

    virtual void OnStart() {}
    virtual void OnNewGame() {}

private:
    void FirstRunCheck();
    void StartServices();
};

} // namespace game
