/*
 * Sounds must survive the change from a device that is still opening to the real output. The
 * fixture installs a deferred device as the current one, so sources that play through the audio
 * system reach it first. An opener passed to StartOpening then builds the output on another
 * thread, held back by a promise where the test needs control of the timing. Stepping the app, or
 * calling FinishOpening, brings the output into use and hands the running sounds over. The tests
 * compare play state, position and parameters on both sides of that change, including a failed
 * open and clips that load late.
 */
#include "engine/audio/DeferredAudioDevice.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <future>

using namespace engine;

namespace {

// An output that, like the mixer, loads clips on any thread: every call holds one lock, and loads
// wait for `loads` to be released.
class LoadsAnywhereDevice : public HeadlessAudioDevice {
public:
    explicit LoadsAnywhereDevice(std::shared_future<void> loads) : loads(std::move(loads)) {}
    bool LoadsOnAnyThread() const override { return true; }
    Result<AudioClipInfo> LoadClipSamples(const std::string& name,
                                          const std::vector<float>& samples, int channels,
                                          int frequency) override {
        // Waits before taking the lock. With the lock held here, a parked load would also block
        // Advance, State and Voices on the test's thread, and frames could not go on.
        loads.wait();
        std::lock_guard hold(lock);
        return HeadlessAudioDevice::LoadClipSamples(name, samples, channels, frequency);
    }
    VoiceId Play(AudioDataHandle handle, const VoiceParams& params, double start) override {
        std::lock_guard hold(lock);
        return HeadlessAudioDevice::Play(handle, params, start);
    }
    VoiceState State(VoiceId voice) const override {
        std::lock_guard hold(lock);
        return HeadlessAudioDevice::State(voice);
    }
    double PlaybackTime(VoiceId voice) const override {
        std::lock_guard hold(lock);
        return HeadlessAudioDevice::PlaybackTime(voice);
    }
    void Advance(double seconds) override {
        std::lock_guard hold(lock);
        HeadlessAudioDevice::Advance(seconds);
    }
    // Counts under the lock, because the loading thread may be inside the device while a test
    // asks.
    int Voices() const {
        std::lock_guard hold(lock);
        return VoiceCount();
    }

private:
    std::shared_future<void> loads;
    // Mutable so that the const queries can lock it. It is not recursive, so code that holds it
    // must not call another locking member.
    mutable std::mutex lock;
};

// Sound played while the output is still opening: the output is a headless device here, opened
// on the deferred device's thread once the test lets it.
class DeferredAudioDeviceTest : public ::testing::Test {
protected:
    DeferredAudioDeviceTest() {
        // The raw pointer is taken before the move, since the audio system owns the device
        // afterwards and `owned` is left empty.
        auto owned = std::make_unique<DeferredAudioDevice>();
        deferred = owned.get();
        AudioSystem::Current().SetDevice(std::move(owned));
    }
    std::shared_ptr<AudioClip> Clip(double seconds) {
        // One channel at 1000 samples a second, so the sample count is the length in milliseconds:
        // Clip(0.1) holds 100 silent samples.
        auto clip = AudioClip::FromSamples("tone", std::vector<float>(std::size_t(seconds * 1000)),
                                           1, 1000);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(clip) << clip.Error();
        return clip.Value();
    }
    AudioSource& Source(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
        auto& source = GameObject::Create("Sound").AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        source.SetVolume(volume);
        source.SetLoop(loop);
        return source;
    }
    // Opens once `open` is set; the output is kept in `output`.
    void StartOpening(bool succeed = true) {
        deferred->StartOpening([this, succeed]() -> Result<std::unique_ptr<AudioDevice>> {
            // A promise gives out its future once and throws on a second request, so a test can
            // run this opener one time.
            gate.get_future().wait();
            if (!succeed) {
                return Result<std::unique_ptr<AudioDevice>>::Fail("no sound output (test)");
            }
            auto device = std::make_unique<HeadlessAudioDevice>();
            // Written on the opening thread. Tests read it after they have seen the open end,
            // through Output() or FinishOpening(). The device itself belongs to the returned
            // pointer.
            output = device.get();
            return std::unique_ptr<AudioDevice>(std::move(device));
        });
    }

    // Has no gate: the output opens at once, and `loads` holds back the clips instead.
    void StartOpeningAnywhere(std::shared_future<void> loads) {
        deferred->StartOpening([this, loads]() -> Result<std::unique_ptr<AudioDevice>> {
            auto device = std::make_unique<LoadsAnywhereDevice>(loads);
            anywhere = device.get();
            return std::unique_ptr<AudioDevice>(std::move(device));
        });
    }

    testsupport::TestApp app;
    DeferredAudioDevice* deferred = nullptr;
    LoadsAnywhereDevice* anywhere = nullptr;
    HeadlessAudioDevice* output = nullptr;
    std::promise<void> gate;
};

} // namespace

TEST_F(DeferredAudioDeviceTest, SoundsStartedBeforeTheOutputOpensCarryOnThereWithTheirState) {
    // Four cases for the handover: a looping sound, a plain one, one that will be paused, and one
    // of 0.1 s that ends before the output exists.
    auto& music = Source(Clip(2), 0.4f, true);
    auto& cue = Source(Clip(1), 1, false);
    auto& paused = Source(Clip(2), 0.7f, false);
    auto& ended = Source(Clip(0.1), 1, false);
    music.Play();
    cue.Play();
    paused.Play();
    ended.Play();
    StartOpening();
    // Moves all four on by 0.5 s, which is past the end of the 0.1 s clip and inside the others.
    app.Advance(0.5); // frames go on while the output opens
    paused.Pause();
    music.SetVolume(0.6f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(ended.isPlaying());
    // The gate is still closed, so everything checked so far was answered without an output.
    EXPECT_EQ(deferred->Output(), nullptr);

    gate.set_value();
    // The handover needs frames to run, and how many depends on the other thread. Playing sounds
    // may therefore be beyond 0.5 s afterwards, which is why the cue is checked with a lower
    // bound.
    ASSERT_TRUE(app.StepUntilWorkersDone([&] { return deferred->Output() != nullptr; }));
    ASSERT_EQ(deferred->Output(), output);
    EXPECT_EQ(output->VoiceCount(), 3); // the ended one is not revived
    // Each goes on from where it was, at its volume, and keeps answering its source.
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(cue.isPlaying());
    EXPECT_TRUE(paused.isPaused());
    double musicAt = music.time();
    double cueAt = cue.time();
    EXPECT_GE(cueAt, 0.5 - 1e-9);
    // Both started together and neither has wrapped, so a handover that lost time for one of them
    // would show as a difference.
    EXPECT_NEAR(musicAt, cueAt, 1e-9);
    // Paused at 0.5 s, it must not gain the time of the frames spent waiting.
    EXPECT_NEAR(paused.time(), 0.5, 1e-9);
    app.Advance(0.25);
    EXPECT_NEAR(music.time(), musicAt + 0.25, 1e-9);
    EXPECT_NEAR(paused.time(), 0.5, 1e-9);
    music.SetVolume(0.2f);
    paused.UnPause();
    // The cue has now had at least 0.5 + 0.25 + 0.6 = 1.35 s of its 1 s clip. The resumed sound is
    // at 0.5 + 0.6 = 1.1 s of 2, as the 0.25 s passed while it was paused.
    app.Advance(0.6);
    EXPECT_TRUE(music.isPlaying()); // looping
    EXPECT_FALSE(cue.isPlaying());  // ran out on the output
    EXPECT_TRUE(paused.isPlaying());
    EXPECT_EQ(output->VoiceCount(), 2);
    music.Stop();
    paused.Stop();
    EXPECT_EQ(output->VoiceCount(), 0);
}

TEST_F(DeferredAudioDeviceTest, ParametersAndClipsChangedDuringTheOpenArriveAsLastSet) {
    auto& early = Source(Clip(5), 1, false);
    early.Play();
    // The gate stays closed through the changes below, so they all happen while no output is there
    // to receive them.
    StartOpening();
    early.SetVolume(0.3f);
    early.SetPanStereo(-0.5f);
    early.SetPitch(1.5f);
    early.SetLoop(true);
    // A clip dropped before the open ends never reaches the output, and its sound stops.
    auto dropped = Clip(1);
    auto& gone = Source(dropped, 1, false);
    gone.Play();
    // Copied out now, because the clip object is gone by the time the handle is tried again.
    AudioDataHandle droppedHandle = dropped->handle();
    gone.SetClip(nullptr);
    // The source let go of its share in SetClip, so this releases the last reference the test
    // knows of.
    dropped.reset();
    // A handle whose clip was dropped starts nothing, and 0 is the id that says so.
    EXPECT_EQ(AudioSystem::Current().Device().Play(droppedHandle, {}), 0u);
    // Must come before FinishOpening: the opener waits on this gate, and the output is expected to
    // exist as soon as that call returns.
    gate.set_value();
    deferred->FinishOpening();
    ASSERT_NE(output, nullptr);
    app.Step();
    // The early sound alone arrives; the one whose clip was dropped leaves no voice behind.
    ASSERT_EQ(output->VoiceCount(), 1);
    // A fresh headless output numbers its voices from 1, so the early sound is 1 and the late one
    // below is 2.
    const VoiceParams* params = output->Params(1);
    ASSERT_NE(params, nullptr);
    EXPECT_FLOAT_EQ(params->volume, 0.3f);
    EXPECT_FLOAT_EQ(params->stereoPan, -0.5f);
    EXPECT_FLOAT_EQ(params->pitch, 1.5f);
    EXPECT_TRUE(params->loop);
    // Clips loaded from now on go straight to the output.
    auto& late = Source(Clip(1), 0.5f, false);
    late.Play();
    EXPECT_EQ(output->VoiceCount(), 2);
    EXPECT_FLOAT_EQ(output->Params(2)->volume, 0.5f);
}

TEST_F(DeferredAudioDeviceTest, WithoutAnOutputTheGameGoesOnSilentlyOnTheClock) {
    // Set up before the open starts, so that the warning cannot be logged before anything is
    // listening.
    testsupport::CapturedLog log;
    auto& cue = Source(Clip(1), 1, false);
    cue.Play();
    StartOpening(false);
    gate.set_value();
    // Waits for the opening to end, not for an output, since a failed open leaves Output() null
    // for good.
    ASSERT_TRUE(app.StepUntilWorkersDone([&] { return !deferred->Opening(); }));
    app.Step();
    EXPECT_EQ(deferred->Output(), nullptr);
    // The opener's own error text has to appear in the warning, so the log tells why there is no
    // sound.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound output (test); playing silently"));
    EXPECT_TRUE(cue.isPlaying());
    // 1.1 s outlasts the 1 s clip: the sound ends by elapsed time although nothing plays it.
    app.Advance(1.1);
    EXPECT_FALSE(cue.isPlaying());
    auto& later = Source(Clip(1), 1, false);
    later.Play();
    EXPECT_TRUE(later.isPlaying());
}

TEST_F(DeferredAudioDeviceTest, OnAnOutputThatLoadsAnywhereEachClipMovesOverWhenItHasLoaded) {
    std::promise<void> loads;
    StartOpeningAnywhere(loads.get_future().share());
    ASSERT_TRUE(app.StepUntilWorkersDone([&] { return deferred->Output() != nullptr; }));
    // A tune loaded after the open: it plays at once on the stand-in while the thread loads it.
    auto& tune = Source(Clip(3), 0.5f, true);
    tune.Play();
    app.Advance(0.4);
    EXPECT_TRUE(tune.isPlaying());
    // Exactly one, without a race: the loading thread cannot pass the wait inside LoadClipSamples
    // until the promise is set.
    EXPECT_EQ(deferred->ClipsLoading(), 1);
    EXPECT_EQ(anywhere->Voices(), 0);
    loads.set_value();
    // The voice appears on the output some frames after the load is released, so the test steps
    // until it does.
    ASSERT_TRUE(app.StepUntilWorkersDone([&] { return anywhere->Voices() == 1; }));
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_GE(tune.time(), 0.4 - 1e-9);
    // A looping sound reports its place within the 3 s clip, not the total time played.
    EXPECT_LT(tune.time(), 3.0);
    double at = tune.time();
    app.Advance(0.1);
    EXPECT_NEAR(tune.time(), at + 0.1, 1e-9);
    // Played again now, it starts on the output directly.
    tune.Play();
    EXPECT_EQ(anywhere->Voices(), 1);
    EXPECT_NEAR(tune.time(), 0, 1e-9);
}
