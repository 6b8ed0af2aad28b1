#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"
#include "game/entry/EntryServices.h"
#include "game/entry/KitEntryScene.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class LoadingScreen;

// The game's start: a fresh install gets a new player, then the records and the catalogue load
// behind the loading screen while the remote configuration and the app-open advert get their
// chance (10 seconds at most). Then the lobby opens, or the first level while its tutorial is
// not done. The object lives on to save the records whenever the app is paused or quits.
class GameEntry : public KitEntryScene {
public:
    static constexpr double LOADING_LIMIT = 10;
    // Time left once nothing more is awaited.
    static constexpr double SETTLE_TIME = 0.1;
    static constexpr float STEP_PROGRESS = 0.3f;

    static GameEntry* Instance();
    // Installed by the SDK layer before the entry starts (see EntryServices).
    static inline EntryServices services;

    engine::Ref<engine::Image> img_fill;
    engine::Ref<engine::Text> txt_progrogess;
    engine::Ref<LoadingScreen> loadingContainer;
    double elapsed = LOADING_LIMIT;
    float percent = 0;
    bool hasOpenAOA = false;
    bool isLoadingScene = true;

    GameEntry();
    ~GameEntry() override;

    bool IsClosedLoadingScene() const { return !loadingContainer; }
    void AddProgress(float value);
    void CheckNewDay();
    // The catalogue could not be loaded: the loading screen says so and nothing opens.
    bool HasFailed() const { return failed; }
    // The store was erased (data deletion): nothing more is written before the app ends.
    void ForgetRecordsOnExit() { skipSaves = true; }
    // Writes the level record, the collection and the player's progress, and flushes.
    void SaveAll(const char* why);

protected:
    void OnNewGame() override;
    void OnStart() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    engine::Routine Starting();
    bool CatalogueLoaded();
    void SubscribeServices();
    void OnAppOpenClosed();
    void OnConfigFetched(bool advertsOn);
    void PollGate();
    void HandOver();
    engine::Routine RemoveLoadingScreen(engine::Ref<engine::GameObject> screen);
    void Fail(const std::string& message);

    std::vector<engine::Connection> connections;
    bool started = false;
    bool gateAnswered = false;
    bool failed = false;
    bool skipSaves = false;
};

} // namespace game
