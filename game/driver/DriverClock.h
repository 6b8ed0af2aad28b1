#pragma once

#include "engine/base/DeviceClock.h"

#include <optional>
#include <string_view>

namespace game {

// The device clock of a driven run: it starts at a given moment and moves with the game time the
// driver steps (not with the machine's clock), so a run reads the same dates however fast it
// goes; `clock` commands shift or set it. The time zone is the machine's.
class DriverClock final : public engine::DeviceClock {
public:
    explicit DriverClock(std::int64_t startUnix) : start(startUnix) {}

    std::int64_t NowUnix() const override;
    std::int32_t UtcOffsetAt(std::int64_t unixSeconds) const override {
        return zone.UtcOffsetAt(unixSeconds);
    }

    // Called by the driver for each stepped frame.
    void Advance(double seconds) { stepped += seconds; }
    void Shift(std::int64_t seconds) { offset += seconds; }
    void SetNow(std::int64_t unixSeconds);

    // Local "YYYY-MM-DDTHH:MM[:SS]" (a space may stand for the T) as Unix seconds on this clock's
    // zone; empty when the text is not such a date.
    std::optional<std::int64_t> ParseLocal(std::string_view text) const;

private:
    engine::SystemClock zone;
    std::int64_t start;
    std::int64_t offset = 0;
    double stepped = 0;
};

} // namespace game
