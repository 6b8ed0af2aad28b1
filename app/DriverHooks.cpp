/*
 * Connects the command line and the F10 key to the game's driver code. RunDriver packs the
 * options, folders and start function into a SessionSetup and hands it to either the monkey or the
 * script runner; pictures asked for during such a run come back through SaveFrame. ScriptReadable
 * and DumpUiTree stand apart and share no state with it.
 */
#include "app/DriverHooks.h"

#include "app/CommandLine.h"
#include "engine/base/Log.h"
#include "engine/render/RenderListBuilder.h"
#include "game/driver/Driver.h"
#include "game/driver/Script.h"
#include "game/driver/UiTree.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlTextCache.h"

#include <cstdio>
#include <fstream>

namespace game {
namespace {

// Draws the current frame with the headless renderer. A target is made for each picture, so
// nothing it caches outlives the engine it was drawn from.
bool SaveFrame(const std::filesystem::path& content, const std::filesystem::path& path) {
    engine::RenderListBuilder builder;
    engine::RenderList list;
    builder.Build(list);
    // The target takes the size of the list just built, so Build has to come first.
    auto target = engine::OffscreenTarget::Create(list.width, list.height,
                                                  engine::SdlTextCache::DefaultFontPath(content));
    if (!target) {
        engine::Log::Error(target.Error());
        return false;
    }
    target.Value()->Render(list);
    return target.Value()->SavePng(path);
}

} // namespace

int RunDriver(const AppOptions& options, const std::filesystem::path& data,
              const std::filesystem::path& content,
              std::function<bool(engine::Engine&, std::vector<engine::Connection>&)> start) {
    SessionSetup setup;
    setup.dataDir = data;
    setup.width = options.width;
    setup.height = options.height;
    setup.start = std::move(start);
    // `content` is captured by copy, so the callback does not depend on the caller's reference.
    setup.screenshot = [content](const std::filesystem::path& path) {
        return SaveFrame(content, path);
    };
    if (options.monkeySeconds) {
        // Without --seed the monkey gets the fixed seed 0, not a random one.
        return Driver::RunMonkey(setup, {*options.monkeySeconds, options.seed.value_or(0)});
    }
    return Driver::RunScript(options.script, setup, data);
}

bool ScriptReadable(const AppOptions& options) {
    // No script is not an error, so this can be called for every launch.
    if (options.script.empty()) {
        return true;
    }
    auto script = Script::Load(options.script);
    if (!script) {
        std::printf("%s\n", script.Error().c_str());
    }
    return script.Ok();
}

void DumpUiTree(const std::filesystem::path& data) {
    std::filesystem::path dir = data / "dumps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path path;
    // Takes the first free number, so earlier dumps are kept: with ui-1 and ui-2 present it writes
    // ui-3.
    for (int n = 1; path.empty() || std::filesystem::exists(path, ec); ++n) {
        path = dir / ("ui-" + std::to_string(n) + ".json");
    }
    // If the folder could not be created, this open fails and the error is logged below.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << UiTree::Capture().ToJson().dump(2) << "\n";
    if (file.good()) {
        engine::Log::Info("ui tree: written to " + path.string());
    } else {
        engine::Log::Error("ui tree: cannot write " + path.string());
    }
}

} // namespace game
