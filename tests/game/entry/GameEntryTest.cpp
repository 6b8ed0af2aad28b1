/*
 * Runs whole starts of the game and checks which scene opens, when it opens and what the store
 * holds. Most tests call StartRun, step until a scene follows the entry scene, end the run and
 * start again, so that only the store carries state across. Entry() is usable only after StartRun,
 * and settings meant for the next start are written between EndRun and StartRun. The wait tests
 * install FakeServices before the run and raise its answers at set times. The save-file test needs
 * only a store and no app.
 */
#include "tests/game/entry/EntryFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/entry/LoadingScreen.h"
#include "game/entry/SaveFile.h"
#include "game/main/GameControllerUI.h"
#include "game/popups/DeleteConfirmPopup.h"
#include "kit/data/KitSetting.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"

#include <fstream>

namespace entrytest {
namespace {

using game::GameScenes;

TEST_F(EntryFixture, FirstRunMakesANewPlayerAndOpensTheFirstLevel) {
    StartRun();
    RunUntilOpened();
    EXPECT_EQ(opened, GameScenes::MAIN); // the first-level tutorial is not done
    EXPECT_EQ(engine::Prefs::GetInt("app_new_game"), 1);
    EXPECT_EQ(game::KitEntryScene::AppOpenCount.Get(), 1);
    EXPECT_TRUE(kit::KitSetting::CanPlayMusic());
    EXPECT_TRUE(kit::KitSetting::CanPlaySound());
    EXPECT_TRUE(kit::KitSetting::CanVibrate());
    // The closing comma makes the match exact: without it, level 10 would pass as level 1.
    EXPECT_NE(Stored("game_data").find("\"level\":1,"), std::string::npos);
    EXPECT_NE(Stored("game_data").find("\"hint\":2,"), std::string::npos);
    EXPECT_NE(Stored("game_record"), "<none>");
    EXPECT_NE(Stored("cat_collection_data"), "<none>");
    EXPECT_FLOAT_EQ(Entry().percent, 1);
    EXPECT_TRUE(Entry().IsClosedLoadingScene());
    EXPECT_FALSE(Entry().isLoadingScene);
}

TEST_F(EntryFixture, SecondRunKeepsTheProgressAndOpensTheLobby) {
    StartRun();
    RunUntilOpened();
    game::GameData::Instance()->level = 7;
    // This flag decides the scene after loading: the lobby when set, the first level when not.
    game::GameData::SetGameplayTutorial(true);
    // Ends with the quit notification, which saves; the next run drops the records in memory and
    // has only what was written.
    EndRun();

    StartRun();
    double seconds = RunUntilOpened();
    EXPECT_EQ(opened, GameScenes::LOBBY);
    EXPECT_LT(seconds, 0.5); // no remote service and no advert: nothing to wait for
    EXPECT_EQ(game::GameData::Instance()->level, 7);
    EXPECT_EQ(game::KitEntryScene::AppOpenCount.Get(), 2);
}

TEST_F(EntryFixture, LoadingScreenGoesTwoFramesAfterTheHandOver) {
    StartRun();
    // A Ref turns false once its object is destroyed, which a plain pointer could not tell. It is
    // taken now, while the loading screen is sure to exist.
    engine::Ref<engine::GameObject> screen(&Entry().loadingContainer->gameObject());
    RunUntilOpened();
    EXPECT_TRUE(Entry().IsClosedLoadingScene());
    ASSERT_TRUE(screen); // still drawn over the first frame of the next scene
    // One frame more than the two the screen may stay.
    app->StepFrames(3);
    EXPECT_FALSE(screen);
    EXPECT_TRUE(game::GameEntry::Instance()); // the entry lives on to save
}

TEST_F(EntryFixture, PauseAndQuitSaveTheRecordsWithTheCountdown) {
    StartRun();
    RunUntilOpened();
    auto& ui = engine::GameObject::Create("GameplayScreen").AddComponent<game::GameControllerUI>();
    ui.counter = 42;
    game::GameData::Instance()->hint = 9;
    testsupport::CapturedLog log;
    engine::AppEvents::Current().SetPaused(true);
    EXPECT_TRUE(log.Contains("Save On Application Pause"));
    // Checked before the quit, so the pause alone must have written the records.
    EXPECT_NE(Stored("game_record").find("\"RemainTime\":42"), std::string::npos);
    EXPECT_NE(Stored("game_data").find("\"hint\":9"), std::string::npos);
    engine::AppEvents::Current().SetPaused(false);
    EndRun();
    EXPECT_TRUE(log.Contains("Save On Application Quit"));
}

TEST_F(EntryFixture, BrokenCatalogueSaysSoAndChangesNoRecord) {
    StartRun();
    RunUntilOpened();
    EndRun();
    // The three records are joined into one string, so a change in any of them fails the
    // comparison at the end.
    std::string before =
        Stored("game_data") + Stored("game_record") + Stored("cat_collection_data");

    testsupport::TempContent content;
    // Everything else is there; only the catalogue is broken.
    for (const auto& entry : std::filesystem::directory_iterator(CATSEEK_CONTENT_DIR)) {
        // Links each top-level entry but the catalogue, which is written as a broken file below.
        if (entry.path().filename() != "CollectionItemConfig.json") {
            std::filesystem::create_symlink(entry.path(), content.Dir() / entry.path().filename());
        }
    }
    content.Write("CollectionItemConfig.json", "{\"collection\": [ broken");
    testsupport::CapturedLog log;
    StartRun();
    // Longer than the ten seconds loading may wait, so a scene that is still not open means that
    // the entry stopped and is not merely slow.
    app->Advance(11);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Entry().HasFailed());
    ASSERT_TRUE(Entry().loadingContainer);
    EXPECT_NE(Entry().loadingContainer->messageText->text.find("could not be read"),
              std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CollectionItemConfig"));
    // The quit notification normally saves. After a failed load it must not, or half-loaded data
    // would replace the player's records.
    EndRun();
    EXPECT_EQ(Stored("game_data") + Stored("game_record") + Stored("cat_collection_data"), before);
}

TEST_F(EntryFixture, DeletionErasesEverythingAndTheNextStartIsAFirstRun) {
    StartRun();
    RunUntilOpened();
    game::GameData::Instance()->level = 5;
    game::GameData::SetGameplayTutorial(true);
    // Differs from the first-run default, so finding music on again later proves that settings
    // were erased along with progress.
    kit::KitSetting::SetCanPlayMusic(false);
    // Writes the records now, so the deletion has stored data to remove.
    game::GameEntry::Instance()->SaveAll("test");
    game::DeleteConfirmPopup::Create()->DeleteAllData();
    EXPECT_TRUE(engine::AppEvents::Current().quitRequested());
    // The deletion has already asked to quit, so the run ends without a second notification.
    EndRun(false);
    // The quit wrote nothing back: the file is empty.
    EXPECT_EQ(storetest::Query(StoreFile(), "SELECT count(*) FROM prefs"), "0");

    StartRun();
    RunUntilOpened();
    EXPECT_EQ(opened, GameScenes::MAIN);
    EXPECT_EQ(game::GameData::Instance()->level, 1);
    EXPECT_FALSE(game::GameData::GameplayTutorial());
    EXPECT_TRUE(kit::KitSetting::CanPlayMusic());
    EXPECT_EQ(game::KitEntryScene::AppOpenCount.Get(), 1);
}

TEST_F(EntryFixture, ExportThenImportIntoAFreshFolderGivesTheSameGame) {
    StartRun();
    RunUntilOpened();
    game::GameData::Instance()->level = 12;
    game::GameData::SetGameplayTutorial(true);
    EndRun();
    std::filesystem::path file = folder / "backup.json";
    ASSERT_TRUE(game::SaveFile::Export(engine::Prefs::Store(), file));
    // Joins key, kind and value and sorts by key, so the stores can be compared as text whatever
    // order their rows were written in.
    std::string original =
        storetest::Query(StoreFile(), "SELECT key || kind || value FROM prefs ORDER BY key");

    storetest::TempFolder other;
    std::string error;
    auto fresh = engine::PrefStore::Open(other / "prefs.db", error);
    auto imported = game::SaveFile::Import(*fresh, file);
    ASSERT_TRUE(imported) << imported.Error();
    // Closes the imported store before its file is queried.
    fresh.reset();
    EXPECT_EQ(
        storetest::Query(other / "prefs.db", "SELECT key || kind || value FROM prefs ORDER BY key"),
        original);

    // StartRun keeps whichever store is in use, so switching here makes the next run start from
    // the imported save.
    engine::Prefs::Use(engine::PrefStore::Open(other / "prefs.db", error));
    StartRun();
    RunUntilOpened();
    EXPECT_EQ(opened, GameScenes::LOBBY);
    EXPECT_EQ(game::GameData::Instance()->level, 12);
}

// The loading waits: at most ten seconds, less as soon as the services have answered.
struct WaitCase {
    const char* name;
    bool showOpenAds;
    double configAt;  // seconds after the start; < 0: never
    double adCloseAt; // < 0: never
    // Expected opening time in seconds, checked to within four frames.
    double opensAt;
};

class LoadingWaitTest : public EntryFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(LoadingWaitTest, OpensWhenTheServicesHaveAnswered) {
    const WaitCase& c = GetParam();
    // A complete first run comes before the measured one, so that the second is not a first start
    // and, with the tutorial done, leads to the lobby.
    StartRun();
    RunUntilOpened();
    game::GameData::SetGameplayTutorial(true);
    EndRun();
    // Stored while no run is active, so the next start reads them.
    engine::Prefs::SetInt("show_open_ads", c.showOpenAds ? 1 : 0);
    engine::Prefs::SetInt("show_open_ads_first_open", 1);

    FakeServices services;
    services.Install();
    StartRun();
    std::vector<float> shown;
    double t = 0;
    bool configSent = false, adSent = false;
    // The limit of 12 s lies above the longest allowed wait, so a start that never opens ends the
    // loop and fails below instead of hanging.
    while (opened.empty() && t < 12) {
        // The flag makes sure the result is sent once, in the first frame at or after its time.
        if (!configSent && c.configAt >= 0 && t >= c.configAt) {
            services.FetchConfig();
            configSent = true;
        }
        if (!adSent && c.adCloseAt >= 0 && t >= c.adCloseAt) {
            services.CloseAppOpenAd();
            adSent = true;
        }
        app->Step();
        t += testsupport::TestApp::FRAME;
        // Sampled once, after the first step that follows the result, before later progress can
        // change the figure.
        if (configSent && shown.empty()) {
            shown.push_back(Entry().percent); // the answer is seen in the next frame
        }
    }
    EXPECT_EQ(opened, GameScenes::LOBBY);
    EXPECT_NEAR(t, c.opensAt, 4 * testsupport::TestApp::FRAME);
    // When no result is sent, nothing was sampled and there is no share to check.
    if (configSent) {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NEAR(shown[0], 0.6f, 1e-5); // 30 % for the load, 30 % for the result
    }
    EXPECT_GE(services.stopLoops, 1);
}

// With app-open adverts off, the result alone ends the wait: sent at 2.0, open by about 2.1. With
// them on, the advert's close is needed too: result at 1.0, close at 3.0, open by about 3.1. If
// the close never comes, the result at 1.0 does not help and the full ten seconds pass.
INSTANTIATE_TEST_SUITE_P(Entry, LoadingWaitTest,
                         ::testing::Values(WaitCase{"NothingAnswers", true, -1, -1, 10.0},
                                           WaitCase{"NoAppOpenAdverts", false, 2.0, -1, 2.1},
                                           WaitCase{"AdvertClosesEarly", true, 1.0, 3.0, 3.1},
                                           WaitCase{"ResultButNoAdvert", true, 1.0, -1, 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryFixture, AppOpenAdvertIsAskedForOnceWhileLoading) {
    FakeServices services;
    services.Install();
    // The fake clears this as it shows the advert, so readiness is reported for one showing only.
    services.adReady = true;
    StartRun();
    app->StepFrames(30);
    EXPECT_EQ(services.adsShown, 1);
    // The gate still says Waiting and no close was raised, so loading must go on behind the
    // advert.
    EXPECT_TRUE(Entry().isLoadingScene);
}

TEST(SaveFileTest, BadFilesChangeNothingAndSayWhy) {
    storetest::TempFolder folder;
    std::string error;
    auto store = engine::PrefStore::Open(folder / "prefs.db", error);
    store->SetInt("app_new_game", 1);
    store->SetString("game_data", "{\"level\":4}");
    // Writes out the set-up values, so the pending count starts at 0 and any value set by a
    // refused import would raise it.
    store->Flush();
    // Two of these files begin with a good value before the bad one, so an import that wrote as it
    // read would leave "a" behind. Values are counted from 1: the bad "b" is reported as value 2.
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"format": "other", "version": 1, "values": []})", "not a catseek save"},
        {R"({"format": "catseek-save", "version": 1})", "no \"values\""},
        {R"({"format": "catseek-save", "version": 1, "values": [
            {"key": "a", "kind": "int", "value": 1}, {"key": "b", "kind": "int", "value": "x"}]})",
         "value 2 (\"b\")"},
        {R"({"format": "catseek-save", "version": 1, "values": [
            {"key": "game_data", "kind": "string", "value": "{broken"}]})",
         "not a readable record"},
        {R"({"format": "catseek-save", "version": 1, "values": [
            {"key": "a", "kind": "int", "value": 1}, {"key": "a", "kind": "int", "value": 2}]})",
         "appears twice"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Import reads it. Opening it also empties the file left by the previous case.
        std::ofstream(folder / "bad.json") << c.text;
        auto result = game::SaveFile::Import(*store, folder / "bad.json");
        ASSERT_FALSE(result) << c.text;
        EXPECT_NE(result.Error().find(c.why), std::string::npos) << result.Error();
        EXPECT_EQ(store->GetString("game_data"), "{\"level\":4}");
        EXPECT_EQ(store->PendingChanges(), 0u);
    }
    EXPECT_FALSE(game::SaveFile::Import(*store, folder / "missing.json"));
}

TEST_F(EntryFixture, APicturePreparedBeforeTheScreenIsThereAtItsFirstFrame) {
    // Makes only the app and does not load the entry scene, so no other loading screen can take
    // the prepared picture.
    app.emplace();
    game::GameScenes::Register(app->engine());
    auto& host = engine::GameObject::Create("Host");
    // Has to come before Create, which picks up the decode begun here.
    game::LoadingScreen::PreparePicture();
    game::LoadingScreen* screen = game::LoadingScreen::Create(&host.transform());
    ASSERT_NE(screen, nullptr);
    // No frame has run: the picture came from the decode started before.
    ASSERT_TRUE(screen->background);
    ASSERT_NE(screen->background->sprite, nullptr);
    EXPECT_EQ(screen->background->sprite->texture()->width(), 1080);
    // Without one (headless runs, the script driver) the screen loads the picture as it is
    // built, so such runs draw the same frames every time.
    game::LoadingScreen* again = game::LoadingScreen::Create(&host.transform());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->background->sprite, nullptr);
    EXPECT_EQ(again->background->sprite->texture()->width(), 1080);
}

} // namespace
} // namespace entrytest
