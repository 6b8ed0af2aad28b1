/*
 * Builds a small scene by hand and lets touches pan, zoom and tap it. Build creates the world and
 * the canvas, then gives the TestScene component pointers to the canvas, status line, marker and
 * tap sound. Each frame Update offers the touches to UpdatePinch first, and only without a pinch
 * follows a single finger, which ends as a pan or a tap. Pictures or sounds that fail to load are
 * logged and left out, so later code has to allow for them.
 */
#include "app/TestScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/AppEvents.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/space/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdio>

using namespace engine;

namespace game {

namespace {

// Returns null after logging when the texture cannot be loaded; callers test for that and skip the
// object.
std::shared_ptr<Sprite> LoadSprite(const std::string& path, float ppu = 100) {
    auto texture = Resources::Load<Texture>(path);
    if (!texture) {
        Log::Error("test scene: " + texture.Error());
        return nullptr;
    }
    return Sprite::Create(texture.Value(), ppu);
}

// A plain white picture for solid shapes, made here so the scene works without content.
std::shared_ptr<Sprite> WhiteSprite() {
    // The 64 bytes are 4 x 4 pixels of four channels, all at 255: opaque white, which a renderer's
    // colour can then tint.
    auto texture = Texture::FromPixels("white", 4, 4, std::vector<std::uint8_t>(64, 255));
    return Sprite::Create(texture, 10);
}

SpriteRenderer& AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vec3 at,
                          int order, Transform* parent = nullptr) {
    auto& r = GameObject::Create(name, parent).AddComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.sortingOrder = order;
    r.transform().SetPosition(at);
    return r;
}

// Sets both anchors and the pivot to one point, so `position` is the offset between that point of
// the parent and the same point of the element. {0.5, 0} with {0, 40}, for example, puts the
// bottom centre 40 units above the parent's.
RectTransform& Element(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                       Vec2 size) {
    auto& rt = GameObject::Create(name, &parent).AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

Text& AddText(RectTransform& rt, const std::string& value, int size, Color color) {
    auto& text = rt.gameObject().AddComponent<Text>();
    text.text = value;
    text.fontSize = size;
    text.color = color;
    return text;
}

std::string Format(const char* format, float a, float b) {
    char buffer[64];
    // snprintf cuts longer text to the 64-byte buffer, so it cannot overrun; keep the formats
    // short.
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

struct CatSpot {
    const char* sprite;
    Vec3 at;
};
constexpr CatSpot CATS[] = {
    {"Sprites/Cats/curl_orange_L", {-6, 9, 0}}, {"Sprites/Cats/lie_grey_R", {5, 4, 0}},
    {"Sprites/Cats/peek_black_L", {-3, -6, 0}}, {"Sprites/Cats/curl_siamese_R", {7, -10, 0}},
    {"Sprites/Cats/lie_tabby_L", {0, 12, 0}},
};

// Returns the tap marker.
Transform& BuildWorld() {
    auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
    cam.orthographicSize = TestScene::ORTHO_SIZE;
    cam.backgroundColor = {0.18f, 0.2f, 0.24f, 1};
    cam.transform().SetPosition({0, 0, -10});
    if (auto map = LoadSprite("Maps/Level_001")) {
        AddSprite("Map", map, {0, 0, 0}, -1);
    }
    // Counts only the cats whose picture loaded, so names stay consecutive and the grey one is the
    // second cat present, not always the second in CATS.
    int n = 0;
    for (const CatSpot& spot : CATS) {
        if (auto sprite = LoadSprite(spot.sprite)) {
            auto& cat = AddSprite("Cat" + std::to_string(++n), sprite, spot.at, 1);
            // One cat in the "not found yet" look, to show the grey material.
            cat.material = n == 2 ? RenderMaterial::Grey : RenderMaterial::Default;
        }
    }
    // Order 10 puts the marker above its ring (9), the cats (1) and the map (-1).
    auto& marker = AddSprite("Marker", WhiteSprite(), {0, 0, 0}, 10);
    marker.color = {1, 0, 1, 1};
    if (auto ring = LoadSprite("Sprites/UI/hint_circle")) {
        AddSprite("Ring", ring, {0, 0, 0}, 9, &marker.transform()).color = {1, 1, 1, 0.9f};
    }
    // Hidden until the first tap, when Tap moves it and switches it on. The ring is its child and
    // goes with it.
    marker.gameObject().SetActive(false);
    return marker.transform();
}

} // namespace

void TestScene::Build(Scene&) {
    Transform& marker = BuildWorld();
    auto& root = GameObject::Create("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 0;
    root.AddComponent<RectTransform>();
    RectTransform& bar = Element("TopBar", root.transform(), {0.5f, 1}, {0, 0}, {1080, 160});
    // Element gave the bar a single anchor point; these lines spread it over the whole top edge.
    // The width then comes from the parent, so the x of sizeDelta drops from 1080 to 0 while the
    // height stays 160.
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.sizeDelta = {0, 160};
    bar.gameObject().AddComponent<Image>().color = {0.05f, 0.05f, 0.1f, 0.75f};
    RectTransform& title = Element("Title", bar.transform(), {0.5f, 0.5f}, {0, 20}, {1000, 70});
    AddText(title, "catseek", 56, {1, 0.85f, 0.4f, 1});
    RectTransform& hint = Element("Hint", bar.transform(), {0.5f, 0.5f}, {0, -45}, {1000, 50});
    AddText(hint, "tap, drag, scroll to zoom, Esc to reset", 32, {0.9f, 0.9f, 0.9f, 1});
    // The hearts start at x = 40 and step by 90, giving 40, 130, 220, 310 and 400. Each is 80
    // wide, which leaves gaps of 10.
    for (int i = 0; i < 5; ++i) {
        if (auto heart = LoadSprite("Sprites/UI/heart_full")) {
            RectTransform& h = Element("Heart" + std::to_string(i), root.transform(), {0, 1},
                                       {40.0f + i * 90.0f, -200}, {80, 80});
            h.pivot = {0, 1};
            h.gameObject().AddComponent<Image>().sprite = heart;
        }
    }
    RectTransform& statusRt = Element("Status", root.transform(), {0.5f, 0}, {0, 40}, {1040, 60});
    statusRt.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.55f};
    RectTransform& statusText =
        Element("StatusText", statusRt.transform(), {0.5f, 0.5f}, {0, 0}, {1020, 60});
    Text& status = AddText(statusText, "no tap yet", 34, Color::White());

    auto& controller = GameObject::Create("TestScene").AddComponent<TestScene>();
    controller.canvas = &canvas;
    controller.status = &status;
    controller.marker = &marker;
    auto clip = AudioClip::Load(Resources::Root() / "Sounds/meow_1.wav");
    if (clip) {
        // Set only when the clip loaded; Tap checks the pointer before playing.
        controller.tapSound = &controller.gameObject().AddComponent<AudioSource>();
        controller.tapSound->SetClip(clip.Value());
    } else {
        Log::Error("test scene: " + clip.Error());
    }
}

void TestScene::Start() {
    // Looked up once. Without a camera FrameMap and Update do nothing, which is why Pan, Zoom and
    // Tap use the pointer unchecked.
    camera = Camera::main();
    backConnection = AppEvents::Current().onBack.Subscribe([this] { FrameMap(); });
    pauseConnection = AppEvents::Current().onPause.Subscribe(
        [](bool paused) { Log::Info(paused ? "test scene: paused" : "test scene: resumed"); });
    Log::Info("test scene: ready");
}

// Restores the size and position that BuildWorld gave the camera, so the two must change together.
void TestScene::FrameMap() {
    if (camera) {
        camera->orthographicSize = ORTHO_SIZE;
        camera->transform().SetPosition({0, 0, -10});
    }
}

void TestScene::Update() {
    // A pinch takes the whole frame, so two fingers never pan or tap as well.
    if (!camera || UpdatePinch()) {
        return;
    }
    for (const Touch& t : Input::Current().Touches()) {
        // Follows one finger at a time, -1 meaning none. Only a touch that has just begun is
        // taken, so a finger left over from a pinch stays ignored until it is lifted and put down
        // again. The wheel's synthetic fingers are excluded.
        if (fingerId < 0 && t.phase == TouchPhase::Began && t.fingerId < Input::WHEEL_FINGER_A) {
            fingerId = t.fingerId;
            dragging = false;
            // Starting from the touch-down point makes the first Pan include the distance covered
            // before the threshold, so the map does not trail behind the finger.
            panned = t.startPosition;
        }
        if (t.fingerId != fingerId) {
            continue;
        }
        // Measured from where the finger went down: several motions may arrive in one frame.
        if (!dragging && Vec2::Distance(t.position, t.startPosition) > PAN_THRESHOLD) {
            dragging = true;
        }
        if (dragging) {
            // Only the movement since the last Pan is applied; `panned` then advances so that none
            // of it counts twice.
            Pan(t.position - panned);
            panned = t.position;
        }
        // Runs before the finger is released below. `dragging` stays true once set, so a finger
        // that returns to its starting point still does not tap.
        if (t.phase == TouchPhase::Ended && !dragging) {
            Tap(t.position);
        }
        if (IsTouchFinished(t.phase)) {
            fingerId = -1;
        }
    }
}

// Two fingers (or the wheel's two synthetic ones) zoom by the change of their distance around
// their midpoint; a press that turned into a pinch is no longer a tap.
bool TestScene::UpdatePinch() {
    const auto& touches = Input::Current().Touches();
    const Touch* a = nullptr;
    const Touch* b = nullptr;
    for (const Touch& t : touches) {
        // Lifted fingers do not count, so the pinch ends in the frame where one of the two goes
        // up.
        if (IsTouchFinished(t.phase)) {
            continue;
        }
        if (!a) {
            a = &t;
        } else if (!b) {
            b = &t;
        }
    }
    if (!a || !b) {
        // 0 marks that no pinch is running, so the next one does not compare itself with an old
        // distance.
        pinchSpan = 0;
        return false;
    }
    float span = Vec2::Distance(a->position, b->position);
    // The first frame of a pinch has nothing to compare with and only stores its span. Testing
    // `span` as well keeps a factor of 0, and the division by it in Zoom, from happening when both
    // fingers share one point.
    if (pinchSpan > 0 && span > 0) {
        Zoom((a->position + b->position) / 2, span / pinchSpan);
    }
    pinchSpan = span;
    // Lets go of the finger that Update was following, so lifting it later is not taken as a tap.
    fingerId = -1;
    dragging = false;
    return true;
}

// Converts the screen movement to world units as the difference of two converted points, which
// cancels the camera's own position. The camera moves the opposite way, so the map follows the
// finger.
void TestScene::Pan(Vec2 screenDelta) {
    Vec3 origin = camera->ScreenToWorldPoint({0, 0, 0});
    Vec3 moved = camera->ScreenToWorldPoint({screenDelta.x, screenDelta.y, 0});
    camera->transform().SetPosition(camera->transform().position() - (moved - origin));
}

// A factor above 1 zooms in: fingers going from 100 to 200 pixels apart give 2, which halves
// orthographicSize unless the clamp steps in.
void TestScene::Zoom(Vec2 focus, float factor) {
    Vec3 before = camera->ScreenToWorldPoint({focus.x, focus.y, 0});
    camera->orthographicSize = std::clamp(camera->orthographicSize / factor, MIN_ORTHO, MAX_ORTHO);
    // Measured after the clamp, so the shift matches the zoom that really happened. Moving the
    // camera by before - after keeps the world point under `focus` in place, and at a limit the
    // shift is zero.
    Vec3 after = camera->ScreenToWorldPoint({focus.x, focus.y, 0});
    camera->transform().SetPosition(camera->transform().position() + (before - after));
}

void TestScene::Tap(Vec2 screen) {
    Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    float scale = canvas ? canvas->scaleFactor() : 1;
    // Dividing by the canvas scale turns pixels into canvas units: at a scale of 0.5 a tap at
    // (270, 480) is canvas point (540, 960). A scale of 0 would divide by zero, so the screen
    // point is then used unchanged.
    Vec2 canvasPoint = scale > 0 ? screen / scale : screen;
    lastTapWorld = world.XY();
    lastTapCanvas = canvasPoint;
    ++taps;
    std::string line = Format("screen (%.1f, %.1f)", screen.x, screen.y) +
                       Format(" world (%.2f, %.2f)", world.x, world.y) +
                       Format(" canvas (%.1f, %.1f)", canvasPoint.x, canvasPoint.y);
    Log::Info("test scene: tap at " + line);
    if (status) {
        status->text = "tap" + Format(" world (%.2f, %.2f)", world.x, world.y) +
                       Format(" canvas (%.0f, %.0f)", canvasPoint.x, canvasPoint.y);
    }
    if (marker) {
        // z is set to 0, the plane of the map and the cats, whatever depth the conversion
        // returned.
        marker->SetPosition({world.x, world.y, 0});
        marker->gameObject().SetActive(true);
    }
    if (tapSound) {
        tapSound->Play();
    }
}

} // namespace game
