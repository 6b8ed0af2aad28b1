#include "game/entry/LoadingScreen.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/popups/UiParts.h"

namespace game {
namespace {

// The picture's wall colour, shown until the picture has decoded.
constexpr engine::Color WALL{0.99f, 0.82f, 0.64f, 1};
constexpr engine::Color BROWN{0.45f, 0.25f, 0.12f, 1};

} // namespace

LoadingScreen& LoadingScreen::Create(engine::Transform* parent) {
    engine::Canvas& canvas = ui::MakeCanvas("LoadingScreen", parent, SORTING_ORDER);
    engine::Transform& root = canvas.transform();
    auto& screen = canvas.gameObject().AddComponent<LoadingScreen>();

    auto& bg = ui::MakeRect("Background", root, {0, 0}, {1, 1});
    ui::AddImage(bg, "", WALL);
    // Holds the picture's 9:16 shape in any window: it fills the height and overflows sideways
    // in a narrow one, and the wall colour fills the rest of a wide one.
    auto& picture = ui::Centered("Picture", root, {1080, 1920});
    screen.background = &ui::AddImage(picture, "", {1, 1, 1, 0});

    auto& barBack = ui::MakeRect("ProgressBar", root, {0.5f, 0}, {0.5f, 0}, {600, 56}, {0, 230});
    ui::AddImage(barBack, "Sprites/UI/progress_bg");
    auto& fillRect = ui::MakeRect("Fill", barBack.transform(), {0, 0}, {1, 1});
    engine::Image& fill = ui::AddImage(fillRect, "Sprites/UI/progress_fill");
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0;
    screen.fill = &fill;

    auto& percent = ui::MakeRect("txt_progress", root, {0.5f, 0}, {0.5f, 0}, {600, 60}, {0, 300});
    screen.progressText = &ui::AddText(percent, "0%", 40, BROWN);
    auto& loading = ui::MakeRect("txt_loading", root, {0.5f, 0}, {0.5f, 0}, {600, 60}, {0, 160});
    ui::AddText(loading, "Loading...", 34, BROWN, false);

    auto& message =
        ui::MakeRect("txt_message", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 400}, {0, -260});
    screen.messageText = &ui::AddText(message, "", 42, {0.6f, 0.1f, 0.08f, 1});
    return screen;
}

void LoadingScreen::ShowError(const std::string& message) {
    if (messageText) {
        messageText->text = message;
    }
    if (progressText) {
        progressText->text = "";
    }
}

void LoadingScreen::Start() {
    engine::StartRoutine(*this, LoadPicture());
}

engine::Routine LoadingScreen::LoadPicture() {
    auto texture = co_await engine::Resources::LoadAsync<engine::Texture>(PICTURE);
    if (!texture) {
        engine::Log::Error("loading screen: " + texture.Error());
        co_return;
    }
    if (background) {
        background->sprite = engine::Sprite::Create(texture.Value(), 100);
        background->color = {1, 1, 1, 1};
    }
}

} // namespace game
