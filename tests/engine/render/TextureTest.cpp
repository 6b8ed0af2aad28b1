#include "engine/render/Texture.h"
#include "engine/render/StripPng.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace engine;

namespace {

// A picture whose every pixel is distinct enough to catch a misplaced row or channel; its blue
// is noise, so the file does not shrink to nothing and a cut lands part-way through the rows.
std::vector<std::uint8_t> Pattern(int w, int h, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y);
            noise = noise * 1664525u + 1013904223u;
            p[2] = static_cast<std::uint8_t>(noise >> 24), p[3] = alpha;
        }
    }
    return px;
}

std::filesystem::path WritePng(const testsupport::TempContent& dir, const std::string& name, int w,
                               int h, std::vector<std::uint8_t> px) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    std::filesystem::path file = dir.Dir() / (name + ".png");
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return file;
}

std::filesystem::path WriteStrips(const testsupport::TempContent& dir, const std::string& name,
                                  int w, int h, const std::vector<std::uint8_t>& px) {
    std::filesystem::path file = dir.Dir() / (name + ".png");
    auto stride = static_cast<std::size_t>(w) * 4;
    EXPECT_EQ(strippng::Write(file, w, h,
                              [&](int y, std::uint8_t* row) {
                                  std::copy_n(px.data() + stride * y, stride, row);
                              }),
              "");
    return file;
}

int WaitForRows(Texture& t) {
    for (int i = 0; i < 20000 && t.ReadyRows() < t.height(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return t.ReadyRows();
}

} // namespace

// Big and small pictures decode to the same bytes, whether streamed or not; the grey look of a
// streamed one is the luma of its pixels.
TEST(TextureTest, StreamedAndDirectDecodesAgree) {
    testsupport::TempContent dir;
    auto px = Pattern(2100, 24);
    auto file = WritePng(dir, "wide", 2100, 24, px);

    auto direct = Texture::LoadFile(file);
    ASSERT_TRUE(direct) << direct.Error();
    EXPECT_TRUE(std::equal(px.begin(), px.end(), (*direct)->Pixels().begin()));
    EXPECT_FALSE((*direct)->IsStreamed());

    auto streamed = Texture::StreamFile(file);
    ASSERT_TRUE(streamed) << streamed.Error();
    Texture& t = **streamed;
    EXPECT_TRUE(t.IsStreamed());
    EXPECT_EQ(t.width(), 2100);
    t.WantColour();
    t.WantGrey();
    ASSERT_EQ(WaitForRows(t), 24);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), t.Pixels().begin()));
    EXPECT_FALSE(t.HasTranslucency());
    for (int i = 0; i < 2000 && t.GreyReadyRows() < 24; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(t.GreyReadyRows(), 24);
    std::size_t at = (10u * 2100 + 300) * 4;
    int luma = (77 * px[at] + 150 * px[at + 1] + 29 * px[at + 2] + 128) >> 8;
    EXPECT_EQ(t.GreyPixels()[at], luma);
    EXPECT_EQ(t.GreyPixels()[at + 3], 255);

    // Drawn grey only: the grey look is made in place and no colour copy is kept.
    auto greyOnly = Texture::StreamFile(file);
    ASSERT_TRUE(greyOnly);
    (*greyOnly)->WantGrey();
    ASSERT_EQ(WaitForRows(**greyOnly), 24);
    EXPECT_TRUE((*greyOnly)->GreyOnly());
    EXPECT_FALSE((*greyOnly)->RowsReady(0, 24));
    EXPECT_TRUE((*greyOnly)->Pixels().empty());
    EXPECT_TRUE(std::equal(t.GreyPixels().begin(), t.GreyPixels().end(),
                           (*greyOnly)->GreyPixels().begin()));

    // Released once the devices hold it, and streamed again when one needs it back.
    t.ReleasePixels();
    EXPECT_TRUE(t.PixelsReleased());
    EXPECT_FALSE(t.HasPixels());
    t.Redecode();
    ASSERT_EQ(WaitForRows(t), 24);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), t.Pixels().begin()));

    // A small picture is decoded at once, never streamed.
    auto small = Texture::StreamFile(WritePng(dir, "small", 8, 8, Pattern(8, 8, 100)));
    ASSERT_TRUE(small);
    EXPECT_FALSE((*small)->IsStreamed());
    EXPECT_EQ((*small)->Pixels()[3], 100);
}

TEST(TextureTest, BadFilesFailOrFillNamingFileAndTiles) {
    testsupport::TempContent dir;
    EXPECT_FALSE(Texture::StreamFile(dir.Dir() / "missing.png"));
    dir.Write("text.png", "not a picture at all, just some words");
    auto text = Texture::StreamFile(dir.Dir() / "text.png");
    ASSERT_FALSE(text);
    EXPECT_NE(text.Error().find("text.png"), std::string::npos);

    // Cut short: the rows before the cut are kept, the rest is a neutral fill, logged once.
    auto file = WritePng(dir, "cut", 16, 4200, Pattern(16, 4200));
    std::filesystem::resize_file(file, std::filesystem::file_size(file) * 7 / 10);
    EXPECT_FALSE(Texture::LoadFile(file));
    testsupport::CapturedLog log;
    auto cut = Texture::StreamFile(file);
    ASSERT_TRUE(cut) << cut.Error();
    ASSERT_EQ(WaitForRows(**cut), 4200);
    const PixelBuffer& px = (*cut)->Pixels();
    EXPECT_EQ(px[1], 0);                                 // row 0 decoded
    EXPECT_EQ(px[px.size() - 4], Texture::NEUTRAL_FILL); // the last row is filled
    EXPECT_EQ(px[px.size() - 1], 255);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cut.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(0, 2)")); // the third band of tiles
    (*cut)->ReadyRows();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A picture dropped (or unloaded) while its worker decodes: the work stops, nothing leaks.
TEST(TextureTest, DroppedWhileDecodingStopsTheWork) {
    testsupport::TempContent dir;
    auto file = WritePng(dir, "tall", 64, 4200, Pattern(64, 4200));
    for (int i = 0; i < 4; ++i) {
        auto t = Texture::StreamFile(file);
        ASSERT_TRUE(t);
        if (i % 2) {
            (*t)->Unload();
            EXPECT_TRUE((*t)->IsUnloaded());
            EXPECT_FALSE((*t)->HasPixels());
        }
    }
    auto last = Texture::StreamFile(file);
    ASSERT_TRUE(last);
    EXPECT_EQ(WaitForRows(**last), 4200); // the pool still works after the cancelled jobs
}

// A strip PNG is an ordinary PNG (libpng reads it whole) whose strips decode apart into the
// same bytes; a damaged or missing strip is a neutral fill over its own rows only, and the log
// names the file and the tiles.
TEST(TextureTest, StripPicturesDecodeApartAndLoseOnlyADamagedStrip) {
    testsupport::TempContent dir;
    const int w = 24, h = 4200; // 17 strips of 256 rows, the last one short
    auto px = Pattern(w, h, 200);
    auto file = WriteStrips(dir, "strips", w, h, px);
    auto whole = Texture::LoadFile(file);
    ASSERT_TRUE(whole) << whole.Error();
    EXPECT_TRUE(std::equal(px.begin(), px.end(), (*whole)->Pixels().begin()));
    auto streamed = Texture::StreamFile(file);
    ASSERT_TRUE(streamed);
    ASSERT_EQ(WaitForRows(**streamed), h);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), (*streamed)->Pixels().begin()));
    EXPECT_TRUE((*streamed)->HasTranslucency());

    auto stripOf = [&](const std::filesystem::path& f, std::size_t s) {
        std::string why;
        auto opened = strippng::Open(f, why);
        EXPECT_TRUE(opened) << why;
        return opened ? opened->strips.at(s) : strippng::File::Strip{};
    };
    auto stride = static_cast<std::size_t>(w) * 4;
    auto rowIs = [&](const PixelBuffer& got, int y, bool original) {
        const std::uint8_t* row = got.data() + stride * y;
        return original ? std::equal(row, row + stride, px.data() + stride * y)
                        : row[0] == Texture::NEUTRAL_FILL && row[3] == 255;
    };
    struct Case {
        const char* name;
        int firstBadRow;  // rows from here on are filled
        int firstGoodRow; // and good again from here (h: to the end)
        const char* tile;
    };
    for (Case c :
         {Case{"flipped", 9 * 256, 10 * 256, "(0, 1)"}, Case{"cut", 5 * 256, h, "(0, 2)"}}) {
        SCOPED_TRACE(c.name);
        auto bad = dir.Dir() / (std::string(c.name) + ".png");
        std::filesystem::copy_file(file, bad);
        if (std::string(c.name) == "flipped") {
            std::fstream f(bad, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(stripOf(bad, 9).offset + 5));
            f.put('\x5a');
        } else {
            std::filesystem::resize_file(bad, stripOf(bad, 5).offset + 3);
        }
        testsupport::CapturedLog log;
        auto t = Texture::StreamFile(bad);
        ASSERT_TRUE(t) << t.Error();
        ASSERT_EQ(WaitForRows(**t), h);
        const PixelBuffer& got = (*t)->Pixels();
        for (int y :
             {0, c.firstBadRow - 1, c.firstBadRow, c.firstGoodRow - 1, c.firstGoodRow, h - 1}) {
            if (y < h) {
                EXPECT_TRUE(rowIs(got, y, y < c.firstBadRow || y >= c.firstGoodRow)) << y;
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.name) + ".png"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.tile));
    }
}
