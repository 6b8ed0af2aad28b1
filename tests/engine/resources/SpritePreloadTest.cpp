/*
 * Preloads the pictures that layouts mention and checks that later loads make use of the work.
 * Collect gathers sprite paths from layout files, Start hands them to workers and returns how many
 * it took on, and a finished decode lands in the Resources cache. A load made in the meantime
 * waits for the decode under way. Failures stay quiet until a sprite is really used, so each is
 * reported once.
 */
#include "engine/resources/SpritePreload.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;
using testsupport::CapturedLog;
using testsupport::TempContent;
using testsupport::TestApp;

namespace {

class SpritePreloadTest : public ::testing::Test {
protected:
    // The cache is static: a picture left by another test would be served here without a decode,
    // so it is emptied before and after.
    void SetUp() override { Resources::ClearCache(); }
    void TearDown() override { Resources::ClearCache(); }

    void WritePng(const std::string& relative, int w, int h) {
        std::filesystem::create_directories((content.Dir() / relative).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        auto* pixels = static_cast<std::uint8_t*>(s->pixels);
        // Counts bytes over pitch * h, so any padding at the end of a row is filled too.
        for (int i = 0; i < s->pitch * h; ++i) {
            pixels[i] = static_cast<std::uint8_t>((static_cast<unsigned>(i) * 7919u) >>
                                                  3); // not flat: a real decode
        }
        ASSERT_EQ(IMG_SavePNG(s, (content.Dir() / relative).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // Waits, without loading anything, until the worker's decode is in the cache.
    std::shared_ptr<Texture> WaitCached(const std::string& path) {
        // Gives up after 2000 tries of at least 1 ms each, so a decode that never arrives gives
        // null instead of hanging the test.
        for (int i = 0; i < 2000; ++i) {
            if (auto t = Resources::Cached<Texture>(path)) {
                return t;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }

    TestApp app;
    TempContent content;
};

TEST_F(SpritePreloadTest, FindsEverySpriteOfALayoutOnce) {
    // Sprites/A appears twice and Sprites/B is given in the object form with a "texture" member;
    // the Text component has no sprite and must add nothing.
    auto layout = nlohmann::json::parse(R"({"name": "Root", "components": [
        {"type": "Image", "sprite": "Sprites/A"}],
      "children": [
        {"components": [{"type": "SpriteRenderer",
                         "sprite": {"texture": "Sprites/B", "rect": [0, 0, 2, 2]}}]},
        {"components": [{"type": "Image", "sprite": "Sprites/A"}, {"type": "Text", "text": "A"}]}
      ]})");
    std::vector<std::string> sprites = SpritePreload::SpritesOf(layout);
    // Sorted first, so the test does not depend on the order in which paths are found.
    std::sort(sprites.begin(), sprites.end());
    EXPECT_EQ(sprites, (std::vector<std::string>{"Sprites/A", "Sprites/B"}));
}

TEST_F(SpritePreloadTest, PreloadedPicturesAreServedWithoutDecodingAgain) {
    WritePng("Sprites/A.png", 8, 4);
    content.Write("UI/Screen.json",
                  R"({"components": [{"type": "Image", "sprite": "Sprites/A"}]})");
    EXPECT_EQ(SpritePreload::Start(SpritePreload::Collect({"UI/Screen"})), 1);
    EXPECT_EQ(SpritePreload::Start({"Sprites/A"}), 0); // on its way already
    // Polls the cache rather than calling Load, which could decode the file itself and hide a
    // preload that did nothing.
    auto preloaded = WaitCached("Sprites/A");
    ASSERT_NE(preloaded, nullptr);
    EXPECT_FALSE(SpritePreload::Pending("Sprites/A"));
    // The file is gone: only the worker's decode can serve the load.
    std::filesystem::remove(content.Dir() / "Sprites/A.png");
    auto loaded = Resources::Load<Texture>("Sprites/A");
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(*loaded, preloaded);
    EXPECT_EQ((*loaded)->width(), 8);
}

TEST_F(SpritePreloadTest, APictureAskedForMidDecodeWaitsForIt) {
    // Large enough that the decode is likely to be still running when Load is called; the checks
    // hold either way.
    WritePng("Sprites/Big.png", 1800, 1800);
    ASSERT_EQ(SpritePreload::Start({"Sprites/Big"}), 1);
    auto loaded = Resources::Load<Texture>("Sprites/Big"); // most likely still decoding
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ((*loaded)->height(), 1800);
    EXPECT_TRUE((*loaded)->HasPixels());
    EXPECT_FALSE(SpritePreload::Pending("Sprites/Big"));
    EXPECT_EQ(Resources::Cached<Texture>("Sprites/Big"), *loaded);
}

TEST_F(SpritePreloadTest, MissingAndBrokenPicturesAreReportedOnceByTheirUse) {
    WritePng("Sprites/Good.png", 2, 2);
    content.Write("Sprites/Broken.png", "not a picture");
    content.Write("UI/Screen.json", R"({"children": [
        {"components": [{"type": "Image", "sprite": "Sprites/Good"}]},
        {"components": [{"type": "Image", "sprite": "Sprites/Missing"}]},
        {"components": [{"type": "Image", "sprite": "Sprites/Broken"}]}]})");
    CapturedLog log;
    // The count is of pictures taken on, not of successes: the missing and the broken one are
    // included. The layout that does not exist is logged and skipped without stopping the other.
    EXPECT_EQ(SpritePreload::Start(SpritePreload::Collect({"UI/Screen", "UI/Nowhere"})), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI/Nowhere"));
    // Drops the layout error, so the count below is of sprite errors alone.
    log.Clear();
    EXPECT_NE(ReadSpriteReference("Sprites/Good"), nullptr);
    EXPECT_EQ(ReadSpriteReference("Sprites/Missing"), nullptr);
    EXPECT_EQ(ReadSpriteReference("Sprites/Broken"), nullptr);
    // One error for each bad picture; a worker that logged its own failure as well would push this
    // above 2.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.png"));
}

} // namespace
