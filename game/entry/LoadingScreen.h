#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace engine {
class Texture;
} // namespace engine

namespace game {

// The loading screen (layout "UI/LoadingScreen"): the generated picture, a filling progress bar
// with its percentage, and a line for a message when the game cannot start. Its canvas draws
// above every scene's UI.
class LoadingScreen : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/LoadingScreen";
    static constexpr const char* PICTURE = "Sprites/UI/loading_bg";
    static constexpr int ERROR_SORTING_ORDER = 5000;

    // How long building the screen waits for a picture PreparePicture started.
    static constexpr int PREPARED_WAIT_MS = 40;

    // The screen under `parent`; null, with the reason logged, when its layout cannot be read.
    static LoadingScreen* Create(engine::Transform* parent);
    // Starts decoding the picture on a thread of its own while the window opens, so that the
    // screen shows it from its first frame.
    static void PreparePicture();

    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::GameObject> progressBar, loadingText;

    // Replaces the progress with `message`, drawn above everything else (a consent form
    // included: the game cannot go on behind it).
    void ShowError(const std::string& message);

protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    // The picture decodes on a worker thread; until it is there the screen shows its colour.
    engine::Routine LoadPicture();
    void ShowPicture(std::shared_ptr<engine::Texture> texture);

    bool pictureShown = false;
};

} // namespace game
