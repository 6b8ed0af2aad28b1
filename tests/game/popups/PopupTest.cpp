/*
 * Tests the popups built from their shipped layouts: opening and closing, the settings switches,
 * the rate prompt, link filtering and the tutorial overlay. Show and Hide play timed clips, so
 * tests advance the stepped app by the popup's own durations and check on both sides of the end.
 * Settings go to the store that the fixture sets up anew for each test, but GameData's instance
 * and the link opener are shared statics, which the rate test clears itself.
 */
#include "tests/game/popups/PopupFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppInfo.h"
#include "game/data/GameData.h"
#include "game/entry/GameEntry.h"
#include "game/popups/DeleteConfirmPopup.h"
#include "game/popups/OpenLink.h"
#include "game/popups/RatePopup.h"
#include "game/popups/SettingPopup.h"
#include "game/popups/TutorialFocus.h"
#include "kit/data/KitSetting.h"
#include "kit/gui/KitButton.h"
#include "kit/media/KitSound.h"

#include <vector>

namespace popuptest {
namespace {

using game::BasePopup;

double CloseTime(BasePopup& popup) {
    return popup.CloseDuration();
}

TEST_F(PopupFixture, HideEndsAfterTheCloseClipThenCallsBack) {
    auto& popup = *game::RatePopup::Create();
    popup.Show();
    ASSERT_GT(popup.OpenDuration(), 0);
    ASSERT_GT(CloseTime(popup), 0);
    app.Advance(popup.OpenDuration());
    int finished = 0;
    popup.Hide([&] { ++finished; });
    // Stops 0.05 seconds short of the close, where the popup is still active and the callback has
    // not run; the next five frames pass the end.
    app.Advance(CloseTime(popup) - 0.05);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(finished, 0);
    app.StepFrames(5);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(finished, 1);
    // Hiding a hidden popup does nothing and calls nothing back.
    popup.Hide([&] { ++finished; });
    app.StepFrames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(PopupFixture, BackdropClosesOnlyWhileClickMaskingIsOn) {
    auto& popup = *game::RatePopup::Create();
    // Masking off is tried first: that popup stays open and is simply shown again for the second
    // round. The second click closes it, so active equals !masking in both rounds.
    for (bool masking : {false, true}) {
        popup.EnableClickMasking = masking;
        popup.Show();
        app.Advance(popup.OpenDuration());
        popup.mask->Click();
        app.Advance(CloseTime(popup) + 0.05);
        EXPECT_EQ(popup.gameObject().activeSelf(), !masking) << masking;
    }
}

TEST_F(PopupFixture, ShowWhileClosingFinishesTheCloseAndOpensWithInputOn) {
    auto& popup = *game::RatePopup::Create();
    auto* group = popup.gameObject().GetComponent<engine::CanvasGroup>();
    popup.Show();
    app.StepFrames(3);
    int finished = 0;
    popup.Hide([&] { ++finished; });
    popup.Hide([&] { ++finished; });   // a second ask joins the running close
    EXPECT_FALSE(group->interactable); // no button can be pressed twice while closing
    app.StepFrames(2);
    // Show ends the running close at once, so both waiting callbacks have run before it returns,
    // without an app step in between.
    popup.Show();
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_TRUE(group->interactable);
    app.Advance(CloseTime(popup) + 0.5);
    EXPECT_TRUE(popup.gameObject().activeSelf()); // the cancelled close does not come back
    EXPECT_EQ(finished, 2);
    // Showing an open popup again keeps a single backdrop.
    popup.Show();
    int masks = 0;
    for (auto* button : popup.gameObject().GetComponentsInChildren<engine::Button>(true)) {
        masks += button->gameObject().name() == "mask";
    }
    EXPECT_EQ(masks, 1);
}

TEST_F(PopupFixture, SwitchingMusicOffStoresItAtOnceAndTheButtonFollows) {
    auto& popup = *game::SettingPopup::Create();
    popup.Show();
    app.Step();
    ASSERT_TRUE(popup.btn_music->IsChecked);
    popup.btn_music->Tap();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("GameSetting_play_music", -1), 0);
    EXPECT_EQ(kit::KitSound::GlobalMusicVolume(), 0);
    // The button is enlarged at 0.05 seconds, has switched its state by 0.09 and is back at normal
    // size by 0.29, so the look changes mid animation while the store changed at the tap.
    app.Advance(0.05);
    EXPECT_GT(popup.btn_music->transform().localScale().x, 1.0f);
    app.Advance(0.04);
    EXPECT_FALSE(popup.btn_music->IsChecked);
    app.Advance(0.2);
    EXPECT_FLOAT_EQ(popup.btn_music->transform().localScale().x, 1.0f);
    // Switching back on works the same way.
    popup.btn_music->Tap();
    app.Advance(0.3);
    EXPECT_TRUE(popup.btn_music->IsChecked);
    EXPECT_EQ(kit::KitSound::GlobalMusicVolume(), 1);
}

TEST_F(PopupFixture, SettingsShowTheStoredSwitchesAndTheVersion) {
    kit::KitSetting::SetCanPlaySound(false);
    kit::KitSetting::SetCanVibrate(true);
    game::AppInfo::versionName = "1.2.0";
    game::AppInfo::versionCode = 12;
    auto& popup = *game::SettingPopup::Create();
    popup.Show();
    app.Step();
    EXPECT_FALSE(popup.btn_sound->IsChecked);
    EXPECT_TRUE(popup.btn_haptic->IsChecked);
    EXPECT_EQ(popup.txt_version->text, "1.2.0_12");
    EXPECT_FALSE(popup.btn_consent->gameObject().activeSelf()); // no consent form to reopen
    popup.btn_trash->Tap();
    EXPECT_TRUE(popup.confirmPopup->gameObject().activeSelf());
    popup.confirmPopup->btn_no->Tap();
    app.Advance(1);
    EXPECT_FALSE(popup.confirmPopup->gameObject().activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("GameSetting_play_sound", -1), 0); // nothing was deleted
    kit::KitSetting::SetCanPlaySound(true);
}

struct RateCase {
    bool remoteSwitch;
    bool hasRated;
    bool shown;
};

// The prompt needs the remote switch on and no earlier rating. The case that shows it comes last,
// so the popup is open for the yes tap, which records the rating and opens the store page once.
TEST_F(PopupFixture, RatePromptFollowsTheRemoteSwitchAndAsksOnlyUntilRated) {
    game::GameData::SetInstance(std::make_unique<game::GameData>());
    std::vector<std::string> links;
    game::OpenLink::opener = [&](const std::string& url) {
        links.push_back(url);
        return true;
    };
    game::AppInfo::storePageUrl = "https://play.google.com/store/apps/details?id=com.catseek.game";
    auto& popup = *game::RatePopup::Create();
    for (RateCase c : {RateCase{false, false, false}, RateCase{true, true, false},
                       RateCase{true, false, true}}) {
        engine::Prefs::SetInt(game::RatePopup::REMOTE_SWITCH, c.remoteSwitch ? 1 : 0);
        game::GameData::Instance()->hasRated = c.hasRated;
        EXPECT_EQ(popup.ShowRatePopup(), c.shown);
        EXPECT_EQ(popup.gameObject().activeSelf(), c.shown);
    }
    popup.btn_yes->Tap();
    EXPECT_TRUE(game::GameData::Instance()->HasRated());
    EXPECT_EQ(links, std::vector<std::string>{game::AppInfo::storePageUrl});
    app.Advance(1);
    EXPECT_FALSE(popup.ShowRatePopup());
    // The opener holds a reference to this test's local list, so it must be cleared before the
    // function returns.
    game::OpenLink::opener = nullptr;
    game::GameData::SetInstance(nullptr);
}

TEST(OpenLinkTest, OnlyWebAndStoreLinksAreOpened) {
    EXPECT_TRUE(game::OpenLink::IsAllowed("https://example.org/a?id=1"));
    EXPECT_TRUE(game::OpenLink::IsAllowed("market://details?id=com.catseek.game"));
    // The one entry with a web scheme is refused for the space in it. Open is checked too, because
    // it must refuse by itself and not rely on the caller asking IsAllowed first.
    for (const char* bad :
         {"", "file:///etc/passwd", "https://a b", "; rm -rf ~", "javascript:x"}) {
        EXPECT_FALSE(game::OpenLink::IsAllowed(bad)) << bad;
        EXPECT_FALSE(game::OpenLink::Open(bad)) << bad;
    }
}

TEST_F(PopupFixture, TutorialFocusClosesOnItsButton) {
    // Built inactive, so Show is what turns it on. The tap then closes it and reports it within
    // the same call, without an app step.
    auto& overlay = engine::GameObject::Create("Focus", nullptr, nullptr, false);
    auto& buttonObject = engine::GameObject::Create("button", &overlay.transform());
    auto& button = buttonObject.AddComponent<kit::KitButton>();
    auto& focus = overlay.AddComponent<game::TutorialFocus>();
    int closed = 0;
    auto connection = focus.OnClosed.Subscribe([&] { ++closed; });
    focus.Show();
    EXPECT_TRUE(overlay.activeSelf());
    button.Tap();
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace popuptest
