/*
 * Tests pixel operations on textures by writing small images as rows of characters and turning the
 * results back into rows. Draw and Rows are the two halves of that path, with the first string as
 * y = 0 in both, so an expected picture reads like the input. Crop, outline, recolour, merge, cut
 * and outline-walk results are compared this way or as pixel lists. The remaining tests save and
 * reload a PNG and capture part of a supplied frame, with a fixed clock making the file name
 * predictable.
 */
#include "kit/textures/KitTexture.h"

#include "engine/base/DeviceClock.h"
#include "engine/device/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "kit/gui/KitScreenshot.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using engine::Color;
using kit::KitPixel;
using kit::KitTexture;

namespace {

const Color CLEAR = Color::Clear();
const Color WHITE = Color::White();
const Color RED{1, 0, 0, 1};
const Color HALF{1, 1, 1, 0.5f};

// A texture drawn from rows of characters, the first row being y = 0: '.' clear, '#' white,
// 'r' red, 'h' half-transparent white, 'k' black.
KitTexture::TexturePtr Draw(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row, and the others must
    // have the same length.
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::vector<Color> colors;
    for (const std::string& row : rows) {
        for (char c : row) {
            colors.push_back(c == '#'   ? WHITE
                             : c == 'r' ? RED
                             : c == 'h' ? HALF
                             : c == 'k' ? Color::Black()
                                        : CLEAR);
        }
    }
    return KitTexture::CreateTextureFromColor(colors, w, h);
}

// The texture as rows of characters again ('o' for any other colour).
std::vector<std::string> Rows(const KitTexture::TexturePtr& t) {
    std::vector<std::string> rows;
    for (int y = 0; y < t->height(); ++y) {
        std::string row;
        for (int x = 0; x < t->width(); ++x) {
            Color c = KitTexture::GetPixel(*t, x, y);
            // Alpha is tested first, so a fully transparent pixel reads as '.' whatever colour it
            // carries. Black has no character here and comes back as 'o'.
            row += c.a == 0                          ? '.'
                   : KitTexture::SameColor(c, WHITE) ? '#'
                   : KitTexture::SameColor(c, RED)   ? 'r'
                                                     : 'o';
        }
        rows.push_back(row);
    }
    return rows;
}

using Rowset = std::vector<std::string>;

TEST(KitTextureTest, CropOutlineRecolourAndMerge) {
    // The last column and row of the bounds are left out; semi-transparent shapes have no maxX.
    EXPECT_EQ(
        Rows(KitTexture::CropTransparencyOfTexture(Draw({"....", ".##.", ".##.", "...."}), 0.5f)),
        (Rowset{"#"}));
    // Although alpha 0.5 is above the 0.1 passed in, no box is found and the input texture itself
    // is returned, as the pointer comparison shows.
    auto faint = Draw({"hh", "hh"});
    EXPECT_EQ(KitTexture::CropTransparencyOfTexture(faint, 0.1f), faint);

    auto dot = Draw({".....", ".....", "..r..", ".....", "....."});
    // A width of 1 colours the eight neighbours, diagonals included. The last argument, set to
    // true in the next check, leaves out the shape and keeps just the ring.
    EXPECT_EQ(Rows(KitTexture::MakeOutlineTexture(dot, 1, WHITE, false)),
              (Rowset{".....", ".###.", ".#r#.", ".###.", "....."}));
    EXPECT_EQ(Rows(KitTexture::MakeOutlineTexture(dot, 1, WHITE, true)),
              (Rowset{".....", ".###.", ".#.#.", ".###.", "....."}));

    // The half-transparent pixel counts as part of the shape and is recoloured, while clear pixels
    // stay clear.
    auto recoloured = KitTexture::SetColorTexture(Draw({"#r.", "h.."}), RED);
    EXPECT_EQ(Rows(recoloured), (Rowset{"rr.", "r.."}));

    // The null layer is skipped, and the result is 3x2, as wide as the widest layer. At (0,0) the
    // half-transparent pixel lands on red and white and reads as 'o'; at (1,0) the third layer is
    // clear, so the white below remains.
    auto merged =
        KitTexture::MergeTexture({Draw({"##", "##"}), nullptr, Draw({"r..", "..."}), Draw({"h"})});
    EXPECT_EQ(Rows(merged), (Rowset{"o#.", "##."})); // later layers win where visible
    EXPECT_EQ(KitTexture::MergeTexture({}), nullptr);
}

TEST(KitTextureTest, AutoCutSplitsBrightShapesInSeedOrder) {
    // Each part keeps the full 6x3 size with just its own shape drawn. The black pixels touch the
    // white bar but are not bright, so they neither join it nor form a third part. The white bar
    // comes first because it is met in row 0.
    auto parts = KitTexture::AutoCutTexture(Draw({"..#...", "..#..r", "kk#..r"}));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(Rows(parts[0]), (Rowset{"..#...", "..#...", "..#..."}));
    EXPECT_EQ(Rows(parts[1]), (Rowset{"......", ".....r", ".....r"}));
}

TEST(KitTextureTest, OutlinePixelsAndTheirWalk) {
    auto square = Draw({"....", ".##.", ".##.", "...."});
    EXPECT_EQ(KitTexture::GetTextureOutline(square),
              (std::vector<KitPixel>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // The outline above is listed row by row. The walk swaps the last two pixels so that each one
    // adjoins the next around the square.
    EXPECT_EQ(KitTexture::SortOutlinePixelsByClockwise(square),
              (std::vector<KitPixel>{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
    auto transparent = KitTexture::GetTransparentOutlinePixels(Draw({"...", ".#.", "..."}));
    EXPECT_TRUE(transparent.empty()); // the border is never listed
    // The shape is at (2,2). Its clear neighbours with x or y equal to 3 lie on the border and
    // drop out, leaving three. They are listed column by column, unlike the row order of
    // GetTextureOutline.
    EXPECT_EQ(KitTexture::GetTransparentOutlinePixels(Draw({"....", "....", "..#.", "...."})),
              (std::vector<KitPixel>{{1, 1}, {1, 2}, {2, 1}}));
    // This pixel is clear but lies beside the square's edge, and it still counts. Fractional
    // positions are accepted too.
    EXPECT_TRUE(KitTexture::IsOnOutline(square, {0, 2}));
    EXPECT_TRUE(KitTexture::IsOnOutline(square, {1.7f, 1.2f}));
    // The centre of a solid block has no clear neighbour, so it is not on the outline.
    EXPECT_FALSE(KitTexture::IsOnOutline(Draw({"###", "###", "###"}), {1, 1}));
}

TEST(KitTextureTest, SpritesAndPngFiles) {
    auto sprite = KitTexture::CreateSprite({WHITE, RED}, 2, 1);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pixelsPerUnit(), 72);
    // One colour cannot fill 2x1 pixels, so the result is null.
    EXPECT_EQ(KitTexture::CreateSprite({WHITE}, 2, 1), nullptr);
    auto dir = std::filesystem::temp_directory_path() / "catseek-kittexture" / "deeper";
    // Removing the parent first means that saving has to create both folders, even if an earlier
    // run left them behind.
    std::filesystem::remove_all(dir.parent_path());
    auto t = Draw({"#r", ".."});
    ASSERT_TRUE(KitTexture::SaveTexture(*t, dir / "t.png"));
    auto back = engine::Texture::LoadFile(dir / "t.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(Rows(back.Value()), Rows(t));
    std::filesystem::remove_all(dir.parent_path());
}

TEST(KitScreenshotTest, CapturesFromTheFrameAndNamesFilesByTheLocalTime) {
    testsupport::TestApp app;
    auto frame = Draw({"r#..", "....", "...."}); // bottom row red and white
    engine::ScreenCapture::Current().SetProvider([frame] { return frame; });
    auto& shooter = engine::GameObject::Create("Shot").AddComponent<kit::KitScreenshot>();
    auto shot = shooter.Capture({0, 0, 2, 1});
    ASSERT_TRUE(shot);
    // The rectangle is x, y, width, height counted from the bottom row, so it picks the two
    // coloured pixels.
    EXPECT_EQ(Rows(shot), (Rowset{"r#"}));
    EXPECT_EQ(shooter.screenShot, shot);
    // This rectangle starts outside the 4x3 frame, so there is nothing to capture.
    EXPECT_EQ(shooter.Capture({5, 5, 2, 2}), nullptr);

    // The instant is 08:00 UTC, and the offset of 3600 seconds makes the file name say 09-00-00.
    engine::DeviceClock::Install(std::make_unique<engine::FixedClock>(1'800'000'000, 3600));
    kit::KitScreenshot::dataFolder = "/data";
    EXPECT_EQ(kit::KitScreenshot::ScreenshotName("linux", 540, 960),
              "/data/screenshots/_linuxscreen_540x960_2027-01-15_09-00-00.png");
    engine::DeviceClock::Install(nullptr);
}

} // namespace
