#pragma once

namespace engine {
class Engine;
} // namespace engine

namespace game {

// The game's three scenes: the entry scene with the loading screen, the lobby and the gameplay
// scene. The app registers them and opens the entry scene; everything after that is the game's.
class GameScenes {
public:
    static constexpr const char* ENTRY = "EntryScene";
    static constexpr const char* LOBBY = "LobbyScene";
    static constexpr const char* MAIN = "MainScene";

    // Registers the game's asset types and the three scenes.
    static void Register(engine::Engine& engine);
    // Registers and asks for the entry scene to load.
    static void Start(engine::Engine& engine);
};

} // namespace game
