/*
 * Builds the loading screen from its layout and tries to have its background picture up before
 * Start runs. PreparePicture can begin a decode ahead of time and leaves the future in a static
 * that Awake collects; with no such future, Awake loads the picture itself. If Awake ends without
 * a picture, Start launches LoadPicture to fetch it asynchronously. Whichever path gets a texture
 * hands it to ShowPicture, which sets the pictureShown flag that Start tests.
 */
#include "game/entry/LoadingScreen.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <future>

namespace game {
namespace {

std::future<engine::Result<std::shared_ptr<engine::Texture>>>& Prepared() {
    static std::future<engine::Result<std::shared_ptr<engine::Texture>>> picture;
    return picture;
}

} // namespace

void LoadingScreen::PreparePicture() {
    auto file = engine::Resources::FileOf(PICTURE, ".png");
    if (file) {
        // The path is copied into the lambda because the local may be gone before the worker
        // thread reads it.
        Prepared() = std::async(std::launch::async,
                                [path = *file] { return engine::Texture::StreamFile(path); });
    }
}

LoadingScreen* LoadingScreen::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT, parent);
    LoadingScreen* screen = root ? root->GetComponent<LoadingScreen>() : nullptr;
    if (root && !screen) {
        engine::Log::Error(std::string("loading screen: ") + LAYOUT + " has no LoadingScreen");
    }
    return screen;
}

void LoadingScreen::Awake() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(background, "Picture");
    bind.Bind(fill, "img_fill");
    bind.Bind(progressText, "txt_progress");
    bind.Bind(messageText, "txt_message");
    progressBar = bind.Object("ProgressBar");
    loadingText = bind.Object("txt_loading");
    auto& prepared = Prepared();
    // get() empties the future, so a prepared picture serves one screen and a later one finds
    // valid() false. A decode still running after the wait enters neither branch, and a failed one
    // shows nothing here; both leave pictureShown false, so Start loads the picture instead.
    if (prepared.valid() && prepared.wait_for(std::chrono::milliseconds(PREPARED_WAIT_MS)) ==
                                std::future_status::ready) {
        if (auto texture = prepared.get()) {
            ShowPicture(texture.Value());
        }
    } else if (!prepared.valid()) {
        // Nothing decoding ahead (headless runs and the script driver, which open no window):
        // the picture is loaded here, so every such run draws the same frames.
        auto texture = engine::Resources::Load<engine::Texture>(PICTURE);
        if (texture) {
            ShowPicture(texture.Value());
        } else {
            engine::Log::Error("loading screen: " + texture.Error());
        }
    }
}

void LoadingScreen::ShowError(const std::string& message) {
    if (messageText) {
        messageText->text = message;
    }
    if (progressText) {
        progressText->gameObject().SetActive(false);
    }
    for (auto& object : {progressBar, loadingText}) {
        if (object) {
            object->SetActive(false);
        }
    }
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) {
        canvas->sortingOrder = ERROR_SORTING_ORDER;
    }
}

void LoadingScreen::Start() {
    if (!pictureShown) {
        engine::StartRoutine(*this, LoadPicture());
    }
}

engine::Routine LoadingScreen::LoadPicture() {
    auto texture = co_await engine::Resources::LoadAsync<engine::Texture>(PICTURE);
    if (!texture) {
        engine::Log::Error("loading screen: " + texture.Error());
        co_return;
    }
    ShowPicture(texture.Value());
}

void LoadingScreen::ShowPicture(std::shared_ptr<engine::Texture> texture) {
    // The flag is set only once the image has its sprite; without a bound image it stays false.
    if (background) {
        background->sprite = engine::Sprite::Create(std::move(texture), 100);
        background->color = {1, 1, 1, 1};
        pictureShown = true;
    }
}

} // namespace game
