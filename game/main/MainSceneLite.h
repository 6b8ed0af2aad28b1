#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace engine {
class Scene;
class Text;
} // namespace engine

namespace game {

class CollectionItemConfig;
class GameController;
class GameControllerUI;

// A small playable gameplay scene until the real gameplay screen exists: the level's map framed
// between a top and a bottom bar, pan, pinch and taps, a plain status line (hearts, found/total,
// time left in legendary levels), keys H (hint), M (magic stick) and R (restart), and a message
// when the level is won or lost.
class MainSceneLite : public engine::Component {
public:
    static constexpr const char* NAME = "MainScene";
    // The level the scene plays, and the catalogue (the config manager's when null).
    static inline int level = 1;
    static inline const CollectionItemConfig* catalogue = nullptr;

    static void Build(engine::Scene& scene);
    ~MainSceneLite() override;
    static MainSceneLite* Current();

    // A key of the keyboard: 'H' hint, 'M' magic stick, 'R' restart the level, 'N' the next
    // level after a win.
    void OnKey(char key);
    GameController* Controller() const;
    const std::string& StatusLine() const { return status; }
    bool Won() const { return won; }
    bool Lost() const { return lost; }

protected:
    void Start() override;
    void Update() override;

private:
    void Subscribe();
    void Tick();
    void Refresh();
    void Restart();
    bool HasNextLevel() const;

    engine::Ref<GameController> controller;
    engine::Ref<GameControllerUI> ui;
    engine::Ref<engine::Text> statusText;
    std::string status;
    engine::Connection initConnection, foundConnection, errorConnection, winConnection,
        loseConnection;
    bool missingLevel = false;
    bool won = false;
    bool lost = false;
    bool outOfTime = false;
    bool timerRunning = false;
    double tickClock = 0;

    friend struct MainSceneLiteBuilder;
};

} // namespace game
