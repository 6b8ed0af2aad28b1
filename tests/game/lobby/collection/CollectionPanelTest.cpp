/*
 * Drives the cat collection panel with a catalogue generated for each test, covering cards, tabs,
 * the detail popup, new-cat badges, tooltips and scrolling. Open builds the catalogue, stores the
 * player's cats and level, and shows the panel; the tests then find a card by its cat id and tap
 * it as a player would. Ids run through the normal cats first and the legendary ones after them,
 * so five normal and two legendary cats have ids 1 to 5 and 6 to 7. The collection and game data
 * live in static holders, which the fixture has to empty after each test.
 */
#include "tests/game/lobby/collection/TestCatalogue.h"
#include "tests/game/popups/PopupFixture.h"

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/IconNotify.h"
#include "game/lobby/collection/CollectionCellView.h"
#include "game/lobby/collection/CollectionItemPopup.h"
#include "game/lobby/collection/CollectionItemView.h"
#include "game/lobby/collection/CollectionPanel.h"
#include "game/lobby/collection/CollectionState.h"
#include "kit/gui/KitButton.h"
#include "kit/gui/KitTooltip.h"
#include "kit/gui/KitTooltipManager.h"
#include "tests/support/CapturedLog.h"

#include <memory>

namespace popuptest {
namespace {

using collectiontest::TestCatalogue;
using game::CatCollectionData;
using game::CollectionItemView;
using game::CollectionPanel;
using game::CollectionTabType;

class CollectionPanelTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        kit::KitTooltipManager::Create();
        game::GameData::SetInstance(game::GameData::CreateGameData());
    }
    void TearDown() override {
        // The static holders outlive the fixture, so they are emptied here for the next test. The
        // catalogue goes before the base teardown because its destructor still clears the config
        // manager and the resource cache.
        game::GameData::SetInstance(nullptr);
        CatCollectionData::Save(nullptr);
        catalogue.reset();
        PopupFixture::TearDown();
    }
    // A catalogue of `normal` and `legend` cats, a collection, the player at `level`, the panel
    // open on its first tab.
    void Open(int normal, int legend, CatCollectionData collection, int level, int noIcon = -1) {
        catalogue.reset(); // the old one restores the content root and clears its config
        catalogue = std::make_unique<TestCatalogue>(app.engine(), normal, legend, noIcon);
        ASSERT_TRUE(catalogue->loaded);
        // The collection and the level are in place before the panel exists, so its first showing
        // already counts the right cats and locks the right tab.
        CatCollectionData::Save(std::make_unique<CatCollectionData>(std::move(collection)));
        game::GameData::Instance()->level = level;
        panel = CollectionPanel::Create();
        ASSERT_NE(panel, nullptr);
        panel->Show();
        app.StepFrames(2);
    }
    // The card showing cat `id`, or null.
    CollectionItemView* Card(int id) {
        for (const auto& live : panel->listView->LiveCells()) {
            for (auto& view : live.cell->GetComponent<game::CollectionCellView>()->itemViews) {
                if (view->data && view->data->ID() == id && view->gameObject().activeSelf()) {
                    return view.Get();
                }
            }
        }
        return nullptr;
    }
    // The text of the tooltip that `action` started, or "" when it started none.
    template <class F> std::string TooltipOf(F action) {
        app.Advance(1.1); // past the tooltips' one-per-second limit
        // A tooltip from an earlier action can still be the manager's last one, so only a
        // different object counts as started by this action.
        kit::KitTooltip* before = kit::KitTooltipManager::Instance()->Last();
        action();
        kit::KitTooltip* tip = kit::KitTooltipManager::Instance()->Last();
        return tip && tip != before ? tip->txtTooltip->text : "";
    }
    void ClickTab2() {
        panel->btnTap2->gameObject().GetComponent<engine::Button>()->Click();
        app.Step();
    }

    std::unique_ptr<TestCatalogue> catalogue;
    // Points at a scene object and is replaced by each Open; a test that opens more than once
    // destroys the old panel itself.
    CollectionPanel* panel = nullptr;
};

// Takes the owned normal cats, the owned legendary cats and the cats still marked as new. The
// lists are independent: a cat can be marked without being owned.
CatCollectionData Owning(std::vector<int> normal, std::vector<int> legend, std::vector<int> fresh) {
    CatCollectionData data;
    data.normalCatId = std::move(normal);
    data.legendCatId = std::move(legend);
    data.notifyCatId = std::move(fresh);
    return data;
}

TEST_F(CollectionPanelTest, CardsShowNamesLocksBadgesAndAnOddLastRow) {
    // Cats 1 and 3 of the five normal ones are owned, which gives "2/5". With two cards to a row,
    // five cats need three cells.
    Open(5, 2, Owning({1, 3}, {6}, {3}), 7);
    EXPECT_EQ(panel->CurrentTab, CollectionTabType::Cats);
    EXPECT_EQ(panel->txt_quantity->text, "2/5");
    EXPECT_EQ(panel->GetNumberOfCells(*panel->listView), 3);
    CollectionItemView* owned = Card(1);
    CollectionItemView* locked = Card(2);
    ASSERT_TRUE(owned && locked && Card(3) && Card(5));
    EXPECT_EQ(owned->txt_name->text, TestCatalogue::Name(1));
    EXPECT_TRUE(owned->unlock_container->activeSelf());
    EXPECT_FALSE(owned->lock_container->activeSelf());
    EXPECT_EQ(locked->txt_name->text, "...");
    EXPECT_TRUE(locked->lock_container->activeSelf());
    EXPECT_TRUE(Card(3)->iconNotify->notiIcon->activeSelf()) << "a new cat carries a badge";
    EXPECT_FALSE(owned->iconNotify->notiIcon->activeSelf());
    EXPECT_EQ(owned->img_bg->sprite, owned->sp_bg1);
    // The last row holds cat 5 and an empty, hidden place.
    auto& lastRow = Card(5)->transform().parent()->gameObject();
    auto& views = lastRow.GetComponent<game::CollectionCellView>()->itemViews;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[1]->gameObject().activeSelf());

    ClickTab2();
    EXPECT_EQ(panel->CurrentTab, CollectionTabType::LegendaryCats);
    // Each tab counts its own kind: of the legendary cats 6 and 7 only 6 is owned.
    EXPECT_EQ(panel->txt_quantity->text, "1/2");
    ASSERT_TRUE(Card(6));
    EXPECT_EQ(Card(6)->img_bg->sprite, Card(6)->sp_bg2);
    EXPECT_EQ(Card(6)->txt_name->text, TestCatalogue::Name(6));
    EXPECT_EQ(Card(7)->txt_name->text, "...");
}

TEST_F(CollectionPanelTest, OpeningANewCatShowsItsDetailAndClearsItsBadge) {
    // Cats 1 and 2 are normal and 3 is legendary; 2 and 3 are owned and both marked as new, so
    // opening one must leave the other's mark alone.
    Open(2, 1, Owning({2}, {3}, {2, 3}), 7);
    EXPECT_TRUE(CollectionPanel::HasNewCat());
    Card(2)->button->Tap();
    game::CollectionItemPopup* popup = panel->itemPopup.Get();
    ASSERT_TRUE(popup && popup->gameObject().activeSelf());
    EXPECT_EQ(popup->txt_name->text, TestCatalogue::Name(2));
    EXPECT_EQ(popup->txt_decs->text, "About cat 2");
    EXPECT_EQ(popup->ribbon->sprite, popup->ribbonNormal);
    EXPECT_FALSE(Card(2)->iconNotify->notiIcon->activeSelf());
    EXPECT_FALSE(CatCollectionData::Instance()->IsShouldNotifyCat(2));
    EXPECT_TRUE(CollectionPanel::HasNewCat()) << "the legendary cat is still new";

    // The detail popup has to finish closing before the tab is used. The same popup object then
    // serves the legendary cat, so its ribbon must change with the cat.
    popup->Hide();
    app.Advance(popup->CloseDuration() + 0.1);
    ClickTab2();
    Card(3)->button->Tap();
    EXPECT_EQ(popup->ribbon->sprite, popup->ribbonLegend);
    EXPECT_FALSE(CollectionPanel::HasNewCat());
}

TEST_F(CollectionPanelTest, LockedCardsAndTheLockedTabExplainThemselves) {
    struct Case {
        int level;
        bool tabLocked;
    };
    // Level 6 is the last one with the legendary tab locked and level 7 the first with it open.
    for (Case c : {Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.level);
        Open(3, 2, Owning({}, {}, {}), c.level);
        EXPECT_EQ(panel->object_lockModeLegend->activeSelf(), c.tabLocked);
        // The click happens inside this check, and the next check reads the tab it left selected,
        // so the two must stay in this order.
        EXPECT_EQ(TooltipOf([&] { ClickTab2(); }), c.tabLocked ? "Unlock at Level 7" : "");
        EXPECT_EQ(panel->CurrentTab,
                  c.tabLocked ? CollectionTabType::Cats : CollectionTabType::LegendaryCats);
        panel->Close();
        // Removed at once and not at a later frame, so the next Open does not build its panel
        // beside the old one.
        engine::GameObject::DestroyImmediate(&panel->gameObject());
    }
    Open(3, 0, Owning({}, {}, {}), 2);
    EXPECT_EQ(TooltipOf([&] { Card(1)->button->Tap(); }), "Keep playing to unlock!");
    EXPECT_FALSE(panel->itemPopup->gameObject().activeSelf());
}

TEST_F(CollectionPanelTest, CatsTheCatalogueNoLongerHasAreLeftOutWithOneWarning) {
    // Starts capturing before Open, because the warning comes during the first showing.
    testsupport::CapturedLog log;
    // The catalogue has normal cats 1 to 3 and legendary cat 4. Of the owned normal cats only 1
    // exists, hence "1/3"; 99, 98 and 42 are unknown and come from the normal, legendary and new
    // lists in that order.
    Open(3, 1, Owning({1, 99}, {4, 98}, {42}), 7);
    EXPECT_EQ(panel->txt_quantity->text, "1/3");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "99, 98, 42"));
    EXPECT_FALSE(CollectionPanel::HasNewCat()) << "a mark on an unknown cat is no badge";
    panel->Close();
    log.Clear();
    panel->Show();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "warned once";
}

TEST_F(CollectionPanelTest, ACatWithoutAPictureKeepsTheIconsSize) {
    // The last argument makes cat 2's icon path point at a missing picture, while cat 1 keeps a
    // real one for comparison.
    Open(2, 0, Owning({1, 2}, {}, {}), 7, 2);
    engine::Image& icon = *Card(2)->img_icon;
    EXPECT_EQ(icon.sprite, nullptr);
    auto* rect = icon.gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta, (engine::Vec2{512, 512}));
    EXPECT_NE(Card(1)->img_icon->sprite, nullptr);
}

TEST_F(CollectionPanelTest, ADragOverTheCardsScrollsAndOpensNothing) {
    // Set before Open so that the layout and the touch positions below agree on the same screen
    // size.
    engine::Screen::SetSize(540, 960);
    Open(12, 0, Owning({1, 2, 3, 4, 5}, {}, {}), 7);
    engine::Rect card =
        Card(1)->button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Vec2 from = card.Center();
    auto& input = engine::Input::Current();
    input.FeedTouch(0, from, engine::TouchPhase::Began);
    app.Step();
    // Each move is measured from the starting point and gets a frame of its own: 20 pixels further
    // per frame, 200 after ten. Feeding them all in one frame would not look like a gradual drag.
    for (int i = 1; i <= 10; ++i) {
        input.FeedTouch(0, from + engine::Vec2{0, 20.0f * i}, engine::TouchPhase::Moved);
        app.Step();
    }
    input.FeedTouch(0, from + engine::Vec2{0, 200}, engine::TouchPhase::Ended);
    app.StepFrames(120);
    EXPECT_GT(panel->listView->ScrollPosition(), 400);
    EXPECT_FALSE(panel->itemPopup->gameObject().activeSelf());
    // Twelve cats fill six rows, so a limit of five live cells shows that the list does not keep a
    // cell for every row.
    EXPECT_LE(static_cast<int>(panel->listView->LiveCells().size()), 3 + 2);
}

} // namespace
} // namespace popuptest
