/*
 * Gives the record tests a common starting state and a clock they can move, so that results do not
 * depend on the machine's time or on an earlier test.
 */
#pragma once

#include "engine/base/DeviceClock.h"
#include "engine/store/Prefs.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"

#include <gtest/gtest.h>

namespace recordtest {

// Each test gets an empty in-memory store, no loaded records and a fixed clock.
class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        game::GameData::SetInstance(nullptr);
        game::GameRecord::Save(nullptr);
        game::CatCollectionData::Save(nullptr);
        SetClock(1700000000, 0);
    }
    void TearDown() override { engine::DeviceClock::Install(nullptr); }

    // DeviceClock owns the installed clock and clockRef merely points at it. Each call replaces
    // the clock, so a reference returned earlier must not be used afterwards.
    engine::FixedClock& SetClock(std::int64_t now, std::int32_t offset) {
        auto clock = std::make_unique<engine::FixedClock>(now, offset);
        clockRef = clock.get();
        engine::DeviceClock::Install(std::move(clock));
        return *clockRef;
    }
    engine::FixedClock& Clock() { return *clockRef; }

private:
    engine::FixedClock* clockRef = nullptr;
};

} // namespace recordtest
