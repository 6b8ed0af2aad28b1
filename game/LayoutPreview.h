#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

// A scene for the game's developers: one layout shown over the lobby background, live, so its
// look can be checked at any window size and its buttons tried (`catseek --layout UI/Name`).
class LayoutPreview {
public:
    static constexpr const char* NAME = "LayoutPreview";
    static void Show(engine::Engine& engine, std::string layoutPath);
};

} // namespace game
