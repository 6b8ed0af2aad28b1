/*
 * Checks the sound manager's three channels, music, sounds and UI sounds, on a headless device
 * with silent clips while the test app moves time. A call that plays or prepares a clip returns an
 * id, and GetAudio leads from it to the audio object. An audio that has ended is marked Pooled and
 * loses its place in the channel's count, but it can still be found and replayed by id until a
 * scene load drops it.
 */
#include "kit/media/KitSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using engine::AudioClip;
using kit::Audio;
using kit::KitSound;

namespace {

class KitSoundTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the app is already up when the device is
    // installed. The audio system takes ownership, and the raw pointer is kept just to add clips.
    KitSoundTest() {
        auto owned = std::make_unique<engine::HeadlessAudioDevice>();
        device = owned.get();
        engine::AudioSystem::Current().SetDevice(std::move(owned));
        engine::Engine::Current().Scenes().Register("Next", [](engine::Scene&) {});
    }
    std::shared_ptr<AudioClip> Clip(double seconds) {
        return AudioClip::FromInfo("clip", device->AddSilentClip(seconds),
                                   engine::AudioSystem::Current().DeviceHandle());
    }
    // What the engine source is given: the fade times the channel and global volumes.
    static float Heard(int id) {
        auto audio = KitSound::GetAudio(id);
        // Gives -1 when there is no audio or no source, which cannot be mistaken for a muted
        // volume of 0.
        return audio && audio->AudioSource ? audio->AudioSource->volume() : -1;
    }
    testsupport::TestApp app;
    engine::HeadlessAudioDevice* device = nullptr;
};

TEST_F(KitSoundTest, NewMusicCrossFadesWithTheOld) {
    int first = KitSound::PlayMusic(Clip(60), 1, true);
    app.Advance(1.0);
    EXPECT_FLOAT_EQ(KitSound::GetAudio(first)->Volume, 1);
    // Starting the second track fades the first out while the new one fades in, each over one
    // second: after 0.5 s both are near 0.5, and after 1.05 s the old one is retired and has given
    // up its source.
    int second = KitSound::PlayMusic(Clip(60), 1, true);
    EXPECT_NE(first, second);
    app.Advance(0.5);
    EXPECT_NEAR(KitSound::GetAudio(first)->Volume, 0.5f, 0.02f);
    EXPECT_NEAR(KitSound::GetAudio(second)->Volume, 0.5f, 0.02f);
    app.Advance(0.55);
    auto old = KitSound::GetMusicAudio(first);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->Pooled);
    EXPECT_FALSE(old->AudioSource);
    EXPECT_FLOAT_EQ(KitSound::GetAudio(second)->Volume, 1);
    EXPECT_EQ(KitSound::CountIn(Audio::AudioType::Music), 1);
}

TEST_F(KitSoundTest, UISoundIsFullAtOnceRetiresAfterItsClipAndReplaysById) {
    int id = KitSound::PlayUISound(Clip(0.1));
    app.Step();
    EXPECT_FLOAT_EQ(Heard(id), 1);
    app.StepFrames(6); // 0.1 s of clip
    EXPECT_FALSE(KitSound::GetAudio(id)->Pooled);
    // The end is noticed one step after the clip has run out, so the check just above still finds
    // the audio in use.
    app.Step();
    auto audio = KitSound::GetUISoundAudio(id);
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->Pooled);
    EXPECT_FALSE(KitSound::GetSoundAudio(id)); // another channel's id is not found there
    // Playing a retired audio puts it back into its own channel under the same id. Pooled changes
    // at once, while IsPlaying is checked after a step.
    audio->Play();
    EXPECT_FALSE(audio->Pooled);
    EXPECT_EQ(KitSound::CountIn(Audio::AudioType::UISound), 1);
    app.Step();
    EXPECT_TRUE(audio->IsPlaying);
}

TEST_F(KitSoundTest, ChannelAndGlobalVolumesMultiplyAndMutingKeepsPlaying) {
    int music = KitSound::PlayMusic(Clip(60), 1, true, false, 0, 0);
    int sound = KitSound::PlaySound(Clip(60), 0.5f, true);
    int ui = KitSound::PlayUISound(Clip(60));
    app.Step();
    // The factors multiply. The UI sound is heard at 1 x 0.5 = 0.5 while the sound channel is at
    // 0; once that is back at 1, the sound is heard at 0.5 x 1 x 0.5 = 0.25.
    KitSound::SetGlobalVolume(0.5f);
    KitSound::SetGlobalSoundsVolume(0);
    KitSound::SetGlobalMusicVolume(0);
    app.Step();
    EXPECT_FLOAT_EQ(Heard(sound), 0);
    EXPECT_FLOAT_EQ(Heard(ui), 0.5f);
    EXPECT_GT(Heard(music), 0); // the music fades out over the switch's fade
    app.Advance(KitSound::MUSIC_SWITCH_FADE);
    EXPECT_FLOAT_EQ(Heard(music), 0);
    // Five more seconds at volume 0 show that silence alone does not retire an audio.
    app.Advance(5);
    EXPECT_TRUE(KitSound::GetAudio(music)->IsPlaying);
    EXPECT_TRUE(KitSound::GetAudio(sound)->IsPlaying);
    KitSound::SetGlobalMusicVolume(1);
    KitSound::SetGlobalSoundsVolume(1);
    app.Advance(KitSound::MUSIC_SWITCH_FADE);
    EXPECT_FLOAT_EQ(Heard(music), 0.5f);
    EXPECT_FLOAT_EQ(Heard(sound), 0.25f);
}

TEST_F(KitSoundTest, PausedAudioIsNeverRetiredAndResumes) {
    int id = KitSound::PlaySound(Clip(0.2));
    app.Step();
    KitSound::PauseAll();
    // One second is five times the clip's length, so an audio judged merely by not playing would
    // be retired here.
    app.Advance(1);
    auto audio = KitSound::GetAudio(id);
    EXPECT_FALSE(audio->Pooled);
    EXPECT_FALSE(audio->IsPlaying);
    KitSound::ResumeAll();
    app.Step();
    EXPECT_TRUE(audio->IsPlaying);
    // Enough for the whole 0.2 s clip, so the audio has now ended for real and is retired.
    app.Advance(0.25);
    EXPECT_TRUE(audio->Pooled);
}

TEST_F(KitSoundTest, SceneLoadDropsWhatSoundedUnlessItPersists) {
    int kept = KitSound::PlayMusic(Clip(60), 1, true, true);
    int scene = KitSound::PlaySound(Clip(60), 1, true);
    int finished = KitSound::PlayUISound(Clip(0.05));
    // Ten frames let the 0.05 s clip finish and retire while the two looping ones go on. The
    // prepared audio is made afterwards and not played before the load.
    app.StepFrames(10);
    ASSERT_TRUE(KitSound::GetAudio(finished)->Pooled);
    int prepared = KitSound::PrepareSound(Clip(1)); // never sounded: survives
    engine::Engine::Current().Scenes().LoadScene("Next");
    app.Step();
    EXPECT_FALSE(KitSound::GetAudio(scene));
    EXPECT_FALSE(KitSound::GetAudio(finished));
    ASSERT_TRUE(KitSound::GetAudio(kept));
    EXPECT_TRUE(KitSound::GetAudio(kept)->IsPlaying);
    ASSERT_TRUE(KitSound::GetAudio(prepared));
    KitSound::GetAudio(prepared)->Play();
    app.Step();
    EXPECT_TRUE(KitSound::GetAudio(prepared)->IsPlaying);
}

TEST_F(KitSoundTest, MissingClipIsLoggedAndDuplicatesCanBeIgnored) {
    testsupport::CapturedLog log;
    // Even without a clip an id with an audio behind it comes back, so the caller can look it up;
    // the next step retires it.
    int id = KitSound::PlaySound(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Mirel Sound Manager] Audio clip is null"));
    app.Step();
    EXPECT_TRUE(KitSound::GetAudio(id)->Pooled); // it played nothing
    auto clip = Clip(5);
    KitSound::SetIgnoreDuplicateUISounds(true);
    int a = KitSound::PlayUISound(clip);
    // With duplicates ignored, the id of the audio already playing this clip is returned. The
    // switch concerns UI sounds: the same clip on the sound channel gets a new id.
    EXPECT_EQ(KitSound::PlayUISound(clip), a);
    EXPECT_NE(KitSound::PlaySound(clip), a);
}

} // namespace
