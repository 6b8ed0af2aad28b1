#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine {
class Image;
} // namespace engine

namespace game {

// A large picture for the image on the same object, decoded on a worker instead of while the
// layout is built, so that a screen built at start (the advert cover with its full-screen art)
// costs no frame. The image stays hidden until its picture is there. A picture loads when its
// object first shows, or earlier through LoadAll from an owner that stays active (the cover's
// variants wait inactive until an advert comes).
class LatePicture : public engine::Component {
public:
    static constexpr float PIXELS_PER_UNIT = 100;

    std::string path;

    // Starts the load of every LatePicture below `owner`, run by `owner`.
    static void LoadAll(engine::Component& owner);

protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void Hide();

    bool requested = false;
    bool loaded = false;
    static engine::Routine Load(engine::Ref<LatePicture> picture);
};

} // namespace game
