/*
 * Checks the typed preference values and the settings built on them: their defaults, the form in
 * which they are stored and how unsuitable stored data is read. Many checks write through the
 * typed value and read through Prefs, or the reverse, which pins the stored form itself. A value
 * that was set becomes the default in the running process, so tests that damage stored data first
 * set the result they expect.
 */
#include "kit/data/KitBoolean.h"
#include "kit/data/KitInt.h"
#include "kit/data/KitSetting.h"
#include "kit/data/KitString.h"

#include "kit/data/KitPrefProblem.h"
#include "kit/media/KitSound.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using engine::Prefs;
using engine::PrefStore;
using kit::KitOrientation;
using kit::KitSetting;

namespace {

// Every test starts on an empty store of its own.
class KitData : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Use(PrefStore::OpenInMemory());
        // Problems are logged once, so the record of those already reported is dropped here;
        // otherwise a warning from an earlier test could be missing in a later one.
        kit::KitPrefProblem::Forget();
    }
    testsupport::TestApp app;
};

} // namespace

TEST_F(KitData, TypedValuesReadTheDefaultUntilSetAndStoreAndFlushOnSet) {
    kit::KitBoolean flag("flag", true);
    kit::KitInt count("count", 7);
    kit::KitString name("name", "cat");
    EXPECT_TRUE(flag.Get());
    EXPECT_EQ(count.Get(), 7);
    EXPECT_EQ(name.Get(), "cat");
    EXPECT_FALSE(Prefs::Has("flag")) << "reading the default stores nothing";

    flag.Set(false);
    count.Set(-3);
    name.Set("kitten");
    // The fallback of -1 separates a stored 0 from a key that was not written.
    EXPECT_EQ(Prefs::GetInt("flag", -1), 0);
    EXPECT_EQ(Prefs::GetInt("count"), -3);
    EXPECT_EQ(Prefs::GetString("name"), "kitten");
    EXPECT_EQ(Prefs::Store().PendingChanges(), 0u) << "each Set flushes";
    EXPECT_FALSE(flag.Get());
}

TEST_F(KitData, ABooleanReadsTrueOnlyForAStoredOne) {
    kit::KitBoolean flag("flag", true);
    // 2 and -1 would convert to true in C++, and the flag's default is true as well, so a false
    // result shows that neither rule is applied.
    for (int stored : {2, -1, 0}) {
        Prefs::SetInt("flag", stored);
        EXPECT_FALSE(flag.Get()) << stored;
    }
    Prefs::SetInt("flag", 1);
    EXPECT_TRUE(flag.Get());
}

TEST_F(KitData, SettingsDefaultToOnAndPortrait) {
    EXPECT_TRUE(KitSetting::CanPlayMusic());
    EXPECT_TRUE(KitSetting::CanPlaySound());
    EXPECT_TRUE(KitSetting::CanVibrate());
    EXPECT_EQ(KitSetting::Orientation(), KitOrientation::Portrait);
}

TEST_F(KitData, OrientationIsStoredByNameAndAnUnknownNameReadsAsTheDefault) {
    KitSetting::SetOrientation(KitOrientation::Landscape);
    EXPECT_EQ(Prefs::GetString("GameSetting_orientation"), "Landscape");
    EXPECT_EQ(KitSetting::Orientation(), KitOrientation::Landscape);

    // The last value set is the default from then on, as for every typed value.
    KitSetting::SetOrientation(KitOrientation::Portrait);
    // Written past the setter, so the default remains Portrait, the last value set; after a last
    // Landscape the unknown name would read as Landscape.
    Prefs::SetString("GameSetting_orientation", "Sideways");
    testsupport::CapturedLog log;
    EXPECT_EQ(KitSetting::Orientation(), KitOrientation::Portrait);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sideways"));
}

TEST_F(KitData, SwitchingSoundOffStoresZeroAndMutesBothEffectVolumes) {
    using kit::KitSound;
    KitSetting::SetCanPlaySound(false);
    EXPECT_EQ(Prefs::GetInt("GameSetting_play_sound", -1), 0);
    EXPECT_FALSE(KitSetting::CanPlaySound());
    EXPECT_EQ(KitSound::GlobalSoundsVolume(), 0);
    EXPECT_EQ(KitSound::GlobalUISoundsVolume(), 0);
    // The sound switch leaves music at full volume; the music switch below mutes it separately.
    EXPECT_EQ(KitSound::GlobalMusicVolume(), 1);
    KitSetting::SetCanPlayMusic(false);
    EXPECT_EQ(KitSound::GlobalMusicVolume(), 0);
    KitSetting::SetCanVibrate(false);
    EXPECT_EQ(Prefs::GetInt("GameSetting_vibrate", -1), 0);
    EXPECT_EQ(Prefs::Store().PendingChanges(), 0u);
}

TEST_F(KitData, DamagedStoredValuesReadAsTheDefaultAndAreLoggedOnce) {
    KitSetting::SetCanPlayMusic(true); // the last value set is the default
    KitSetting::SetOrientation(KitOrientation::Portrait);
    // Capturing starts after the setters, just before the store is filled with values of the wrong
    // kind.
    testsupport::CapturedLog log;
    Prefs::SetString("GameSetting_play_music", "yes");
    // An integer other than 0 or 1 is reported but reads as false, whereas the wrongly typed
    // entries fall back to their default.
    Prefs::SetInt("GameSetting_play_sound", 2);
    Prefs::SetInt("GameSetting_orientation", 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(KitSetting::CanPlayMusic());
        EXPECT_FALSE(KitSetting::CanPlaySound()); // only a stored 1 is true
        EXPECT_EQ(KitSetting::Orientation(), KitOrientation::Portrait);
    }
    // Three rounds over three keys make nine damaged reads but three warnings, one for each key.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("\"GameSetting_play_music\" holds the text \"yes\", not an int"));
    EXPECT_TRUE(log.Contains("\"GameSetting_play_sound\" holds the integer 2, neither 0 nor 1"));
    EXPECT_TRUE(log.Contains("\"GameSetting_orientation\" holds the integer 1, not a string"));
}
