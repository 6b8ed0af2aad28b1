/*
 * Runs small scripts against the test screen and checks what the driver does and what it prints.
 * RunScript parses the text and passes it to a ScriptRunner, which starts the session if needed;
 * the tests then look at the exit code, the output and the state left in the clicks, store, clock
 * and app events. Tests that need objects, log lines or subscriptions in place before the first
 * command call Start themselves. Several scripts can run on one session, and its state carries
 * over from one to the next.
 */
#include "engine/base/DeviceClock.h"
#include "engine/base/Log.h"
#include "game/popups/OpenLink.h"
#include "tests/game/driver/DriverFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace drivertest {
namespace {

// With exceptions turned off, text that does not parse comes back as a discarded value.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(DriverTest, TapsByNameThroughTheRealInputPathAndSaysWhichOfTwoItTook) {
    std::string dump = (dir / "tree.json").string();
    ASSERT_EQ(RunScript("expect-scene TestScreen\n"
                        "tap btn_play\n"
                        "tap Panel/btn_play\n"
                        "dump " +
                        dump + "\n"),
              0)
        << output;
    EXPECT_EQ(CountingButton::clicks, 2);
    EXPECT_NE(output.find("script:2: tap btn_play: 2 objects match; took Canvas/btn_play"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("script: 4 commands ok"), std::string::npos) << output;
    nlohmann::json tree = ReadJson(dump);
    EXPECT_EQ(tree["scene"], "TestScreen");
    EXPECT_EQ(tree["taken"]["btn_play"], "Canvas/btn_play");
    bool sawHidden = false;
    for (const auto& o : tree["objects"]) {
        if (o["path"] == "Canvas/Hidden/btn_hidden") {
            sawHidden = true;
            // Zero alpha on the parent hides the button, yet it stays active in the hierarchy. The
            // dump has to report the two separately.
            EXPECT_FALSE(o["visible"]);
            EXPECT_TRUE(o["activeInHierarchy"]);
            EXPECT_EQ(o["components"],
                      (nlohmann::json{"RectTransform", "Image", "CountingButton"}));
        }
        if (o["path"] == "Canvas/btn_play") {
            EXPECT_TRUE(o["visible"]);
            EXPECT_TRUE(o["interactable"]);
            // The rectangle is given by its corner. The button is 200x100 with its centre at (0,
            // 300) from the middle of the 540x960 screen: x is 270 - 100 = 170 and y is 480 + 300
            // - 50 = 730.
            EXPECT_EQ(o["rect"]["x"], 170.0);
            EXPECT_EQ(o["rect"]["y"], 730.0);
        }
    }
    EXPECT_TRUE(sawHidden);
}

// Every kind of failure names its line, says what it expected and found, leaves a dump beside
// the output, and stops the script there.
TEST_F(DriverTest, EachFailureKindPrintsItsLineAndExitsOne) {
    // `line` is the command that must fail, and `found` is a part of the message that follows it.
    struct Case {
        const char* line;
        const char* found;
    } cases[] = {
        {"tap btn_missing", "expected an object named btn_missing, found none"},
        {"tap btn_hidden", "found Canvas/Hidden/btn_hidden (not visible)"},
        {"tap btn_covered", "found it covered by Cover"},
        {"tap-screen 600 10", "expected a point on the 540x960 screen"},
        {"expect-scene LobbyScene", "expected the scene LobbyScene, found TestScreen"},
        {"expect-visible btn_hidden",
         "btn_hidden expected visible, found Canvas/Hidden/btn_hidden"},
        {"expect-hidden txt_progress", "txt_progress expected hidden, found Canvas/txt_progress"},
        {"expect-text txt_progress ^Level 8$", "found 'Level 7'"},
        {"expect-pref game_data level", "found it absent"},
        {"expect-log ^never said$", "expected a log line matching /^never said$/"},
        {"wait-for btn_hidden 0.5", "expected btn_hidden visible within 0.5 s"},
        {"solve", "expected a level in play, found no level in play"},
        {"wrong 2", "expected a level in play"},
        {"screenshot shot.png", "no screenshot: this run cannot draw"},
        {"dump /nonexistent/dir/tree.json", "cannot write the dump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each row gets a new session and folder, so that no clicks, dump or scene state carry
        // over from the row before.
        TearDown();
        SetUp();
        // The dump must be absent before the run, or finding it afterwards would prove nothing.
        std::filesystem::remove(dir / game::ScriptRunner::FAILURE_DUMP);
        int code =
            RunScript(std::string("wait 0.1\n# the failing line\n") + c.line + "\ntap btn_play\n");
        EXPECT_EQ(code, 1) << output;
        EXPECT_EQ(output.rfind(std::string("script:3: ") + c.line + ": ", 0), 0u) << output;
        EXPECT_NE(output.find(c.found), std::string::npos) << output;
        EXPECT_NE(output.find("script:3: dump "), std::string::npos) << output;
        EXPECT_TRUE(std::filesystem::exists(dir / game::ScriptRunner::FAILURE_DUMP));
        EXPECT_EQ(CountingButton::clicks, 0) << "the script went on after its failure";
    }
}

TEST_F(DriverTest, WaitForReturnsOnceTheObjectShows) {
    // Started here and not by the script, because the hidden object must exist before the step
    // hook is set up.
    ASSERT_TRUE(session->Start());
    engine::GameObject* hidden = engine::GameObject::Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    // Shows the button once game time has passed one second, while the script is already waiting
    // for it.
    session->onStep = [this, hidden] {
        if (session->GameTime() > 1) {
            hidden->GetComponent<engine::CanvasGroup>()->alpha = 1;
        }
    };
    ASSERT_EQ(RunScript("wait-for btn_hidden 5\n"), 0) << output;
    EXPECT_GT(session->GameTime(), 1);
    // The wait allows 5 s, so ending before 1.5 s shows that it keeps looking and does not sit out
    // the limit.
    EXPECT_LT(session->GameTime(), 1.5);
    // The hook holds a plain pointer to a scene object, so it is removed before the session is
    // torn down.
    session->onStep = nullptr;
}

TEST_F(DriverTest, ExpectationsReadPrefsTextsAndTheLogFromTheLastMatchOn) {
    engine::Prefs::SetString("game_data", R"({"level":3})");
    engine::Prefs::SetInt("app_open_count", 4);
    ASSERT_TRUE(session->Start());
    engine::Log::Info("test: first");
    engine::Log::Info("test: second");
    // The patterns are regular expressions that may match a part: "level":3 is found inside the
    // JSON, while ^4$ needs the whole value. The text expected of btn_play is that of its child
    // label.
    EXPECT_EQ(RunScript("expect-pref game_data \"level\":3\n"
                        "expect-pref app_open_count ^4$\n"
                        "expect-text btn_play ^Go btn_play$\n"
                        "expect-log test: (first|second)\n"
                        "expect-log test: second\n"),
              0)
        << output;
    // A line before the last match is behind the cursor.
    EXPECT_EQ(RunScript("expect-log test: second\nexpect-log test: first\n"), 1);
    EXPECT_EQ(output.rfind("script:2: expect-log test: first: ", 0), 0u) << output;
}

TEST_F(DriverTest, RestartBuildsTheGameAgainOnTheSameStoreAndAQuitStartsItAgain) {
    // Written before the first start, so finding it after the restart shows that both starts share
    // one store.
    engine::Prefs::SetInt("kept", 1);
    ASSERT_EQ(RunScript("restart\n"
                        "expect-scene TestScreen\n"
                        "expect-pref kept ^1$\n"
                        "tap btn_quit\n"
                        "wait 0.1\n"
                        "expect-scene TestScreen\n"),
              0)
        << output;
    // The first start, the restart command and the start that follows the quit button make three.
    // The short wait after the tap lets the quit take effect.
    EXPECT_EQ(session->Starts(), 3);
    EXPECT_EQ(TestScreen::builds, 3);
}

TEST_F(DriverTest, ClockCommandsMoveTheDeviceClockWhichRunsWithGameTime) {
    // A full date sets the clock and game time then moves it: 40 s after 23:59:30 on 1 June is
    // 00:00:10 on 2 June.
    ASSERT_EQ(RunScript("clock 2026-06-01T23:59:30\n"
                        "wait 40\n"),
              0)
        << output;
    auto& clock = engine::DeviceClock::Current();
    engine::CivilTime now = clock.ToLocal(clock.NowUnix());
    EXPECT_EQ(now.month, 6);
    EXPECT_EQ(now.day, 2);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 10);
    std::int64_t before = clock.NowUnix();
    // Signed values shift the clock instead of setting it: 3600 - 60 leaves it 3540 s ahead, and
    // no game time passes in between.
    ASSERT_EQ(RunScript("clock +3600\nclock -60\n"), 0) << output;
    EXPECT_EQ(clock.NowUnix() - before, 3540);
}

TEST_F(DriverTest, NetworkAndAdvertCommandsSetTheWorldControls) {
    ASSERT_EQ(RunScript("network off\nads no-fill\n"), 0) << output;
    EXPECT_FALSE(engine::WorldControls::NetworkOnline());
    EXPECT_EQ(engine::WorldControls::AdOutcome(), "no-fill");
    ASSERT_EQ(RunScript("network on\nads fail-show\n"), 0) << output;
    EXPECT_TRUE(engine::WorldControls::NetworkOnline());
    EXPECT_EQ(engine::WorldControls::AdOutcome(), "fail-show");
}

TEST_F(DriverTest, KeysAndPauseReachTheAppEvents) {
    ASSERT_TRUE(session->Start());
    std::string keys;
    bool backed = false;
    std::vector<bool> pauses;
    auto& app = engine::AppEvents::Current();
    auto a = app.onKey.Subscribe([&](char k) { keys += k; });
    auto b = app.onBack.Subscribe([&] { backed = true; });
    auto c = app.onPause.Subscribe([&](bool p) { pauses.push_back(p); });
    ASSERT_EQ(RunScript("key H\nkey 7\nkey back\npause\nwait 1\nresume\n"), 0) << output;
    // The capital H arrives as a small h and the digit is unchanged. The back key goes to onBack
    // and does not appear among the characters.
    EXPECT_EQ(keys, "h7");
    EXPECT_TRUE(backed);
    // One event for each command, true for pause and false for resume; the wait between them adds
    // none.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace drivertest

namespace drivertest {
namespace {

TEST_F(DriverTest, ADrivenRunLogsTheLinksTheGameOpensInsteadOfStartingABrowser) {
    ASSERT_TRUE(session->Start());
    ASSERT_TRUE(game::OpenLink::Open("https://example.com/catseek"));
    EXPECT_EQ(RunScript("expect-log open link: https://example.com/catseek\n"), 0) << output;
    // Ends the session ahead of TearDown to check that its link hook goes with it. `opener` is
    // static and would otherwise outlast the run.
    session.reset();
    EXPECT_FALSE(game::OpenLink::opener);
}

} // namespace
} // namespace drivertest
