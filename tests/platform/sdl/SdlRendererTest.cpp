#include "engine/render/RenderList.h"
#include "engine/render/StripPng.h"
#include "engine/render/Texture.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureMemory.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

using namespace engine;

namespace {

const ClipRect NO_CLIP{};

std::shared_ptr<Texture> Solid(int w, int h, Color32 c) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    }
    return Texture::FromPixels("solid", w, h, std::move(px));
}

// A picture whose left half is red and right half blue, to see which tile a pixel came from.
std::shared_ptr<Texture> SplitRedBlue(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            bool left = x < w / 2;
            p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = 255;
        }
    }
    return Texture::FromPixels("split", w, h, std::move(px));
}

void AddRect(RenderList& list, const std::shared_ptr<Texture>& tex, Rect r, Color c,
             RenderMaterial m = RenderMaterial::Default, const ClipRect& clip = NO_CLIP) {
    Vec2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(tex, corners, uvs, c, m, clip);
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made =
            OffscreenTarget::Create(64, 64, SdlTextCache::DefaultFontPath(CATSEEK_CONTENT_DIR));
        ASSERT_TRUE(made) << made.Error();
        target = std::move(made.Value());
        list.width = list.height = 64;
        list.clearColor = {0, 0, 0, 1};
    }
    Color32 At(int x, int y) { return target->PixelAt(x, y); }

    std::unique_ptr<OffscreenTarget> target;
    RenderList list;
};

void ExpectNear(Color32 got, Color32 want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

} // namespace

TEST_F(SdlRendererTest, DrawsSolidTintedAndBlendedQuadsInOrder) {
    AddRect(list, nullptr, {0, 0, 32, 64}, {0, 1, 0, 1});
    auto white = Solid(4, 4, {255, 255, 255, 255});
    AddRect(list, white, {32, 0, 32, 64}, {1, 0, 0, 1});
    AddRect(list, white, {16, 16, 32, 32}, {0, 0, 1, 0.5f}); // half-transparent blue on top
    target->Render(list);
    ExpectNear(At(4, 4), {0, 255, 0});
    ExpectNear(At(60, 4), {255, 0, 0});
    ExpectNear(At(20, 20), {0, 128, 127}, 3);
    ExpectNear(At(44, 44), {128, 0, 127}, 3);
}

TEST_F(SdlRendererTest, GreyMaterialDrawsTheLumaOfThePicture) {
    auto red = Solid(4, 4, {255, 0, 0, 255});
    AddRect(list, red, {0, 0, 32, 64}, Color::White());
    AddRect(list, red, {32, 0, 32, 64}, Color::White(), RenderMaterial::Grey);
    target->Render(list);
    ExpectNear(At(8, 8), {255, 0, 0});
    ExpectNear(At(40, 8), {76, 76, 76});
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 1);
}

TEST_F(SdlRendererTest, ClipRectKeepsDrawingInsideIt) {
    ClipRect clip{true, 0, 0, 16, 64};
    AddRect(list, nullptr, {0, 0, 64, 64}, {1, 1, 1, 1}, RenderMaterial::Default, clip);
    AddRect(list, nullptr, {0, 0, 64, 64}, {1, 0, 0, 1}, RenderMaterial::Default,
            ClipRect{true, 40, 40, 0, 10}); // empty mask: nothing
    target->Render(list);
    ExpectNear(At(8, 32), {255, 255, 255});
    ExpectNear(At(30, 32), {0, 0, 0});
    ExpectNear(At(50, 50), {0, 0, 0});
}

// A picture wider than a tile is cut into tiles; each half of the screen must show its own half
// of the picture, with the seam where the picture's middle is.
TEST_F(SdlRendererTest, BigPictureIsDrawnThroughTiles) {
    int tile = target->Renderer().TileSize();
    auto big = SplitRedBlue(tile + tile / 2, 8); // two tiles across, the seam not at the middle
    AddRect(list, big, {0, 0, 64, 64}, Color::White());
    target->Render(list);
    ExpectNear(At(10, 30), {255, 0, 0});
    ExpectNear(At(30, 30), {255, 0, 0});
    ExpectNear(At(34, 30), {0, 0, 255});
    ExpectNear(At(60, 30), {0, 0, 255});
    EXPECT_EQ(target->Renderer().DrawCallsLastFrame(), 2);

    // A rotated quad over the same picture: the diagonal corners still sample the right tiles.
    list.Clear();
    Vec2 corners[4] = {{32, 0}, {64, 32}, {32, 64}, {0, 32}};
    Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(big, corners, uvs, Color::White(), RenderMaterial::Default, NO_CLIP);
    target->Render(list);
    ExpectNear(At(36, 10), {255, 0, 0}); // near the top corner (u = 0 side)
    ExpectNear(At(36, 56), {0, 0, 255}); // near the bottom corner (u = 1 side)
    ExpectNear(At(2, 2), {0, 0, 0});

    // A last row of tiles one pixel high, the quad past the screen's edges: SDL's software
    // renderer used to read outside a tile here.
    auto thin = SplitRedBlue(tile / 2, tile + 1);
    list.Clear();
    AddRect(list, thin, {-10, -10, 84, 84}, Color::White());
    target->Render(list);
    ExpectNear(At(10, 63), {255, 0, 0});
    ExpectNear(At(60, 63), {0, 0, 255});
}

TEST_F(SdlRendererTest, DeviceCopyFollowsThePicture) {
    auto tex = Solid(8, 8, {0, 255, 0, 255});
    AddRect(list, tex, {0, 0, 64, 64}, Color::White());
    target->Render(list);
    target->Render(list);
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 1);
    ExpectNear(At(8, 8), {0, 255, 0});

    // After a device reset the picture is uploaded again on its next draw.
    target->Renderer().DeviceReset();
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 0);
    target->Render(list);
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 1);
    ExpectNear(At(8, 8), {0, 255, 0});

    // New pixels are uploaded again.
    auto& px = tex->MutablePixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255, px[i + 1] = 0;
    }
    target->Render(list);
    ExpectNear(At(8, 8), {255, 0, 0});

    // Unloaded: the device copy goes and the quad draws nothing.
    tex->Unload();
    target->Render(list);
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 0);
    ExpectNear(At(8, 8), {0, 0, 0});

    // Destroyed: released with it.
    auto other = Solid(2, 2, {9, 9, 9, 255});
    list.Clear();
    AddRect(list, other, {0, 0, 8, 8}, Color::White());
    target->Render(list);
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 1);
    list.Clear();
    other.reset();
    target->Render(list);
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 0);
}

TEST_F(SdlRendererTest, EveryLiveRendererFreesAReleasedPicture) {
    auto second = OffscreenTarget::Create(16, 16, "");
    ASSERT_TRUE(second);
    auto tex = Solid(4, 4, {1, 2, 3, 255});
    AddRect(list, tex, {0, 0, 8, 8}, Color::White());
    target->Render(list);
    second.Value()->Render(list);
    EXPECT_EQ(second.Value()->Renderer().DeviceTextureCount(), 1);
    second.Value().reset(); // one renderer going away leaves the other listening
    tex->Unload();
    target->Render(list);
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 0);
}

namespace {

// The kernel's high-water mark of this process's resident memory, in MB, after resetting it.
long PeakResidentMb(bool reset) {
    if (reset) {
        std::ofstream("/proc/self/clear_refs") << "5";
    }
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kb;
        } else {
            status.ignore(1 << 12, '\n');
        }
    }
    return kb / 1024;
}

} // namespace

// A shape scaled far past the frame (a closing transition's) is cut to it before the software
// renderer sees it: drawn whole, its bounding box would cost a scratch surface of gigabytes.
TEST_F(SdlRendererTest, ShapesFarPastTheFrameAreCutToIt) {
    auto white = Solid(4, 4, {255, 255, 255, 255});
    struct Case {
        const char* what;
        float turn; // radians; 0 keeps the quad axis-aligned
    };
    for (Case c : {Case{"axis-aligned", 0.0f}, Case{"turned", 0.3f}}) {
        SCOPED_TRACE(c.what);
        list.Clear();
        Vec2 corners[4];
        const float half = 9000, cx = 32, cy = 32;
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < 4; ++i) {
            float cs = std::cos(c.turn), sn = std::sin(c.turn);
            corners[i] = {cx + offsets[i].x * cs - offsets[i].y * sn,
                          cy + offsets[i].x * sn + offsets[i].y * cs};
        }
        Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.AddQuad(white, corners, uvs, {1, 0, 0, 0.5f}, RenderMaterial::Default, NO_CLIP);
        long before = PeakResidentMb(true);
        target->Render(list);
        EXPECT_LT(PeakResidentMb(false) - before, 64);
        ExpectNear(At(32, 32), {128, 0, 0}, 3); // half red over the black clear
        ExpectNear(At(1, 62), {128, 0, 0}, 3);
    }
}

TEST_F(SdlRendererTest, TextIsDrawnAlignedAndCached) {
    TextDraw text;
    text.text = "IIII";
    text.fontSize = 20;
    text.color = {1, 1, 0, 1};
    text.box = {0, 0, 64, 64};
    text.alignH = TextAlignH::Left;
    text.alignV = TextAlignV::Top;
    list.AddText(text, NO_CLIP);
    target->Render(list);
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += At(x, y).r > 128 && At(x, y).g > 128 && At(x, y).b < 64;
            }
        }
        return n;
    };
    EXPECT_GT(lit(0, 0, 32, 32), 10);
    EXPECT_EQ(lit(0, 40, 64, 64), 0);
    for (int i = 0; i < 3; ++i) {
        target->Render(list);
    }
    EXPECT_EQ(target->Renderer().Texts().CachedStrings(), 1);

    // Strings that stop being drawn are freed after a while.
    list.Clear();
    for (int i = 0; i <= SdlTextCache::EVICT_AFTER_FRAMES; ++i) {
        target->Render(list);
    }
    EXPECT_EQ(target->Renderer().Texts().CachedStrings(), 0);
}

TEST_F(SdlRendererTest, MissingFontIsLoggedOnceAndDrawsNothing) {
    testsupport::CapturedLog log;
    TextDraw text;
    text.text = "hello";
    text.fontPath = "/nonexistent/NoSuchFont.ttf";
    text.box = {0, 0, 64, 64};
    text.color = Color::White();
    list.AddText(text, NO_CLIP);
    target->Render(list);
    target->Render(list);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchFont.ttf"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ExpectNear(At(32, 32), {0, 0, 0});
}

TEST(OffscreenTargetTest, FollowsTheListSizeAndRejectsEmptySizes) {
    EXPECT_FALSE(OffscreenTarget::Create(0, 10, ""));
    auto made = OffscreenTarget::Create(8, 8, "");
    ASSERT_TRUE(made);
    RenderList list;
    list.width = 20;
    list.height = 30;
    list.clearColor = {0, 0, 1, 1};
    made.Value()->Render(list);
    EXPECT_EQ(made.Value()->width(), 20);
    EXPECT_EQ(made.Value()->height(), 30);
    EXPECT_EQ(made.Value()->Pixels().size(), 20u * 30u * 4u);
    ExpectNear(made.Value()->PixelAt(19, 29), {0, 0, 255});
}

// A smooth grey ramp across the tile boundary, drawn at map-like scales with the boundary at
// fractional screen positions: no column (or row, for the boundary across) may come out darker
// than the one before it, which a sample read outside its tile or a gap between two tiles'
// pieces would do.
TEST_F(SdlRendererTest, NoSeamWhereTilesMeet) {
    int tile = target->Renderer().TileSize();
    struct Case {
        float scale, shift;
    };
    const Case cases[] = {
        {0.18f, 0.97f}, {0.18f, 0.0f}, {0.31f, 0.37f}, {0.5f, 0.5f}, {0.52f, 0.75f}};
    for (bool across : {true, false}) {
        int w = across ? tile + 512 : 8, h = across ? 8 : tile + 512;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int along = across ? x : y;
                auto level = static_cast<std::uint8_t>(along * 255 / (tile + 512));
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = level, p[3] = 255;
            }
        }
        auto ramp = Texture::FromPixels("ramp", w, h, std::move(px));
        // A long screen so the quad can start at a fraction of a pixel and still reach the
        // boundary: a backend that rounds each piece's start and size apart loses a row there.
        list.width = across ? 1400 : 16;
        list.height = across ? 16 : 1400;
        for (const Case& c : cases) {
            float end = c.shift + (tile + 512) * c.scale;
            Rect r = across ? Rect{c.shift, -8, end - c.shift, 32}
                            : Rect{-8, c.shift, 32, end - c.shift};
            list.Clear();
            AddRect(list, ramp, r, Color::White());
            target->Render(list);
            for (int i = 2; i < static_cast<int>(end) - 1; ++i) {
                Color32 prev = across ? At(i - 1, 8) : At(8, i - 1);
                Color32 here = across ? At(i, 8) : At(8, i);
                EXPECT_GE(here.r, prev.r) << (across ? "column " : "row ") << i << " at scale "
                                          << c.scale << ", shift " << c.shift;
            }
        }
    }
}

namespace {

std::filesystem::path WriteStripes(const testsupport::TempContent& dir, int w, int h) {
    // Red above the first tile boundary, green below it.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = y < Texture::STREAM_TILE ? 255 : 0, p[1] = y < Texture::STREAM_TILE ? 0 : 255;
            p[2] = 0, p[3] = 255;
        }
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    std::filesystem::path file = dir.Dir() / "stripes.png";
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    return file;
}

std::shared_ptr<Texture> StreamedStripes(const testsupport::TempContent& dir, int w, int h) {
    auto t = Texture::StreamFile(WriteStripes(dir, w, h));
    EXPECT_TRUE(t && (*t)->IsStreamed());
    return t ? *t : nullptr;
}

void WaitDecoded(Texture& t) {
    for (int i = 0; i < 20000 && t.ReadyRows() < t.height(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

// In a window a streamed picture's tiles are filled a few per frame, the others drawing
// nothing meanwhile; once every look drawn is on the device the CPU pixels go, and a device
// that loses its copy gets the picture streamed again.
TEST_F(SdlRendererTest, StreamedPictureFillsTilesAFewPerFrameThenDropsItsPixels) {
    testsupport::TempContent dir;
    target->Renderer().SetWaitForPictures(false);
    // A tile's worth of this narrow picture per frame, as a map's tile would be.
    target->Renderer().SetUploadBytesPerFrame(std::size_t{8} * 4 * Texture::STREAM_TILE);
    auto tall = StreamedStripes(dir, 8, 3 * Texture::STREAM_TILE - 100); // three tiles down
    ASSERT_TRUE(tall);
    WaitDecoded(*tall);
    AddRect(list, tall, {0, 0, 64, 64}, Color::White());
    target->Render(list);
    ExpectNear(At(30, 5), {255, 0, 0});
    // The third tile is not filled yet: it shows the mean colour of the first band, red.
    ExpectNear(At(30, 60), {255, 0, 0});
    EXPECT_TRUE(target->Renderer().HasPendingUploads());
    EXPECT_FALSE(tall->PixelsReleased());
    int frames = 1;
    while (target->Renderer().HasPendingUploads() && frames < 10) {
        target->Render(list);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    ExpectNear(At(30, 30), {0, 255, 0});
    ExpectNear(At(30, 60), {0, 255, 0});
    EXPECT_TRUE(tall->PixelsReleased());
    EXPECT_TRUE(tall->Pixels().empty());
    target->Render(list);
    ExpectNear(At(30, 5), {255, 0, 0}); // drawn from the device copy alone

    target->Renderer().DeviceReset();
    target->Render(list); // asks for the pixels again
    EXPECT_FALSE(tall->PixelsReleased());
    WaitDecoded(*tall);
    for (int frame = 0; frame < 4; ++frame) {
        target->Render(list);
    }
    ExpectNear(At(30, 5), {255, 0, 0});
    ExpectNear(At(30, 60), {0, 255, 0});
    EXPECT_TRUE(tall->PixelsReleased());

    // Unloaded mid-stream (a level left while decoding): nothing drawn, nothing kept.
    tall->Redecode();
    tall->Unload();
    target->Render(list);
    EXPECT_EQ(target->Renderer().DeviceTextureCount(), 0);
    ExpectNear(At(30, 5), {0, 0, 0});
}

// A picture decoded whole from its file keeps no CPU copy once the device has it; anything that
// needs the pixels later (a device reset, a grey look, a reader) gets them decoded again.
TEST_F(SdlRendererTest, PictureFromAFileDropsItsPixelsOnceOnTheDevice) {
    testsupport::TempContent dir;
    auto tex = Texture::LoadFile(WriteStripes(dir, 8, 64)); // small: decoded whole, red
    ASSERT_TRUE(tex);
    auto picture = tex.Value();
    AddRect(list, picture, {0, 0, 64, 64}, Color::White());
    target->Render(list);
    EXPECT_TRUE(picture->PixelsReleased());
    EXPECT_TRUE(picture->HasPixels());
    target->Render(list);
    ExpectNear(At(8, 8), {255, 0, 0}); // from the device copy

    target->Renderer().DeviceReset();
    target->Render(list);
    ExpectNear(At(8, 8), {255, 0, 0});
    EXPECT_TRUE(picture->PixelsReleased());

    list.Clear();
    AddRect(list, picture, {0, 0, 64, 64}, Color::White(), RenderMaterial::Grey);
    target->Render(list);
    ExpectNear(At(8, 8), {76, 76, 76}); // red's luma, from pixels decoded again
    EXPECT_EQ(picture->Pixels().size(), picture->DecodedBytes());

    // Changed pixels are the only copy: they stay.
    picture->MutablePixels()[0] = 0;
    target->Render(list);
    EXPECT_FALSE(picture->PixelsReleased());
    EXPECT_EQ(picture->Pixels().size(), picture->DecodedBytes());

    // The file gone while released: one error, and the picture draws nothing.
    auto other = Texture::LoadFile(dir.Dir() / "stripes.png").Value();
    list.Clear();
    AddRect(list, other, {0, 0, 64, 64}, Color::White());
    target->Render(list);
    ASSERT_TRUE(other->PixelsReleased());
    std::filesystem::remove(dir.Dir() / "stripes.png");
    testsupport::CapturedLog log;
    target->Renderer().DeviceReset();
    target->Render(list);
    target->Render(list);
    EXPECT_EQ(std::count_if(
                  log.Lines().begin(), log.Lines().end(),
                  [](const auto& l) { return l.text.find("stripes.png") != std::string::npos; }),
              1);
    EXPECT_FALSE(other->HasPixels());
    ExpectNear(At(8, 8), {0, 0, 0});
}

// With a software renderer the memory of a streamed picture's tiles is faulted in off the main
// thread while it decodes, and the tiles' textures are made in it.
TEST_F(SdlRendererTest, StreamedPictureTilesUseMemoryFaultedInAhead) {
    sdltexturememory::Install();
    testsupport::TempContent dir;
    target->Renderer().SetWaitForPictures(false);
    std::size_t inUse = sdltexturememory::BlocksInUse();
    // The first tile is 160 x 2048 (1.25 MB, reserved); the second is too small to be.
    auto tall = StreamedStripes(dir, 160, Texture::STREAM_TILE + 300);
    ASSERT_TRUE(tall);
    AddRect(list, tall, {0, 0, 64, 64}, Color::White());
    for (int frame = 0; frame < 2000 && !tall->PixelsReleased(); ++frame) {
        target->Render(list);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(tall->PixelsReleased());
    target->Render(list);
    ExpectNear(At(30, 5), {255, 0, 0});
    ExpectNear(At(30, 62), {0, 255, 0});
    EXPECT_EQ(sdltexturememory::BlocksInUse(), inUse + 1);
    EXPECT_EQ(sdltexturememory::ReservedBytes(), 0u);
    list.Clear();
    tall.reset();
    target->Render(list); // frees the device copy, and with it the block
    EXPECT_EQ(sdltexturememory::BlocksInUse(), inUse);
}

// A strip map decodes straight into its locked tiles; left halfway (the level closed), the tiles
// go only after the workers stop writing into them (run under ASan), and nothing is drawn.
TEST_F(SdlRendererTest, AMapLeftWhileItDecodesIntoItsTilesIsSafe) {
    testsupport::TempContent dir;
    target->Renderer().SetWaitForPictures(false);
    const int w = 300, h = 3 * Texture::STREAM_TILE;
    std::filesystem::path file = dir.Dir() / "map.png";
    ASSERT_EQ(strippng::Write(file, w, h,
                              [&](int y, std::uint8_t* row) {
                                  for (int x = 0; x < w; ++x) {
                                      std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
                                      p[0] = static_cast<std::uint8_t>(y), p[1] = 40, p[2] = 90;
                                      p[3] = 255;
                                  }
                              }),
              "");
    for (int framesBeforeLeaving : {1, 2, 4}) {
        auto map = Texture::StreamFile(file).Value();
        list.Clear();
        AddRect(list, map, {0, 0, 64, 64}, Color::White());
        for (int f = 0; f < framesBeforeLeaving; ++f) {
            target->Render(list);
        }
        list.Clear();
        map.reset();
        target->Render(list);
        EXPECT_EQ(target->Renderer().DeviceTextureCount(), 0);
    }
    // Drawn to the end, it is all there.
    auto map = Texture::StreamFile(file).Value();
    list.Clear();
    AddRect(list, map, {0, 0, 64, 64}, Color::White());
    for (int f = 0; f < 2000 && !map->PixelsReleased(); ++f) {
        target->Render(list);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    target->Render(list);
    EXPECT_TRUE(map->PixelsReleased());
    // A tile down the map each: its pixels, not a fill.
    for (int y : {0, 32, 63}) {
        Color32 c = At(32, y);
        EXPECT_NEAR(c.g, 40, 2) << y;
        EXPECT_NEAR(c.b, 90, 2) << y;
    }
}

// The grey look of a streamed picture comes from its worker; headless frames wait for it.
TEST_F(SdlRendererTest, StreamedPictureInGreyWaitsHeadless) {
    testsupport::TempContent dir;
    auto tall = StreamedStripes(dir, 8, Texture::STREAM_TILE + 100);
    ASSERT_TRUE(tall);
    AddRect(list, tall, {0, 0, 64, 64}, Color::White(), RenderMaterial::Grey);
    target->Render(list); // no wait by the test: the frame itself waits
    ExpectNear(At(30, 5), {76, 76, 76});
    ExpectNear(At(30, 62), {150, 150, 150});
    EXPECT_TRUE(tall->PixelsReleased());

    // A second headless target draws it in its first frame too, streaming it again.
    auto second = OffscreenTarget::Create(64, 64, "");
    ASSERT_TRUE(second);
    second.Value()->Render(list);
    ExpectNear(second.Value()->PixelAt(30, 5), {76, 76, 76});
    EXPECT_TRUE(tall->PixelsReleased());
}

// A strip map drawn at 1:1 where four tiles meet: each band lands on its own rows of its tiles,
// in colour and in the grey look made in place, pixel for pixel.
TEST_F(SdlRendererTest, StreamedStripMapLandsPixelForPixelAcrossTiles) {
    testsupport::TempContent dir;
    const int size = Texture::STREAM_TILE + 52, from = Texture::STREAM_TILE - 32;
    auto source = [](int x, int y) {
        return Color32{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                       static_cast<std::uint8_t>(x + y * 3), 255};
    };
    std::filesystem::path file = dir.Dir() / "map.png";
    ASSERT_EQ(strippng::Write(file, size, size,
                              [&](int y, std::uint8_t* row) {
                                  for (int x = 0; x < size; ++x) {
                                      Color32 c = source(x, y);
                                      std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
                                      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
                                  }
                              }),
              "");
    for (RenderMaterial material : {RenderMaterial::Default, RenderMaterial::Grey}) {
        bool grey = material == RenderMaterial::Grey;
        SCOPED_TRACE(grey ? "grey" : "colour");
        auto map = Texture::StreamFile(file);
        ASSERT_TRUE(map && (*map)->IsStreamed());
        list.Clear();
        AddRect(list, *map,
                {static_cast<float>(-from), static_cast<float>(-from), static_cast<float>(size),
                 static_cast<float>(size)},
                Color::White(), material);
        target->Render(list); // headless: waits for every band
        EXPECT_TRUE((*map)->PixelsReleased());
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                Color32 want = source(from + x, from + y);
                if (grey) {
                    auto l = static_cast<std::uint8_t>(
                        (77 * want.r + 150 * want.g + 29 * want.b + 128) >> 8);
                    want = {l, l, l, 255};
                }
                Color32 got = At(x, y);
                wrong += std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 ||
                         std::abs(got.b - want.b) > 2;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}
