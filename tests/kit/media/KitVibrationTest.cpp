/*
 * Checks which pulses reach the vibration device, with a headless one that records what it is
 * asked to play. Requests come through KitSetting, where the vibrate switch can hold them back, or
 * directly from KitVibration and KitHaptics. Names turns the record into names with on-times, so
 * one comparison covers order, kind and length.
 */
#include "kit/media/KitVibration.h"

#include "engine/device/HeadlessVibrationDevice.h"
#include "engine/device/Vibration.h"
#include "engine/store/Prefs.h"
#include "kit/data/KitSetting.h"
#include "kit/media/KitHaptics.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using kit::KitSetting;

namespace {

class KitVibrationTest : public ::testing::Test {
protected:
    KitVibrationTest() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        auto owned = std::make_unique<engine::HeadlessVibrationDevice>();
        device = owned.get();
        engine::Vibration::Current().SetDevice(std::move(owned));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& p : device->Played()) {
            names.push_back(p.name + " " + std::to_string(p.OnMilliseconds()));
        }
        return names;
    }
    testsupport::TestApp app;
    engine::HeadlessVibrationDevice* device = nullptr;
};

TEST_F(KitVibrationTest, SettingsSwitchGatesTheTickAndTheBuzzButNotTheirCancel) {
    KitSetting::SetCanVibrate(true);
    KitSetting::Vibrate();
    KitSetting::BeginLoopVibrate();
    EXPECT_TRUE(device->Buzzing());
    // Switched off while the loop is running: stopping must still get through, or the buzz could
    // not be ended.
    KitSetting::SetCanVibrate(false);
    KitSetting::StopLoopVibrate();
    EXPECT_FALSE(device->Buzzing());
    KitSetting::Vibrate();
    KitSetting::BeginLoopVibrate();
    // Two entries, so the tick and the loop requested after switching off added nothing.
    EXPECT_EQ(Names(), (std::vector<std::string>{"pop 4", "nope 10"}));
    EXPECT_EQ(device->Played()[1].repeat, 0);
}

TEST_F(KitVibrationTest, PatternsAndHapticPresetsReachTheDevice) {
    kit::KitVibration::VibratePeek();
    // Timings alternate between off and on, starting with off, so the on-time is 30 + 30 = 60 ms.
    kit::KitVibration::VibrateAndroid({0, 30, 20, 30}, -1);
    kit::KitHaptics::Play(kit::HapticPreset::HeavyImpact);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"peek 100", "waveform 60", "haptic heavy impact 40"}));
    EXPECT_FLOAT_EQ(device->Played()[2].strength, 1);
    device->hasVibrator = false;
    EXPECT_FALSE(kit::KitVibration::HasVibrator());
}

} // namespace
