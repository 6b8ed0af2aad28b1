/*
 * Checks audio sources, playback timing and wave loading on a device that needs no sound hardware.
 * The fixture installs a HeadlessAudioDevice and gives one source a silent clip of one second. The
 * tests move time on through the app and compare the source's state with that length. The wave
 * test writes its own small file, so it needs no asset.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto owned = std::make_unique<HeadlessAudioDevice>();
        // Taken before the move, which leaves `owned` null. The audio system owns the device from
        // then on, and this pointer only looks into it.
        device = owned.get();
        AudioSystem::Current().SetDevice(std::move(owned));
        clip = AudioClip::FromInfo("beep", device->AddSilentClip(1.0),
                                   AudioSystem::Current().DeviceHandle());
        source = &GameObject::Create("Sound").AddComponent<AudioSource>();
        source->SetClip(clip);
    }
    testsupport::TestApp app;
    HeadlessAudioDevice* device = nullptr;
    std::shared_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

// Each setter gets a value outside its range and must store the nearest limit, such as -3 for a
// pitch of -7. The maximum distance stops at 0.01 and not at zero.
TEST_F(AudioTest, PropertiesClampToTheirRanges) {
    source->SetVolume(2);
    source->SetPitch(-7);
    source->SetPanStereo(1.5f);
    source->SetPriority(999);
    source->SetSpatialBlend(-1);
    source->SetReverbZoneMix(3);
    source->SetDopplerLevel(9);
    source->SetSpread(400);
    source->SetMaxDistance(0);
    source->SetMinDistance(-2);
    EXPECT_EQ(source->volume(), 1);
    EXPECT_EQ(source->pitch(), -3);
    EXPECT_EQ(source->panStereo(), 1);
    EXPECT_EQ(source->priority(), 256);
    EXPECT_EQ(source->spatialBlend(), 0);
    EXPECT_FLOAT_EQ(source->reverbZoneMix(), 1.1f);
    EXPECT_EQ(source->dopplerLevel(), 5);
    EXPECT_EQ(source->spread(), 360);
    EXPECT_FLOAT_EQ(source->maxDistance(), 0.01f);
    EXPECT_EQ(source->minDistance(), 0);
}

TEST_F(AudioTest, PlaybackFollowsTheRealClockAndPauseIsNotPlaying) {
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(0); // sound runs in real time
    app.Advance(0.5);
    EXPECT_NEAR(source->time(), 0.5, 1e-9);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // The two paused seconds must not count, so the position is still 0.5 when playback resumes.
    app.Advance(2);
    source->UnPause();
    source->SetMute(true);
    // Muting reaches the device as volume 0 while the voice runs on, as the isPlaying check below
    // shows.
    EXPECT_EQ(device->Params(1)->volume, 0);
    // 0.5 + 0.49 = 0.99 is just inside the one-second clip, and the next 0.02 passes its end.
    app.Advance(0.49);
    EXPECT_TRUE(source->isPlaying());
    app.Advance(0.02);
    EXPECT_FALSE(source->isPlaying());
    source->SetLoop(true);
    source->Play();
    app.Advance(2.5);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 seconds of a looping one-second clip is two full rounds and a half, so the position is
    // 0.5.
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
    // Deactivating the object must release the looping voice, which would otherwise never end.
    source->gameObject().SetActive(false);
    EXPECT_EQ(device->VoiceCount(), 0);
}

TEST_F(AudioTest, LoadsWaveLengthsAndReportsBadFiles) {
    auto path = std::filesystem::temp_directory_path() / "catseek_audio_test.wav";
    {
        // The inner scope closes the stream, so the whole file is written before Load reads it.
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        std::uint32_t dataBytes = 11025 * 2; // half a second of 16-bit mono at 22050 Hz
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
        // for the data header make 36, plus the samples.
        u32(36 + dataBytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(22050);
        // Bytes per second: 22050 samples of 2 bytes. The 22050 data bytes therefore last 0.5
        // seconds.
        u32(44100);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(dataBytes);
        std::string zeros(dataBytes, '\0');
        out.write(zeros.data(), dataBytes);
    }
    auto loaded = AudioClip::Load(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    EXPECT_DOUBLE_EQ(loaded.Value()->length(), 0.5);
    std::filesystem::remove(path);
    // The file has just been removed, so the same path now tests a missing file, and the error
    // must name it.
    auto missing = AudioClip::Load(path);
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("catseek_audio_test.wav"), std::string::npos);
}

} // namespace
