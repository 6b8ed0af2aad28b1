/*
 * Plays the lobby's reward popups in a running app: the item popup with its four displays, the cat
 * reward popup, and the badge icons. The tests show a reward, advance the app past the opening or
 * closing clip, and then read active objects, texts and the order in which callbacks ran. Closing
 * takes time, so a check made right after a tap sees the popup before its close actions have run.
 * The popups are shown several times over, which brings out state left behind by an earlier
 * showing.
 */
#include "tests/game/popups/PopupFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/CollectionItemData.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/claim/ClaimRewardPopup.h"
#include "game/lobby/claim/IconClaim.h"
#include "game/lobby/claim/IconNotify.h"
#include "kit/gui/KitButton.h"

#include <string>
#include <vector>

namespace popuptest {
namespace {

using game::ClaimItemPopup;

class ClaimFixture : public PopupFixture {
protected:
    ClaimItemPopup* popup = nullptr;
    void SetUp() override {
        PopupFixture::SetUp();
        popup = ClaimItemPopup::Create();
    }
    // Only lets time pass; the close itself must already have been started by Claim, Hide or a
    // tap. The extra 0.05 s puts the clock beyond the end of the clip.
    void Close() { app.Advance(popup->CloseDuration() + 0.05); }
};

TEST_F(ClaimFixture, EachRewardShowsOnlyItsDisplayAndTheAmount) {
    engine::GameObject* displays[] = {popup->hintObject.Get(), popup->pieceHintObject.Get(),
                                      popup->timeUpObject.Get(), popup->spinObject.Get()};
    // n chooses the reward and is also its amount, so the display and the text ("X1" to "X4") both
    // have to change on every showing; anything left from the round before fails the checks.
    for (int n = 1; n <= 4; ++n) {
        switch (n) {
        case 1:
            popup->ShowHint(n);
            break;
        case 2:
            popup->ShowPieceHint(n);
            break;
        case 3:
            popup->ShowTimeUp(n);
            break;
        default:
            popup->ShowSpin(n);
            break;
        }
        engine::GameObject* shown = displays[n - 1];
        for (auto* d : {popup->hintObject.Get(), popup->pieceHintObject.Get(),
                        popup->timeUpObject.Get(), popup->spinObject.Get()}) {
            EXPECT_EQ(d->activeSelf(), d == shown);
        }
        for (auto& text : popup->txts_quantity) {
            EXPECT_EQ(text->text, "X" + std::to_string(n));
        }
        popup->Claim();
        Close();
    }
}

// In the first round the click must do nothing, so the popup is still open when the second round
// shows it again. The button setting is made before each showing and has to hold through it.
TEST_F(ClaimFixture, TheBackdropClosesOnlyWhenTheClaimButtonIsHidden) {
    for (bool claimButton : {true, false}) {
        popup->SetEnableButtonClaim(claimButton);
        popup->ShowPieceHint(3);
        app.Advance(popup->OpenDuration());
        popup->mask->Click();
        Close();
        EXPECT_EQ(popup->gameObject().activeSelf(), claimButton) << claimButton;
        EXPECT_EQ(popup->btn_claim->gameObject().activeSelf(), claimButton);
    }
}

TEST_F(ClaimFixture, CloseActionsRunOnceInOrderAfterTheClose) {
    std::vector<std::string> order;
    popup->ShowHint(2);
    // Actions registered here belong to this showing only. The one added while the actions are
    // already running must neither join that run nor wait for the next close.
    popup->ListenCloseInSession([&] { order.push_back("first"); });
    popup->ListenCloseInSession([&] {
        order.push_back("second");
        popup->ListenCloseInSession([&] { order.push_back("too late"); });
    });
    popup->Hide([&] { order.push_back("finish"); });
    // Hide only starts the close, so neither its own callback nor the registered actions have run
    // yet.
    EXPECT_TRUE(order.empty());
    Close();
    EXPECT_EQ(order, (std::vector<std::string>{"finish", "first", "second"}));
    popup->ShowHint(1);
    popup->btn_claim->Tap();
    Close();
    // The second showing closes without adding entries: "finish", "first" and "second" are still
    // the only three.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ClaimFixture, TheHintIconFliesToItsTargetAndIsPutBackOnTheNextShowing) {
    auto& lobby = engine::GameObject::Create("Lobby");
    lobby.AddComponent<engine::RectTransform>();
    lobby.AddComponent<engine::Canvas>();
    auto& target = engine::GameObject::Create("btn_play", &lobby.transform())
                       .AddComponent<engine::RectTransform>();
    target.anchorMin = target.anchorMax = {0.5f, 0};
    target.anchoredPosition = {0, 200};
    auto& hint = *popup->hintObject->GetComponent<engine::RectTransform>();
    std::vector<std::string> order;
    popup->ShowHint(1);
    app.Advance(popup->OpenDuration());
    // The resting place is taken after the opening clip, when the icon no longer moves with it,
    // and is compared with the place it has on the next showing.
    engine::Vec2 start = hint.ScreenPosition();
    popup->SetPositionDoMoveObject(target.transform(), [&] { order.push_back("arrived"); });
    popup->ListenCloseInSession([&] { order.push_back("closed"); });
    popup->btn_claim->Tap();
    Close();
    // The icon's flight lasts longer than the close clip, so the two callbacks come at different
    // times: the close actions first, the arrival when the flight ends. Until then the popup's
    // object has to stay active with only its Container hidden, or the icon would vanish in
    // mid-flight.
    EXPECT_EQ(order, std::vector<std::string>{"closed"}); // at the end of the close clip
    EXPECT_TRUE(popup->gameObject().activeSelf());        // while the icon flies
    EXPECT_FALSE(popup->Container()->gameObject().activeSelf());
    // Close has already used CloseDuration + 0.05, so this brings the time since the tap to
    // FLIGHT_END - 0.1, just before the arrival. The next step of 0.15 takes it to FLIGHT_END +
    // 0.05, just after.
    app.Advance(ClaimItemPopup::FLIGHT_END - popup->CloseDuration() - 0.15);
    EXPECT_EQ(order, std::vector<std::string>{"closed"});
    app.Advance(0.15);
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "arrived"}));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // It landed on the target: in the popup's full-screen rectangle, at the target's place.
    auto& root = *popup->gameObject().GetComponent<engine::RectTransform>();
    engine::Rect screen = root.ScreenRect();
    // Screen pixels per layout unit. With a screen 1080 wide and a root 540 units wide the scale
    // is 2, so a target 300 pixels from the left edge lies at 150 units, which is what
    // anchoredPosition is measured in.
    float scale = screen.width / root.rect().width;
    engine::Vec2 aim = target.ScreenPosition();
    EXPECT_NEAR(hint.anchoredPosition.x, (aim.x - screen.x) / scale, 0.5);
    EXPECT_NEAR(hint.anchoredPosition.y, (aim.y - screen.y) / scale, 0.5);
    EXPECT_NEAR(popup->hintObject->transform().localScale().x, ClaimItemPopup::FLY_SCALE, 1e-4);

    popup->ShowHint(1);
    app.Advance(popup->OpenDuration());
    EXPECT_TRUE(popup->Container()->gameObject().activeSelf());
    // Container was inactive during the flight while the icon was still on its way, so the icon
    // cannot have stayed under it. A new showing has to restore its parent, its place, the
    // amount's opacity and the moving mark.
    EXPECT_EQ(&popup->hintObject->transform().parent()->gameObject(), popup->parentOfObject.Get());
    EXPECT_NEAR(hint.ScreenPosition().x, start.x, 1);
    EXPECT_NEAR(hint.ScreenPosition().y, start.y, 1);
    EXPECT_FLOAT_EQ(popup->txts_quantity[0]->color.a, 1);
    EXPECT_FALSE(popup->isMoving);
}

TEST_F(PopupFixture, ClaimRewardShowsTheCatAndIgnoresTheBackdrop) {
    auto& reward = *game::ClaimRewardPopup::Create();
    int closed = 0;
    auto connection = reward.OnClosed.Subscribe([&] { ++closed; });
    // Both kinds of cat go through the same popup object, so the ribbon must be chosen on every
    // Show and not just once.
    for (bool legend : {false, true}) {
        game::CollectionItemData cat(3, "Mochi", "Sleeps in boxes.", "Sprites/Collection/cat_03",
                                     legend, {});
        reward.Show(cat);
        EXPECT_EQ(reward.txt_name->text, "Mochi");
        EXPECT_EQ(reward.txt_decs->text, "Sleeps in boxes.");
        EXPECT_EQ(reward.ribbon->sprite, legend ? reward.ribbonLegend : reward.ribbonNormal);
        EXPECT_TRUE(reward.img_icon->sprite);
        app.Advance(reward.OpenDuration());
        reward.mask->Click();
        // Gives a close started by the backdrop click time to play out, so that the check below
        // would notice it.
        app.Advance(1);
        EXPECT_TRUE(reward.gameObject().activeSelf());
        reward.btn_claim->Tap();
        app.Advance(1);
        EXPECT_FALSE(reward.gameObject().activeSelf());
    }
    EXPECT_EQ(closed, 2); // subscribers stay from one showing to the next
    EXPECT_EQ(game::ClaimRewardPopup::Instance(), &reward);
}

TEST_F(PopupFixture, BadgesStartAsTheirKindSays) {
    auto& button = engine::GameObject::Create("Button");
    auto& badge = engine::GameObject::Create("Badge", &button.transform());
    // The holder is created inactive so that notiIcon can be assigned before the component comes
    // to life in SetActive(true), which is when it hides the badge.
    auto& claim = engine::GameObject::Create("Holder", nullptr, nullptr, false);
    auto& iconClaim = claim.AddComponent<game::IconClaim>();
    iconClaim.notiIcon = &badge;
    claim.SetActive(true);
    EXPECT_FALSE(badge.activeSelf()); // IconClaim hides its badge when created
    auto& notify = button.AddComponent<game::IconNotify>();
    notify.notiIcon = &badge;
    notify.SetEnableIcon(true);
    EXPECT_TRUE(badge.activeSelf());
}

} // namespace
} // namespace popuptest
