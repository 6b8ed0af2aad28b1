#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class CatObject;
class GameController;

// Plays a loaded level through the real input path: synthetic touches that pinch and pan the
// camera and tap each hidden cat at a screen point where the hit test answers with that cat,
// plus a number of deliberate wrong taps on empty map. A cat no tap can reach is a failure.
class LevelBot {
public:
    struct Options {
        int wrongTaps = 0;
        bool pinch = true;
        bool findCats = true; // false: only the wrong taps
    };
    struct Report {
        int taps = 0;
        int wrongTaps = 0;
        int catsFound = 0;
        int totalCats = 0;
        int heartsLeft = 0;
        double seconds = 0;
        bool won = false;
        bool lost = false;
        std::vector<int> unreachable; // ids of cats no tap could find
        // Every cat was reachable and the bot saw the win.
        bool Ok() const { return unreachable.empty() && won; }
        std::string Text() const;
    };

    // `step` runs one engine frame.
    LevelBot(GameController& controller, std::function<void()> step, Options options);
    Report Play();

    // A screen point where the hit test answers with `cat` alone, or with no cat at all.
    bool FindTapPoint(CatObject& cat, engine::Vec2& out) const;
    bool FindEmptyPoint(engine::Vec2& out) const;
    void Tap(engine::Vec2 screen);

private:
    void Frames(int count);
    void Drag(engine::Vec2 from, engine::Vec2 delta);
    void Pinch(engine::Vec2 focus, float factor);
    bool PanTo(engine::Vec3 world);
    bool HitsOnly(engine::Vec2 screen, const CatObject* cat) const;
    void FollowGuidedSteps();
    void CloseWrongTapOverlay();
    bool FindCat(CatObject& cat);

    GameController& controller;
    std::function<void()> step;
    Options options;
    Report report;
    bool lost = false;
};

} // namespace game
