/*
 * Builds and runs a simple gameplay scene whose interface is made in code, with a status line and
 * a message panel. The builder creates the objects and fills the scene's references; Start then
 * subscribes to the controller's events, loads the level and gives control to the player once the
 * zoom ends. Event handlers and the one-second countdown change the flags and counter, and Refresh
 * turns these into text. The countdown lives in ui->counter and must be copied to the record by
 * StoreCountdown before a save or a return to the lobby.
 */
#include "game/main/MainSceneLite.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/space/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameConst.h"
#include "game/GameScenes.h"
#include "game/GameSound.h"
#include "game/HapticManager.h"
#include "game/TextHolderController.h"
#include "game/VFXPoolController.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/data/PlayerRecords.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/utils/WaitInvoke.h"

#include <algorithm>
#include <cstdio>

namespace game {
namespace {

// Holds the running scene for the static calls. It is null until a scene's Start has run.
MainSceneLite*& Slot() {
    static MainSceneLite* current = nullptr;
    return current;
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    // A missing picture is passed over without a log line, and the object is simply left with a
    // null sprite.
    if (!texture) {
        return nullptr;
    }
    return engine::Sprite::Create(texture.Value(), 100);
}

// With no size delta the rect fills the area between its anchors. Equal anchors give a zero-sized
// point, which the icon and error mark then enlarge and the top and bottom markers use as it is.
engine::RectTransform& Rect(const char* name, engine::Transform& parent, engine::Vec2 min,
                            engine::Vec2 max) {
    auto& rect = engine::GameObject::Create(name, &parent).AddComponent<engine::RectTransform>();
    rect.anchorMin = min;
    rect.anchorMax = max;
    rect.sizeDelta = {0, 0};
    return rect;
}

// Bar heights as fractions of the screen height.
constexpr float TOP_BAR = 0.08f;
// Used for the bar and for the bot_high marker alike, so the marker stays on the bar's upper edge
// when this value changes.
constexpr float BOTTOM_BAR = 0.06f;

} // namespace

struct MainSceneLiteBuilder {
    // Spans the full width between two height fractions. The top bar, for example, runs from 1 -
    // 0.08 = 0.92 up to 1.
    static engine::Image& Bar(engine::Transform& canvas, const char* name, float y0, float y1) {
        auto& rect = Rect(name, canvas, {0, y0}, {1, y1});
        auto& image = rect.gameObject().AddComponent<engine::Image>();
        image.color = {0.12f, 0.1f, 0.18f, 0.92f};
        return image;
    }

    // The text fills its parent; a caller that needs less room changes the rect afterwards, as the
    // message text does.
    static engine::Text& Label(engine::Transform& parent, int size) {
        auto& rect = Rect("Text", parent, {0, 0}, {1, 1});
        auto& text = rect.gameObject().AddComponent<engine::Text>();
        text.fontSize = size;
        return text;
    }

    static VFXPoolController& EffectPool(const char* name, engine::Color colour) {
        auto& host = engine::GameObject::Create(name);
        auto& pool = host.AddComponent<VFXPoolController>();
        auto& templ = engine::GameObject::Create("Template", &host.transform(), nullptr, false);
        // A burst of 16 particles and no steady emission. It waits to be played, because
        // playOnAwake is off.
        auto& ps = templ.AddComponent<engine::ParticleSystem>();
        ps.settings.playOnAwake = false;
        ps.settings.burstCount = 16;
        ps.settings.rateOverTime = 0;
        ps.settings.duration = 0.1f;
        ps.settings.startLifetime = 0.6f;
        ps.settings.startSpeed = 3;
        ps.settings.startSize = 0.35f;
        ps.settings.startColor = colour;
        ps.sprite = LoadSprite("Sprites/Particles/sparkle");
        ps.sortingOrder = 300;
        pool.vfx = &ps;
        return pool;
    }

    static void Build(engine::Scene&) {
        auto& camObject = engine::GameObject::Create("Main Camera");
        camObject.transform().SetPosition({0, 0, -10});
        camObject.AddComponent<engine::Camera>().backgroundColor = {0.08f, 0.08f, 0.1f, 1};

        auto& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        canvas.matchWidthOrHeight = 1;
        engine::Transform& ct = canvasObject.transform();
        auto& error = Rect("ErrorMark", ct, {0.5f, 0.5f}, {0.5f, 0.5f});
        error.sizeDelta = {110, 110};
        auto& errorImage = error.gameObject().AddComponent<engine::Image>();
        errorImage.sprite = LoadSprite("Sprites/UI/error_mark");
        // Alpha 0 keeps the mark invisible until something raises it, and raycastTarget is off so
        // that the image does not catch touches meant for the map.
        errorImage.color = {1, 1, 1, 0};
        errorImage.raycastTarget = false;
        auto& top = Bar(ct, "TopBar", 1 - TOP_BAR, 1);
        auto& statusText = Label(top.transform(), 34);
        Bar(ct, "BottomBar", 0, BOTTOM_BAR);
        auto& panel = Bar(ct, "MessagePanel", 0.36f, 0.64f);
        // Bar makes full-width rects, so the panel is narrowed here to leave 6 percent free on
        // both sides.
        auto& panelRect = *panel.gameObject().GetComponent<engine::RectTransform>();
        panelRect.anchorMin.x = 0.06f;
        panelRect.anchorMax.x = 0.94f;
        auto& icon = Rect("Icon", panel.transform(), {0.5f, 1}, {0.5f, 1});
        // The pivot is at the top, so the offset of -40 puts the icon's upper edge 40 units below
        // the panel's, and its 230 units hang down from there.
        icon.pivot = {0.5f, 1};
        icon.sizeDelta = {230, 230};
        icon.anchoredPosition = {0, -40};
        auto& iconImage = icon.gameObject().AddComponent<engine::Image>();
        iconImage.sprite = LoadSprite("Sprites/UI/app_icon");
        iconImage.raycastTarget = false;
        auto& messageText = Label(panel.transform(), 52);
        auto& messageRect = *messageText.gameObject().GetComponent<engine::RectTransform>();
        // The text keeps to the lower half of the panel, leaving the upper part to the icon.
        messageRect.anchorMax.y = 0.5f;
        messageRect.sizeDelta = {-80, -20}; // margins inside the panel
        // Hidden at first; Refresh shows the panel when there is a message.
        panel.gameObject().SetActive(false);

        auto& ui = engine::GameObject::Create("GameplayScreen").AddComponent<GameControllerUI>();
        engine::GameObject::Create("HapticManager").AddComponent<HapticManager>();
        // An existing tooltip manager is kept, so loading the scene again does not create another
        // next to it.
        if (!kit::KitTooltipManager::Instance()) {
            kit::KitTooltipManager::Create();
        }

        auto& host = engine::GameObject::Create("GameController");
        auto& controller = host.AddComponent<GameController>();
        controller.config = MainSceneLite::catalogue;
        controller.gameControllerUi = &ui;
        controller.errorMark = &error;
        // The four markers are points on the bars' edges: the top bar lies between top_high at 1
        // and top_low at 0.92, the bottom bar between bot_high at 0.06 and bot_low at 0.
        controller.top_high = &Rect("top_high", ct, {0.5f, 1}, {0.5f, 1});
        controller.top_low = &Rect("top_low", ct, {0.5f, 1 - TOP_BAR}, {0.5f, 1 - TOP_BAR});
        controller.bot_high = &Rect("bot_high", ct, {0.5f, BOTTOM_BAR}, {0.5f, BOTTOM_BAR});
        controller.bot_low = &Rect("bot_low", ct, {0.5f, 0}, {0.5f, 0});
        auto& circle = engine::GameObject::Create("HintCircle", &host.transform(), nullptr, false);
        auto& circleRenderer = circle.AddComponent<engine::SpriteRenderer>();
        circleRenderer.sprite = LoadSprite("Sprites/UI/hint_circle");
        circleRenderer.sortingOrder = 200;
        controller.hintCircle = &circle;
        controller.hintCircleRenderer = &circleRenderer;
        controller.vfxFindCatPool = &EffectPool("VfxFindCat", {1, 0.85f, 0.3f, 1});
        controller.vfxHintPool = &EffectPool("VfxHint", {1, 1, 0.6f, 1});
        controller.vfxHintLegendPool = &EffectPool("VfxHintLegend", {0.8f, 0.5f, 1, 1});
        auto& stick = engine::GameObject::Create("MagicStick", nullptr, nullptr, false);
        auto& stickRenderer = stick.AddComponent<engine::SpriteRenderer>();
        stickRenderer.sprite = LoadSprite("Sprites/Particles/star");
        stickRenderer.sortingOrder = 250;
        controller.magicStick = &stick;

        // The scene component comes last, when all it refers to exists. Start works with these
        // references, so they have to be filled before it runs.
        auto& scene = engine::GameObject::Create("MainSceneLite").AddComponent<MainSceneLite>();
        scene.controller = &controller;
        scene.ui = &ui;
        scene.statusText = &statusText;
        scene.messagePanel = &panel.gameObject();
        scene.messageText = &messageText;
    }
};

void MainSceneLite::Build(engine::Scene& scene) {
    MainSceneLiteBuilder::Build(scene);
}

MainSceneLite::~MainSceneLite() {
    // Clears the slot only if it still holds this scene. On a reload the new scene may have taken
    // the slot before the old one is destroyed, and it must not lose it.
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

MainSceneLite* MainSceneLite::Current() {
    return Slot();
}

GameController* MainSceneLite::Controller() const {
    return controller.Get();
}

void MainSceneLite::Start() {
    Slot() = this;
    // Without a controller there is nothing to play; the methods that can be called from outside
    // check for this again.
    if (!controller) {
        return;
    }
    // Subscribed before LoadLevel, so events raised during loading, such as the one carrying the
    // start time, already reach the handlers.
    Subscribe();
    // Input stays off while the level loads and zooms in; the zoom's callback turns it on.
    controller->SetCanInteract(false);
    // The player's saved level is never changed here: a level other than it is played for a look.
    controller->LoadLevel(level);
    // No map means the load failed. The scene stays up to show the reason, without music, zoom or
    // timer.
    if (!controller->Map()) {
        missingLevel = true;
        ExplainMissingMap();
        Refresh();
        return;
    }
    controller->IsLevelLegendary() ? GameSound::Instance().PlayLegendBGM()
                                   : GameSound::Instance().PlayBGM();
    // The callback runs later, when the scene may be gone, so it holds a Ref and tests it before
    // touching a member.
    engine::Ref<MainSceneLite> self(this);
    controller->ZoomIn(0.8f, 0.3f, [self] {
        if (self && self->controller && self->PlayingOn()) {
            self->controller->SetCanInteract(true);
            // The countdown starts only when the player gets control, so the zoom costs no time,
            // and only legendary levels have one.
            self->timerRunning = self->controller->IsLevelLegendary();
        }
    });
    Refresh();
}

void MainSceneLite::Subscribe() {
    // The level's time goes straight into ui->counter, which the ticks, the penalties and the
    // status line all share.
    initConnection =
        controller->OnInitItems.Subscribe([this](bool, int, int time) { ui->counter = time; });
    // The event comes before the controller counts the cat, so the count is taken from it.
    foundConnection =
        controller->OnFoundItem.Subscribe([this](bool isFound, CatObject&, int remain) {
            // With 10 cats in the level and 3 remaining, the count becomes 7.
            foundCount = controller->NumAllCat() - remain;
            // Cats found now (not those restored from the saved level) count for the day's mission.
            if (isFound && GameData::Instance()) {
                GameData::Instance()->CollectPet();
            }
            Refresh();
        });
    errorConnection = controller->OnPickError.Subscribe([this](bool) {
        if (controller->IsLevelLegendary()) {
            // Clamped at 0, so a penalty larger than the time left ends the level instead of
            // showing a negative time. On other levels a wrong tap only refreshes the line.
            ui->counter = std::max(ui->counter - GameConst::TIME_DECREASE_ERROR, 0);
            if (ui->counter <= 0) {
                EndByTime();
            }
        }
        Refresh();
    });
    winConnection = controller->OnWinLevel.Subscribe([this] {
        won = true;
        // The clock stops before AfterWin, so it cannot run out while the scene waits to leave for
        // the lobby.
        timerRunning = false;
        Refresh();
        AfterWin();
    });
    loseConnection = controller->OnLoseLevel.Subscribe([this] {
        lost = true;
        timerRunning = false;
        // Input is taken away here, and the giveBack callback of a booster still in progress will
        // not return it unless PlayingOn() holds.
        controller->SetCanInteract(false);
        Refresh();
    });
}

void MainSceneLite::Update() {
    if (timerRunning && !won && !lost) {
        Tick();
    }
}

// Collects frame time and takes off whole seconds. A frame of 2.5 seconds lowers the counter by 2
// and carries 0.5 over to the next one.
void MainSceneLite::Tick() {
    tickClock += engine::Time::deltaTime();
    // timerRunning is tested on each pass because EndByTime clears it; a long frame therefore
    // cannot count on below zero.
    while (tickClock >= 1 && timerRunning) {
        tickClock -= 1;
        if (--ui->counter <= 0) {
            EndByTime();
        }
        Refresh();
    }
}

// Both ways the countdown runs out (the clock, or a wrong tap's penalty) end the level alike.
void MainSceneLite::EndByTime() {
    ui->counter = 0;
    // Kept apart from lost, which is set by the controller's lose event. Code that asks whether
    // the level has failed has to test both, as PlayLine and Restart do.
    outOfTime = true;
    timerRunning = false;
    controller->SetCanInteract(false);
}

void MainSceneLite::ExplainMissingMap() {
    char line[200];
    using Problem = GameController::LoadProblem;
    Problem problem = controller->GetLoadProblem();
    // A level without a config counts as the end of the game only if its number lies past the
    // catalogue. With 50 levels, number 51 gets the congratulation, while a gap at 30 falls
    // through to the last branch.
    if (problem == Problem::NoConfig && catalogue && level > catalogue->LevelCount()) {
        allLevelsWon = true;
        std::snprintf(line, sizeof line,
                      "You found every cat so far!\nNew levels are coming soon.");
    } else if (problem == Problem::NoPicture) {
        std::snprintf(line, sizeof line, "The picture of level %d could not be loaded.", level);
    } else if (problem == Problem::BrokenTemplate) {
        std::snprintf(line, sizeof line, "Level %d could not be loaded.", level);
    } else {
        std::snprintf(line, sizeof line, "Level %d does not exist.", level);
    }
    // The text is only stored here; the caller has to run Refresh to show it.
    message = line;
}

// Rebuilds the status and message from the current flags, so it has to be called after a change to
// them. The two missing-level cases are settled first, because PlayLine describes a loaded level.
void MainSceneLite::Refresh() {
    if (allLevelsWon) {
        status = "Every level won";
    } else {
        status = missingLevel ? "Level " + std::to_string(level) : PlayLine();
    }
    if (statusText) {
        statusText->text = status;
    }
    if (messageText) {
        messageText->text = message;
    }
    if (messagePanel) {
        // The panel's visibility follows the message: an empty one hides it.
        messagePanel->SetActive(!message.empty());
    }
}

std::string MainSceneLite::PlayLine() const {
    char line[160];
    // The order decides what is shown: a win comes before the failures, and running out of time is
    // named even if lost is set as well.
    if (won) {
        std::snprintf(line, sizeof line, "Level %d won! R: play again%s", level,
                      HasNextLevel() ? ", N: next" : "");
    } else if (lost || outOfTime) {
        std::snprintf(line, sizeof line, "%s  R: try again",
                      outOfTime ? "Out of time!" : "Out of hearts!");
    } else if (controller->IsLevelLegendary()) {
        // Seconds are padded to two digits, so a counter of 125 reads 2:05.
        std::snprintf(line, sizeof line, "Hearts %d   Cats %d/%d   Time %d:%02d",
                      controller->CurrentHeart(), foundCount, controller->NumAllCat(),
                      ui->counter / 60, ui->counter % 60);
    } else {
        std::snprintf(line, sizeof line, "Hearts %d   Cats %d/%d", controller->CurrentHeart(),
                      foundCount, controller->NumAllCat());
    }
    return line;
}

void MainSceneLite::OnKey(char key) {
    if (!controller) {
        return;
    }
    engine::Ref<MainSceneLite> self(this);
    // Passed to both boosters to return control when they finish. It does nothing if the scene is
    // gone or the level has ended in the meantime.
    auto giveBack = [self] {
        if (self && self->controller && self->PlayingOn()) {
            self->controller->SetCanInteract(true);
        }
    };
    GameData* data = GameData::Instance();
    // The conditions run from left to right, so data is tested before its stock is read. Requiring
    // interaction to be on also stops a second booster from starting while one is at work.
    if ((key == 'H' || key == 'h') && controller->IsEnableInteract() &&
        controller->CheckCanHint() && data && data->Hint() > 0) {
        // A hint from the stock: spending it counts as a booster used.
        data->ConsumeHint();
        // Switched off before the booster starts, so that giveBack has the last word even if it is
        // called at once.
        controller->SetCanInteract(false);
        controller->Hint(giveBack);
    } else if ((key == 'M' || key == 'm') && controller->IsEnableInteract() &&
               controller->CheckMagic()) {
        controller->SetCanInteract(false);
        controller->UseMagicStick(giveBack);
    } else if (key == 'R' || key == 'r') {
        // Works in any state while there is a controller, also in the middle of a level or after a
        // failed load.
        Restart();
    } else if ((key == 'N' || key == 'n') && won && HasNextLevel()) {
        // Raised before the reload is requested. The won test keeps N from skipping a level that
        // is still open.
        ++level;
        engine::Engine::Current().Scenes().LoadScene(NAME);
    }
}

bool MainSceneLite::HasNextLevel() const {
    // Past the last level is the player's own next stop once every level is won.
    const CollectionItemConfig* config = catalogue;
    // Lets N go one past the end: with 50 levels and the player now at 51, winning 50 still offers
    // a next level, and loading 51 shows the message that every cat is found. Without a catalogue
    // the answer is false.
    bool playersNext = GameData::Instance() && GameData::Instance()->level == level + 1;
    return config && (!config->HasPassedAllLevel(level + 1) || playersNext);
}

void MainSceneLite::Restart() {
    // A lost level starts over; one in progress resumes from its record. A won level is no
    // longer the player's current one, so it is played again for a look, from the start.
    if (lost || outOfTime) {
        if (GameRecord* record = controller->Record()) {
            // Level 0 matches no playable level, so the comparison in LevelRecordSettler fails and
            // the record is reset instead of resumed.
            record->Level = 0;
        }
    }
    engine::Engine::Current().Scenes().LoadScene(NAME);
}

// The guided first level, won, is the end of the first-level guidance: the next starts open the
// lobby. Where there is a lobby the scene returns to it after a moment, as the win flow does;
// R and N in that moment still replay or go on.
void MainSceneLite::AfterWin() {
    if (level == 1) {
        GameData::SetGameplayTutorial(true);
    }
    // With no lobby registered the scene stays on its win line and waits for R or N.
    if (!engine::Engine::Current().Scenes().IsRegistered(GameScenes::LOBBY)) {
        return;
    }
    // The wait is started on this scene, and the callback captures nothing, so it uses no member
    // that might be gone.
    kit::WaitInvoke(*this, WIN_TO_LOBBY_SECONDS,
                    [] { engine::Engine::Current().Scenes().LoadScene(GameScenes::LOBBY); });
}

void MainSceneLite::OnBack() {
    // Not while a booster's animation has the controls.
    if (controller && controller->Map() && PlayingOn() && !controller->IsEnableInteract()) {
        return;
    }
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    if (!scenes.IsRegistered(GameScenes::LOBBY)) {
        engine::AppEvents::Current().RequestQuit();
        return;
    }
    // Done before the scene changes, because the counter belongs to this scene's screen object.
    StoreCountdown();
    scenes.LoadScene(GameScenes::LOBBY);
}

void MainSceneLite::StoreCountdown() {
    // Untimed levels and failed loads are passed over, so their record time is not overwritten
    // with the screen's counter. A countdown that ran out is stored as 0, which LevelRecordSettler
    // takes as a reason to start the level over.
    if (controller && controller->Map() && controller->IsLevelLegendary() && controller->Record()) {
        controller->Record()->SaveRemainTime(ui->counter);
    }
}

void MainSceneLite::SaveRecords() {
    if (MainSceneLite* scene = Current()) {
        // The countdown has to reach the record before SaveAll, or the saved time would be an
        // older one. With no scene running, the other records are still saved.
        scene->StoreCountdown();
    }
    PlayerRecords::SaveAll();
}

} // namespace game
