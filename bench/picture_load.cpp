// Loading the largest map picture: the old blocking path (SDL_image, a format conversion and a
// copy into the texture) against libpng decoding straight into the texture's buffer, and the
// streamed load as the game does it (header on the main thread, decode on a worker, tiles
// filled a few per frame by the renderer). Counters: the main thread's worst frame and total
// time during a streamed load, and the resident memory it adds beyond the decoded picture.
#include "engine/render/PngDecoder.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlTextureMemory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path MapFile() {
    const char* dir = std::getenv("CATSEEK_CONTENT");
    const char* map = std::getenv("CATSEEK_MAP");
    return (dir ? fs::path(dir) : fs::path(CATSEEK_CONTENT_DIR)) / "Maps" /
           (std::string(map ? map : "Level_042") + ".png");
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of the calling thread: what the load costs the main thread, whatever else runs.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The kernel's high-water mark of resident memory, reset so it covers one load only.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
long PeakBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kb;
            break;
        }
    }
    return kb * 1024;
}

// The load the game did before: SDL_image's surface, a conversion to RGBA, a copy out of it.
void BM_ReferenceSdlImageDecode(benchmark::State& state) {
    fs::path file = MapFile();
    for (auto _ : state) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(pixels.data() + row * y,
                        static_cast<const std::uint8_t*>(rgba->pixels) +
                            static_cast<std::size_t>(rgba->pitch) * y,
                        row);
        }
        SDL_FreeSurface(rgba);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ReferenceSdlImageDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibpngDecodeIntoTexture(benchmark::State& state) {
    fs::path file = MapFile();
    for (auto _ : state) {
        auto texture = engine::Texture::LoadFile(file);
        benchmark::DoNotOptimize(texture.Value().get());
    }
}
BENCHMARK(BM_LibpngDecodeIntoTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The streamed decode alone, in wall time: a strip map decodes on the pool's workers at once.
void BM_StreamedDecode(benchmark::State& state) {
    fs::path file = MapFile();
    for (auto _ : state) {
        auto texture = engine::Texture::StreamFile(file).Value();
        // Each band handed straight back, so the decode runs at its own pace.
        while (!texture->PixelsReleased()) {
            for (int b = 0; b < texture->BandCount(); ++b) {
                engine::Texture::Band band;
                if (texture->TakeBand(b, band)) {
                    benchmark::DoNotOptimize(band.colour);
                    texture->BandUploaded(b);
                }
            }
            std::this_thread::yield();
        }
    }
    state.counters["workers"] =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
}
BENCHMARK(BM_StreamedDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The streamed load drawn in a 540x960 frame at the game's pace: the main thread renders a
// frame every 16.7 ms until every tile of the map (and its grey look, with `grey`) is filled.
void StreamedLoad(benchmark::State& state, bool grey) {
    fs::path file = MapFile();
    auto made = engine::OffscreenTarget::Create(540, 960, "");
    engine::OffscreenTarget& target = *made.Value();
    target.Renderer().SetWaitForPictures(false); // as in a window
    {
        // The game has drawn other screens before a level: the renderer's first frame is not
        // part of a load.
        engine::RenderList first;
        first.width = 540, first.height = 960;
        target.Render(first);
    }
    double worst = 0, mainThread = 0, firstMap = 0, growth = 0, decoded = 0, drawOnly = 0;
    double loadCpu = 0;
    int frames = 0;
    for (auto _ : state) {
        long before = ResidentBytes();
        ResetPeak();
        Clock::time_point start = Clock::now();
        double cpuStart = ThreadCpuMs();
        auto texture = engine::Texture::StreamFile(file).Value();
        double openCpu = ThreadCpuMs() - cpuStart;
        double uploadCpuStart = target.Renderer().StreamCpuMs();
        double busy = Ms(Clock::now() - start);
        double frameWorst = busy;
        engine::RenderList list;
        list.width = 540, list.height = 960;
        engine::Vec2 corners[4] = {{0, 0}, {540, 0}, {540, 960}, {0, 960}};
        engine::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.AddQuad(texture, corners, uvs, engine::Color::White(),
                     grey ? engine::RenderMaterial::Grey : engine::RenderMaterial::Default,
                     engine::ClipRect{});
        firstMap = 0;
        int runFrames = 0;
        do {
            Clock::time_point frame = Clock::now();
            target.Render(list);
            double took = Ms(Clock::now() - frame);
            busy += took;
            frameWorst = std::max(frameWorst, took);
            ++runFrames;
            if (firstMap == 0 && target.Renderer().HasPendingUploads() == false &&
                texture->PixelsReleased()) {
                firstMap = Ms(Clock::now() - start);
            }
            std::this_thread::sleep_until(frame + std::chrono::microseconds(16667));
        } while (!texture->PixelsReleased());
        // The load's own work on the main thread: opening the file, and the uploads.
        loadCpu = openCpu + target.Renderer().StreamCpuMs() - uploadCpuStart;
        growth = static_cast<double>(PeakBytes() - before);
        // The reference: the same frame with the map already on the device.
        Clock::time_point frame = Clock::now();
        for (int i = 0; i < 10; ++i) {
            target.Render(list);
        }
        drawOnly = Ms(Clock::now() - frame) / 10;
        worst = std::max(worst, frameWorst);
        frames = runFrames;
        mainThread += busy / static_cast<double>(state.max_iterations);
        decoded = static_cast<double>(texture->DecodedBytes());
        state.SetIterationTime(firstMap / 1000);
        list.Clear();
        texture.reset();
        target.Render(list); // frees the device copy
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["main_thread_ms"] = mainThread;
    state.counters["resident_frame_ms"] = drawOnly;
    state.counters["load_beyond_drawing_ms"] = mainThread - frames * drawOnly; // the last run's
    // worst_frame_ms is the worst of every run, main_thread_ms their mean; the rest the last run's.
    state.counters["frames"] = frames;
    // The main thread's CPU time (CLOCK_THREAD_CPUTIME_ID) opening the picture and uploading
    // its bands, the last run's.
    state.counters["load_cpu_ms"] = loadCpu;
    state.counters["peak_growth_per_picture"] = growth / decoded;
}
void BM_StreamedLoad(benchmark::State& state) {
    StreamedLoad(state, false);
}
void BM_StreamedLoadGrey(benchmark::State& state) {
    StreamedLoad(state, true);
}
// The reference for the load's main-thread CPU: a bare SDL software renderer making the map's
// 2048-pixel tiles and copying the pixels into them, as any program drawing the map must.
void BM_BareTileUpload(benchmark::State& state) {
    auto size = engine::PngDecoder::ReadSize(MapFile()).Value();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    constexpr int TILE = engine::Texture::STREAM_TILE;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(TILE) * TILE * 4, 200);
    double cpu = 0;
    for (auto _ : state) {
        std::vector<SDL_Texture*> tiles;
        double start = ThreadCpuMs();
        for (int y = 0; y < size.height; y += TILE) {
            for (int x = 0; x < size.width; x += TILE) {
                int w = std::min(TILE, size.width - x), h = std::min(TILE, size.height - y);
                SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                   SDL_TEXTUREACCESS_STATIC, w, h);
                SDL_UpdateTexture(t, nullptr, pixels.data(), TILE * 4);
                tiles.push_back(t);
            }
        }
        cpu = ThreadCpuMs() - start;
        for (SDL_Texture* t : tiles) {
            SDL_DestroyTexture(t);
        }
    }
    state.counters["load_cpu_ms"] = cpu;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_BareTileUpload)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK(BM_StreamedLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StreamedLoadGrey)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

// `--bare-present [software]`: the reference for the window's first frame, a program that opens
// a 540x960 window, presents one cleared frame and prints the wall-clock time then (ms since the
// epoch); with `software`, through SDL's software renderer as the game draws without a GPU.
int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare-present") {
        bool software = argc > 2 && std::string(argv[2]) == "software";
        if (software) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED,
                                              SDL_WINDOWPOS_UNDEFINED, 540, 960, SDL_WINDOW_SHOWN);
        SDL_Renderer* renderer = SDL_CreateRenderer(
            window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
        if (!window || !renderer) {
            std::fprintf(stderr, "bare-present: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetRenderDrawColor(renderer, 40, 40, 60, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
        std::printf("%lld\n", static_cast<long long>(ms));
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
    engine::sdltexturememory::Install(); // as the game does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
