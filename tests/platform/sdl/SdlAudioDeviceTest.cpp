/*
 * Plays generated tones through the SDL audio device and checks what it reports about its voices:
 * playing, paused, stopped, and how far along they are. The mixer runs in real time on its own
 * thread, so the tests sleep to let sound pass and call Advance where the device has to catch up.
 * A voice id of 0 means that nothing was started. The output tests use the disk driver and read
 * back the samples it wrote, with the device closed first.
 */
#include "platform/sdl/SdlAudioDevice.h"
#include "tests/support/CapturedLog.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

// A mono sine at half of full scale. It turns 0.1 radians a sample, about 351 Hz at 22,050 samples
// a second; 0.05 s gives 1102 samples, the fraction being cut off.
std::vector<float> Tone(double seconds, int frequency = 22050) {
    std::vector<float> s(static_cast<std::size_t>(seconds * frequency));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    }
    return s;
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before Open, which is when SDL chooses its driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto opened = SdlAudioDevice::Open();
        ASSERT_TRUE(opened) << opened.Error();
        device = std::move(opened.Value());
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    AudioClipInfo Clip(double seconds) {
        auto clip = device->LoadClipSamples("tone", Tone(seconds), 1, 22050);
        EXPECT_TRUE(clip) << clip.Error();
        return clip.Value();
    }
    std::unique_ptr<SdlAudioDevice> device;
};

} // namespace

TEST_F(SdlAudioDeviceTest, PauseIsToldApartFromPlaying) {
    AudioClipInfo clip = Clip(2);
    EXPECT_NEAR(clip.lengthSeconds, 2, 0.01);
    VoiceId v = device->Play(clip.handle, {});
    ASSERT_NE(v, 0u);
    EXPECT_EQ(device->State(v), VoiceState::Playing);
    device->Pause(v);
    EXPECT_EQ(device->State(v), VoiceState::Paused);
    double held = device->PlaybackTime(v);
    Sleep(30);
    // Exact equality is meant: a paused voice's clock must not move at all during the sleep.
    EXPECT_DOUBLE_EQ(device->PlaybackTime(v), held);
    device->Resume(v);
    EXPECT_EQ(device->State(v), VoiceState::Playing);
    Sleep(30);
    EXPECT_GT(device->PlaybackTime(v), held);
    device->Stop(v);
    EXPECT_EQ(device->State(v), VoiceState::Stopped);
    EXPECT_EQ(device->PlaybackTime(v), 0);
    // A handle that no clip was loaded under is refused with id 0.
    EXPECT_EQ(device->Play(12345, {}), 0u);
}

TEST_F(SdlAudioDeviceTest, ClipsEndOnTheirOwnUnlessLooping) {
    AudioClipInfo clip = Clip(0.05);
    VoiceId once = device->Play(clip.handle, {});
    VoiceParams looping;
    looping.loop = true;
    VoiceId loop = device->Play(clip.handle, looping);
    // Starting 0.03 s into a 0.05 s clip leaves 0.02 s for the first pass; a voice that didn't go
    // on to the whole clip would have stopped long before the check.
    VoiceId late = device->Play(clip.handle, looping, 0.03); // the rest once, then the whole clip
    // At least 300 ms pass, six times the clip's length, so the plain voice has ended and the
    // looping ones have been round several times.
    for (int i = 0; i < 30; ++i) {
        Sleep(10);
        device->Advance(0.01);
    }
    EXPECT_EQ(device->State(once), VoiceState::Stopped);
    EXPECT_EQ(device->State(loop), VoiceState::Playing);
    EXPECT_EQ(device->State(late), VoiceState::Playing);
    // The time is the place within the current pass, not the total played, so it stays below the
    // clip's length.
    EXPECT_LT(device->PlaybackTime(loop), clip.lengthSeconds);

    // Looping switched off: the voice ends after its current pass.
    device->SetLoop(loop, false);
    for (int i = 0; i < 30; ++i) {
        Sleep(10);
        device->Advance(0.01);
    }
    EXPECT_EQ(device->State(loop), VoiceState::Stopped);
}

TEST_F(SdlAudioDeviceTest, MoreVoicesThanChannelsAllPlay) {
    AudioClipInfo clip = Clip(1);
    std::vector<VoiceId> voices;
    // Eight more than the device opens with, so it has to add channels while the earlier voices go
    // on playing.
    for (int i = 0; i < SdlAudioDevice::START_CHANNELS + 8; ++i) {
        voices.push_back(device->Play(clip.handle, {}));
    }
    for (VoiceId v : voices) {
        ASSERT_NE(v, 0u);
        EXPECT_EQ(device->State(v), VoiceState::Playing);
    }
    // Unloading stops the voices that still use the clip, and its handle can't be played again.
    device->UnloadClip(clip.handle);
    EXPECT_EQ(device->State(voices.front()), VoiceState::Stopped);
    EXPECT_EQ(device->Play(clip.handle, {}), 0u);
}

TEST_F(SdlAudioDeviceTest, LosingTheDeviceStopsSoundAndRefusesNewOnes) {
    testsupport::CapturedLog log;
    AudioClipInfo clip = Clip(1);
    VoiceId v = device->Play(clip.handle, {});
    device->OnDeviceLost();
    EXPECT_EQ(device->State(v), VoiceState::Stopped);
    EXPECT_EQ(device->Play(clip.handle, {}), 0u);
    // Advance has to cope with a lost device, as the game's loop goes on calling it.
    device->Advance(0.016);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "output device was removed"));
}

TEST_F(SdlAudioDeviceTest, BadClipsFailWithTheirName) {
    auto missing = device->LoadClipFile("/nonexistent/meow.wav");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("meow.wav"), std::string::npos);
    // No samples, and below no channels, are both refused at loading, before there is a handle to
    // play.
    EXPECT_FALSE(device->LoadClipSamples("empty", {}, 1, 22050));
    EXPECT_FALSE(device->LoadClipSamples("odd", Tone(0.1), 0, 22050));
}

// The disk driver writes what the mixer outputs, so the test can listen.
TEST(SdlAudioDeviceOutputTest, PlayedSamplesReachTheOutput) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("catseek-audio-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // The inner scope destroys the device at its end, which closes the recording before it is
        // read below.
        auto opened = SdlAudioDevice::Open();
        ASSERT_TRUE(opened) << opened.Error();
        SdlAudioDevice& device = *opened.Value();
        EXPECT_EQ(device.DriverName(), "disk");
        auto clip = device.LoadClipSamples("tone", Tone(0.1), 1, 22050);
        ASSERT_TRUE(clip);
        device.Play(clip->handle, {});
        // Longer than the 0.1 s tone, so that all of it is written.
        Sleep(250);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    int loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Joins two little-endian bytes: 0x10 and 0x27 give 0x2710, or 10,000. The low byte is
        // masked because char may be signed, and its sign bits would otherwise overwrite the high
        // byte.
        auto sample = static_cast<std::int16_t>((bytes[i] & 0xff) | (bytes[i + 1] << 8));
        loud += std::abs(sample) > 1000;
    }
    EXPECT_GT(loud, 1000);
}

TEST(SdlAudioDeviceOutputTest, AVoiceStartedPartWayRampsInWithoutAJump) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("catseek-audio-ramp-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        auto opened = SdlAudioDevice::Open();
        ASSERT_TRUE(opened) << opened.Error();
        SdlAudioDevice& device = *opened.Value();
        // A constant level: the worst case for a click when it starts at full height.
        auto clip = device.LoadClipSamples("level", std::vector<float>(22050, 0.5f), 1, 22050);
        ASSERT_TRUE(clip);
        // Starts in the middle of a one-second clip. The remaining 0.5 s outlasts the sleep, so
        // the recording holds the start of the voice but not its end.
        device.Play(clip->handle, {}, 0.5);
        Sleep(200);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    std::vector<int> left;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) { // stereo 16-bit frames
        // Takes the first two bytes of each four, the left channel, so that one entry is one frame
        // and distances in the list are times.
        left.push_back(
            std::abs(static_cast<std::int16_t>((bytes[i] & 0xff) | (bytes[i + 1] << 8))));
    }
    // Skips the silence written before the voice began; the first sample above zero is where the
    // ramp starts.
    auto first = std::find_if(left.begin(), left.end(), [](int s) { return s > 0; });
    ASSERT_NE(first, left.end());
    int full = *std::max_element(left.begin(), left.end());
    EXPECT_GT(full, 8000);
    // With a full level of 16,000 the first sample must be under 800, and the ramp counts as done
    // at 15,200.
    EXPECT_LT(*first, full / 20); // rising from silence, not a step
    auto reached = std::find_if(first, left.end(), [&](int s) { return s >= full * 95 / 100; });
    ASSERT_NE(reached, left.end());
    EXPECT_GT(reached - first, 100); // over a few milliseconds (220 frames at 44.1 kHz)
}
