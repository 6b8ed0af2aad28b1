// Drawing one frame of a level in play at 1080 x 1920 (16 map tiles, 50 cats, a HUD of 60 UI
// elements of which 20 texts, 100 particles), against a frame that only clears and presents,
// measured in the same run. On the window's renderer when a display is there (the OpenGL
// renderer under Xvfb: run scripts/bench-window), and always on the software renderer that
// draws headless screenshots.
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

std::shared_ptr<Texture> Picture(int w, int h, int seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7 + seed * 31);
            p[1] = static_cast<std::uint8_t>(y * 5 + seed * 17);
            p[2] = static_cast<std::uint8_t>((x ^ y) + seed);
            // Sprites have soft transparent edges, the map is opaque.
            p[3] = seed < 100 ? 255
                              : static_cast<std::uint8_t>(
                                    std::min(255, 4 * std::min({x, y, w - 1 - x, h - 1 - y})));
        }
    }
    return Texture::FromPixels("bench" + std::to_string(seed), w, h, std::move(px));
}

void Quad(RenderList& list, const std::shared_ptr<Texture>& t, Rect r, Color c,
          RenderMaterial m = RenderMaterial::Default, ClipRect clip = {}) {
    Vec2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(t, corners, uvs, c, m, clip);
}

struct Frame {
    std::vector<std::shared_ptr<Texture>> textures;
    RenderList list;

    Frame() {
        list.width = WIDTH;
        list.height = HEIGHT;
        list.clearColor = {0.2f, 0.2f, 0.25f, 1};
        // The map: 16 tiles of 1024 x 1024, a 4096 x 4096 picture, panned so part of it shows.
        for (int i = 0; i < 16; ++i) {
            textures.push_back(Picture(1024, 1024, i));
            float x = static_cast<float>(i % 4) * 1024 - 1500,
                  y = static_cast<float>(i / 4) * 1024 - 1100;
            Quad(list, textures.back(), {x, y, 1024, 1024}, Color::White());
        }
        // 50 cats from 10 pictures, half of them grey (not found yet in a legendary level).
        std::vector<std::shared_ptr<Texture>> cats;
        for (int i = 0; i < 10; ++i) {
            cats.push_back(Picture(256, 256, 100 + i));
        }
        for (int i = 0; i < 50; ++i) {
            float x = static_cast<float>((i * 197) % 1000),
                  y = static_cast<float>((i * 331) % 1800);
            Quad(list, cats[i % 10], {x, y, 160, 160}, Color::White(),
                 i % 2 ? RenderMaterial::Grey : RenderMaterial::Default);
        }
        // 100 particles of one small picture, tinted and fading.
        auto spark = Picture(32, 32, 200);
        for (int i = 0; i < 100; ++i) {
            float a = static_cast<float>(i) * 0.7f;
            Quad(list, spark, {540 + 300 * std::cos(a), 960 + 300 * std::sin(a), 24, 24},
                 {1, 0.8f, 0.3f, static_cast<float>(i % 10) / 10});
        }
        // The HUD: 40 images from 8 pictures (some masked) and 20 texts.
        std::vector<std::shared_ptr<Texture>> ui;
        for (int i = 0; i < 8; ++i) {
            ui.push_back(Picture(128, 128, 300 + i));
        }
        ClipRect mask{true, 0, 1700, 1080, 220};
        for (int i = 0; i < 40; ++i) {
            float x = static_cast<float>((i % 10) * 105),
                  y = i < 20 ? 20.0f + (i / 10) * 110 : 1720.0f + ((i - 20) / 10) * 100;
            Quad(list, ui[i % 8], {x, y, 96, 96}, Color::White(), RenderMaterial::Default,
                 i >= 20 ? mask : ClipRect{});
        }
        for (int i = 0; i < 20; ++i) {
            TextDraw text;
            text.text =
                i % 4 == 0 ? "Level " + std::to_string(i + 1) : std::to_string(i * 7) + "/50";
            text.fontSize = 36 + (i % 3) * 8;
            text.color = {1, 1, 1, 1};
            text.box = {static_cast<float>((i % 5) * 210), static_cast<float>(250 + (i / 5) * 60),
                        200, 56};
            list.AddText(text, {});
        }
        textures.insert(textures.end(), cats.begin(), cats.end());
        textures.insert(textures.end(), ui.begin(), ui.end());
        textures.push_back(spark);
    }
};

Frame& TheFrame() {
    static Frame frame;
    return frame;
}

RenderList& EmptyList() {
    static RenderList list = [] {
        RenderList l;
        l.width = WIDTH;
        l.height = HEIGHT;
        return l;
    }();
    return list;
}

std::filesystem::path Font() {
    return SdlTextCache::DefaultFontPath(CATSEEK_CONTENT_DIR);
}

// The window: a 1080 x 1920 window on the display's accelerated renderer, vertical sync off.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::string name;

    Window() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        window = SDL_CreateWindow("catseek bench", 0, 0, WIDTH, HEIGHT, 0);
        sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (sdl) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(sdl, &info);
            name = info.name;
            renderer = std::make_unique<SdlRenderer>(sdl, Font());
        }
    }
    ~Window() {
        renderer.reset();
        if (sdl) {
            SDL_DestroyRenderer(sdl);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }
};

Window& TheWindow() {
    static Window window;
    return window;
}

void RunWindow(benchmark::State& state, RenderList& list, bool present = true) {
    Window& w = TheWindow();
    if (!w.renderer) {
        state.SkipWithError("no display with an accelerated renderer (run scripts/bench-window)");
        return;
    }
    w.renderer->Draw(list); // uploads and text rendering happen once, before timing
    SDL_RenderPresent(w.sdl);
    for (auto _ : state) {
        w.renderer->Draw(list);
        if (present) {
            SDL_RenderPresent(w.sdl);
        } else {
            SDL_RenderFlush(w.sdl);
        }
    }
    state.SetLabel(w.name);
    if (!present) {
        SDL_RenderPresent(w.sdl); // the frames drawn stay undisplayed
    }
}

void BM_WindowFrame(benchmark::State& state) {
    RunWindow(state, TheFrame().list);
}
// Without the present: what building and submitting the frame costs, apart from the copy of
// the finished 1080 x 1920 picture to the X server that a software GL does on every present.
void BM_WindowSubmit(benchmark::State& state) {
    RunWindow(state, TheFrame().list, false);
}
void BM_WindowClearOnly(benchmark::State& state) {
    RunWindow(state, EmptyList());
}

void RunSoftware(benchmark::State& state, RenderList& list) {
    auto target = OffscreenTarget::Create(WIDTH, HEIGHT, Font());
    if (!target) {
        state.SkipWithError(target.Error().c_str());
        return;
    }
    target.Value()->Render(list);
    for (auto _ : state) {
        target.Value()->Render(list);
    }
    state.SetLabel("software");
}

void BM_SoftwareFrame(benchmark::State& state) {
    RunSoftware(state, TheFrame().list);
}
void BM_SoftwareClearOnly(benchmark::State& state) {
    RunSoftware(state, EmptyList());
}

} // namespace

// Process CPU time counts the GL driver's threads too (llvmpipe rasterises on the CPU).
BENCHMARK(BM_WindowClearOnly)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The main thread alone: what the game's own thread spends to submit a frame.
BENCHMARK(BM_WindowClearOnly)
    ->Name("BM_WindowClearOnly/main_thread_cpu")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowFrame)
    ->Name("BM_WindowFrame/main_thread_cpu")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowSubmit)
    ->Name("BM_WindowSubmit/main_thread_cpu")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareClearOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
