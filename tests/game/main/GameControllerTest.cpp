/*
 * Plays whole levels through the controller and checks what it shows, saves and announces:
 * resuming from a record, taps and hearts, hints, the magic stick, camera movement and failed
 * loads. Most tests follow one path: SaveRecord if the level is to resume, recorders for events,
 * PlayLevel, then taps or direct calls such as Select and Hint. Recorders for loading events must
 * be connected before PlayLevel, since those events fire during it. Camera moves and other timed
 * effects need app.Advance before their result can be read.
 */
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/space/CircleCollider2D.h"
#include "engine/ui/Text.h"
#include "game/main/CatObject.h"
#include "kit/gui/KitTooltip.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/utils/KitRandom.h"
#include "tests/game/main/GameControllerFixture.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EventRecorder.h"

using game::GameData;
using game::GameRecord;
using testsupport::EventRecorder;

namespace {

class GameControllerTest : public gamecontrollertest::GameControllerFixture {
protected:
    // Stores a record as an earlier session would have left it. PlayLevel resumes from it when the
    // level matches, so it has to be called first; the defaults mean no cat found and no cat
    // hinted.
    void SaveRecord(int level, int heart, int remainTime, engine::OrderedIntSet found = {},
                    engine::OrderedIntSet hinted = {}) {
        auto record = std::make_unique<GameRecord>();
        record->Level = level;
        record->Heart = heart;
        record->RemainTime = remainTime;
        record->IdsCatFound = std::move(found);
        record->IdsCatLookUp = std::move(hinted);
        GameRecord::Save(std::move(record));
    }
    // Found-cat events as (isSelect, id, remain).
    struct FoundRecorder {
        explicit FoundRecorder(game::GameController& c)
            : connection(
                  c.OnFoundItem.Subscribe([this](bool select, game::CatObject& cat, int remain) {
                      records.emplace_back(select, cat.id, remain);
                  })) {}
        std::size_t Count() const { return records.size(); }
        // Needs at least one recorded event; the tests check Count first or have just found a cat.
        const std::tuple<bool, int, int>& Last() const { return records.back(); }
        std::vector<std::tuple<bool, int, int>> records;
        // Declared after records, so it is built last and destroyed first: the callback writes
        // into records through this, and the list must outlive the connection. The recorder must
        // also stay where it was built.
        engine::Connection connection;
    };
    // A point of the map no cat covers.
    engine::Vec3 Empty() const { return {0, 12, 0}; }
};

} // namespace

TEST_F(GameControllerTest, FramingFitsTheMapBetweenTheBars) {
    PlayLevel(1);
    EXPECT_NEAR(controller->TopHeight(), 0.2f, 1e-4);
    EXPECT_NEAR(controller->BotHeight(), 0.1f, 1e-4);
    // At size 20 the view is 40 high; bars of 4 and 2 leave the map's 34. The smallest size is a
    // fifth of that, 4.
    EXPECT_NEAR(camera->orthographicSize, 20, 1e-3);
    EXPECT_NEAR(controller->GetCameraZoomSize().x, 4, 1e-3);
    EXPECT_NEAR(controller->GetScale(), 1, 1e-5);
    // Fully zoomed out on a map as high as the space between the bars: no vertical room.
    EXPECT_NEAR(controller->CameraBounds().extents.y, 0, 1e-3);
    // The unequal bars lift the camera: -17 + 20 - 2 and 17 - 20 + 4 both give 1, so its y is held
    // at 1 and not at the map's centre.
    EXPECT_EQ(controller->CamPosZoomOutMax(), camera->transform().position());
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
}

TEST_F(GameControllerTest, ResumingRestoresHeartsFoundCatsAndHintsInOrder) {
    // Cats 1 and 4 were found and cat 3 was hinted. A remaining time of 0 does not matter here,
    // because level 1 is not legendary and has no countdown.
    SaveRecord(1, 2, 0, {1, 4}, {3});
    std::vector<std::string> order;
    auto init = controller->OnInitItems.Subscribe(
        [&](bool, int total, int) { order.push_back("init " + std::to_string(total)); });
    auto found =
        controller->OnFoundItem.Subscribe([&](bool select, game::CatObject& cat, int remain) {
            order.push_back(std::string(select ? "select " : "restore ") + std::to_string(cat.id) +
                            " " + std::to_string(remain));
        });
    PlayLevel(1);
    // The total comes first, then one event per restored cat with the count still hidden: 4 cats,
    // then 3, then 2. A listener can therefore set up its display before the restored cats arrive.
    EXPECT_EQ(order, (std::vector<std::string>{"init 4", "restore 1 3", "restore 4 2"}));
    EXPECT_EQ(controller->CurrentHeart(), 2);
    EXPECT_EQ(controller->CurrentCatFoundCount(), 2);
    EXPECT_FALSE(Cat(1)->CanActive());
    EXPECT_EQ(Cat(1)->Sprite()->color, game::CatObject::ACTIVE_COLOR32.ToColor()) << "at once";
    EXPECT_EQ(controller->AllHints().size(), 1u);
    // The hint circle is the cat's child, which is why the tests count children to see whether a
    // cat is circled.
    EXPECT_EQ(Cat(3)->transform().childCount(), 1);
    EXPECT_NE(Cat(3)->CircleCollider(), nullptr);
    // Cat 3 already has its circle: the only cat a hint can choose is 2.
    ASSERT_TRUE(controller->CheckCanHint());
    EXPECT_EQ(controller->CurrentCatHint()->id, 2);
}

TEST_F(GameControllerTest, ALegendaryLevelLeftWithNoTimeStartsOver) {
    // With 0 seconds left the level could not be played on, so the saved 2 hearts and the found
    // cat are dropped as well and the full 90 seconds are given.
    SaveRecord(3, 2, 0, {1});
    EventRecorder<bool, int, int> init(controller->OnInitItems);
    PlayLevel(3);
    EXPECT_EQ(controller->CurrentHeart(), 5);
    EXPECT_EQ(init.Last(), std::make_tuple(true, 4, 90));
    EXPECT_EQ(controller->CurrentCatFoundCount(), 0);
    EXPECT_TRUE(controller->IsLevelLegendary());
}

TEST_F(GameControllerTest, SavedIdsOfCatsTheLevelLacksAreIgnored) {
    testsupport::CapturedLog log;
    SaveRecord(1, 3, 0, {2, 40}, {41});
    PlayLevel(1);
    EXPECT_EQ(controller->CurrentCatFoundCount(), 1);
    // The unknown id is removed from the record too, not just skipped; otherwise it would count as
    // a find and the level could end with a cat still hidden.
    EXPECT_EQ(controller->Record()->IdsCatFound, (engine::OrderedIntSet{2}));
    EXPECT_TRUE(controller->AllHints().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "names cat 40"));
}

TEST_F(GameControllerTest, ALevelWithoutCatalogueEntryLogsAndLoadsNothing) {
    testsupport::CapturedLog log;
    EventRecorder<bool, int, int> init(controller->OnInitItems);
    PlayLevel(99);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Không có config cho level 99"));
    EXPECT_EQ(controller->Map(), nullptr);
    // Loading stops before the init event, so listeners never set themselves up for a level
    // without a map.
    EXPECT_EQ(init.Count(), 0u);
}

TEST_F(GameControllerTest, ATapFindsTheCatInTheFrameTheTapEnds) {
    PlayLevel(1);
    FoundRecorder found(*controller);
    engine::Vec2 point = ScreenOf(Cat(2)->transform().position());
    engine::Input::Current().FeedTouch(0, point, engine::TouchPhase::Began);
    app.Step();
    engine::Input::Current().FeedTouch(0, point, engine::TouchPhase::Ended);
    // Read before the step that delivers the release. A find delayed to a later frame would make
    // the difference greater than 1.
    std::int64_t frame = engine::Time::frameCount();
    app.Step();
    ASSERT_EQ(found.Count(), 1u);
    EXPECT_EQ(engine::Time::frameCount(), frame + 1) << "handled in the frame that saw the release";
    EXPECT_EQ(std::get<2>(found.Last()), 3);
    EXPECT_TRUE(std::get<0>(found.Last()));
    EXPECT_TRUE(controller->Record()->IdsCatFound.Contains(2));
    EXPECT_EQ(controller->CurrentHeart(), 5);
}

TEST_F(GameControllerTest, AFoundCatOverAHiddenOneAnswersTheTap) {
    cats = {{1, 0, 0}, {2, 0.5f, 0}, {3, 5, 0}};
    SaveRecord(1, 3, 0, {1});
    PlayLevel(1);
    EventRecorder<bool> errors(controller->OnPickError);
    // The point lies in both boxes, which are at least 1.5 wide. The found cat answers first, so
    // the tap costs no heart and does not reveal cat 2 either.
    TapWorld({0.25f, 0, 0});
    EXPECT_TRUE(Cat(2)->CanActive()) << "the found cat's collider came first and shook";
    EXPECT_EQ(errors.Count(), 0u);
    EXPECT_EQ(controller->CurrentHeart(), 3);
}

TEST_F(GameControllerTest, WrongTapsCostHeartsShowTheMarkAndRespectTheCooldown) {
    SaveRecord(1, 3, 0);
    PlayLevel(1);
    EventRecorder<bool> errors(controller->OnPickError);
    TapWorld(Empty());
    EXPECT_EQ(controller->CurrentHeart(), 2);
    // The record follows at once, so leaving the level does not bring the heart back.
    EXPECT_EQ(controller->Record()->Heart, 2);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_TRUE(std::get<0>(errors.Last()));
    EXPECT_FALSE(controller->HasDoneCooldownError());
    // The mark is placed by its anchors, as a share of the canvas. With the camera at y 1 and a
    // view 40 high, y 12 lies at (12 + 19) / 40 = 0.775.
    EXPECT_NEAR(errorMark->anchorMin.y, camera->WorldToViewportPoint(Empty()).y, 1e-4);
    TapWorld(Empty());
    EXPECT_EQ(controller->CurrentHeart(), 2) << "ignored while the mark fades";
    EXPECT_EQ(errors.Count(), 1u);
    // A cat still counts during the fade.
    TapWorld(Cat(1)->transform().position());
    EXPECT_FALSE(Cat(1)->CanActive());
    app.Advance(1.0);
    EXPECT_TRUE(controller->HasDoneCooldownError());
    EXPECT_FLOAT_EQ(errorMark->gameObject().GetComponent<engine::Image>()->color.a, 0);
    TapWorld(Empty());
    EXPECT_EQ(controller->CurrentHeart(), 1);
}

TEST_F(GameControllerTest, TheLastHeartIsSparedWhenTheCountdownIsAboutToRunOut) {
    struct Case {
        int counter;
        int heartAfter;
        bool vfx;
        std::size_t loses;
    };
    // With 5 on the counter the last heart stays and the error event carries false; with 6 the
    // heart goes, the event carries true and the level is lost.
    for (const Case& c : {Case{5, 1, false, 0}, Case{6, 0, true, 1}}) {
        // Saved anew for each case, since the tap in the second case takes the heart.
        SaveRecord(3, 1, 40);
        PlayLevel(3);
        // Set after loading, so the value loaded from the record does not replace it.
        screen->counter = c.counter;
        EventRecorder<bool> errors(controller->OnPickError);
        EventRecorder<> loses(controller->OnLoseLevel);
        TapWorld(Empty());
        EXPECT_EQ(controller->CurrentHeart(), c.heartAfter) << c.counter;
        ASSERT_EQ(errors.Count(), 1u);
        EXPECT_EQ(std::get<0>(errors.Last()), c.vfx) << c.counter;
        EXPECT_EQ(loses.Count(), c.loses) << c.counter;
        // Lets the wrong-tap cooldown run out, or the next case's tap would be ignored.
        app.Advance(1.1);
    }
}

TEST_F(GameControllerTest, TapsAreIgnoredWhileInteractionIsOff) {
    PlayLevel(1);
    controller->SetCanInteract(false);
    EventRecorder<bool> errors(controller->OnPickError);
    TapWorld(Cat(1)->transform().position());
    TapWorld(Empty());
    EXPECT_TRUE(Cat(1)->CanActive());
    EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(GameControllerTest, FindingTheLastCatWinsAndUnlocksTheRunsCat) {
    // The black cat counts towards the win like the other: the level is not won until it is found
    // too.
    cats = {{1, -3, 0}, {2, 3, 0, true}};
    PlayLevel(2);
    FoundRecorder found(*controller);
    std::vector<std::string> order;
    auto win = controller->OnWinLevel.Subscribe(
        [&] { order.push_back("win level " + std::to_string(GameData::Instance()->level)); });
    controller->Select(*Cat(1));
    EXPECT_TRUE(order.empty());
    controller->Select(*Cat(2));
    EXPECT_EQ(std::get<2>(found.Last()), 0);
    // The player's level has already moved from 2 to 3 when the event fires, so a listener reads
    // the next level, not the one just won. No frame is run in between: the win happens inside
    // Select.
    EXPECT_EQ(order, (std::vector<std::string>{"win level 3"}));
    EXPECT_FALSE(controller->IsEnableInteract());
    ASSERT_NE(game::CatCollectionData::Instance(), nullptr);
    // Level 2 is the last of cat 7's two levels, so winning it completes that cat and unlocks it.
    EXPECT_TRUE(game::CatCollectionData::Instance()->IsUnlock(7, false));
    EXPECT_TRUE(engine::Prefs::Has("game_data"));
    EXPECT_EQ(GameRecord::Instance()->Level, 2) << "the record is left as it was";
    controller->Select(*Cat(2));
    EXPECT_EQ(found.Count(), 2u) << "a found cat is not found twice";
}

TEST_F(GameControllerTest, HintChoiceWhenEveryHiddenCatIsAlreadyHinted) {
    // The tooltip is shown through the manager, so one has to exist before the hint is refused.
    kit::KitTooltipManager::Create();
    SaveRecord(1, 5, 0, {}, {1, 2, 3, 4});
    PlayLevel(1);
    testsupport::CapturedLog log;
    EXPECT_FALSE(controller->CheckCanHint());
    EXPECT_TRUE(log.Contains("Đã hint hết số mèo còn chưa tìm"));
    ASSERT_NE(kit::KitTooltipManager::Instance()->Last(), nullptr);
    EXPECT_EQ(kit::KitTooltipManager::Instance()->Last()->txtTooltip->text,
              "No more cats to find!");
    // One tooltip per second at most.
    kit::KitTooltip* first = kit::KitTooltipManager::Instance()->Last();
    app.Advance(0.5);
    EXPECT_FALSE(controller->CheckCanHint());
    // The same object is still the last one, so the second refusal was logged without stacking
    // another tooltip.
    EXPECT_EQ(kit::KitTooltipManager::Instance()->Last(), first);
    app.Advance(3);
    EXPECT_EQ(kit::KitTooltipManager::Instance()->Last(), nullptr) << "gone after 0.9 x 3 s";
}

TEST_F(GameControllerTest, AHintFliesTheCameraToTheCatAndShowsItsCircle) {
    cats = {{1, -6, 0}, {2, 8, 5}};
    // With cat 1 already found, cat 2 is the one cat a hint can choose.
    SaveRecord(1, 5, 0, {1});
    PlayLevel(1);
    camera->orthographicSize = 8;
    // The bounds depend on the camera size, so they are worked out again after the size is set by
    // hand.
    controller->CalculateCameraBounds(-1);
    int called = 0;
    ASSERT_TRUE(controller->CheckCanHint());
    controller->Hint([&] { ++called; });
    // The id is recorded when the hint starts, not when the camera arrives, so a hint already paid
    // for is kept if the player leaves during the flight.
    EXPECT_TRUE(controller->Record()->IdsCatLookUp.Contains(2));
    ASSERT_EQ(controller->AllHints().size(), 1u);
    EXPECT_FALSE(controller->AllHints()[0]->activeSelf()) << "hidden while the camera moves";
    app.Advance(5);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(controller->AllHints()[0]->activeSelf());
    EXPECT_NE(Cat(2)->CircleCollider(), nullptr);
    EXPECT_NEAR(camera->orthographicSize, controller->GetCameraZoomSize().y, 1e-4);
    // At size 20 the screen shows 20 x 0.5625 = 11.25 units to each side, more than the map's 10,
    // so the camera cannot centre on x 8. The expected place therefore goes through the same
    // limits.
    engine::Vec3 expect = controller->CheckSetPosition({8, controller->CamPosZoomOutMax().y, 0});
    EXPECT_NEAR(camera->transform().position().x, expect.x, 1e-3);
    EXPECT_NEAR(camera->transform().position().y, expect.y, 1e-3);
    // Finding the cat takes its circle back.
    TapWorld(Cat(2)->transform().position());
    EXPECT_FALSE(Cat(2)->CanActive());
    EXPECT_TRUE(controller->AllHints().empty());
    EXPECT_EQ(Cat(2)->transform().childCount(), 0);
}

TEST_F(GameControllerTest, TheMagicStickFindsUpToThreeCats) {
    struct Case {
        int cats;
        int found;
    };
    // With two cats the stick finds both and wins the level; with seven it stops at three and
    // leaves four hidden.
    for (const Case& c : {Case{2, 2}, Case{7, 3}}) {
        cats.clear();
        for (int i = 1; i <= c.cats; ++i) {
            cats.push_back({i, -8.0f + 2.5f * static_cast<float>(i - 1), 0});
        }
        PlayLevel(1);
        int called = 0;
        EventRecorder<> wins(controller->OnWinLevel);
        ASSERT_TRUE(controller->CheckMagic());
        // The callback must come once for the whole use of the stick, not once per cat.
        controller->UseMagicStick([&] { ++called; });
        app.Advance(10);
        EXPECT_EQ(controller->CurrentCatFoundCount(), c.found) << c.cats;
        EXPECT_EQ(called, 1);
        EXPECT_EQ(controller->Record()->NumUseMagicStick, 1);
        EXPECT_EQ(wins.Count(), c.cats == 2 ? 1u : 0u) << "the stick may win, and still ends";
        // Drops the record, so the next round starts level 1 afresh with no finds and no stick use
        // carried over.
        GameRecord::Save(nullptr);
    }
}

TEST_F(GameControllerTest, TheStickStandsBesideTheCatPointingAtIt) {
    cats = {{1, 0, 0}, {2, -4, 0}};
    PlayLevel(1);
    auto& stick = engine::GameObject::Create("Stick");
    // The fixture leaves this field empty, so the test supplies a plain object whose position and
    // scale can be read.
    controller->magicStick = &stick;
    controller->SetMagicStickPosition(*Cat(1));
    // For a cat on the right the stick stands on its left and is mirrored by a negative x scale,
    // so that it still points at the cat.
    EXPECT_EQ(stick.transform().localScale(), engine::Vec3(-1, 1, 1)) << "x = 0 counts as right";
    EXPECT_LT(stick.transform().position().x, 0);
    controller->SetMagicStickPosition(*Cat(2));
    EXPECT_EQ(stick.transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_GT(stick.transform().position().x, -4);
}

TEST_F(GameControllerTest, PanAndPinchMoveTheCameraWithinItsBounds) {
    PlayLevel(1);
    auto& input = engine::Input::Current();
    // Pinch in (spread the fingers) around the screen centre.
    engine::Vec2 c{540, 960};
    input.FeedTouch(1, c - engine::Vec2{100, 0}, engine::TouchPhase::Began);
    input.FeedTouch(2, c + engine::Vec2{100, 0}, engine::TouchPhase::Began);
    app.Step();
    for (int i = 1; i <= 20; ++i) {
        // Each finger moves 40 pixels a frame, from 100 to 900 off the centre. Nine times the
        // starting distance asks for more than the fivefold zoom range allows, so the size must
        // stop at 4.
        float half = 100 + 40.0f * static_cast<float>(i);
        input.FeedTouch(1, c - engine::Vec2{half, 0}, engine::TouchPhase::Moved);
        input.FeedTouch(2, c + engine::Vec2{half, 0}, engine::TouchPhase::Moved);
        app.Step();
    }
    input.FeedTouch(1, c - engine::Vec2{900, 0}, engine::TouchPhase::Ended);
    input.FeedTouch(2, c + engine::Vec2{900, 0}, engine::TouchPhase::Ended);
    app.Step();
    // Both fingers are lifted and two frames run before the next touch, so the pan below starts as
    // a gesture of its own.
    app.Step();
    EXPECT_NEAR(camera->orthographicSize, 4, 1e-3) << "held at the smallest size";
    EXPECT_NEAR(controller->GetScale(), 5, 1e-3);
    // Pan far to the right: the camera stops at the bound.
    input.FeedTouch(0, {900, 960}, engine::TouchPhase::Began);
    app.Step();
    for (int i = 1; i <= 40; ++i) {
        // The finger moves left 2000 pixels in all, which moves the camera right. At 0.025 / 5 =
        // 0.005 units per pixel that asks for 10 units, past the bound at 10 - 4 x 0.5625 = 7.75.
        input.FeedTouch(0, {900 - 50.0f * static_cast<float>(i), 960}, engine::TouchPhase::Moved);
        app.Step();
    }
    float maxX = controller->CameraBounds().Max().x;
    EXPECT_NEAR(camera->transform().position().x, maxX, 1e-3);
    input.FeedTouch(0, {0, 960}, engine::TouchPhase::Ended);
    app.Step();
}

TEST_F(GameControllerTest, ZoomInAndScaleCenterStayInTheZoomRange) {
    PlayLevel(1);
    bool done = false;
    controller->ZoomIn(0.8f, 0.3f, [&] { done = true; });
    app.Advance(0.5);
    EXPECT_TRUE(done);
    // The factor applies to the size: 20 x 0.8 = 16.
    EXPECT_NEAR(camera->orthographicSize, 16, 1e-3);
    controller->SetCanInteract(false);
    controller->ScaleCenter(1, 0.2f);
    app.Advance(0.5);
    EXPECT_NEAR(camera->orthographicSize, 16, 1e-3) << "nothing while interaction is off";
    controller->SetCanInteract(true);
    controller->ScaleCenter(1, 0.2f);
    app.Advance(0.5);
    // A value of 1 goes to the closest view, the smallest size, and not to the full map.
    EXPECT_NEAR(camera->orthographicSize, 4, 1e-3);
}

// The hint's shuffle draws from the game's one seeded random source: the same seed gives the
// same order of cats, so a run with --seed can be replayed.
TEST_F(GameControllerTest, TheShufflesFollowTheGamesSeed) {
    // Six cats have 720 orders and three rounds are compared, so two unrelated runs would hardly
    // agree by chance.
    cats = {{1, -8, 0}, {2, -5, 0}, {3, -2, 0}, {4, 1, 0}, {5, 4, 0}, {6, 7, 0}};
    auto orders = [this] {
        std::vector<int> ids;
        for (int round = 0; round < 3; ++round) {
            // The check reorders the controller's own list, so the order is read after it. Nothing
            // is hinted in between, and all six cats stay available in every round.
            EXPECT_TRUE(controller->CheckCanHint());
            for (auto& cat : controller->AllItems()) {
                ids.push_back(cat->id);
            }
        }
        return ids;
    };
    PlayLevel(1);
    kit::KitRandom::Seed(77);
    std::vector<int> first = orders();
    // Loading again puts the list back in its starting order. The seed is set after loading, so
    // draws made while loading cannot shift the sequence.
    PlayLevel(1);
    kit::KitRandom::Seed(77);
    EXPECT_EQ(orders(), first);
}

// A hint paid by an advert runs later than its CheckCanHint: the chosen cat may have been found
// or circled by then. The hint chooses again instead, and a choice is used only once.
TEST_F(GameControllerTest, AHintNeverLandsOnAFoundOrAlreadyCircledCat) {
    PlayLevel(1);
    ASSERT_TRUE(controller->CheckCanHint());
    game::CatObject* chosen = controller->CurrentCatHint();
    // Stands for the player finding the chosen cat while the advert is still running.
    controller->Select(*chosen);
    controller->Hint(nullptr);
    app.Advance(5);
    EXPECT_EQ(chosen->transform().childCount(), 0) << "no circle on a found cat";
    EXPECT_EQ(controller->AllHints().size(), 1u);
    EXPECT_EQ(controller->CurrentCatHint(), nullptr) << "the choice is used once";

    // No choice is left over from the first hint, so this one has to choose for itself and must
    // pass over both the found cat and the circled one.
    controller->Hint(nullptr); // a second hint on the same CheckCanHint
    app.Advance(5);
    for (int id : {1, 2, 3, 4}) {
        EXPECT_LE(Cat(id)->transform().childCount(), 1) << "cat " << id;
    }
    // Of four cats one is found and two are circled, which leaves exactly one for a further hint.
    EXPECT_EQ(controller->AllHints().size(), 2u);
    EXPECT_TRUE(controller->CheckCanHint()) << "one hidden cat is still without a circle";
}

TEST_F(GameControllerTest, AStoredTimeAboveTheLevelsLimitTakesTheLimit) {
    SaveRecord(3, 4, 9999, {1});
    EventRecorder<bool, int, int> init(controller->OnInitItems);
    testsupport::CapturedLog log;
    PlayLevel(3);
    EXPECT_EQ(init.Last(), std::make_tuple(true, 4, 90));
    EXPECT_EQ(controller->CurrentHeart(), 4) << "the level still resumes";
    EXPECT_EQ(controller->CurrentCatFoundCount(), 1);
    // The corrected time is written back to the record, so the excessive value does not return at
    // the next load. Unlike a time of 0, it does not cost the player the hearts and finds.
    EXPECT_EQ(GameRecord::Instance()->RemainTime, 90);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "9999 seconds"));
}

// A record in which every cat is already found cannot be won from: the level starts over.
TEST_F(GameControllerTest, ARecordWithEveryCatFoundStartsTheLevelOver) {
    SaveRecord(1, 3, 0, {1, 2, 3, 4});
    testsupport::CapturedLog log;
    PlayLevel(1);
    EXPECT_EQ(controller->CurrentCatFoundCount(), 0);
    // All four cats are hidden and can be found again.
    EXPECT_EQ(controller->AllItems().size(), 4u);
    EXPECT_EQ(controller->CurrentHeart(), 5);
    EXPECT_TRUE(GameRecord::Instance()->IdsCatFound.Empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "every cat of level 1"));
}

// A level other than the player's current one is played for a look: its record is its own and
// never replaces the player's, and its win leaves the player's progress alone.
TEST_F(GameControllerTest, ALevelPlayedForALookLeavesProgressAndTheRecordAlone) {
    GameData::Instance()->level = 2;
    SaveRecord(2, 3, 0, {1});
    std::string storedRecord = engine::Prefs::GetString("game_record");
    EventRecorder<> wins(controller->OnWinLevel);
    // Called directly, because PlayLevel would make level 1 the player's current level.
    controller->LoadLevel(1);
    app.Step();
    EXPECT_FALSE(controller->PlaysForProgress());
    EXPECT_EQ(controller->CurrentCatFoundCount(), 0);
    EXPECT_EQ(controller->CurrentHeart(), 5);
    for (int id : {1, 2, 3, 4}) {
        controller->Select(*Cat(id));
    }
    EXPECT_EQ(wins.Count(), 1u);
    EXPECT_FALSE(controller->IsEnableInteract());
    EXPECT_EQ(GameData::Instance()->level, 2);
    EXPECT_EQ(GameData::Instance()->winLevel, 0);
    EXPECT_FALSE(engine::Prefs::Has("game_data")) << "nothing saved";
    EXPECT_EQ(game::CatCollectionData::Instance(), nullptr) << "no cat unlocked";
    ASSERT_NE(GameRecord::Instance(), nullptr);
    EXPECT_EQ(GameRecord::Instance()->Level, 2);
    EXPECT_EQ(GameRecord::Instance()->IdsCatFound, (engine::OrderedIntSet{1}));
    // The stored text is compared as well as the live object, so even a save that changed one
    // field would show.
    EXPECT_EQ(engine::Prefs::GetString("game_record"), storedRecord);
}

TEST_F(GameControllerTest, AMapPictureThatCouldNotLoadIsReportedAsSuch) {
    mapPictureMissing = true;
    testsupport::CapturedLog log;
    PlayLevel(1);
    // A map without its picture is not kept, although its cats were built.
    EXPECT_EQ(controller->Map(), nullptr);
    EXPECT_EQ(controller->GetLoadProblem(), game::GameController::LoadProblem::NoPicture);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "map picture could not be loaded"));
    mapPictureMissing = false;
    PlayLevel(99);
    // The problem describes the latest load: it changes with the next failure and goes back to
    // None after a level loads.
    EXPECT_EQ(controller->GetLoadProblem(), game::GameController::LoadProblem::NoConfig);
    PlayLevel(1);
    EXPECT_EQ(controller->GetLoadProblem(), game::GameController::LoadProblem::None);
}

// The player's side of one movement threshold: a short drag on empty map is a wrong tap, a
// longer one pans the camera and costs nothing, at any pixel density.
TEST_F(GameControllerTest, ADragThatPansCostsNoHeart) {
    struct Case {
        float points;
        bool pans;
    };
    for (float density : {1.0f, 2.0f}) {
        engine::Screen::SetDpiScale(density);
        // The threshold lies between 5 and 12 points and grows with density: at density 2 these
        // drags are 10 and 24 pixels long.
        for (Case c : {Case{5, false}, Case{12, true}}) {
            SCOPED_TRACE(std::to_string(c.points) + " points at density " +
                         std::to_string(density));
            PlayLevel(1);
            // Zoomed out fully the camera has no vertical room, so an upward drag could not move
            // it. At the smallest size it has, once the bounds are worked out again.
            camera->orthographicSize = controller->GetCameraZoomSize().x;
            controller->CalculateCameraBounds(-1);
            app.Advance(1.5); // past any earlier mark's cooldown
            engine::Vec3 before = camera->transform().position();
            // Read and not assumed to be 5: PlayLevel resumes the same record, so hearts lost in
            // earlier cases stay lost.
            int hearts = controller->CurrentHeart();
            engine::Vec2 from = ScreenOf(Empty());
            auto& input = engine::Input::Current();
            input.FeedTouch(0, from, engine::TouchPhase::Began);
            app.Step();
            // One pixel a frame, so the drag crosses the threshold gradually, as a slow finger
            // would, and not in one jump.
            for (float moved = 1; moved <= c.points * density; ++moved) {
                input.FeedTouch(0, from + engine::Vec2{0, moved}, engine::TouchPhase::Moved);
                app.Step();
            }
            input.FeedTouch(0, from + engine::Vec2{0, c.points * density},
                            engine::TouchPhase::Ended);
            app.StepFrames(2);
            EXPECT_EQ(controller->CurrentHeart(), c.pans ? hearts : hearts - 1);
            EXPECT_EQ(camera->transform().position() != before, c.pans);
        }
    }
    // The density is global to the program, so it is put back for the tests that follow.
    engine::Screen::SetDpiScale(1);
}
