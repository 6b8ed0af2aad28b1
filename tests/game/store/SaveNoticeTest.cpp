/*
 * Tests how SaveNotice tells the player about trouble with the saved game: a popup for a notice
 * left in the store, a banner while saving fails, and the wording of what was kept. SaveNotice
 * works on the shared Prefs store, so each test sets the store up before creating it, and steps
 * the app before checking its state.
 */
#include "game/store/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/store/PlayerStore.h"
#include "platform/headless/HeadlessApp.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using engine::Prefs;
using engine::PrefStore;
using game::SaveNotice;

namespace {

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Use(PrefStore::OpenInMemory());
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    }
    void TearDown() override {
        Prefs::SetStartupNotice({});
        Prefs::Use(nullptr);
        engine::Resources::ClearCache();
    }
    // Press and release each get their own step, so the button sees a touch begin in one frame and
    // end in another.
    void Tap(engine::Vec2 point) {
        engine::HeadlessApp::TouchDown(point);
        app.Step();
        engine::HeadlessApp::TouchUp(point);
        app.Step();
    }

    testsupport::TestApp app;
    engine::HeadlessApp screen{{540, 960}};
};

} // namespace

TEST_F(SaveNoticeTest, TheStartupNoticeIsShownOnceAndItsOkButtonClosesIt) {
    Prefs::SetString(Prefs::NOTICE_KEY, "Your saved game was damaged.");
    Prefs::Flush();
    ASSERT_NE(SaveNotice::Create(), nullptr);
    SaveNotice& notice = *SaveNotice::Instance();
    app.Step();
    ASSERT_TRUE(notice.PopupShown());
    EXPECT_EQ(notice.txt_notice->text, "Your saved game was damaged.");
    EXPECT_FALSE(Prefs::Has(Prefs::NOTICE_KEY)) << "not shown at the next start";

    // The OK button, at the bottom of the panel in the middle of a 540x960 screen (y up).
    Tap({270, 340});
    EXPECT_FALSE(notice.PopupShown());

    // Destroying and creating the notice again stands for the next start; the key was removed, so
    // no popup opens.
    engine::GameObject::DestroyImmediate(&notice.gameObject());
    ASSERT_NE(SaveNotice::Create(), nullptr);
    app.Step();
    EXPECT_FALSE(SaveNotice::Instance()->PopupShown());
}

TEST_F(SaveNoticeTest, AFailingSaveIsShownAndRetriedUntilItGoesThrough) {
    storetest::TempFolder dir;
    auto file = dir / "prefs.db";
    std::string error;
    Prefs::Use(PrefStore::Open(file, error));
    ASSERT_NE(SaveNotice::Create(), nullptr);
    SaveNotice& notice = *SaveNotice::Instance();
    app.Step();
    EXPECT_FALSE(notice.BannerShown());

    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    // A second connection takes SQLite's write lock, so the flush below fails until the rollback
    // gives the lock back.
    sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr);
    Prefs::SetInt("level", 7);
    {
        testsupport::CapturedLog log;
        EXPECT_FALSE(Prefs::Flush());
        app.Step();
    }
    ASSERT_TRUE(notice.BannerShown());
    EXPECT_NE(notice.txt_banner->text.find("another program is using the saved game"),
              std::string::npos)
        << notice.txt_banner->text;

    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Waits just past one retry interval; the banner goes only because the retry saved the value,
    // which the query then reads straight from the file.
    app.Advance(SaveNotice::RETRY_SECONDS + 0.1);
    EXPECT_FALSE(notice.BannerShown());
    EXPECT_EQ(storetest::Query(file, "select value from prefs where key='level'"), "7");
}

TEST(PlayerStore, WhatWasKeptIsToldInPlainWords) {
    using game::PlayerStore;
    EXPECT_EQ(
        PlayerStore::DescribeKept({"game_data", "cat_collection_data", "GameSetting_vibrate"}),
        "Kept: your level and boosters, your cat collection and your settings.");
    // A record without game_data means the level itself was lost, so the text adds that play
    // starts again from level 1; the first case has game_data and leaves that out.
    EXPECT_EQ(PlayerStore::DescribeKept({"game_record"}),
              "Kept: the level you were playing. Your level could not be read, so the game "
              "starts again from level 1.");
    EXPECT_EQ(PlayerStore::DescribeKept({}),
              "Nothing could be read from it, so the game starts again from level 1.");
}
