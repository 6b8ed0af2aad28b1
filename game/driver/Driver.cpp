/*
 * Prepares a driven run by overwriting the caller's clock start, resetting the world controls and
 * building the session, then hands over to the script runner or the monkey.
 */
#include "game/driver/Driver.h"

#include "engine/base/DeviceClock.h"
#include "engine/device/WorldControls.h"
#include "game/driver/Monkey.h"
#include "game/driver/Script.h"
#include "game/driver/ScriptRunner.h"

#include <cstdio>

namespace game {

int Driver::RunScript(const std::filesystem::path& path, SessionSetup setup,
                      const std::filesystem::path& outputDir) {
    auto script = Script::Load(path);
    if (!script) {
        std::printf("%s\n", script.Error().c_str());
        return 1;
    }
    setup.clockStart = engine::SystemClock().NowUnix();
    engine::WorldControls::Reset();
    DriverSession session(std::move(setup));
    ScriptRunner runner(session, outputDir);
    return runner.Run(script.Value());
}

int Driver::RunMonkey(SessionSetup setup, const MonkeyOptions& options) {
    setup.clockStart = Monkey::ClockStart(options.seed);
    setup.keepLog = false;
    engine::WorldControls::Reset();
    DriverSession session(std::move(setup));
    // Declared after the session so that it is destroyed first: its destructor clears the hooks it
    // set there.
    Monkey monkey(session, options);
    return monkey.Run();
}

} // namespace game
