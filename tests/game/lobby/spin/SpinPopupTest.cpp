/*
 * Drives the spin popup through taps and simulated time, with an advert port that answers on the
 * spot, and checks the prizes, the wheel's resting angle and the buttons. Two clocks are in play:
 * app.Advance runs frames and so turns the wheel and moves the popups, while the fixed device
 * clock moves when a test advances it and decides when the advert spin opens again. A spin is
 * finished with FinishSpin, which also closes the claim popup before the next tap.
 */
#include "tests/game/popups/PopupFixture.h"

#include "engine/base/DeviceClock.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/spin/SpinPopup.h"
#include "kit/gui/KitButton.h"
#include "kit/sdk/KitAdPort.h"
#include "kit/sdk/KitSDKUtils.h"

#include <cmath>

namespace popuptest {
namespace {

using game::ClaimItemPopup;
using game::GameData;
using game::SpinPopup;

// An advert port whose rewarded adverts succeed or fail as the test says, at once.
struct ScriptedAds : kit::KitAdPort {
    bool watched = true;
    int asked = 0;
    bool IsInitialize() const override { return true; }
    void ShowRewarded(std::function<void(bool)> done) override {
        ++asked;
        // The callback runs inside the call, so by the time Tap returns the spin has either
        // started or been left alone.
        done(watched);
    }
    void ShowInterstitials(bool, std::function<void(bool)> done) override { done(false); }
};

class SpinPopupTest : public PopupFixture {
protected:
    SpinPopup* spin = nullptr;
    ClaimItemPopup* claim = nullptr;
    GameData* data = nullptr;
    engine::FixedClock* clock = nullptr;
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    void SetUp() override {
        PopupFixture::SetUp();
        auto c = std::make_unique<engine::FixedClock>(1700000000, 0);
        // Taken before ownership moves to DeviceClock; the pointer stays good until TearDown
        // installs another clock.
        clock = c.get();
        engine::DeviceClock::Install(std::move(c));
        GameData::SetInstance(GameData::CreateGameData());
        data = GameData::Instance();
        kit::KitSDKUtils::SetAdPort(ads);
        claim = ClaimItemPopup::Create();
        spin = SpinPopup::Create();
        spin->Show();
        app.Advance(spin->OpenDuration() + 0.1);
    }
    void TearDown() override {
        kit::KitSDKUtils::SetAdPort(nullptr);
        GameData::SetInstance(nullptr);
        engine::DeviceClock::Install(nullptr);
        PopupFixture::TearDown();
    }
    void FinishSpin() {
        app.Advance(SpinPopup::SPIN_DURATION + 1.1);
        claim->Hide();
        app.Advance(claim->CloseDuration() + 0.2);
    }
};

TEST_F(SpinPopupTest, TheFirstSpinsAreFixedAndPayWhenTheWheelStarts) {
    int expected[] = {2, 4, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i == 0) {
            spin->btn_spin->Tap();
        } else {
            spin->btn_spin_ad->Tap();
            // The advert spin locks for 3600 seconds after use; this opens it for the next round.
            clock->Advance(3600);
        }
        EXPECT_EQ(spin->LastSegment(), expected[i]);
        EXPECT_TRUE(spin->running);
        if (i == 0) {
            EXPECT_EQ(data->timeup, 2) << "credited at the start";
        }
        spin->Hide();
        app.Advance(0.5);
        EXPECT_TRUE(spin->gameObject().activeSelf()) << "close is ignored while it turns";
        FinishSpin();
        EXPECT_FALSE(spin->running);
        float angle = spin->rotate_container->transform().localRotation();
        // Adding 20 whole turns keeps the remainder of a negative angle positive. Segments lie 60
        // degrees apart, so segment 4 must rest at 240.
        EXPECT_NEAR(std::fmod(angle + 7200.0f, 360.0f), 60.0f * expected[i], 0.01f);
    }
    EXPECT_EQ(data->timeup, 2);
    EXPECT_EQ(data->hint, 2 + 3 + 2) << "the new player's 2, the 12 pieces' 2, then 3";
    // Of the 12 pieces, 10 became 2 hints at five pieces a hint, and 2 are left.
    EXPECT_EQ(data->pieceHint, 2);
    EXPECT_EQ(data->TotalNumberOfSpin(), 3);
}

TEST_F(SpinPopupTest, AFailedAdvertChangesNothingAndTheLockCountsDownToTheNextHour) {
    spin->btn_spin->Tap();
    FinishSpin();
    EXPECT_FALSE(spin->btn_spin->gameObject().activeSelf());
    ASSERT_TRUE(spin->btn_spin_ad->gameObject().activeSelf());
    ads->watched = false;
    spin->btn_spin_ad->Tap();
    EXPECT_FALSE(spin->running);
    EXPECT_EQ(data->TotalNumberOfSpin(), 1);
    ads->watched = true;
    spin->btn_spin_ad->Tap();
    FinishSpin();
    EXPECT_TRUE(spin->lockButton_container->activeSelf());
    clock->Advance(1800);
    spin->CheckSpin();
    // 3600 - 1800 leaves 1800 seconds. The frames run by FinishSpin do not shorten this, since the
    // lock follows the device clock.
    EXPECT_EQ(spin->txt_remain_ad_lock->text, "00:30:00");
    clock->Advance(1800);
    spin->CheckSpin();
    EXPECT_TRUE(spin->btn_spin_ad->gameObject().activeSelf());
}

} // namespace
} // namespace popuptest
