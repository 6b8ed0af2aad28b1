/*
 * Turns a command line into one run of the program and an exit code. main checks the options, the
 * display, the content folder and the data folder in that order, and takes the data folder's lock
 * before it opens the log or the store. From there a run goes one of three ways: TransferSave
 * moves the save and ends, RunDriver plays a script or the monkey, or an Engine is made here and
 * run in a window or headless. The last two share PrepareGame, which picks between the entry scene
 * and level play.
 */
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/DriverHooks.h"
#include "app/HeadlessBot.h"
#include "app/ServicesStart.h"
#include "app/TestScene.h"
#include "app/WindowBot.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/store/DataFolder.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/Prefs.h"
#include "game/AppInfo.h"
#include "game/GameScenes.h"
#include "game/LayoutPreview.h"
#include "game/entry/Adverts.h"
#include "game/entry/KitEntryScene.h"
#include "game/entry/LoadingScreen.h"
#include "game/entry/SaveFile.h"
#include "game/main/LevelPlay.h"
#include "game/store/PlayerStore.h"
#include "kit/data/KitSetting.h"
#include "kit/gui/KitScreenshot.h"
#include "kit/resize/KitSafeArea.h"
#include "kit/utils/KitNetworkTime.h"
#include "kit/utils/KitRandom.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlTextureMemory.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

using namespace engine;

namespace {

int RunHeadless(Engine& engine, const game::AppOptions& options,
                const std::filesystem::path& content, const HeadlessApp::FrameBuilder& build) {
    HeadlessOptions headless;
    headless.width = options.width;
    headless.height = options.height;
    headless.contentDir = content;
    headless.screenshotPath = options.screenshot;
    headless.frames = options.frames;
    HeadlessApp app(headless);
    if (options.bot) {
        return game::RunLevelBotHeadless(engine, app, {options.wrongTaps, true});
    }
    return app.Run(engine, build);
}

// The game: the entry scene (loading, then the lobby or the first level), or with --level or
// --bot straight into level play on that level. The keyboard shortcuts reach the level in play.
// `loadingShown` runs once the loading screen is built, before the services start (the window
// presents it there).
bool PrepareGame(Engine& engine, const game::AppOptions& options, const std::filesystem::path& data,
                 std::vector<Connection>& connections, std::function<void()> loadingShown = {}) {
    AppEvents& app = engine.System<AppEvents>();
    connections.push_back(app.onKey.Subscribe([](char key) { game::LevelPlay::OnKey(key); }));
    connections.push_back(app.onBack.Subscribe([] { game::LevelPlay::OnBack(); }));
    // With --seed the adverts follow the game's random source too, so the whole run repeats.
    unsigned adSeed = options.seed ? static_cast<unsigned>(kit::KitRandom::Generator()())
                                   : static_cast<unsigned>(std::rand());
    // The advert managers read tunables and send events through the SDK layer's services.
    game::ConnectAdvertServices();
    // --level 0 counts as a level, since the test is whether the option was given. With --bot
    // alone the call to Prepare falls back to level 0.
    if (!options.level && !options.bot) {
        // The adverts start when the ad gate opens.
        game::GameStartOptions start;
        start.dataDir = data;
        start.adverts.mode = options.ads;
        start.adverts.seed = adSeed;
        start.sdk = game::ServiceSettings(options, data);
        start.loadingShown = std::move(loadingShown);
        game::GameScenes::Start(engine, start);
        return true;
    }
    if (!game::LevelPlay::Prepare(engine, options.level.value_or(0))) {
        return false;
    }
    // Level play has no ad gate: its adverts start at once.
    if (game::Adverts::Install({options.ads, adSeed})) {
        game::Adverts::Start();
    }
    // Records are saved on going to pause but not on resume, and once more on quit, so a run that
    // ends while paused has already had them saved.
    connections.push_back(app.onPause.Subscribe([](bool paused) {
        if (paused) {
            game::LevelPlay::SaveRecords();
        }
    }));
    connections.push_back(app.onQuit.Subscribe([] { game::LevelPlay::SaveRecords(); }));
    return true;
}

// --export-save and --import-save: one pass over the store, then the app ends.
int TransferSave(const game::AppOptions& options, const std::filesystem::path& data) {
    std::string error;
    auto store = PrefStore::Open(data / DataFolder::STORE_FILE, error);
    if (!store) {
        std::fprintf(stderr, "catseek: cannot open the save in %s: %s\n", data.c_str(),
                     error.c_str());
        return 1;
    }
    // Export wins if both options are filled in; main calls this when at least one is.
    bool exporting = !options.exportSave.empty();
    const std::string& file = exporting ? options.exportSave : options.importSave;
    auto done =
        exporting ? game::SaveFile::Export(*store, file) : game::SaveFile::Import(*store, file);
    if (!done) {
        std::string why = std::string(exporting ? "export" : "import") +
                          " failed: " + done.Error() + (exporting ? "" : "; nothing was changed");
        std::fprintf(stderr, "catseek: %s\n", why.c_str());
        // The terminal has the message already, so the log's own terminal output is off for this
        // one entry and back on afterwards.
        Log::SetStderr(false);
        Log::Error("save " + why);
        Log::SetStderr(true);
        return 1;
    }
    std::string line = std::to_string(done.Value()) + " stored values " +
                       (exporting ? "written to " : "read from ") + file;
    std::printf("catseek: %s\n", line.c_str());
    Log::SetStderr(false);
    Log::Info("save " + line);
    Log::SetStderr(true);
    return 0;
}

// The window opens before the game prepares anything, so its first frame is up early.
std::unique_ptr<SdlApp> OpenWindow(const game::AppOptions& options,
                                   const std::filesystem::path& content,
                                   const std::filesystem::path& data,
                                   std::optional<game::WindowBot>& bot) {
    SdlAppOptions sdl;
    sdl.window.width = options.width;
    sdl.window.height = options.height;
    sdl.window.icon = content / "Sprites/UI/app_icon.png";
    // Any text other than gpu or software, an empty one included, means Auto.
    sdl.window.renderer = options.renderer == "gpu"        ? RendererChoice::Gpu
                          : options.renderer == "software" ? RendererChoice::Software
                                                           : RendererChoice::Auto;
    sdl.contentDir = content;
    sdl.screenshotDir = data / "screenshots";
    sdl.screenshotPath = options.screenshot;
    sdl.frames = options.frames;
    sdl.dumpTree = [data] { game::DumpUiTree(data); };
    if (options.bot) {
        // WindowBot can't be copied or moved, so it is built in place inside the caller's
        // optional. The hook keeps a reference to that optional, which must therefore outlive the
        // window.
        bot.emplace(game::LevelBot::Options{options.wrongTaps, true});
        sdl.beforeStep = [&bot] { bot->BeforeStep(); };
    }
    auto app = SdlApp::Start(sdl);
    if (!app) {
        // Told once on the terminal, in plain words, and kept in the log file.
        std::fprintf(stderr, "%s\n", app.Error().c_str());
        Log::SetStderr(false);
        Log::Error(app.Error());
        Log::SetStderr(true);
        return nullptr;
    }
    return std::move(app.Value());
}

} // namespace

int main(int argc, char** argv) {
    // Before SDL allocates anything: software textures' memory is faulted in off the main thread.
    engine::sdltexturememory::Install();
    game::AppOptions options;
    std::string error;
    // argv[0], the program's name, is skipped. A command line that can't be used exits with 2, as
    // does a missing display or a window that won't open; the other failure checks in main return
    // 1.
    if (!game::CommandLine::Parse({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "catseek: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(game::CommandLine::HelpText().c_str(), stdout);
        return 0;
    }
    if (!game::ScriptReadable(options)) {
        return 1;
    }
    std::string message;
    bool transfer = !options.exportSave.empty() || !options.importSave.empty();
    if (!transfer && !options.headless && !SdlApp::DisplayAvailable(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 2;
    }
    // Content first: a missing or incomplete content folder stops the game before anything
    // stored is opened.
    game::ContentSearch contentSearch = game::FindContentDir(options.contentDir);
    if (!contentSearch.Found()) {
        std::fprintf(stderr, "catseek: %s\n", contentSearch.Explain().c_str());
        return 1;
    }
    const std::filesystem::path& content = contentSearch.dir;
    std::filesystem::path data = DataFolder::Resolve(options.dataDir);
    if (!DataFolder::Ensure(data, error)) {
        std::fprintf(stderr, "catseek: %s\n", error.c_str());
        return 1;
    }
    // Taken before the log and the store are opened, and kept in a local of main so that it lasts
    // until the process is done with both. Save transfers run under it too.
    auto lock = DataFolderLock::Acquire(data, error);
    if (!lock) {
        std::fprintf(stderr, "catseek: %s\n", error.c_str());
        return 1;
    }
    Log::OpenFile(data / DataFolder::LOG_FILE);
    if (transfer) {
        int code = TransferSave(options, data);
        Log::CloseFile();
        return code;
    }
    // Without --seed the clock supplies the seed in whole seconds, so two runs started within the
    // same second get the same one. A given seed of 0 is used as it is.
    unsigned seed = options.seed.value_or(static_cast<unsigned>(std::time(nullptr)));
    kit::KitRandom::Seed(seed);
    // The first line says which build and which content run, for players with two installs.
    Log::Info("catseek " CATSEEK_VERSION ": content " + content.string() + ", data " +
              data.string() + ", random seed " + std::to_string(seed));
    // Open answers with the reason it refused, and an empty string means the store is ready.
    if (std::string refusal = game::PlayerStore::Open(data); !refusal.empty()) {
        std::fprintf(stderr, "catseek: %s\n", refusal.c_str());
        Log::SetStderr(false);
        Log::Error(refusal);
        return 1;
    }
    QuitSignals::Install();
    Resources::SetRoot(content);
    game::AppInfo::versionName = CATSEEK_VERSION;
    game::AppInfo::versionCode = CATSEEK_VERSION_CODE;
    game::AppInfo::LoadSettings();

    kit::KitSafeArea::SimulatedNotch = options.notch;
    kit::KitNetworkTime::SetServiceUrl(options.timeUrl);
    // This only stores a function for the entry scene to call; no request goes out from here.
    game::KitEntryScene::requestNetworkTime = [](Component&) {
        kit::KitNetworkTime::GetUnixTimeRequest();
    };
    int code = 0;
    if (!options.script.empty() || options.monkeySeconds) {
        // PrepareGame reads options through the reference captured below, so with the seed filled
        // in it takes the advert seed from KitRandom. A replay with that number given as --seed
        // takes the same path.
        options.seed = seed; // the monkey replays from the seed the game's randomness took
        code = game::RunDriver(
            options, data, content, [&options, &data](Engine& e, auto& connections) {
                connections.push_back(game::PlayerStore::ShowNoticesInFirstScene(e));
                return PrepareGame(e, options, data, connections);
            });
    } else {
        // Declared first, so destroyed last: the connections, the bot and the window below are
        // gone before the engine goes.
        Engine engine;
        std::vector<Connection> connections;
        kit::KitScreenshot::dataFolder = data;
        kit::KitScreenshot::InstallAsScreenCapture();
        connections.push_back(game::PlayerStore::ShowNoticesInFirstScene(engine));
        RenderListBuilder builder;
        auto build = [&builder](RenderList& list) { builder.Build(list); };
        // The order of these two matters. The window is destroyed first, while the bot its hook
        // refers to still exists; then the bot's destructor joins its thread while the engine is
        // still there.
        std::optional<game::WindowBot> bot;
        std::unique_ptr<SdlApp> window;
        // The conditions match the one case that reaches the entry scene in a window; the other
        // runs don't start with the loading screen.
        if (!options.headless && options.layout.empty() && !options.testScene && !options.level &&
            !options.bot) {
            // Decoded while the window opens, so the first frame shows it.
            game::LoadingScreen::PreparePicture();
        }
        // A headless run stops at the first test and leaves window null, which the later checks
        // use to tell the two kinds of run apart.
        if (!options.headless && !(window = OpenWindow(options, content, data, bot))) {
            return 2;
        }
        std::function<void()> loadingShown;
        if (window) {
            loadingShown = [&window, &build] { window->PresentFirstFrame(build); };
        }
        // If several are given, the layout preview wins over the test scene, and both win over
        // level play and the entry scene.
        if (!options.layout.empty()) {
            game::LayoutPreview::Show(engine, options.layout);
        } else if (options.testScene) {
            engine.Scenes().Register(game::TestScene::NAME, game::TestScene::Build);
            engine.Scenes().LoadScene(game::TestScene::NAME);
        } else if (!PrepareGame(engine, options, data, connections, loadingShown)) {
            std::fprintf(stderr,
                         "catseek: the game's content could not be read from %s (see the "
                         "log)\n",
                         content.c_str());
            return 1;
        }
        if (window) {
            code = window->Run(engine, build);
            // The bot's result counts only if the window itself ended well. If Run gives 0 and the
            // bot missed a cat, the code is 1; if Run gives 2, it stays 2.
            code = (bot && code == 0) ? bot->ExitCode() : code;
        } else {
            code = RunHeadless(engine, options, content, build);
        }
    }
    // The engine, window and bot of the branch above are destroyed by now, so anything they stored
    // while closing is part of this flush. A failure is reported but leaves the exit code as it
    // was.
    if (!Prefs::FlushAtExit()) {
        std::fprintf(stderr, "catseek: the last progress could not be saved: %s (see the log)\n",
                     Prefs::Store().SaveProblem().c_str());
    }
    Log::Info("catseek: exit " + std::to_string(code));
    Log::CloseFile();
    return code;
}
