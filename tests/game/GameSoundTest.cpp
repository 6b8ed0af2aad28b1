/*
 * Plays the game's sounds through GameSound and inspects the result in KitSound, using the id that
 * each play call returns. Most tests run on the real content directory, while one swaps in a
 * config with a bad path. GameSound is a singleton that reads its config on first use, so it has
 * to be reset before each test for the content chosen there to count. The last test loads the play
 * scene itself and looks for the tune that it started.
 */
#include "game/GameSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"
#include "kit/gui/KitButton.h"
#include "kit/media/KitAudioClips.h"
#include "kit/media/KitSound.h"
#include "kit/utils/KitRandom.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using game::GameSound;
using kit::KitSound;

namespace {

// Gives an empty string for an id without audio, such as -1, and for audio without a clip, so
// callers can compare names without null checks.
std::string ClipName(int id) {
    auto audio = KitSound::GetAudio(id);
    return audio && audio->Clip() ? audio->Clip()->name() : "";
}

class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        GameSound::Reset();
        // A fixed seed makes the random choice of clips the same in each run.
        kit::KitRandom::Seed(5);
    }
    void TearDown() override {
        // The singleton and both caches outlive a test, so they are emptied here; otherwise the
        // next test could get clips or settings from this one.
        GameSound::Reset();
        kit::KitAudioClips::Clear();
        engine::Resources::ClearCache();
    }
    testsupport::TestApp app;
};

TEST_F(GameSoundTest, CorrectTapsNeverRepeatAClipAndTheCountdownMeowsClamp) {
    GameSound& s = GameSound::Instance();
    std::string previous = "correct_1"; // the first tap never plays clip 0
    for (int i = 0; i < 40; ++i) {
        // Forty draws make it very likely that a picker allowing repeats would be caught.
        std::string name = ClipName(s.TapPetCorrectSfx());
        ASSERT_NE(name, "");
        EXPECT_NE(name, previous) << i;
        previous = name;
    }
    EXPECT_EQ(ClipName(s.CatMeoLegendSfx(0)), "meow_1");
    // The index is clamped to 0..2 and the clip number is one higher: 2 gives meow_3, 7 also gives
    // meow_3, and -1 gives meow_1.
    EXPECT_EQ(ClipName(s.CatMeoLegendSfx(2)), "meow_3");
    EXPECT_EQ(ClipName(s.CatMeoLegendSfx(7)), "meow_3");
    EXPECT_EQ(ClipName(s.CatMeoLegendSfx(-1)), "meow_1");
    auto ui = KitSound::GetUISoundAudio(s.WinPopupSfx());
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->Clip()->name(), "win");
}

TEST_F(GameSoundTest, KitButtonClicksPlayTheTapAndTunesLoopAsMusic) {
    game::RegisterGameComponents();
    auto& button = engine::GameObject::Create("b").AddComponent<kit::KitButton>();
    ASSERT_TRUE(button.Tap());
    EXPECT_EQ(KitSound::CountIn(kit::Audio::AudioType::UISound), 1);
    int tune = GameSound::Instance().PlayLobbyBGM();
    auto music = KitSound::GetMusicAudio(tune);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->Loop());
    EXPECT_FALSE(music->Persist);
    EXPECT_GE(music->Clip()->length(), 30);
}

TEST_F(GameSoundTest, AMissingSoundIsOneErrorAndSilence) {
    testsupport::TempContent content;
    // Written before the first Instance() call of the test, which is when the config is read.
    content.Write("GameSound.json", R"({"tapUISfx": "Sounds/none"})");
    testsupport::CapturedLog log;
    GameSound& s = GameSound::Instance();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"bgm\" is missing"));
    log.Clear();
    // The bad path is reported on the first play only. The second call, and the sound that has no
    // entry in the config, return -1 without adding an error.
    EXPECT_EQ(s.TapUISfx(), -1);
    EXPECT_EQ(s.TapUISfx(), -1);
    EXPECT_EQ(s.TapPetCorrectSfx(), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Sounds/none"));
}

TEST_F(GameSoundTest, ThePlaySceneStartsItsTune) {
    std::ifstream in(std::string(CATSEEK_CONTENT_DIR) + "/CollectionItemConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    auto config = game::CollectionItemConfig::Load(text.str());
    ASSERT_TRUE(config);
    game::RegisterGameComponents();
    game::GameData::SetInstance(std::make_unique<game::GameData>());
    game::GameRecord::Save(nullptr);
    int legendary = 1;
    // Finds the first legendary level; the loop has no upper limit, so the shipped catalogue must
    // contain one.
    while (!config.Value()->IsLegendMode(legendary)) {
        ++legendary;
    }
    for (int level : {1, legendary}) {
        // These are static inputs of the scene and must be set before it is loaded. The catalogue
        // pointer is borrowed; config keeps ownership.
        game::MainScene::level = level;
        game::MainScene::catalogue = config.Value().get();
        app.engine().Scenes().Register(game::MainScene::NAME, game::MainScene::Build);
        app.engine().Scenes().LoadScene(game::MainScene::NAME);
        app.StepFrames(3);
        std::string expected = level == 1 ? "play" : "legendary";
        int playing = 0;
        for (int id = 0; id < kit::Audio::audioCounter; ++id) {
            auto a = KitSound::GetMusicAudio(id);
            // A target volume of 0 marks a tune that is fading out, such as the one from the
            // previous round, so it does not count as playing.
            if (a && a->IsPlaying && a->TargetVolume() > 0) {
                EXPECT_EQ(a->Clip()->name(), expected) << level;
                ++playing;
            }
        }
        EXPECT_EQ(playing, 1) << level;
    }
}

} // namespace
