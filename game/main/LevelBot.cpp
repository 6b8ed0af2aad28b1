/*
 * Plays a level by feeding touches into the input system and advancing the game through the `step`
 * function it is given. Play waits for the controls, follows the guided steps, pinches and taps
 * wrongly if asked, then goes through the hidden cats and fills in the report. For each cat it
 * pans the camera, picks a point where a tap would reach that cat, and taps it. Every gesture runs
 * its own frames, so the game has reacted before the next decision is made. Tutorial buttons are
 * clicked directly.
 */
#include "game/main/LevelBot.h"

#include "engine/ui/Button.h"
#include "game/main/GameControllerUI.h"
#include "game/main/tutorial/GameplayTutorials.h"
#include "game/main/tutorial/Tutorial01Controller.h"
#include "game/main/tutorial/Tutorial02Controller.h"
#include "game/main/tutorial/Tutorial03Controller.h"
#include "game/main/tutorial/Tutorial04Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/space/BoxCollider2D.h"
#include "engine/space/Camera.h"
#include "engine/space/Collider2D.h"
#include "engine/space/Physics2D.h"
#include "game/main/CameraFraming.h"
#include "game/main/CatObject.h"
#include "game/main/GameController.h"
#include "kit/gui/KitGuiUtils.h"

#include <array>
#include <cmath>
#include <sstream>

namespace game {
namespace {

constexpr int FINGER = 0;
// The pinch uses finger numbers of its own, apart from the one for taps and drags.
constexpr int PINCH_A = 1;
constexpr int PINCH_B = 2;
constexpr float DRAG_STEP_PIXELS = 30;
constexpr int GRID = 9;
// At most this many frames for the guided steps, and frames to read each one before its tap.
constexpr int GUIDE_FRAMES = 1800;
constexpr int GUIDE_READ_FRAMES = 30;

} // namespace

std::string LevelBot::Report::Text() const {
    std::ostringstream out;
    out << "taps " << taps << " (wrong " << wrongTaps << "), found " << catsFound << "/"
        << totalCats << ", hearts left " << heartsLeft << ", time " << seconds << " s, result "
        << (won    ? "won"
            : lost ? "lost"
                   : "unfinished");
    if (!unreachable.empty()) {
        out << ", unreachable cats:";
        for (int id : unreachable) {
            out << " " << id;
        }
    }
    return out.str();
}

LevelBot::LevelBot(GameController& controller, std::function<void()> step, Options options)
    : controller(controller), step(std::move(step)), options(options) {}

// All waiting goes through here: one call of step() is one frame of the game.
void LevelBot::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        step();
    }
}

void LevelBot::Tap(engine::Vec2 screen) {
    auto& input = engine::Input::Current();
    // Press and release are fed in separate frames, so the game sees one after the other; the two
    // frames that follow let it answer.
    input.FeedTouch(FINGER, screen, engine::TouchPhase::Began);
    Frames(1);
    input.FeedTouch(FINGER, screen, engine::TouchPhase::Ended);
    Frames(2);
    ++report.taps;
}

void LevelBot::Drag(engine::Vec2 from, engine::Vec2 delta) {
    auto& input = engine::Input::Current();
    input.FeedTouch(FINGER, from, engine::TouchPhase::Began);
    Frames(1);
    // The pan starts only past its threshold: go a little the other way first, so the whole
    // asked movement counts once it has begun.
    float length = delta.Length();
    // A zero movement has no direction, so one is chosen here rather than dividing by zero.
    engine::Vec2 dir = length > 0 ? delta / length : engine::Vec2{1, 0};
    engine::Vec2 at = from - dir * 20;
    input.FeedTouch(FINGER, at, engine::TouchPhase::Moved);
    Frames(1);
    input.FeedTouch(FINGER, from, engine::TouchPhase::Moved);
    Frames(1);
    // No step is longer than DRAG_STEP_PIXELS: a length of 100 gives ceil(3.33) = 4 steps of 25
    // pixels. At least one step is made, even for a length of 0.
    int steps = std::max(1, static_cast<int>(std::ceil(length / DRAG_STEP_PIXELS)));
    for (int i = 1; i <= steps; ++i) {
        input.FeedTouch(FINGER, from + delta * (static_cast<float>(i) / steps),
                        engine::TouchPhase::Moved);
        Frames(1);
    }
    input.FeedTouch(FINGER, from + delta, engine::TouchPhase::Ended);
    Frames(2);
}

void LevelBot::Pinch(engine::Vec2 focus, float factor) {
    auto& input = engine::Input::Current();
    float span = 150;
    input.FeedTouch(PINCH_A, focus - engine::Vec2{span, 0}, engine::TouchPhase::Began);
    input.FeedTouch(PINCH_B, focus + engine::Vec2{span, 0}, engine::TouchPhase::Began);
    Frames(1);
    for (int i = 1; i <= 12; ++i) {
        // The span changes by the same ratio each frame: with a factor of 2 the fingers are 150
        // pixels from the focus at first, about 212 after six steps and 300 after twelve. A factor
        // below 1 brings them together.
        float s = span * std::pow(factor, static_cast<float>(i) / 12);
        input.FeedTouch(PINCH_A, focus - engine::Vec2{s, 0}, engine::TouchPhase::Moved);
        input.FeedTouch(PINCH_B, focus + engine::Vec2{s, 0}, engine::TouchPhase::Moved);
        Frames(1);
    }
    float end = span * factor;
    input.FeedTouch(PINCH_A, focus - engine::Vec2{end, 0}, engine::TouchPhase::Ended);
    input.FeedTouch(PINCH_B, focus + engine::Vec2{end, 0}, engine::TouchPhase::Ended);
    Frames(2);
}

bool LevelBot::PanTo(engine::Vec3 world) {
    engine::Camera* cam = controller.MainCamera();
    engine::Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    // One drag may not land exactly, so the distance left is measured again before each of up to
    // six.
    for (int attempt = 0; attempt < 6; ++attempt) {
        engine::Vec3 goal = controller.CheckSetPosition(world);
        engine::Vec3 now = cam->transform().position();
        float units = CameraFraming::PanUnitsPerPixel(controller.GetScale());
        // Camera minus goal, because dragging the map moves the camera the opposite way. With the
        // goal 2 units to the right and 0.01 units per pixel, this is a drag of 200 pixels to the
        // left. Less than 2 pixels counts as there.
        engine::Vec2 delta = (now.XY() - goal.XY()) / units;
        if (delta.Length() < 2) {
            return true;
        }
        Drag(centre, delta);
    }
    return true;
}

// Tells whether a tap at this point would reach the given cat or, when `cat` is null, no cat at
// all. Points at the screen's edge or over UI are refused in both cases.
bool LevelBot::HitsOnly(engine::Vec2 screen, const CatObject* cat) const {
    if (screen.x < 1 || screen.y < 1 || screen.x > engine::Screen::width() - 1 ||
        screen.y > engine::Screen::height() - 1 ||
        kit::KitGuiUtils::IsPointerOverUIObject(screen)) {
        return false;
    }
    engine::Vec3 world = controller.MainCamera()->ScreenToWorldPoint({screen.x, screen.y, 0});
    std::array<engine::Collider2D*, GameController::COLLIDER_BUFFER> hits{};
    int count = engine::Physics2D::OverlapPointNonAlloc(world.XY(), hits);
    for (int i = 0; i < count; ++i) {
        // Colliders without a CatObject are passed over, and the first one that has it decides.
        // Where two cats overlap, the point serves only the one that comes first in the result.
        if (auto* hit = hits[static_cast<std::size_t>(i)]->gameObject().GetComponent<CatObject>()) {
            return hit == cat;
        }
    }
    // No cat lies here: the answer wanted for an empty point, and a miss for a real cat.
    return cat == nullptr;
}

bool LevelBot::FindTapPoint(CatObject& cat, engine::Vec2& out) const {
    engine::BoxCollider2D* box = cat.BoxCollider();
    if (!box) {
        return false;
    }
    engine::Bounds b = box->bounds();
    engine::Camera* cam = controller.MainCamera();
    // Centre first, then the rest of a grid over the hit area.
    engine::Vec2 centre = cam->WorldToScreenPoint(b.center).XY();
    if (HitsOnly(centre, &cat)) {
        out = centre;
        return true;
    }
    for (int i = 0; i < GRID; ++i) {
        for (int j = 0; j < GRID; ++j) {
            // Adding 0.5 takes the middle of each cell, so no point lies on the edge of the box:
            // the first column is at 1/18 of its width.
            engine::Vec3 p{b.Min().x + b.Size().x * (i + 0.5f) / GRID,
                           b.Min().y + b.Size().y * (j + 0.5f) / GRID, 0};
            engine::Vec2 screen = cam->WorldToScreenPoint(p).XY();
            if (HitsOnly(screen, &cat)) {
                out = screen;
                return true;
            }
        }
    }
    return false;
}

bool LevelBot::FindEmptyPoint(engine::Vec2& out) const {
    // Runs from 1 to 19 twentieths and so stays off the edges: on a screen 1000 pixels wide, x
    // goes from 50 to 950.
    for (int i = 1; i < 20; ++i) {
        for (int j = 1; j < 20; ++j) {
            engine::Vec2 screen{engine::Screen::width() * i / 20.0f,
                                engine::Screen::height() * j / 20.0f};
            if (HitsOnly(screen, nullptr)) {
                out = screen;
                return true;
            }
        }
    }
    return false;
}

bool LevelBot::FindCat(CatObject& cat) {
    // The frames run below may remove the cat, so the result is read through a Ref at the end.
    engine::Ref<CatObject> ref(cat);
    PanTo(cat.transform().position());
    engine::Vec2 point;
    if (!FindTapPoint(cat, point)) {
        // Covered or too small from here: zoom in on the cat and look again.
        engine::Vec2 at =
            controller.MainCamera()->WorldToScreenPoint(cat.transform().position()).XY();
        Pinch(at, 3);
        // The zoom changes the scale, and with it the drag needed to bring the cat to the middle,
        // so the pan is done again before the second search.
        PanTo(cat.transform().position());
        if (!FindTapPoint(cat, point)) {
            return false;
        }
    }
    Tap(point);
    // Success needs a cat that still exists and can no longer be activated, so a tap without
    // effect is a failure too.
    return ref && !ref->CanActive();
}

// The guided first level takes its own taps: a tap anywhere answers the zoom prompt, and each
// pointer is tapped once it has settled over its cat (or, last, over the hint button), until
// the guide lets go; its last step gives a hint, which has the controls for a while.
void LevelBot::FollowGuidedSteps() {
    GameControllerUI* screen = GameControllerUI::Current();
    GameplayTutorials* guide = screen ? screen->tutorials.Get() : nullptr;
    // Clicks only a button that is visible and interactable, after the reading pause; any other is
    // left for a later turn of the loop.
    auto click = [this](engine::Button* button) {
        if (button && button->gameObject().activeInHierarchy() && button->IsInteractable()) {
            Frames(GUIDE_READ_FRAMES);
            button->Click();
            return true;
        }
        return false;
    };
    for (int frame = 0; guide && guide->IsGuiding() && frame < GUIDE_FRAMES; ++frame) {
        Frames(1);
        Tutorial01Controller* one = guide->tutorial01.Get();
        Tutorial02Controller* two = guide->tutorial02.Get();
        Tutorial03Controller* three = guide->tutorial03.Get();
        if (one && one->IsShowing() && one->GetCatObject()) {
            click(one->button.Get());
        } else if (two && two->IsShowing() && two->GetCatObject()) {
            click(two->button.Get());
        } else if (two && two->IsShowing() && frame % GUIDE_READ_FRAMES == 0) {
            // The second tutorial is showing but has no cat yet, so a touch has to answer it. One
            // is fed every 30 turns of the loop, not on each. It doesn't go through Tap(), so it
            // stays out of report.taps.
            engine::Vec2 corner{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
            engine::Input::Current().FeedTouch(FINGER, corner, engine::TouchPhase::Began);
            Frames(1);
            engine::Input::Current().FeedTouch(FINGER, corner, engine::TouchPhase::Ended);
        } else if (three && three->gameObject().activeInHierarchy()) {
            click(three->button.Get());
        }
    }
    // The wait is bounded, so controls that stay off can't hold the bot here for good.
    for (int i = 0; i < GUIDE_FRAMES && !controller.IsEnableInteract(); ++i) {
        Frames(1);
    }
}

// The overlay that explains a wrong tap, the first time, is closed as a player closes it.
void LevelBot::CloseWrongTapOverlay() {
    GameControllerUI* screen = GameControllerUI::Current();
    GameplayTutorials* guide = screen ? screen->tutorials.Get() : nullptr;
    Tutorial04Controller* overlay = guide ? guide->tutorial04.Get() : nullptr;
    if (overlay && overlay->gameObject().activeInHierarchy() && overlay->button &&
        overlay->button->IsInteractable()) {
        Frames(GUIDE_READ_FRAMES);
        overlay->button->Click();
        Frames(GUIDE_READ_FRAMES);
    }
}

LevelBot::Report LevelBot::Play() {
    double start = engine::Time::time();
    // The events come while frames are running, so `lost` can change inside any gesture; the loops
    // below test it before each new tap.
    auto loseConnection = controller.OnLoseLevel.Subscribe([this] { lost = true; });
    auto winConnection = controller.OnWinLevel.Subscribe([this] { report.won = true; });
    for (int i = 0; i < 600 && !controller.IsEnableInteract(); ++i) {
        Frames(1);
    }
    FollowGuidedSteps();
    report.totalCats = controller.NumAllCat();
    engine::Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    // The factors multiply to 1 (2 x 0.5), so the second pinch asks for the zoom there was before
    // the first.
    if (options.pinch) {
        Pinch(centre, 2);
        Pinch(centre, 0.5f);
    }
    for (int i = 0; i < options.wrongTaps && !lost; ++i) {
        engine::Vec2 empty;
        if (!FindEmptyPoint(empty)) {
            break;
        }
        Tap(empty);
        ++report.wrongTaps;
        // Waits out the controller's cooldown, counted at 60 frames a second with 6 to spare: a
        // cooldown of 0.5 s gives 30 + 6 = 36 frames. A tap made sooner could fall within it.
        Frames(static_cast<int>(std::ceil(controller.cooldownError * 60)) + 6);
        CloseWrongTapOverlay();
    }
    std::vector<engine::Ref<CatObject>> hidden;
    if (options.findCats) {
        hidden = controller.AllItems();
    }
    for (auto& cat : hidden) {
        // `hidden` was filled before the search, and a cat can go or be found while frames run, so
        // each entry is tested again. After a loss the rest are skipped and not reported as
        // unreachable.
        if (lost || !cat || !cat->CanActive()) {
            continue;
        }
        if (!FindCat(*cat)) {
            // Takes in both a cat with no point to tap and one whose tap had no effect.
            report.unreachable.push_back(cat->id);
        }
    }
    // The results are read from the controller after the last tap, not counted by the bot.
    report.catsFound = controller.CurrentCatFoundCount();
    report.heartsLeft = controller.CurrentHeart();
    report.lost = lost;
    report.seconds = engine::Time::time() - start;
    return report;
}

} // namespace game
