/*
 * Builds the gameplay scene in code around the HUD layout. Build creates the camera and the
 * controller, instantiates the HUD, links controller and screen to each other, and then lets the
 * helpers add the effects, praise texts, magic stick and lose popups. The links come first because
 * AddLosePopups reads ui.controller. Level and catalogue come from MainScene's static fields,
 * which must be set before the scene is built.
 */
#include "game/main/MainScene.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/space/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "game/HapticManager.h"
#include "game/TextHolderController.h"
#include "game/VFXPoolController.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/lose/LosePopup.h"
#include "game/main/lose/LosePopupTimer.h"
#include "game/main/tutorial/GameplayTutorials.h"
#include "kit/gui/KitTooltipManager.h"

#include <string>

namespace game {
namespace {

constexpr int PRAISE_COUNT = 4;
// Base sorting order of the bursts. The praise texts take 310, while the hint circle uses 200 and
// the magic stick 250.
constexpr int EFFECT_ORDER = 300;

// A texture that fails to load is logged and gives a null sprite, so the scene is still built,
// without that picture.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    if (!texture) {
        engine::Log::Error("gameplay scene: " + texture.Error());
        return nullptr;
    }
    return engine::Sprite::Create(texture.Value(), 100);
}

// Makes a particle system that emits by burst alone: the rate over time is 0 and it does not play
// on awake, so other code has to start it. The returned reference lets the caller change settings
// afterwards, as AddHudBursts does for the win effect.
engine::ParticleSystem& Burst(engine::Transform* parent, const char* name, engine::Color colour,
                              int count, const char* sprite) {
    auto& object = engine::GameObject::Create(name, parent, nullptr, false);
    auto& ps = object.AddComponent<engine::ParticleSystem>();
    ps.settings.playOnAwake = false;
    ps.settings.burstCount = count;
    ps.settings.rateOverTime = 0;
    ps.settings.duration = 0.1f;
    ps.settings.startLifetime = 0.7f;
    ps.settings.startSpeed = 3;
    ps.settings.startSize = 0.35f;
    ps.settings.spreadDegrees = 360;
    ps.settings.startColor = colour;
    ps.sprite = LoadSprite(sprite);
    ps.sortingOrder = EFFECT_ORDER;
    return ps;
}

VFXPoolController& EffectPool(const char* name, engine::Color colour) {
    auto& host = engine::GameObject::Create(name);
    auto& pool = host.AddComponent<VFXPoolController>();
    // The pool keeps a pointer to this template, which is a child of the pool's own object and so
    // stays in the same hierarchy.
    pool.vfx = &Burst(&host.transform(), "Template", colour, 16, "Sprites/Particles/sparkle");
    return pool;
}

TextHolderController& PraiseText() {
    auto& host = engine::GameObject::Create("TextHolder");
    auto& holder = host.AddComponent<TextHolderController>();
    // Numbering starts at 1 to match the sprite names, praise_1 to praise_4. A higher PRAISE_COUNT
    // needs a sprite for each added number.
    for (int i = 1; i <= PRAISE_COUNT; ++i) {
        auto& text = engine::GameObject::Create("praise_" + std::to_string(i), &host.transform(),
                                                nullptr, false);
        auto& renderer = text.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = LoadSprite("Sprites/UI/praise_" + std::to_string(i));
        renderer.sortingOrder = EFFECT_ORDER + 10;
        holder.texts.push_back(&text);
    }
    return holder;
}

// Fills the controller's scene references. The HUD rects are looked up by name in the layout, so
// renaming one there means changing it here as well.
void WireController(GameController& controller, engine::GameObject& hud) {
    engine::LayoutBinder bind(hud, GameControllerUI::LAYOUT);
    controller.errorMark = bind.Get<engine::RectTransform>("ErrorMark");
    controller.top_high = bind.Get<engine::RectTransform>("top_high");
    controller.top_low = bind.Get<engine::RectTransform>("top_low");
    controller.bot_high = bind.Get<engine::RectTransform>("bot_high");
    controller.bot_low = bind.Get<engine::RectTransform>("bot_low");
    auto& host = controller.gameObject();
    // The circle is a child of the controller's object, whereas the magic stick below is created
    // without a parent. Both the object and its renderer are handed over.
    auto& circle = engine::GameObject::Create("HintCircle", &host.transform(), nullptr, false);
    auto& circleRenderer = circle.AddComponent<engine::SpriteRenderer>();
    circleRenderer.sprite = LoadSprite("Sprites/UI/hint_circle");
    circleRenderer.sortingOrder = 200;
    controller.hintCircle = &circle;
    controller.hintCircleRenderer = &circleRenderer;
    controller.vfxFindCatPool = &EffectPool("VfxFindCat", {1, 0.85f, 0.3f, 1});
    // Normal and legendary hints have separate pools that differ in name and colour; EffectPool
    // gives them the same burst size and sprite.
    controller.vfxHintPool = &EffectPool("VfxHint", {1, 1, 0.6f, 1});
    controller.vfxHintLegendPool = &EffectPool("VfxHintLegend", {0.8f, 0.5f, 1, 1});
    controller.textHolderController = &PraiseText();
    auto& stick = engine::GameObject::Create("MagicStick", nullptr, nullptr, false);
    auto& stickRenderer = stick.AddComponent<engine::SpriteRenderer>();
    stickRenderer.sprite = LoadSprite("Sprites/UI/magic_stick");
    stickRenderer.sortingOrder = 250;
    controller.magicStick = &stick;
}

// The HUD's two bursts live in the world, so they can be drawn over the map under the HUD.
void AddHudBursts(GameControllerUI& ui) {
    auto& host = engine::GameObject::Create("HudEffects");
    ui.decreaseHeartVfx = &Burst(&host.transform(), "decreaseHeartVfx", {1, 0.3f, 0.35f, 1}, 14,
                                 "Sprites/Particles/heart");
    auto& win =
        Burst(&host.transform(), "winVfx", {1, 1, 1, 1}, 60, "Sprites/Particles/confetti_1");
    // These replace the general values set by Burst: the confetti starts faster, lives longer, is
    // larger and is pulled down by gravity.
    win.settings.startSpeed = 7;
    win.settings.startLifetime = 1.6f;
    win.settings.gravity = {0, -6};
    win.settings.startSize = 0.5f;
    ui.winVfx = &win;
}

// The two lose popups, and the found-cat counter's place above them while one is open.
void AddLosePopups(GameControllerUI& ui) {
    // Each popup is wired only if it could be created; on failure the screen's pointer is left as
    // it was, so users of ui.losePopup and ui.losePopupTimer have to allow for a missing popup.
    if (LosePopup* popup = LosePopup::Create()) {
        popup->_gameController = ui.controller;
        popup->_gameControllerUI = &ui;
        popup->config = MainScene::catalogue;
        ui.losePopup = popup;
    }
    if (LosePopupTimer* popup = LosePopupTimer::Create()) {
        popup->_gameControllerUi = &ui;
        popup->config = MainScene::catalogue;
        ui.losePopupTimer = popup;
    }
    if (engine::GameObject* overlay =
            engine::Layout::Instantiate(GameControllerUI::OVERLAY_LAYOUT)) {
        // The container comes from the overlay's own layout, so it needs a binder on the overlay
        // and not the one used for the HUD.
        ui.catProgressContainer2 =
            engine::LayoutBinder(*overlay).Get<engine::RectTransform>("catProgressContainer2");
    }
}

} // namespace

void MainScene::Build(engine::Scene&) {
    auto& camObject = engine::GameObject::Create("Main Camera");
    camObject.transform().SetPosition({0, 0, -10});
    camObject.AddComponent<engine::Camera>().backgroundColor = {0.08f, 0.08f, 0.1f, 1};
    engine::GameObject::Create("HapticManager").AddComponent<HapticManager>();
    // Created only when there is no instance, so building the scene again does not add a second
    // manager beside a living one.
    if (!kit::KitTooltipManager::Instance()) {
        kit::KitTooltipManager::Create();
    }
    auto& host = engine::GameObject::Create("GameController");
    auto& controller = host.AddComponent<GameController>();
    controller.config = catalogue;
    engine::GameObject* hud = engine::Layout::Instantiate(GameControllerUI::LAYOUT);
    // One null check covers both a layout that failed to load and one whose root lacks the screen
    // component.
    GameControllerUI* ui = hud ? hud->GetComponent<GameControllerUI>() : nullptr;
    if (!ui) {
        engine::Log::Error("gameplay scene: the layout UI/MainScene has no gameplay screen");
        // The camera and the controller already exist at this point, but nothing is wired and the
        // controller has no screen.
        return;
    }
    // Set before AddLosePopups, which copies ui.controller into the heart popup.
    ui->controller = &controller;
    ui->level = level;
    controller.gameControllerUi = ui;
    WireController(controller, *hud);
    AddHudBursts(*ui);
    AddLosePopups(*ui);
    ui->tutorials = GameplayTutorials::Create();
}

} // namespace game
