#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace engine {
class GameObject;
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
// when the level is won or lost. A lost level takes no more taps. A level the player has not
// reached yet (or has won already) is played for a look and leaves progress alone; past the last
// level the scene says that every cat is found so far.
class MainSceneLite : public engine::Component {
public:
    static constexpr const char* NAME = "MainScene";
    // Seconds the win message stays before the scene returns to the lobby.
    static constexpr double WIN_TO_LOBBY_SECONDS = 2.5;
    // The level the scene plays, and the catalogue (the config manager's when null).
    static inline int level = 1;
    static inline const CollectionItemConfig* catalogue = nullptr;

    static void Build(engine::Scene& scene);
    ~MainSceneLite() override;
    static MainSceneLite* Current();

    // A key of the keyboard: 'H' hint, 'M' magic stick, 'R' restart the level (after a win:
    // play it again from the start, for a look), 'N' the next level after a win.
    void OnKey(char key);
    // The back button (Escape): leaves the level for the lobby, keeping the countdown in the
    // record; where there is no lobby (level play alone, --level) the game closes, saving on
    // the way out. Ignored while a booster's animation runs.
    void OnBack();
    // Stores the legendary countdown into the level record (in memory), as a pause or quit
    // must before the records are written.
    void StoreCountdown();
    // What the app does when it is paused or quits: the countdown into the record, then the
    // player's three records written and flushed.
    static void SaveRecords();
    GameController* Controller() const;
    const std::string& StatusLine() const { return status; }
    // The message in the middle of the screen (empty while there is none).
    const std::string& Message() const { return message; }
    bool PlayingOn() const { return !won && !lost && !outOfTime; }
    bool Won() const { return won; }
    bool Lost() const { return lost; }

protected:
    void Start() override;
    void Update() override;

private:
    void Subscribe();
    void Tick();
    void EndByTime();
    void AfterWin();
    void ExplainMissingMap();
    void Refresh();
    std::string PlayLine() const;
    void Restart();
    bool HasNextLevel() const;

    engine::Ref<GameController> controller;
    engine::Ref<GameControllerUI> ui;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::GameObject> messagePanel;
    engine::Ref<engine::Text> messageText;
    std::string status;
    std::string message;
    int foundCount = 0;
    engine::Connection initConnection, foundConnection, errorConnection, winConnection,
        loseConnection;
    bool missingLevel = false;
    bool allLevelsWon = false;
    bool won = false;
    bool lost = false;
    bool outOfTime = false;
    bool timerRunning = false;
    double tickClock = 0;

    friend struct MainSceneLiteBuilder;
};

} // namespace game
