// A frame clock for tests: its time moves only when something sleeps on it, so no test waits and
// every run takes the same time on every machine.
#pragma once

#include <functional>
#include <vector>

#include "FrameClock.h"

class TFakeFrameClock : public TFrameClock {
public:
    Duration Now() override { return Time; }
    void SleepUntil(Duration Until) override {
        Sleeps.push_back(Until > Time ? Until - Time : Duration(0));
        if (Until > Time) Time = Until;
        // What happens while the loop sleeps (a click that waits in the queue).
        if (DuringSleep) DuringSleep(int(Sleeps.size()));
    }
    Duration RefreshInterval(const TControl*) override { return Interval; }

    Duration Time{0};
    Duration Interval = RefreshIntervalOf(60);
    // How long each sleep lasted, in order.
    std::vector<Duration> Sleeps;
    // Called after the n-th sleep (counted from 1) has moved the time on.
    std::function<void(int)> DuringSleep;
};

// Puts a clock in place for the life of a scope.
class TFrameClockScope {
public:
    explicit TFrameClockScope(TFrameClock* Clock) : FWas(SetFrameClock(Clock)) {}
    ~TFrameClockScope() { SetFrameClock(FWas); }
    TFrameClockScope(const TFrameClockScope&) = delete;
    TFrameClockScope& operator=(const TFrameClockScope&) = delete;

private:
    TFrameClock* FWas;
};
