/*
 * Checks the random player that drives the test screen: the same seed must repeat the same run,
 * broken records must be noticed, and a failure or crash must print the seed and the last actions
 * needed to repeat it. A run presses the screen's buttons, and the onClick hook lets a test do
 * damage at that moment, in mid-run. The records are static, so the fixture installs a fresh
 * player after the base SetUp and drops it before the base TearDown. A last test, without the
 * fixture, covers the integrity check on a store file.
 */
#include "game/driver/Monkey.h"

#include "engine/base/Log.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/driver/StoreCheck.h"
#include "tests/game/driver/DriverFixture.h"

#include <fstream>

namespace drivertest {
namespace {

class MonkeyTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        game::GameData::SetInstance(std::make_unique<game::GameData>());
        game::GameRecord::Save(nullptr);
    }
    void TearDown() override {
        game::GameData::SetInstance(nullptr);
        DriverTest::TearDown();
    }

    // Plays for `seconds` of game time and returns the monkey's code, 0 for a good run and 1 for a
    // failed check. The report is gathered in `output`, which is complete only after the stream is
    // closed.
    int RunMonkey(double seconds, unsigned seed) {
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        int code = 0;
        {
            game::Monkey monkey(*session, {seconds, seed}, out);
            code = monkey.Run();
        }
        std::fclose(out);
        output.assign(buffer, size);
        std::free(buffer);
        return code;
    }
};

TEST_F(MonkeyTest, PlaysTheSameGameForTheSameSeed) {
    ASSERT_EQ(RunMonkey(60, 7), 0) << output;
    EXPECT_NE(output.find("monkey: seed 7: ok: "), std::string::npos) << output;
    EXPECT_GE(session->GameTime(), 60);
    // Copied now because the second run overwrites `output`, and SetUp sets the click count back
    // to zero.
    std::string first = output;
    int clicks = CountingButton::clicks;
    EXPECT_GT(clicks, 0) << "the monkey should favour the buttons";
    // Calling these by hand gives the second run a new session, store and player, so that the seed
    // is all the two runs need to agree on.
    TearDown();
    SetUp();
    ASSERT_EQ(RunMonkey(60, 7), 0) << output;
    EXPECT_EQ(output, first);
    EXPECT_EQ(CountingButton::clicks, clicks);
}

// Each broken invariant is caught by the check the monkey makes every second.
TEST_F(MonkeyTest, ChecksTheRecordsAndCountersEverySecond) {
    // `breakIt` spoils one thing after a good check, and `message` is how the report must begin.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* message;
    } cases[] = {
        {"level down", [] { game::GameData::Instance()->level = 0; },
         "GameData.level went down from 1 to 0 without the data being deleted"},
        {"negative stock", [] { game::GameData::Instance()->hint = -1; },
         "GameData.hint is negative: -1"},
        {"hearts",
         [] {
             auto record = std::make_unique<game::GameRecord>();
             record->Heart = 6;
             game::GameRecord::Save(std::move(record));
         },
         "GameRecord.Heart is outside 0..5: 6"},
        {"record", [] { engine::Prefs::SetString(game::GameData::KEY, "{\"level\":\"x\"}"); },
         "the record game_data has a member that does not read: member \"level\" is not an "
         "integer"},
        {"not json", [] { engine::Prefs::SetString(game::GameRecord::KEY, "{\"Heart\":"); },
         "the record game_record does not parse"},
        {"error line", [] { engine::Log::Error("test: something broke"); },
         "an error was logged: test: something broke"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(session->Start());
        game::Monkey monkey(*session, {30, 3}, stdout);
        // The untouched records have to pass first, so that the report that follows is due to
        // breakIt alone.
        EXPECT_EQ(monkey.CheckInvariants(), "");
        c.breakIt();
        // A search allowed to match at position 0 alone is a test for a prefix; the report may go
        // on after the expected text.
        EXPECT_EQ(monkey.CheckInvariants().rfind(c.message, 0), 0u) << monkey.CheckInvariants();
    }
}

TEST_F(MonkeyTest, AFailureMidRunPrintsTheSeedAndTheLastActions) {
    // The damage is done by a click, so the run starts with good records and fails at a later
    // check.
    CountingButton::onClick = [] { game::GameData::Instance()->hint = -3; };
    ASSERT_EQ(RunMonkey(120, 11), 1) << output;
    EXPECT_NE(output.find("monkey: seed 11: FAILED at "), std::string::npos) << output;
    EXPECT_NE(output.find("GameData.hint is negative: -3"), std::string::npos) << output;
    EXPECT_NE(output.find("the last "), std::string::npos) << output;
    EXPECT_NE(output.find(" s  tap Canvas/"), std::string::npos) << output;
}

TEST_F(MonkeyTest, ACrashPrintsTheSeedAndTheLastActions) {
    // In this style the child process runs the test again from the start, with its own SetUp,
    // instead of carrying on from a fork of the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CountingButton::onClick = [] { std::abort(); };
    // The abort kills the child and not the test itself. The pattern is matched against the
    // child's stderr, so the crash report has to go there and not to the in-memory stream, which
    // is lost with the process.
    EXPECT_DEATH(RunMonkey(120, 5),
                 "monkey: seed 5: CRASH; the last [0-9]+ actions:(.|\n)* s  tap Canvas/");
}

TEST(StoreCheck, IntegrityOfAGoodStoreAndOfADamagedFile) {
    auto dir = std::filesystem::temp_directory_path() / "catseek-storecheck";
    // The folder name is fixed, so whatever an earlier run left behind is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    {
        auto store = engine::PrefStore::Open(dir / "prefs.db", error);
        ASSERT_TRUE(store) << error;
        // 200 values of 300 characters come to about 60,000 bytes, enough for the 9,000 damaged
        // bytes below to fall inside the data.
        for (int i = 0; i < 200; ++i) {
            store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
        }
        // Writes the keys out before the block ends and lets go of the store, since the checks
        // below open the file by its path.
        store->Flush();
    }
    EXPECT_EQ(game::StoreCheck::Integrity(dir / "prefs.db"), "ok");
    EXPECT_TRUE(game::StoreCheck::HasKey(dir / "prefs.db", "key7"));
    EXPECT_FALSE(game::StoreCheck::HasKey(dir / "prefs.db", "nothing"));
    {
        // Scribble over the middle of the file, where the table's pages are.
        std::fstream f(dir / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 100);
        std::string junk(9000, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    EXPECT_NE(game::StoreCheck::Integrity(dir / "prefs.db"), "ok");
    // A file that is not there must not pass as a good store either.
    EXPECT_NE(game::StoreCheck::Integrity(dir / "missing.db"), "ok");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace drivertest
