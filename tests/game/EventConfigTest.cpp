/*
 * Checks against an in-memory store that event flags read false until set, live under their own
 * keys and are written at once, and that event names take a number.
 */
#include "game/EventConfig.h"

#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

using game::EventConfig;

TEST(EventConfigTest, OneTimeFlagsAreStoredPerKeyAndNamesFillTheirNumber) {
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    EXPECT_FALSE(EventConfig::FirstTap());
    EventConfig::SetFirstTap(true);
    EXPECT_EQ(engine::Prefs::GetInt("event_first_tap", -1), 1);
    EXPECT_EQ(engine::Prefs::Store().PendingChanges(), 0u);
    engine::Prefs::SetInt("event_unlock_spin", 1); // as a previous run left it
    EXPECT_TRUE(EventConfig::UnlockSpin());
    EXPECT_FALSE(EventConfig::UnlockDailyTask());
    EXPECT_EQ(EventConfig::Name(EventConfig::ClaimRewardTaskName, 0 + 1), "claim_reward_task_1");
    EXPECT_EQ(EventConfig::Name(EventConfig::ReviveLegendTimeName, 12), "revive_legend_time_12");
    // This name has no place for a number, so the 3 is dropped.
    EXPECT_EQ(EventConfig::Name(EventConfig::SpinFreeName, 3), "spin_free");
}
