#pragma once

#include "game/entry/Adverts.h"
#include "sdk/SdkSettings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
} // namespace engine

namespace game {

// What the app hands the game's start.
struct GameStartOptions {
    std::filesystem::path dataDir; // analytics journals go below it
    AdvertsOptions adverts;
    // The SDK layer's settings (the shipped ones with the command line's overrides); unset: the
    // shipped ones.
    std::optional<sdk::SdkSettings> sdk;
    // Called once the loading screen is built and before the services start: a window presents
    // its first frame here.
    std::function<void()> loadingShown;
};

// The game's three scenes: the entry scene with the loading screen, the lobby and the gameplay
// scene. The app registers them and opens the entry scene; everything after that is the game's.
class GameScenes {
public:
    static constexpr const char* ENTRY = "EntryScene";
    static constexpr const char* LOBBY = "LobbyScene";
    static constexpr const char* MAIN = "MainScene";

    // Registers the game's asset types and the three scenes.
    static void Register(engine::Engine& engine);
    // The whole start: the SDK layer's services and managers, the adverts behind the ad gate,
    // the entry's waits wired to them, the scenes registered, and the entry scene asked for.
    static void Start(engine::Engine& engine, const GameStartOptions& options);
    // Decode the pictures of the lobby (with its popups and the transition) or of the gameplay
    // screen on worker threads, so the scene's build finds them decoded; started by the loading
    // screen and when Play is pressed. Each returns the pictures, in the order they are shown.
    static std::vector<std::string> PreloadLobby();
    static std::vector<std::string> PreloadGameplay();
    // Points the entry's waits, the settings' privacy link and the rating's advert skip at the
    // SDK managers that exist now.
    static void WireServices();
};

} // namespace game
