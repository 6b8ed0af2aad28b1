// Point query and render list building for a level-sized scene, each against a reference
// loop measured in the same run.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/space/BoxCollider2D.h"
#include "engine/space/Camera.h"
#include "engine/space/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

// Builds the scene shared by the point query and render list benchmarks. The engine is a member,
// so it is constructed before the constructor body creates any object.
struct Level {
    Engine engine;
    Level(int colliders) {
        Screen::SetSize(1080, 1920);
        GameObject::Create("Camera").AddComponent<Camera>().orthographicSize = 20;
        auto tex = Texture::FromPixels("t", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 200));
        auto sprite = Sprite::Create(tex);
        auto& map = GameObject::Create("Map");
        // 16 tiles share one sprite in a 4 by 4 grid, 10 apart, with centres from -15 to 15 on
        // both axes.
        for (int i = 0; i < 16; ++i) {
            auto& tile = GameObject::Create("Tile", &map.transform());
            tile.transform().SetLocalPosition({float(i % 4) * 10 - 15, float(i / 4) * 10 - 15, 0});
            auto& r = tile.AddComponent<SpriteRenderer>();
            r.sprite = sprite;
            r.sortingOrder = -1;
        }
        // Ten cats to a row, 3 apart. Collider 57 lands at x 7 * 3 - 15 = 6 and y 5 * 3 - 15 = 0;
        // with 200 of them the rows run from y -15 to 42.
        for (int i = 0; i < colliders; ++i) {
            auto& cat = GameObject::Create("Cat", &map.transform());
            cat.transform().SetLocalPosition({float(i % 10) * 3 - 15, float(i / 10) * 3 - 15, 0});
            // At most 50 cats are drawn, so a higher collider count loads the point query without
            // adding sprites to the scene.
            if (i < 50) {
                cat.AddComponent<SpriteRenderer>().sprite = sprite;
            }
            cat.AddComponent<BoxCollider2D>().size = {1.5f, 1.5f};
        }
        auto& vfx = GameObject::Create("Vfx").AddComponent<ParticleSystem>();
        vfx.settings.loop = true;
        vfx.settings.maxParticles = 100;
        vfx.settings.burstCount = 100;
        vfx.Play();
        auto& canvas = GameObject::Create("Hud").AddComponent<Canvas>();
        // Six elements to a row, ten rows; every fifth is a text, which makes 12 texts and 48
        // images.
        for (int i = 0; i < 60; ++i) {
            auto& o = GameObject::Create("El", &canvas.transform());
            auto& rt = o.AddComponent<RectTransform>();
            rt.anchoredPosition = {float(i % 6) * 100 - 300, float(i / 6) * 100 - 500};
            if (i % 5 == 0) {
                o.AddComponent<Text>().text = "12/50";
            } else {
                o.AddComponent<Image>().sprite = sprite;
            }
        }
    }
};

void BM_PointQuery200(benchmark::State& state) {
    Level level(200);
    std::array<Collider2D*, 20> buffer{};
    float x = 0;
    for (auto _ : state) {
        // The point moves 0.37 per query and returns to -10 once it has passed 10, so it falls
        // both inside boxes and in the gaps between them. At y 0.3 it crosses the row of cats
        // centred on y 0.
        x = x > 10 ? -10 : x + 0.37f;
        benchmark::DoNotOptimize(Physics2D::OverlapPointNonAlloc({x, 0.3f}, buffer));
    }
}
BENCHMARK(BM_PointQuery200);

// Reference: the arithmetic of 200 unrotated box tests on plain data.
void BM_ReferenceBoxLoop200(benchmark::State& state) {
    std::array<float, 400> centres{};
    for (int i = 0; i < 200; ++i) {
        centres[2 * i] = float(i % 10) * 3;
        centres[2 * i + 1] = float(i / 10) * 3;
    }
    float x = 0;
    for (auto _ : state) {
        x = x > 10 ? -10 : x + 0.37f;
        int n = 0;
        for (int i = 0; i < 200; ++i) {
            // 0.75 is half the box size of 1.5 used in Level. Adding up the comparison results
            // counts the hits without stopping at the first.
            n += std::fabs(x - centres[2 * i]) <= 0.75f &&
                 std::fabs(0.3f - centres[2 * i + 1]) <= 0.75f;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReferenceBoxLoop200);

void BM_BuildRenderListLevel(benchmark::State& state) {
    Level level(50);
    RenderList list;
    RenderListBuilder builder;
    for (auto _ : state) {
        builder.Build(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Four vertices make a quad. The figure describes the last list built and can be held against
    // the fixed count in BM_ReferenceQuads.
    state.counters["quads"] = double(list.vertices.size()) / 4;
}
BENCHMARK(BM_BuildRenderListLevel);

// Reference: writing the same number of quads straight into a render list.
void BM_ReferenceQuads(benchmark::State& state) {
    RenderList list;
    Vec2 c[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto _ : state) {
        list.Clear();
        // 214 is the sum of the 16 tiles, 50 cats, 100 particles and 48 images of Level(50), so it
        // has to follow changes to that scene.
        for (int i = 0; i < 214; ++i) {
            list.AddQuad(nullptr, c, c, Color{}, RenderMaterial::Default, {});
        }
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_ReferenceQuads);

} // namespace

BENCHMARK_MAIN();
