#pragma once

#include "game/main/LevelBot.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace game {

// Runs the level bot in the real window. The bot is written as a plain loop that asks for one
// frame at a time; the window owns its frame loop. So the bot runs on its own thread, and the
// two take strict turns: the window hands over between frames and waits until the bot asks
// for its next frame, so game state is never touched by both at once.
class WindowBot {
public:
    explicit WindowBot(LevelBot::Options options) : options(options) {}
    ~WindowBot();
    WindowBot(const WindowBot&) = delete;
    WindowBot& operator=(const WindowBot&) = delete;

    // The window's between-frames hook: starts the bot once the level is loaded, then lets it
    // run up to its next frame. When it is done, prints its report and asks the app to quit.
    void BeforeStep();
    // 0 when every cat was found by tapping, 1 otherwise (or when the level never loaded).
    int ExitCode() const { return exitCode; }

private:
    void Start();
    void BotMain();
    void BotStep(); // on the bot's thread: give the turn back and wait for the next frame

    LevelBot::Options options;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable turnChanged;
    bool botTurn = false;
    bool finished = false;
    bool stopping = false;
    bool reported = false;
    int framesWaited = 0;
    int exitCode = 1;
    std::optional<LevelBot::Report> report;
};

} // namespace game
