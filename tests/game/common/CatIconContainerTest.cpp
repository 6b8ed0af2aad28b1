/*
 * Drives the cat icon through a two-cat catalogue and checks name, progress text, ribbon and mask
 * height. Level numbers run on across the cats, so a level decides both the cat and how many
 * levels of its run are done. Some calls take the level as an argument, while the change callback
 * reads it from GameData, so tests that switch cats set it there first. The animated cases advance
 * the app's clock and compare the state before, during and after.
 */
#include "tests/game/popups/PopupFixture.h"

#include "engine/animation/Animation.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/CatIconContainer.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"

#include <memory>
#include <string>
#include <vector>

namespace popuptest {
namespace {

using game::CatIconContainer;

// Two cats: "Ash" owns levels 1-5, the legendary "Star" levels 6-7; level 8 is past the end.
std::unique_ptr<game::CollectionItemConfig> SmallCatalogue() {
    // A level's number is its place in these lists joined together, so the order of cats and paths
    // matters: level 6 is the first path of the second cat.
    std::vector<game::CollectionItemData> cats = {
        {1,
         "Ash",
         "",
         "Sprites/Collection/cat_01",
         false,
         {"Levels/Level_001", "Levels/Level_002", "Levels/Level_003", "Levels/Level_004",
          "Levels/Level_005"}},
        {2,
         "Star",
         "",
         "Sprites/Collection/cat_02",
         true,
         {"Levels/Level_006", "Levels/Level_007"}}};
    auto config = std::make_unique<game::CollectionItemConfig>(
        std::move(cats), std::vector<game::ProgressHintRewardData>{{1, 2, 1}},
        std::vector<game::LevelLegendaryData>{});
    // The config is put together from structs instead of being loaded from text, so this step is
    // called by hand before anyone uses it.
    config->OnMapValue();
    return config;
}

class CatIconContainerTest : public PopupFixture {
protected:
    std::unique_ptr<game::CollectionItemConfig> config = SmallCatalogue();
    CatIconContainer* icon = nullptr;
    void SetUp() override {
        PopupFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        auto& root = engine::GameObject::Create("Canvas");
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>();
        icon = CatIconContainer::Create(root.transform());
        ASSERT_NE(icon, nullptr);
        // A plain pointer: the fixture owns the catalogue and must keep it while the icon uses it.
        icon->catalogue = config.get();
        game::GameData::SetInstance(std::make_unique<game::GameData>());
    }
    // The full travel of the mask, which is the cat's height plus the offset. A share of progress
    // is the same share of this distance.
    float Height() const { return icon->catRectTransform->rect().height + icon->offsetY; }
    float MaskY() const { return icon->mask->anchoredPosition.y; }
};

TEST_F(CatIconContainerTest, ProgressTextAndMaskFollowTheLevelsOfTheRun) {
    struct Case {
        int level;
        std::string name, progress;
        int done, total;
    };
    for (const Case& c : {Case{1, "Ash", "0/5", 0, 5}, Case{3, "Ash", "2/5", 2, 5},
                          Case{5, "Ash", "4/5", 4, 5}, Case{7, "Star", "1/2", 1, 2}}) {
        SCOPED_TRACE(c.level);
        // The level being played does not count as done: level 3 is the third of five, so 2/5, and
        // level 7 is the second of two, so 1/2.
        EXPECT_NE(icon->UpdateCatContainer(c.level), nullptr);
        EXPECT_EQ(icon->txt_pet_name->text, c.name);
        EXPECT_EQ(icon->txt_progress->text, c.progress);
        EXPECT_FLOAT_EQ(MaskY(), Height() * c.done / c.total);
        EXPECT_EQ(icon->ribbon->sprite, c.level > 5 ? icon->ribbonLegend : icon->ribbonNormal);
    }
    // Full progress is set directly, because even the last level of the run gives only 4/5.
    icon->SetProgress(5, 5);
    EXPECT_FLOAT_EQ(MaskY(), Height());
    // A negative count has no meaningful fraction, so the text shows a placeholder.
    icon->ChangeTextProgress(-1, 5);
    EXPECT_EQ(icon->txt_progress->text, "N/A");
}

TEST_F(CatIconContainerTest, PastTheCatalogueTheQuestionedCatShowsAndTheIconStays) {
    icon->UpdateCatContainer(2);
    auto before = icon->iconColor->sprite;
    // A level past the end returns null and leaves the old sprite in place; showing the questioned
    // cat is a separate call.
    EXPECT_EQ(icon->UpdateIcon(8), nullptr);
    EXPECT_EQ(icon->iconColor->sprite, before);
    icon->ShowQuestionedCat();
    EXPECT_EQ(icon->txt_progress->text, "?");
    EXPECT_EQ(icon->txt_pet_name->text, "What the Meow?");
    EXPECT_EQ(icon->iconColor->sprite, icon->catComingSoon);
    EXPECT_FALSE(icon->mask->gameObject().activeSelf());
    EXPECT_FALSE(icon->iconBW->gameObject().activeSelf());
    // The next cat that follows is a normal one again: the mask comes back.
    game::GameData::Instance()->level = 6;
    // Takes no level: it reads the 6 just stored in GameData, which is the first level of the
    // second cat.
    icon->CallbackAnimChangeCat();
    EXPECT_EQ(icon->txt_pet_name->text, "Star");
    EXPECT_TRUE(icon->mask->gameObject().activeSelf());
}

TEST_F(CatIconContainerTest, TheProgressStepEndsOnTheNewValueAndCallsBackOnce) {
    icon->UpdateCatContainer(3);
    int calls = 0;
    icon->DoAnimProgress(2, 3, 5, [&calls] { ++calls; });
    app.Advance(icon->duration / 2);
    // Halfway through, the mask must be strictly between 2/5 and 3/5, so a jump at either end
    // would fail.
    EXPECT_GT(MaskY(), Height() * 2 / 5);
    EXPECT_LT(MaskY(), Height() * 3 / 5);
    EXPECT_EQ(calls, 0);
    // The extra 0.1 s carries the clock safely past the end; the callback must still have run only
    // once.
    app.Advance(icon->duration / 2 + 0.1);
    EXPECT_FLOAT_EQ(MaskY(), Height() * 3 / 5);
    EXPECT_EQ(calls, 1);
}

TEST_F(CatIconContainerTest, TheChangeCatClipSwitchesToThePlayersCatMidway) {
    icon->UpdateCatContainer(5);
    game::GameData::Instance()->level = 6;
    icon->PlayAnimation("Change_Cat");
    // Starting the clip changes nothing yet. The new cat appears only as the clip plays.
    EXPECT_EQ(icon->txt_pet_name->text, "Ash");
    app.Advance(icon->catAnimation->GetClipLength("Change_Cat") + 0.1);
    EXPECT_EQ(icon->txt_pet_name->text, "Star");
    EXPECT_EQ(icon->txt_progress->text, "0/2");
    EXPECT_FALSE(icon->catAnimation->isPlaying());
}

} // namespace
} // namespace popuptest
