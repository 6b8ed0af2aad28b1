// Adverts: the engine's update of one frame with the banner showing, against the same frame with
// no advert installed; and showing a loaded interstitial (the call and the frame that draws the
// card), against decoding one creative's picture, which a show must never do.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/config/GameTypes.h"
#include "game/entry/Adverts.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationManager.h"
#include "sdk/services/ads/HouseAdView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr double FRAME = 1.0 / 60;

struct Game {
    engine::Engine engine;

    explicit Game(bool adverts) {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        engine::Screen::SetSize(540, 960);
        game::RegisterGameComponents();
        if (!adverts) {
            return;
        }
        game::AdvertsOptions options;
        options.mode = "always-fill";
        options.appOpenAtStart = false;
        options.debugKeys = false;
        game::Adverts::Install(options);
        game::Adverts::Start();
        // Until every unit has loaded (pictures decode on worker threads).
        auto* m = sdk::MediationManager::Instance();
        for (int i = 0; i < 2000 && !(m->CanShowInterstitials() && m->IsRewardedAvailable()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.Step(FRAME);
        }
    }
};

void BM_FrameWithoutAdverts(benchmark::State& state) {
    Game game(false);
    for (auto _ : state) {
        game.engine.Step(FRAME);
    }
}
BENCHMARK(BM_FrameWithoutAdverts);

void BM_FrameWithBanner(benchmark::State& state) {
    Game game(true);
    sdk::MediationManager::Instance()->ShowBanner(true);
    for (int i = 0; i < 600; ++i) {
        game.engine.Step(FRAME); // the banner loads and shows
    }
    for (auto _ : state) {
        game.engine.Step(FRAME);
    }
}
BENCHMARK(BM_FrameWithBanner);

// The show call and the frame after it, with the card's draw list built; closed untimed.
void BM_ShowLoadedInterstitial(benchmark::State& state) {
    Game game(true);
    engine::RenderListBuilder builder;
    engine::RenderList list;
    auto* view = engine::GameObject::Find("HouseAds")->GetComponent<sdk::HouseAdView>();
    for (auto _ : state) {
        sdk::MediationManager::Instance()->ShowInterstitials(true, nullptr);
        game.engine.Step(FRAME);
        list.Clear();
        builder.Build(list);
        benchmark::DoNotOptimize(list);
        state.PauseTiming();
        if (!view->IsFullScreenUp()) {
            state.SkipWithError("the card is not up");
            break;
        }
        view->CloseFullScreen();
        for (int i = 0; i < 200 && !sdk::MediationManager::Instance()->CanShowInterstitials();
             ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game.engine.Step(FRAME);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowLoadedInterstitial)->Unit(benchmark::kMicrosecond);

void BM_DecodeOneCreative(benchmark::State& state) {
    std::string file = std::string(CATSEEK_CONTENT_DIR) + "/Sprites/Ads/purrfect_garden.png";
    for (auto _ : state) {
        auto texture = engine::Texture::LoadFile(file);
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_DecodeOneCreative)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
