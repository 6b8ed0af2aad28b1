/*
 * Checks that a new installation restarts the stored count at 1, even over a leftover value, and
 * that the next start adds one.
 */
#include "kit/utils/KitAppOpenCount.h"

#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

TEST(KitAppOpenCountTest, ANewInstallationCountsFromOneAndEachStartAddsOne) {
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    engine::Prefs::SetInt("app_open_count", 41); // left by an install whose data was deleted
    EXPECT_EQ(kit::KitAppOpenCount::CountThisStart(true), 1);
    EXPECT_EQ(kit::KitAppOpenCount::CountThisStart(false), 2);
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count"), 2);
}
