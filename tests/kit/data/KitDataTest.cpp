#include "kit/data/KitBoolean.h"
#include "kit/data/KitInt.h"
#include "kit/data/KitSetting.h"
#include "kit/data/KitString.h"

#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

using engine::Prefs;
using engine::PrefStore;
using kit::KitOrientation;
using kit::KitSetting;

namespace {

// Every test starts on an empty store of its own.
class KitData : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Use(PrefStore::OpenInMemory()); }
    void TearDown() override { KitSetting::SetVolumeHooks({}); }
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
    EXPECT_EQ(Prefs::GetInt("flag", -1), 0);
    EXPECT_EQ(Prefs::GetInt("count"), -3);
    EXPECT_EQ(Prefs::GetString("name"), "kitten");
    EXPECT_EQ(Prefs::Store().PendingChanges(), 0u) << "each Set flushes";
    EXPECT_FALSE(flag.Get());
}

TEST_F(KitData, ABooleanReadsTrueOnlyForAStoredOne) {
    kit::KitBoolean flag("flag", true);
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
    Prefs::SetString("GameSetting_orientation", "Sideways");
    testsupport::CapturedLog log;
    EXPECT_EQ(KitSetting::Orientation(), KitOrientation::Portrait);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sideways"));
}

TEST_F(KitData, SwitchingSoundOffStoresZeroAndMutesBothEffectVolumes) {
    std::vector<std::string> calls;
    KitSetting::SetVolumeHooks({
        [&](float v) { calls.push_back("music " + std::to_string(v)); },
        [&](float v) { calls.push_back("sfx " + std::to_string(v)); },
        [&](float v) { calls.push_back("ui " + std::to_string(v)); },
    });
    KitSetting::SetCanPlaySound(false);
    EXPECT_EQ(Prefs::GetInt("GameSetting_play_sound", -1), 0);
    EXPECT_FALSE(KitSetting::CanPlaySound());
    KitSetting::SetCanPlayMusic(true);
    KitSetting::SetCanVibrate(false);
    EXPECT_EQ(Prefs::GetInt("GameSetting_vibrate", -1), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"sfx 0.000000", "ui 0.000000", "music 1.000000"}));
    EXPECT_EQ(Prefs::Store().PendingChanges(), 0u);
}
