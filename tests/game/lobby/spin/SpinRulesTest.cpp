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
