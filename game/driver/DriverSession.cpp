/*
 * Runs one game engine at a time under a stepped clock and keeps counters, log lines and hooks
 * across restarts. Step paces, runs one frame, advances the clock, calls onStep and, when the game
 * has asked to quit, goes through Restart, which quits, reopens the store and starts again. Since
 * Start runs its first frame through Step, the two can nest. The engine pointer tells whether the
 * game runs; it stays null when a start or a reopening fails.
 */
#include "game/driver/DriverSession.h"

#include "game/popups/OpenLink.h"
#include "game/store/PlayerStore.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/device/Screen.h"
#include "engine/resources/AsyncLoadPump.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Prefs.h"
#include "game/popups/OpenLink.h"
#include "game/store/PlayerStore.h"

#include <chrono>
#include <thread>

namespace game {
namespace {

std::int64_t NowNanos() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

DriverSession::DriverSession(SessionSetup s) : setup(std::move(s)) {
    auto owned = std::make_unique<DriverClock>(setup.clockStart);
    clock = owned.get();
    engine::DeviceClock::Install(std::move(owned));
    // A driven run opens no browser on the machine it runs on; the link is only logged (Open
    // logs it before it calls the opener).
    OpenLink::opener = [](const std::string&) { return true; };
    if (!setup.keepLog) {
        return;
    }
    // Background loads log from their threads.
    sinkId = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        std::lock_guard lock(logMutex);
        logLines.push_back(std::string(engine::Log::LevelName(level)) + ": " + std::string(text));
    });
}

DriverSession::~DriverSession() {
    // Quit comes first so that the game saves while the run's clock is still installed and the
    // saved times are the run's, not the machine's.
    Quit();
    OpenLink::opener = nullptr;
    if (sinkId >= 0) {
        engine::Log::RemoveSink(sinkId);
    }
    engine::DeviceClock::Install(nullptr);
}

std::vector<std::string> DriverSession::LogLines() const {
    std::lock_guard lock(logMutex);
    return logLines;
}

bool DriverSession::Start() {
    engine = std::make_unique<engine::Engine>();
    engine::Screen::SetSize(setup.width, setup.height);
    engine::Screen::SetDpiScale(1);
    engine->System<engine::AudioSystem>().SetDevice(
        std::make_unique<engine::HeadlessAudioDevice>());
    // Counted before the attempt, so a failed start counts too.
    ++starts;
    if (!setup.start || !setup.start(*engine, connections)) {
        error = "the game could not start (see the log)";
        connections.clear();
        engine.reset();
        return false;
    }
    Step();
    // The first frame may itself have quit the game and failed to restart it, so the pointer is
    // asked again.
    return engine != nullptr;
}

void DriverSession::Step() {
    if (!engine) {
        return;
    }
    Pace();
    engine->Step(FRAME);
    clock->Advance(FRAME);
    gameTime += FRAME;
    ++framesRun;
    if (onStep) {
        onStep();
    }
    if (engine->System<engine::AppEvents>().quitRequested()) {
        engine::Log::Info("driver: the game quit by itself; starting it again");
        if (Restart() && onRelaunch) {
            onRelaunch();
        }
    }
}

// While loads are pending, a frame that begins 5 ms after the last one sleeps about 11.7 ms. The
// time kept is the planned one, not the moment of waking, so oversleeping shortens the next wait
// instead of adding up.
void DriverSession::Pace() {
    std::int64_t now = NowNanos();
    auto* pump = engine->FindSystem<engine::AsyncLoadPump>();
    if (pump && pump->PendingCount() > 0 && lastFrameNanos != 0) {
        constexpr std::int64_t frameNanos = 16'666'667;
        std::int64_t wait = lastFrameNanos + frameNanos - now;
        if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            now += wait;
        }
    }
    lastFrameNanos = now;
}

void DriverSession::Frames(int count) {
    for (int i = 0; i < count && engine; ++i) {
        Step();
    }
}

void DriverSession::Wait(double seconds) {
    // Half a frame less absorbs rounding in the summed time: Wait(1) from 0 ends at about 0.992,
    // which the 59th frame, at 0.983, does not reach and the 60th passes.
    double end = gameTime + seconds - FRAME / 2;
    while (engine && gameTime < end) {
        Step();
    }
}

void DriverSession::Quit() {
    if (!engine) {
        return;
    }
    // As the app ends: the quit notification (the game saves), then the engine goes.
    engine->System<engine::AppEvents>().RequestQuit();
    connections.clear();
    engine.reset();
    engine::Prefs::FlushAtExit();
}

bool DriverSession::Restart() {
    Quit();
    return ReopenStore() && Start();
}

bool DriverSession::ReopenStore() {
    if (setup.dataDir.empty() || engine::Prefs::Store().IsInMemory()) {
        if (onStoreClosed) {
            onStoreClosed({});
        }
        return true;
    }
    // Destroying the released store closes it before the hook runs, so the hook can look at the
    // file by itself.
    engine::Prefs::Release().reset();
    if (onStoreClosed) {
        onStoreClosed(StorePath());
    }
    // Opened as a launch opens it, salvage and notices included.
    if (std::string refusal = PlayerStore::Open(setup.dataDir); !refusal.empty()) {
        error = "the store could not be opened again: " + refusal;
        return false;
    }
    return true;
}

std::filesystem::path DriverSession::StorePath() const {
    if (setup.dataDir.empty()) {
        return {};
    }
    return setup.dataDir / engine::DataFolder::STORE_FILE;
}

bool DriverSession::Screenshot(const std::filesystem::path& path) const {
    return engine && setup.screenshot && setup.screenshot(path);
}

} // namespace game
