/*
 * Plays the daily mission popup together with the claim popup it opens when a row's button is
 * tapped. The tap pays the reward into GameData at once, but turning pieces into hints and
 * granting the free spin wait until the claim popup closes, and a further popup may follow. The
 * tests therefore close the claim popup and step some frames before they look at the outcome.
 */
#include "tests/game/popups/PopupFixture.h"

#include "engine/base/DeviceClock.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/missions/DailyItemView.h"
#include "game/lobby/missions/DailyPopup.h"
#include "kit/gui/KitButton.h"

namespace popuptest {
namespace {

using game::ClaimItemPopup;
using game::DailyPopup;
using game::GameData;

class DailyPopupTest : public PopupFixture {
protected:
    DailyPopup* daily = nullptr;
    ClaimItemPopup* claim = nullptr;
    // Borrowed from GameData's holder, so it must not be used once TearDown has replaced the
    // instance.
    GameData* data = nullptr;
    void SetUp() override {
        PopupFixture::SetUp();
        // Installed before the data is created and independent of real time, so the daily state
        // cannot pass into another day during a test.
        engine::DeviceClock::Install(std::make_unique<engine::FixedClock>(1700000000, 0));
        GameData::SetInstance(GameData::CreateGameData());
        data = GameData::Instance();
        claim = ClaimItemPopup::Create();
        daily = DailyPopup::Create();
    }
    void TearDown() override {
        GameData::SetInstance(nullptr);
        engine::DeviceClock::Install(nullptr);
        PopupFixture::TearDown();
    }
    // Counters belong in the data before this call, since the rows take their progress when the
    // popup is shown.
    void Open() {
        daily->Show();
        app.Advance(daily->OpenDuration() + 0.1);
    }
    // The row showing task `id`, or null.
    game::DailyItemView* Row(int id) {
        for (auto& view : daily->itemViews) {
            if (view && view->dailyItemData.id == id) {
                return view.Get();
            }
        }
        return nullptr;
    }
    void CloseClaim() {
        claim->Hide();
        app.Advance(claim->CloseDuration() + 0.1);
    }
};

TEST_F(DailyPopupTest, RowsShowProgressOrderedAndTheReadyOneClaimsOnce) {
    data->winLevel = 5;
    Open();
    ASSERT_EQ(daily->itemViews.size(), 7u);
    EXPECT_EQ(daily->itemViews[0]->txt_progress->text, "5/1") << "the most complete first";
    EXPECT_EQ(daily->itemViews[1]->txt_progress->text, "5/3");
    EXPECT_TRUE(Row(0)->btnClaim->IsChecked) << "ready rows show the claim button on";
    EXPECT_FALSE(Row(2)->btnClaim->IsInteractable()) << "0/3 cannot be claimed";

    int pieces = data->pieceHint;
    Row(0)->btnClaim->Tap();
    // After the first tap task 0 has moved to the last place. Looking it up again makes the second
    // tap hit the same task and not the row that took its old place.
    Row(0)->btnClaim->Tap();
    EXPECT_EQ(data->pieceHint, pieces + 1) << "paid once";
    EXPECT_TRUE(data->HasClaimedDailyReward(0));
    EXPECT_EQ(daily->txt_bigProgress->text, "1/7");
    EXPECT_EQ(daily->itemViews.back()->dailyItemData.id, 0) << "claimed rows sink";
    EXPECT_TRUE(claim->gameObject().activeSelf());
    EXPECT_FALSE(claim->btn_claim->gameObject().activeSelf()) << "pieces have no claim button";
}

TEST_F(DailyPopupTest, PiecesBecomeAHintWhenTheirPopupClosesAndTheHintPopupFollows) {
    data->numberOfBoosterUse = 3;
    data->pieceHint = 3;
    int hints = data->hint;
    Open();
    Row(2)->btnClaim->Tap();
    // The tap alone pays 3 + 6 pieces; the hint count changes only after the close, which takes 5
    // of them and leaves 4.
    EXPECT_EQ(data->pieceHint, 9);
    CloseClaim();
    EXPECT_EQ(data->pieceHint, 4);
    EXPECT_EQ(data->hint, hints + 1);
    app.StepFrames(3);
    EXPECT_TRUE(claim->gameObject().activeSelf()) << "the hint popup follows";
    EXPECT_TRUE(claim->hintObject->activeSelf());
    EXPECT_EQ(daily->txt_piece->text, "4/5");
}

TEST_F(DailyPopupTest, TheSeventhClaimStacksOneFreeSpinOnItsClose) {
    data->winLevel = 3;
    data->winLevelLegend = 1;
    data->numberOfBoosterUse = 3;
    data->numberOfVideoAdsWatched = 1;
    data->numberOfSpin = 2;
    data->numberOfCollectPet = 200;
    Open();
    for (int id = 0; id < 7; ++id) {
        Row(id)->btnClaim->Tap();
        CloseClaim();
        app.StepFrames(3);
        // Closing a piece reward can bring up a hint popup, which would be in the way of the next
        // tap. The spin popup is left open because the checks after the loop need it.
        if (claim->gameObject().activeSelf() && !claim->spinObject->activeSelf()) {
            CloseClaim(); // a follow-up hint popup
        }
    }
    EXPECT_EQ(data->stackSpinFree, 1);
    EXPECT_TRUE(data->HasClaimBigDailyReward());
    EXPECT_TRUE(claim->gameObject().activeSelf());
    EXPECT_TRUE(claim->spinObject->activeSelf());
    // The spin was already counted when its popup appeared, so closing that popup must not add
    // another.
    CloseClaim();
    EXPECT_EQ(data->stackSpinFree, 1) << "once a day";
}

} // namespace
} // namespace popuptest
