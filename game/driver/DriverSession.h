#pragma once

#include "engine/core/Event.h"
#include "game/driver/DriverClock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// How a driven run starts the game, given by the app so that the driver starts it exactly as
// a player's launch does.
struct SessionSetup {
    // The data folder: the store is closed and opened again from here on a restart. Empty when
    // the caller keeps an in-memory store (tests); a restart then keeps the same store.
    std::filesystem::path dataDir;
    int width = 540; // the headless screen, in pixels
    int height = 960;
    std::int64_t clockStart = 0; // the device clock's first reading (Unix seconds)
    // Builds the game in a fresh engine (scenes registered, the first one asked for) and keeps
    // the subscriptions it makes in `connections`; false when it cannot.
    std::function<bool(engine::Engine&, std::vector<engine::Connection>&)> start;
    // Keep every log line for LogLines (scripts read it; the monkey's long runs need not).
    bool keepLog = true;
    // Draws the current frame offscreen and saves it as a PNG; null where nothing can draw.
    std::function<bool(const std::filesystem::path&)> screenshot;
};

// The game as a driven run sees it: one engine on the headless clock (exactly 1/60 s a frame,
// silent audio, synthetic touches), stepped as fast as the machine goes, and started again on
// the same data folder when asked or when the game quits by itself; links the game opens are
// logged, not handed to the desktop. While background loads are
// running, frames keep to real time, so a picture takes as much game time to decode as it would
// for a player.
class DriverSession {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    explicit DriverSession(SessionSetup setup);
    ~DriverSession();

    // Starts the game and runs its first frame, which loads the first scene; false (with the
    // reason in Error()) when it cannot.
    bool Start();
    // One frame. A game that asked to quit during the frame is closed as the app closes it and
    // started again, as a player would open it again.
    void Step();
    void Frames(int count);
    // Steps until `seconds` of game time have passed.
    void Wait(double seconds);
    // Saves and quits as the app does, closes the store, and starts again on the same folder.
    bool Restart();
    // Saves and quits as the app does (the end of the run).
    void Quit();

    engine::Engine& Engine() { return *engine; }
    bool Running() const { return engine != nullptr; }
    DriverClock& Clock() { return *clock; }
    double GameTime() const { return gameTime; }
    std::int64_t FramesRun() const { return framesRun; }
    int Starts() const { return starts; }
    const std::string& Error() const { return error; }
    // The store's file; empty when the run keeps its store in memory.
    std::filesystem::path StorePath() const;
    bool CanScreenshot() const { return static_cast<bool>(setup.screenshot); }
    bool Screenshot(const std::filesystem::path& path) const;

    // Called after a quit, with the store closed and before it opens again (the monkey checks
    // the store file here). Gets the store's path.
    std::function<void(const std::filesystem::path&)> onStoreClosed;
    // Every line logged since the session was made ("level: text"), across restarts.
    std::vector<std::string> LogLines() const;

    // Called after every frame (the monkey checks its invariants here).
    std::function<void()> onStep;
    // Called when the game quit by itself and was started again.
    std::function<void()> onRelaunch;

private:
    void Pace();
    bool ReopenStore();

    SessionSetup setup;
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::Connection> connections;
    DriverClock* clock = nullptr; // owned by the device clock slot while the session lives
    double gameTime = 0;
    std::int64_t framesRun = 0;
    int starts = 0;
    std::string error;
    std::int64_t lastFrameNanos = 0;
    int sinkId = -1;
    mutable std::mutex logMutex;
    std::vector<std::string> logLines;
};

} // namespace game
