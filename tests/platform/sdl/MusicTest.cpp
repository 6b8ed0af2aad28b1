// The generated tunes through SDL_mixer: they decode, last at least 30 s and loop without a
// jump; and the music switch is heard: the disk audio driver records the tune going quiet when
// music is switched off and coming back when it is switched on.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "kit/data/KitSetting.h"
#include "kit/media/KitAudioClips.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "tests/support/TestApp.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Copies raw bytes into 16-bit samples in the machine's byte order. The halved length rounds down,
// so an odd last byte is dropped.
std::vector<std::int16_t> Samples(const Uint8* bytes, std::size_t length) {
    std::vector<std::int16_t> s(length / 2);
    std::memcpy(s.data(), bytes, s.size() * 2);
    return s;
}

// Gives the loudness of samples from..to as a share of full scale: a constant 16384 gives 0.5. The
// end is cut to the samples there are, and an empty range gives 0 instead of dividing by zero.
double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (std::size_t i = from; i < to; ++i) {
        sum += double(s[i]) * s[i];
    }
    return to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0;
}

TEST(MusicTest, TunesDecodeLastHalfAMinuteAndLoopWithoutAJump) {
    // SDL reads the driver's name when audio is opened, so this has to come before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = engine::SdlAudioDevice::Open();
    ASSERT_TRUE(device) << device.Error();
    for (const char* name : {"lobby", "play", "legendary"}) {
        fs::path file = fs::path(CATSEEK_CONTENT_DIR) / "Music" / (std::string(name) + ".ogg");
        EXPECT_LT(fs::file_size(file), 600u * 1024) << name;
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // SDL_mixer converts a loaded chunk to the opened device's format, so the rate and channel
        // count come from the device and not from the file.
        Mix_QuerySpec(&frequency, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
        auto s = Samples(chunk->abuf, chunk->alen);
        // Samples of all channels are interleaved: 2,646,000 of them in stereo at 44,100 Hz are 30
        // seconds.
        double seconds = double(s.size()) / channels / frequency;
        EXPECT_GE(seconds, 30) << name;
        // The step from the last sample to the first is no bigger than the steps inside the
        // tune: nothing clicks where it loops.
        std::vector<int> steps;
        // Moving on by a whole frame keeps to the first channel; neighbouring samples in the array
        // would belong to different channels.
        for (std::size_t i = channels; i < s.size(); i += channels) {
            steps.push_back(std::abs(s[i] - s[i - channels]));
        }
        std::sort(steps.begin(), steps.end());
        // The 99.9th percentile instead of the maximum, so that a few sharp attacks in the tune
        // can't excuse a click: of 100,000 sorted steps it takes number 99,900, leaving out the
        // largest.
        int typical = steps[steps.size() * 999 / 1000];
        int seam = std::abs(s[0] - s[s.size() - channels]);
        EXPECT_LE(seam, typical) << name;
        Mix_FreeChunk(chunk);
    }
    unsetenv("SDL_AUDIODRIVER");
}

class MusicSwitchTest : public ::testing::Test {
protected:
    // Steps the app in real time. The disk driver writes at its own pace on the audio thread while
    // fades need app steps, so the two have to run side by side.
    void RunFor(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            app.Step(testsupport::TestApp::FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    // Samples recorded so far, used as a mark into the recording. A file that doesn't exist yet
    // counts as 0.
    std::size_t Written() const {
        std::error_code ec;
        auto size = fs::file_size(file, ec);
        return ec ? 0 : size / 2; // 16-bit samples
    }
    testsupport::TestApp app;
    fs::path file = fs::temp_directory_path() / ("catseek-music-" + std::to_string(getpid()));
};

TEST_F(MusicSwitchTest, SwitchingMusicOffSilencesTheTuneAndOnBringsItBack) {
    // Settings go to memory, so switching music here doesn't change the ones stored on disk.
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto device = engine::SdlAudioDevice::Open();
    ASSERT_TRUE(device) << device.Error();
    engine::AudioSystem::Current().SetDevice(std::move(device.Value()));
    auto clip = kit::KitAudioClips::Load("Music/play");
    ASSERT_TRUE(clip);
    kit::KitSetting::SetCanPlayMusic(true);
    kit::KitSetting::PlayMusic(clip);
    RunFor(1.5); // the tune fades in over a second
    // Each pair of marks brackets 0.6 s of steady state. The waits before the pairs keep the fades
    // out of the measured stretches.
    std::size_t on0 = Written();
    RunFor(0.6);
    std::size_t on1 = Written();
    kit::KitSetting::SetCanPlayMusic(false);
    // The fallback of -1 tells a setting that was never stored from one stored as off.
    EXPECT_EQ(engine::Prefs::GetInt("GameSetting_play_music", -1), 0);
    RunFor(0.7);
    std::size_t off0 = Written();
    RunFor(0.6);
    std::size_t off1 = Written();
    kit::KitSetting::SetCanPlayMusic(true);
    RunFor(0.7);
    std::size_t back0 = Written();
    RunFor(0.6);
    std::size_t back1 = Written();
    // The SDL device is replaced before the file is read, so that the recording is no longer being
    // written.
    engine::AudioSystem::Current().SetDevice(std::make_unique<engine::HeadlessAudioDevice>());
    kit::KitAudioClips::Clear();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(file);
    auto s = Samples(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size());
    // The marks count samples from the start of the file, so they serve directly as indexes here.
    double on = Rms(s, on0, on1), off = Rms(s, off0, off1), back = Rms(s, back0, back1);
    EXPECT_GT(on, 0.02);
    EXPECT_LT(off, 0.001);
    EXPECT_GT(back, 0.02);
}

} // namespace
