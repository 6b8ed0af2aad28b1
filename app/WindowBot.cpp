/*
 * Passes control between the window's frame loop and the bot's thread through one flag, botTurn,
 * guarded by the mutex and signalled on turnChanged. BeforeStep sets the flag and sleeps until
 * BotStep or the end of BotMain clears it. The first call that finds a loaded map starts the
 * thread, and the call that finds the bot finished prints its result and asks the app to quit.
 */
#include "app/WindowBot.h"

#include "engine/base/Log.h"
#include "engine/device/AppEvents.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"

#include <cstdio>

namespace game {
namespace {

// The bot gives up on a level that has not loaded after this many frames.
constexpr int LOAD_FRAMES = 120;

// Thrown on the bot's thread when the window closes mid-run, to unwind the bot's loop.
struct Stopped {};

} // namespace

WindowBot::~WindowBot() {
    {
        std::lock_guard lock(mutex);
        // Both flags are needed: botTurn ends the wait in BotStep, and stopping then makes it
        // throw Stopped. With stopping alone the thread would sleep on and join would never
        // return.
        stopping = true;
        botTurn = true;
    }
    turnChanged.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

void WindowBot::BeforeStep() {
    if (!thread.joinable()) {
        GameControllerUI* scene = GameControllerUI::Current();
        if (scene && scene->Controller() && scene->Controller()->Map()) {
            Start();
        } else if (++framesWaited > LOAD_FRAMES) {
            std::printf("bot: level %d did not load\n", MainScene::level);
            engine::AppEvents::Current().RequestQuit();
        }
        return;
    }
    std::unique_lock lock(mutex);
    // Once BotMain has ended nobody clears botTurn, so waiting again would hang the window.
    if (!finished) {
        botTurn = true;
        turnChanged.notify_all();
        turnChanged.wait(lock, [this] { return !botTurn; });
    }
    if (finished && !reported) {
        reported = true;
        if (report) {
            std::printf("bot: level %d: %s\n", MainScene::level, report->Text().c_str());
            exitCode = report->Ok() ? 0 : 1;
        }
        engine::AppEvents::Current().RequestQuit();
    }
}

void WindowBot::Start() {
    thread = std::thread([this] { BotMain(); });
    // The bot's first stretch runs right away, before this frame steps.
    std::unique_lock lock(mutex);
    botTurn = true;
    turnChanged.notify_all();
    turnChanged.wait(lock, [this] { return !botTurn; });
}

void WindowBot::BotMain() {
    {
        std::unique_lock lock(mutex);
        turnChanged.wait(lock, [this] { return botTurn; });
        if (stopping) {
            return;
        }
    }
    std::optional<LevelBot::Report> result;
    try {
        LevelBot bot(
            *GameControllerUI::Current()->Controller(), [this] { BotStep(); }, options);
        result = bot.Play();
    } catch (const Stopped&) {
        engine::Log::Warning("bot: the window closed before the bot was done");
    }
    std::lock_guard lock(mutex);
    report = result;
    finished = true;
    botTurn = false;
    turnChanged.notify_all();
}

void WindowBot::BotStep() {
    std::unique_lock lock(mutex);
    botTurn = false;
    turnChanged.notify_all();
    turnChanged.wait(lock, [this] { return botTurn; });
    if (stopping) {
        // Unwinding releases the lock, which BotMain must take again to set finished.
        throw Stopped{};
    }
}

} // namespace game
