/*
 * Chains the gameplay tutorial's overlays through their close events: closing the first or second
 * step selects the cat it pointed at and opens the next, and closing the third gives a free hint.
 * Create builds the overlays hidden, and Begin must follow to connect them to a level and start
 * the chain. The wrong-tap overlay stands apart from the chain and answers the level's pick
 * errors.
 */
#include "game/main/tutorial/GameplayTutorials.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameData.h"
#include "game/main/CatObject.h"
#include "game/main/GameController.h"
#include "game/main/tutorial/Tutorial01Controller.h"
#include "game/main/tutorial/Tutorial02Controller.h"
#include "game/main/tutorial/Tutorial03Controller.h"
#include "game/main/tutorial/Tutorial04Controller.h"

#include <string>

namespace game {
namespace {

// Hides the instantiated layout even when it lacks the step component, so a faulty one does not
// cover the screen. The result is then null, which callers must check.
template <class T> T* Overlay(const char* path, engine::Transform& parent) {
    engine::GameObject* root = engine::Layout::Instantiate(path, &parent);
    T* step = root ? root->GetComponent<T>() : nullptr;
    if (root) {
        root->SetActive(false);
    }
    if (!step) {
        engine::Log::Error(std::string("tutorial: the layout ") + path + " has no tutorial step");
    }
    return step;
}

} // namespace

GameplayTutorials* GameplayTutorials::Create(engine::Transform* parent) {
    auto& host = engine::GameObject::Create("GameplayTutorials", parent);
    auto& flow = host.AddComponent<GameplayTutorials>();
    engine::Transform& t = host.transform();
    flow.tutorial01 = Overlay<Tutorial01Controller>(Tutorial01Controller::LAYOUT, t);
    flow.tutorial02 = Overlay<Tutorial02Controller>(Tutorial02Controller::LAYOUT, t);
    flow.tutorial03 = Overlay<Tutorial03Controller>(Tutorial03Controller::LAYOUT, t);
    flow.tutorial04 = Overlay<Tutorial04Controller>(Tutorial04Controller::LAYOUT, t);
    return &flow;
}

void GameplayTutorials::Begin(GameController& level, std::function<void()> giveHint) {
    controller = level;
    hint = std::move(giveHint);
    // Drops the connections of an earlier Begin, so that one close event does not advance the
    // chain twice.
    connections.clear();
    // Connected whether or not the guide runs, so a player who has finished the guide can still
    // get the wrong-tap step.
    connections.push_back(level.OnPickError.Subscribe([this](bool) { ShowWrongTap(); }));
    if (tutorial01) {
        connections.push_back(tutorial01->OnClosed.Subscribe([this] { Step1Closed(); }));
    }
    if (tutorial02) {
        connections.push_back(tutorial02->OnClosed.Subscribe([this] { Step2Closed(); }));
    }
    if (tutorial03) {
        connections.push_back(tutorial03->OnClosed.Subscribe([this] { Step3Closed(); }));
    }
    // All three steps are required up front; with one missing, the guide does not start, rather
    // than halting midway.
    guiding = !GameData::GameplayTutorial() && tutorial01 && tutorial02 && tutorial03;
    if (guiding) {
        tutorial01->Show(level, FIRST_CAT_ID);
    }
}

// Lifts the lower parts of steps two and three by the banner's height, or puts them back to zero
// without a banner. The second step's rect keeps its left offset.
void GameplayTutorials::LayoutForBanner(bool bannerShowing) {
    float bottom = bannerShowing ? BANNER_HEIGHT : 0;
    if (tutorial02) {
        engine::Ref<engine::RectTransform> rect;
        if (engine::LayoutBinder(tutorial02->gameObject()).Bind(rect, "tut2Rect")) {
            rect->SetOffsetMin({rect->offsetMin().x, bottom});
        }
    }
    if (tutorial03) {
        engine::Ref<engine::RectTransform> rect;
        if (engine::LayoutBinder(tutorial03->gameObject()).Bind(rect, "bottomTut3")) {
            rect->sizeDelta = {0, bottom};
        }
    }
}

void GameplayTutorials::SelectPointedCat(TutorialPointerStep& step) {
    CatObject* cat = step.GetCatObject();
    if (controller && cat) {
        controller->Select(*cat);
    }
}

// The pointed cat is selected before the next step opens, so step two starts with the first pick
// already made.
void GameplayTutorials::Step1Closed() {
    SelectPointedCat(*tutorial01);
    if (controller && tutorial02) {
        tutorial02->Show(*controller, SECOND_CAT_ID);
    }
}

void GameplayTutorials::Step2Closed() {
    SelectPointedCat(*tutorial02);
    if (controller && tutorial03) {
        tutorial03->Show(*controller);
    }
}

void GameplayTutorials::Step3Closed() {
    // Cleared before the hint is given, so the guide already counts as over while the hint runs.
    guiding = false;
    FreeHint();
    engine::Log::Info("===> show tutorial (4)");
}

void GameplayTutorials::ShowWrongTap() {
    if (tutorial04 && !GameData::Tutorial04()) {
        tutorial04->Show();
    }
}

// A callback given to Begin takes over the whole hint, including any checks. Otherwise the level
// is asked directly, and nothing happens if it is gone, not accepting input or unable to hint.
void GameplayTutorials::FreeHint() {
    if (hint) {
        hint();
        return;
    }
    if (!controller || !controller->IsEnableInteract() || !controller->CheckCanHint()) {
        return;
    }
    // Input stays locked until the hint's callback, so no tap lands in between.
    controller->SetCanInteract(false);
    // The callback captures a tracked reference instead of this, so it needs neither the tutorial
    // object nor a level that still exists.
    engine::Ref<GameController> level = controller;
    controller->Hint([level] {
        if (level) {
            level->SetCanInteract(true);
        }
    });
}

} // namespace game
