#pragma once

namespace engine {
class Scene;
}

namespace game {

class CollectionItemConfig;

// The gameplay scene: the camera, the level play with its effect pools, praise text and magic
// stick, and the gameplay screen laid out by "UI/MainScene" over it.
class MainScene {
public:
    static constexpr const char* NAME = "MainScene";
    // The level the scene plays, and the catalogue (the config manager's when null).
    static inline int level = 1;
    static inline const CollectionItemConfig* catalogue = nullptr;

    static void Build(engine::Scene& scene);
};

} // namespace game
