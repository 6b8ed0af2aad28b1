#pragma once

namespace sdk {

// The minimum play time between two interstitials. The timer counts scaled seconds (so time in
// full-screen adverts and with the time scale at 0 does not count) and stands still while
// locked (a rewarded advert is open).
class InterstitialInterval {
public:
    static constexpr int DEFAULT_SECONDS = 30;
    static constexpr int MAX_SECONDS = 3600;

    void Advance(double scaledSeconds, bool locked) {
        if (!locked) {
            timeInter += scaledSeconds;
        }
    }
    void Restart() { timeInter = 0; }
    double Elapsed() const { return timeInter; }

    // Seconds still to wait before an interstitial may show; 0 or less when it may. A resume
    // advert ignores the interval.
    double SecondsLeft(int interval, bool isResume) const {
        return isResume ? 0 : interval - timeInter;
    }

private:
    double timeInter = 0;
};

} // namespace sdk
