#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

// Hands the next scenes' pictures to the renderer a few at a time while the loading screen is
// up: each frame it draws the next decoded ones as invisible one-point images, so a window
// uploads them in the loading frames instead of all in the first frame of the lobby. It waits
// for a picture still decoding and skips one that failed (its scene reports it when it loads).
class PictureWarmup : public engine::Component {
public:
    // About a screen-sized picture a frame: one upload stays a few milliseconds.
    static constexpr std::size_t BYTES_PER_FRAME = 4u << 20;
    static constexpr int IMAGES = 8;

    // The warm-up under `parent` (the loading screen), for these pictures in order.
    static PictureWarmup& Create(engine::Transform& parent, std::vector<std::string> pictures);
    bool Done() const { return next >= pictures.size(); }

    void Update() override;

private:
    std::vector<std::string> pictures;
    std::size_t next = 0;
    std::vector<engine::Ref<engine::Image>> images;
};

} // namespace game
