#include "game/lobby/spin/SpinRules.h"
#include "tests/game/data/RecordFixture.h"

#include <random>

using game::GameData;
using game::SpinRules;

namespace {

class SpinRulesTest : public recordtest::RecordFixture {};

} // namespace

TEST_F(SpinRulesTest, EachSegmentTakesAsManyDrawsAsItsWeight) {
    struct Case {
        int from, to, segment;
    } cases[] = {{0, 2, 0}, {3, 17, 1}, {18, 24, 2}, {25, 54, 3}, {55, 64, 4}, {65, 99, 5}};
    for (const auto& c : cases) {
        for (int r = c.from; r <= c.to; ++r) {
            ASSERT_EQ(SpinRules::SegmentForDraw(r), c.segment) << "draw " << r;
        }
    }
}

TEST_F(SpinRulesTest, AMillionDrawsMatchTheWeightsWithinHalfAPoint) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> draw(0, SpinRules::TOTAL_RATE - 1);
    std::array<int, SpinRules::SEGMENTS> hits{};
    const int N = 1000000;
    for (int i = 0; i < N; ++i) {
        ++hits[SpinRules::SegmentForDraw(draw(rng))];
    }
    for (int i = 0; i < SpinRules::SEGMENTS; ++i) {
        EXPECT_NEAR(100.0 * hits[i] / N, SpinRules::RATES[i], 0.5) << "segment " << i;
    }
}

TEST_F(SpinRulesTest, TheFirstThreeSpinsAreFixedAndPayAtOnce) {
    GameData data;
    int expected[] = {2, 4, 0, 5};
    for (int spin = 0; spin < 4; ++spin) {
        EXPECT_EQ(SpinRules::ChooseSegment(99, spin), expected[spin]) << "spin " << spin;
    }
    SpinRules::Claim(2, data);
    EXPECT_EQ(data.timeup, 2);
    SpinRules::Claim(4, data);
    EXPECT_EQ(data.pieceHint, 12);
    SpinRules::Claim(0, data);
    EXPECT_EQ(data.hint, 3);
}

TEST_F(SpinRulesTest, ButtonsFollowTheFreeStackThenTheHourlyAdvert) {
    auto data = GameData::CreateGameData();
    const std::int64_t t0 = Clock().NowUnix();
    data->StackFreeSpin();
    data->StackFreeSpin();
    data->SpinFree(); // today's free spin
    auto b = SpinRules::CheckSpin(*data, t0);
    EXPECT_TRUE(b.freeSpin);
    EXPECT_EQ(b.freeSpins, 2);
    data->SpinFree();
    data->SpinFree();
    b = SpinRules::CheckSpin(*data, t0);
    EXPECT_FALSE(b.freeSpin);
    EXPECT_TRUE(b.adSpin);
    EXPECT_TRUE(b.freeCountdown);
    data->SpinAds();
    Clock().Advance(1800);
    b = SpinRules::CheckSpin(*data, Clock().NowUnix());
    EXPECT_TRUE(b.locked);
    EXPECT_EQ(b.adSecondsLeft, 1800);
    Clock().Advance(1800);
    b = SpinRules::CheckSpin(*data, Clock().NowUnix());
    EXPECT_TRUE(b.adSpin);
    EXPECT_FALSE(b.locked);
}

// The day follows the local calendar date: one reset per new date, whatever the clock does, and
// never a second free spin for a date that had one.
TEST_F(SpinRulesTest, TheClockGivesOneResetPerNewDateAndOneFreeSpinPerDate) {
    const std::int64_t day = 86400;
    const std::int64_t t0 = 1700000000 - 1700000000 % day + 10 * 3600; // 10:00 UTC
    Clock().Set(t0);
    auto data = GameData::CreateGameData();
    auto resets = [&] {
        // A reset clears the day's wins; count the clears by setting one before each look.
        data->winLevel = 1;
        data->CheckNewDay();
        return data->winLevel == 0 ? 1 : 0;
    };
    data->SpinFree();
    EXPECT_FALSE(data->CanSpinFree());

    struct Step {
        const char* what;
        std::int64_t at;
        int offset;
        int resets;
        bool freeSpin;
    } steps[] = {
        {"later the same day", t0 + 3600, 0, 0, false},
        {"just past midnight", t0 + 14 * 3600 + 60, 0, 1, true},
        {"again that night", t0 + 14 * 3600 + 120, 0, 0, true},
        {"a zone change that keeps the date", t0 + 14 * 3600 + 180, -3600, 0, true},
        // Both the last visit and now move with the zone: two minutes apart stay one date.
        {"a zone change two hours west", t0 + 14 * 3600 + 180, -7200, 0, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        Clock().Set(s.at);
        Clock().SetUtcOffset(s.offset);
        EXPECT_EQ(resets(), s.resets);
        EXPECT_EQ(data->CanSpinFree(), s.freeSpin);
    }
    Clock().SetUtcOffset(0);
    // Set back a day by hand: a new date, with its own free spin; forward again: a reset, but the
    // date that already had its free spin does not get a second one.
    Clock().Set(t0 + 2 * day);
    EXPECT_EQ(resets(), 1);
    data->SpinFree();
    Clock().Set(t0 + day);
    EXPECT_EQ(resets(), 1);
    EXPECT_TRUE(data->CanSpinFree()) << "the day before never had its spin";
    data->SpinFree();
    Clock().Set(t0 + 2 * day);
    EXPECT_EQ(resets(), 1);
    EXPECT_FALSE(data->CanSpinFree()) << "no second free spin for the same date";
}
