#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {
class AudioSource;
class Camera;
class Canvas;
class Scene;
class Text;
} // namespace engine

namespace game {

// The scene the app shows until the game's own scenes exist: a level map with a few cats from
// the content folder, a small HUD, and the three gestures. A tap places a marker, plays a sound
// and logs where it landed; a drag pans; the wheel (or a pinch) zooms around its focus; Escape
// frames the whole map again.
class TestScene : public engine::Component {
public:
    static constexpr const char* NAME = "TestScene";
    static constexpr float ORTHO_SIZE = 16; // the map's half height at 100 pixels per unit
    static constexpr float MIN_ORTHO = 2;
    static constexpr float MAX_ORTHO = 24;
    static constexpr float PAN_THRESHOLD = 12; // screen pixels before a press becomes a drag

    static void Build(engine::Scene& scene);

    // What the last tap hit, for tests.
    engine::Vec2 lastTapWorld;
    engine::Vec2 lastTapCanvas;
    int taps = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void Tap(engine::Vec2 screen);
    void Pan(engine::Vec2 screenDelta);
    void Zoom(engine::Vec2 focus, float factor);
    void FrameMap();
    bool UpdatePinch();

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Text* status = nullptr;
    engine::AudioSource* tapSound = nullptr;
    engine::Transform* marker = nullptr;
    engine::Connection backConnection;
    engine::Connection pauseConnection;
    int fingerId = -1;
    engine::Vec2 panned; // the finger's position the camera has followed up to
    bool dragging = false;
    float pinchSpan = 0;
};

} // namespace game
