/*
 * Replaces the haptics player with a recorder and checks which presets reach it, with vibration on
 * and off. Two managers sit on one object to show that the first becomes the shared instance and
 * that destroying it clears the registration.
 */
#include "game/HapticManager.h"

#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "kit/data/KitSetting.h"
#include "kit/media/KitHaptics.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <vector>

using kit::HapticPreset;

namespace {

class HapticManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        kit::KitHaptics::SetPlayer([this](HapticPreset p) { played.push_back(p); });
    }
    // The player captures this fixture, so it must be removed before the fixture is gone.
    void TearDown() override { kit::KitHaptics::SetPlayer(nullptr); }

    testsupport::TestApp app;
    std::vector<HapticPreset> played;
};

} // namespace

TEST_F(HapticManagerTest, PlayEventsPlayTheirPresetsOnlyWhileVibrationIsOn) {
    auto& object = engine::GameObject::Create("Haptics");
    auto& haptics = object.AddComponent<game::HapticManager>();
    auto& second = object.AddComponent<game::HapticManager>();
    EXPECT_EQ(game::HapticManager::Instance(), &haptics) << "the first instance registers";
    haptics.CatFindHaptic();
    haptics.WrongHaptic();
    EXPECT_EQ(played, (std::vector{HapticPreset::Selection, HapticPreset::MediumImpact}));
    kit::KitSetting::SetCanVibrate(false);
    haptics.CatFindHaptic();
    haptics.WrongHaptic();
    // The setting also silences a manager that is not the registered instance.
    second.RewardCollectHaptic();
    EXPECT_EQ(played.size(), 2u);
    engine::GameObject::DestroyImmediate(&haptics);
    // The second manager is still alive but does not move up into the empty place.
    EXPECT_EQ(game::HapticManager::Instance(), nullptr);
    kit::KitSetting::SetCanVibrate(true);
}
