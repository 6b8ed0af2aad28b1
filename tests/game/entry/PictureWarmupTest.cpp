#include "game/entry/PictureWarmup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpritePreload.h"
#include "engine/ui/Image.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using testsupport::TempContent;
using testsupport::TestApp;

namespace {

void WritePng(const std::filesystem::path& file, int w, int h) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

// The pictures the warm-up's images show this frame.
std::set<const engine::Texture*> Shown(engine::GameObject& host) {
    std::set<const engine::Texture*> out;
    for (auto* image : host.GetComponentsInChildren<engine::Image>()) {
        if (image->sprite) {
            out.insert(image->sprite->texture().get());
        }
    }
    return out;
}

// Every decoded picture goes to the renderer once, a frame's worth at a time, in order; one that
// failed or was never preloaded is skipped, and the images draw nothing a person could see.
TEST(PictureWarmupTest, ShowsEachDecodedPictureOnceWithinAFramesBytes) {
    TestApp app;
    TempContent content;
    engine::Resources::ClearCache();
    // Two pictures of 3 MB each: over the frame's bytes together, so they go one a frame.
    WritePng(content.Dir() / "Sprites/Big1.png", 1024, 768);
    WritePng(content.Dir() / "Sprites/Big2.png", 1024, 768);
    WritePng(content.Dir() / "Sprites/Small.png", 4, 4);
    std::vector<std::string> pictures{"Sprites/Big1", "Sprites/Missing", "Sprites/Big2",
                                      "Sprites/NotPreloaded", "Sprites/Small"};
    engine::SpritePreload::Start(pictures);
    // Every decode done first, so the frames' split does not depend on the workers' speed.
    ASSERT_TRUE(app.StepUntilWorkersDone([&] {
        for (const std::string& p : pictures) {
            if (!engine::Resources::Cached<engine::Texture>(p) &&
                engine::SpritePreload::Pending(p)) {
                return false;
            }
        }
        return true;
    }));
    auto& root = engine::GameObject::Create("Loading");
    game::PictureWarmup& warmup = game::PictureWarmup::Create(root.transform(), pictures);
    std::vector<std::set<const engine::Texture*>> frames;
    for (int i = 0; i < 10 && !warmup.Done(); ++i) {
        app.Step();
        frames.push_back(Shown(warmup.gameObject()));
    }
    ASSERT_TRUE(warmup.Done());
    app.Step();
    frames.push_back(Shown(warmup.gameObject()));
    auto big1 = engine::Resources::Cached<engine::Texture>("Sprites/Big1");
    auto big2 = engine::Resources::Cached<engine::Texture>("Sprites/Big2");
    auto small = engine::Resources::Cached<engine::Texture>("Sprites/Small");
    ASSERT_TRUE(big1 && big2 && small);
    std::vector<std::set<const engine::Texture*>> shown;
    for (auto& f : frames) {
        if (!f.empty()) {
            shown.push_back(f);
        }
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::set<const engine::Texture*>{big1.get()}));
    EXPECT_EQ(shown[1], (std::set<const engine::Texture*>{big2.get(), small.get()}));
    EXPECT_TRUE(frames.back().empty());
    for (auto* image : warmup.gameObject().GetComponentsInChildren<engine::Image>()) {
        EXPECT_EQ(image->color.a, 0);
    }
    engine::Resources::ClearCache();
}

} // namespace
