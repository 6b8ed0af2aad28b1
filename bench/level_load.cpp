// Loading a level (template parse, picture decode, tile staging, 50 cats with their colliders
// and the level's rules) against decoding its map picture alone, side by side; and the memory a
// loaded level takes beyond the decoded size of its pictures.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/config/GameTypes.h"
#include "game/main/CatObject.h"
#include "game/main/Level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Measures the time and memory of loading one level, padded to 50 cats, beside a plain decode of
// its map. FiftyCatTemplate prepares the JSON once, outside the timed loops. LoadLevel
// instantiates it, drains the streamed pictures and stages the others, so a load ends with the
// pixels copied out. Setup must come first, because it registers the component types and sets the
// content root. The caller destroys the level that LoadLevel returns.
constexpr const char* LEVEL = "Levels/Level_040";
constexpr int CATS = 50;
constexpr int MAX_TILE = 2048;

fs::path ContentDir() {
    const char* dir = std::getenv("CATSEEK_CONTENT");
    return dir ? fs::path(dir) : fs::path(CATSEEK_CONTENT_DIR);
}

// The shipped template with cats copied onto a grid inside the map until there are 50.
Json FiftyCatTemplate() {
    std::ifstream in(ContentDir() / (std::string(LEVEL) + ".json"));
    Json root = Json::parse(in);
    Json& children = root["children"];
    // The first child is left out, as it is not a cat to copy. The rest are copied into a separate
    // vector, so appending to children below cannot disturb the sources. At least one cat is
    // required, since the modulo divides by their number.
    std::vector<Json> cats(children.begin() + 1, children.end());
    // Starts at the number of cats present, so a template with 50 or more is left as it is. With
    // 12 cats, i = 12 copies the first one and names it "13".
    for (int i = static_cast<int>(cats.size()); i < CATS; ++i) {
        Json cat = cats[static_cast<std::size_t>(i) % cats.size()];
        cat["name"] = std::to_string(i + 1);
        // Nine columns, 3 units apart, with rows 3.5 apart: i = 12 is column 3, row 1, at (-3,
        // -12.5).
        cat["position"] = {-12 + 3.0 * (i % 9), -16 + 3.5 * (i / 9), 0};
        for (Json& c : cat["components"]) {
            if (c["type"] == "CatObject") {
                // Without a new id the copy would keep that of the cat it was made from.
                c["id"] = i + 1;
            }
        }
        children.push_back(cat);
    }
    return root;
}

// Copies every picture into tiles of at most 2048 x 2048, as an upload stages them.
std::size_t StageTiles(const std::set<const engine::Texture*>& textures) {
    // 16 MiB, allocated on the first call and reused for every tile after it.
    static std::vector<std::uint8_t> tile(static_cast<std::size_t>(MAX_TILE) * MAX_TILE * 4);
    std::size_t tiles = 0;
    for (const engine::Texture* t : textures) {
        if (t->IsStreamed()) {
            continue; // staged band by band as it streamed
        }
        for (int y0 = 0; y0 < t->height(); y0 += MAX_TILE) {
            for (int x0 = 0; x0 < t->width(); x0 += MAX_TILE) {
                // Tiles at the right and bottom edges are cut to what remains: a 5000 x 3000
                // picture gives widths 2048, 2048 and 904 and heights 2048 and 952, six tiles in
                // all.
                int w = std::min(MAX_TILE, t->width() - x0),
                    h = std::min(MAX_TILE, t->height() - y0);
                for (int y = 0; y < h; ++y) {
                    // Source rows are a full picture width apart, while the rows in the tile are
                    // packed at the tile's own width.
                    const std::uint8_t* src =
                        t->Pixels().data() +
                        (static_cast<std::size_t>(y0 + y) * t->width() + x0) * 4;
                    std::copy(src, src + static_cast<std::size_t>(w) * 4,
                              tile.data() + static_cast<std::size_t>(y) * w * 4);
                }
                ++tiles;
            }
        }
    }
    benchmark::DoNotOptimize(tile.data());
    return tiles;
}

// A set, so a picture shared by several renderers is staged and counted once. The pointers do not
// own the textures and are good only while the level's sprites hold them.
std::set<const engine::Texture*> TexturesOf(const engine::GameObject& root) {
    std::set<const engine::Texture*> out;
    for (auto* r : root.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (r->sprite && r->sprite->texture()) {
            out.insert(r->sprite->texture().get());
        }
    }
    return out;
}

// One full load from files: nothing cached, every picture decoded.
game::Level& LoadLevel(const Json& description) {
    // Otherwise a later iteration could reuse pictures decoded by an earlier one and time less
    // than a full load.
    engine::Resources::ClearCache();
    auto prefab = engine::Prefab::FromJson(LEVEL, description);
    engine::GameObject& root = (*prefab)->Instantiate();
    // The map streams from workers as bands, each copied out as an upload would: the load is
    // done when its last band is in.
    static std::vector<std::uint8_t> staging;
    for (const engine::Texture* t : TexturesOf(root)) {
        auto* streamed = const_cast<engine::Texture*>(t);
        while (streamed->IsStreamed() && !streamed->PixelsReleased()) {
            bool took = false;
            // Tries every band on each pass, so bands may become ready in any order.
            for (int b = 0; b < streamed->BandCount(); ++b) {
                engine::Texture::Band band;
                if (streamed->TakeBand(b, band)) {
                    // Bytes in the band's rows, with end exclusive: 256 rows of a 4096-pixel-wide
                    // picture take 4 MiB.
                    std::size_t n =
                        static_cast<std::size_t>(streamed->width()) * 4 * (band.end - band.first);
                    staging.assign(band.colour, band.colour + n);
                    // Hands the band back, so the copy above has to be finished first.
                    streamed->BandUploaded(b);
                    took = true;
                }
            }
            // Sleeps only when no band was ready, which leaves the processor to the decoding
            // workers.
            if (!took) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
    }
    StageTiles(TexturesOf(root));
    return *root.GetComponent<game::Level>();
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The first two numbers in statm are total and resident pages, so the first is read just to
    // reach the second. If the file cannot be opened, the result is 0.
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct Setup {
    Setup() {
        game::RegisterGameComponents();
        engine::Resources::SetRoot(ContentDir());
    }
};

void BM_LoadedLevelMemory(benchmark::State& state) {
    Setup setup;
    engine::Engine engine;
    Json description = FiftyCatTemplate();
    // The tile staging buffer stands in for the device's upload path and is not the level's.
    auto full = engine::Texture::FromPixels(
        "warm", MAX_TILE, MAX_TILE,
        std::vector<std::uint8_t>(static_cast<std::size_t>(MAX_TILE) * MAX_TILE * 4));
    // Passes one full-size tile through, so the static buffer is already resident before the first
    // reading and does not count as growth.
    StageTiles({full.get()});
    full.reset();
    for (auto _ : state) {
        long before = ResidentBytes();
        game::Level& level = LoadLevel(description);
        long after = ResidentBytes();
        double decoded = 0;
        for (const engine::Texture* t : TexturesOf(level.gameObject())) {
            decoded += static_cast<double>(t->DecodedBytes());
        }
        double mb = 1024.0 * 1024.0;
        state.counters["decoded_MB"] = decoded / mb;
        state.counters["resident_growth_MB"] = static_cast<double>(after - before) / mb;
        // Can be negative, when the load fills memory the process already held or gives back
        // decoded pixels before the second reading.
        state.counters["beyond_pictures_MB"] = (static_cast<double>(after - before) - decoded) / mb;
        state.counters["cats"] = static_cast<double>(
            level.gameObject().GetComponentsInChildren<game::CatObject>().size());
        state.counters["valid"] = level.IsValid() ? 1 : 0;
        // Comes last because the counters above still read the level.
        engine::GameObject::DestroyImmediate(&level.gameObject());
    }
}
// One iteration only: a second load could reuse heap pages left resident by the first, which would
// hide its growth.
BENCHMARK(BM_LoadedLevelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DecodeMapAlone(benchmark::State& state) {
    // Opened by its full path, so this benchmark needs neither Setup nor an engine.
    fs::path map = ContentDir() / "Maps/Level_040.png";
    for (auto _ : state) {
        auto texture = engine::Texture::LoadFile(map);
        benchmark::DoNotOptimize(texture.Value().get());
    }
}
BENCHMARK(BM_DecodeMapAlone)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LoadLevelWithFiftyCats(benchmark::State& state) {
    Setup setup;
    engine::Engine engine;
    Json description = FiftyCatTemplate();
    for (auto _ : state) {
        game::Level& level = LoadLevel(description);
        benchmark::DoNotOptimize(&level);
        // Tearing the level down is not part of loading it, so the clock stops meanwhile.
        state.PauseTiming();
        engine::GameObject::DestroyImmediate(&level.gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevelWithFiftyCats)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
