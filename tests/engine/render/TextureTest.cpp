#include "engine/render/Texture.h"
#include "engine/render/StripPng.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

// Takes every band of a streamed picture as a renderer would, copying out one look, until the
// stream is released; empty when that look is not made.
std::vector<std::uint8_t> Drain(Texture& t, bool grey = false) {
    std::vector<std::uint8_t> out(t.DecodedBytes());
    auto stride = static_cast<std::size_t>(t.width()) * 4;
    bool made = false;
    for (int i = 0; i < 20000 && !t.PixelsReleased(); ++i) {
        bool took = false;
        for (int b = 0; b < t.BandCount(); ++b) {
            Texture::Band band;
            if (t.TakeBand(b, band)) {
                if (const std::uint8_t* px = grey ? band.grey : band.colour) {
                    std::copy_n(px, stride * (band.end - band.first),
                                out.data() + stride * band.first);
                    made = true;
                }
                t.BandUploaded(b);
                took = true;
            }
        }
        if (!took) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_TRUE(t.PixelsReleased());
    return made ? out : std::vector<std::uint8_t>();
}

} // namespace

// Big and small pictures decode to the same bytes, whether streamed or not; the grey look of a
// streamed one is the luma of its pixels, made beside the colours or, drawn grey only, in place.
TEST(TextureTest, StreamedAndDirectDecodesAgree) {
    testsupport::TempContent dir;
    auto px = Pattern(2100, 600);
    auto file = WritePng(dir, "wide", 2100, 600, px);

    auto direct = Texture::LoadFile(file);
    ASSERT_TRUE(direct) << direct.Error();
    EXPECT_TRUE(std::equal(px.begin(), px.end(), (*direct)->Pixels().begin()));
    EXPECT_FALSE((*direct)->IsStreamed());

    auto streamed = Texture::StreamFile(file);
    ASSERT_TRUE(streamed) << streamed.Error();
    Texture& t = **streamed;
    EXPECT_TRUE(t.IsStreamed());
    EXPECT_TRUE(t.Pixels().empty()); // its pixels come as bands
    EXPECT_EQ(t.width(), 2100);
    EXPECT_EQ(t.BandCount(), 3);
    t.WantColour();
    t.WantGrey();
    EXPECT_TRUE(t.Makes(false) && t.Makes(true));
    std::vector<std::uint8_t> grey;
    {
        // Both looks come in the same bands.
        std::vector<std::uint8_t> colour(t.DecodedBytes());
        grey.resize(t.DecodedBytes());
        std::size_t stride = 2100 * 4;
        for (int i = 0; i < 20000 && !t.PixelsReleased(); ++i) {
            for (int b = 0; b < t.BandCount(); ++b) {
                Texture::Band band;
                if (t.TakeBand(b, band)) {
                    ASSERT_TRUE(band.colour && band.grey);
                    std::size_t n = stride * (band.end - band.first);
                    std::copy_n(band.colour, n, colour.data() + stride * band.first);
                    std::copy_n(band.grey, n, grey.data() + stride * band.first);
                    t.BandUploaded(b);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(std::equal(px.begin(), px.end(), colour.begin()));
    }
    EXPECT_FALSE(t.HasTranslucency());
    EXPECT_EQ(t.ReadyRows(), 600);
    std::size_t at = (300u * 2100 + 300) * 4;
    int luma = (77 * px[at] + 150 * px[at + 1] + 29 * px[at + 2] + 128) >> 8;
    EXPECT_EQ(grey[at], luma);
    EXPECT_EQ(grey[at + 3], 255);

    // Drawn grey only: the grey look is made in place and no colour is decoded beside it.
    auto greyOnly = Texture::StreamFile(file);
    ASSERT_TRUE(greyOnly);
    (*greyOnly)->WantGrey();
    EXPECT_FALSE((*greyOnly)->Makes(false));
    EXPECT_EQ(Drain(**greyOnly, true), grey);
    EXPECT_TRUE(Drain(**greyOnly, false).empty());

    // Released once the bands are handed back, and streamed again when asked.
    t.Redecode();
    EXPECT_FALSE(t.PixelsReleased());
    auto again = Drain(t);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), again.begin()));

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
    auto px = Drain(**cut);
    ASSERT_EQ(px.size(), (*cut)->DecodedBytes());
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
    EXPECT_EQ(Drain(**last).size(), (*last)->DecodedBytes()); // the pool works after the cancels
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
    EXPECT_EQ(Drain(**streamed), px);
    EXPECT_TRUE((*streamed)->HasTranslucency());

    auto stripOf = [&](const std::filesystem::path& f, std::size_t s) {
        std::string why;
        auto opened = strippng::Open(f, why);
        EXPECT_TRUE(opened) << why;
        return opened ? opened->strips.at(s) : strippng::File::Strip{};
    };
    auto stride = static_cast<std::size_t>(w) * 4;
    auto rowIs = [&](const std::vector<std::uint8_t>& got, int y, bool original) {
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
        auto got = Drain(**t);
        ASSERT_EQ(got.size(), px.size());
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

namespace {

// Rows a stream sent straight to its sink, in each look.
class CollectingSink final : public RowSink {
public:
    CollectingSink(int w, int h)
        : stride(static_cast<std::size_t>(w) * 4), seen(static_cast<std::size_t>(h)) {
        colour.resize(stride * h);
        grey.resize(stride * h);
    }
    void Row(int y, const std::uint8_t* c, const std::uint8_t* g) override {
        // Rows are disjoint: workers write them side by side without a lock.
        if (c) {
            std::copy_n(c, stride, colour.data() + stride * y);
        }
        if (g) {
            std::copy_n(g, stride, grey.data() + stride * y);
        }
        ++seen[static_cast<std::size_t>(y)];
    }
    std::size_t stride;
    std::vector<std::uint8_t> colour, grey;
    std::vector<std::atomic<int>> seen;
};

} // namespace

// A strip picture's rows can go from the workers straight to a sink, each once, holding no
// bands: in colour, or grey only; a damaged strip's rows arrive as the neutral fill.
TEST(TextureTest, StripRowsGoStraightToASink) {
    testsupport::TempContent dir;
    const int w = 24, h = 2548; // 10 strips, the last one short: streamed
    auto px = Pattern(w, h);
    auto file = WriteStrips(dir, "strips", w, h, px);
    std::vector<std::uint8_t> greyPx(px.size());
    for (std::size_t i = 0; i < px.size(); i += 4) {
        auto l =
            static_cast<std::uint8_t>((77 * px[i] + 150 * px[i + 1] + 29 * px[i + 2] + 128) >> 8);
        greyPx[i] = greyPx[i + 1] = greyPx[i + 2] = l;
        greyPx[i + 3] = px[i + 3];
    }
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        auto t = Texture::StreamFile(file).Value();
        grey ? t->WantGrey() : t->WantColour();
        ASSERT_TRUE(t->CanDecodeIntoSink());
        auto sink = std::make_shared<CollectingSink>(w, h);
        t->DecodeInto(sink);
        EXPECT_TRUE(Drain(*t, grey).empty()); // no band carried pixels
        EXPECT_EQ(grey ? sink->grey : sink->colour, grey ? greyPx : px);
        EXPECT_TRUE(std::all_of(sink->seen.begin(), sink->seen.end(),
                                [](const std::atomic<int>& n) { return n == 1; }));
        EXPECT_FALSE(t->CanDecodeIntoSink()); // the stream has gone
    }

    auto bad = dir.Dir() / "flipped.png";
    std::filesystem::copy_file(file, bad);
    {
        std::string why;
        auto opened = strippng::Open(bad, why);
        ASSERT_TRUE(opened) << why;
        std::fstream f(bad, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(opened->strips.at(2).offset + 5));
        f.put('\x5a');
    }
    testsupport::CapturedLog log;
    auto t = Texture::StreamFile(bad).Value();
    auto sink = std::make_shared<CollectingSink>(w, h);
    t->DecodeInto(sink);
    Drain(*t);
    auto stride = static_cast<std::size_t>(w) * 4;
    for (int y : {0, 511, 512, 767, 768, h - 1}) {
        const std::uint8_t* row = sink->colour.data() + stride * y;
        bool damaged = y >= 512 && y < 768;
        EXPECT_EQ(damaged, row[0] == Texture::NEUTRAL_FILL && row[3] == 255 &&
                               !std::equal(row, row + stride, px.data() + stride * y))
            << y;
        EXPECT_EQ(sink->seen[static_cast<std::size_t>(y)], 1) << y;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "flipped.png"));
}
