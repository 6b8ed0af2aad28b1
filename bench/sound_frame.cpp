// The sound manager's share of a frame: 32 sounds fading at once against an empty frame (the
// budget is 50 us for the manager's update), and switching a setting, which stores, flushes to
// the SQLite store and applies the volume in the same call.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Prefs.h"
#include "kit/data/KitSetting.h"
#include "kit/media/KitSound.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double FRAME = 1.0 / 60;

std::shared_ptr<engine::AudioClip> LongClip() {
    auto device = std::make_unique<engine::HeadlessAudioDevice>();
    auto info = device->AddSilentClip(3600);
    engine::AudioSystem::Current().SetDevice(std::move(device));
    return engine::AudioClip::FromInfo("long", info, engine::AudioSystem::Current().DeviceHandle());
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    kit::KitSound::Instance();
    engine.Step(FRAME);
    for (auto _ : state) {
        engine.Step(FRAME);
    }
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith32FadingSounds(benchmark::State& state) {
    engine::Engine engine;
    auto clip = LongClip();
    std::vector<int> ids;
    for (int i = 0; i < 32; ++i) {
        ids.push_back(kit::KitSound::PlaySound(clip, 1.0f, true));
    }
    engine.Step(FRAME);
    int frame = 0;
    for (auto _ : state) {
        // Every sound is always in the middle of a fade.
        if (frame++ % 60 == 0) {
            for (int id : ids) {
                kit::KitSound::GetAudio(id)->SetVolume(frame % 120 ? 0.2f : 0.9f, 2);
            }
        }
        engine.Step(FRAME);
    }
}
BENCHMARK(BM_FrameWith32FadingSounds);

void BM_SwitchMusicSetting(benchmark::State& state) {
    engine::Engine engine;
    auto dir =
        std::filesystem::temp_directory_path() / ("catseek-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    engine::Prefs::Use(engine::PrefStore::Open(dir / "prefs.db", error));
    bool on = false;
    for (auto _ : state) {
        kit::KitSetting::SetCanPlayMusic(on = !on);
    }
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SwitchMusicSetting);

} // namespace

BENCHMARK_MAIN();
