// The time an animation keeps: a monotonic clock it sleeps on and how often the screen refreshes.
// The program runs on the system's; tests and benchmarks put a clock of their own in its place.
#pragma once

#include <chrono>

class TControl;

class TFrameClock {
public:
    using Duration = std::chrono::nanoseconds;
    virtual ~TFrameClock() = default;
    // Time on a clock that never goes back.
    virtual Duration Now() = 0;
    // Returns once Now() has reached Time, at once when it has already; handles no message.
    virtual void SleepUntil(Duration Time) = 0;
    // How long the screen that shows Control keeps a picture before it can show the next one;
    // zero does not hold a frame back at all.
    virtual Duration RefreshInterval(const TControl* Control) = 0;

    // When the last frame went to the screen, on this clock: runs nested in one another share it.
    Duration LastShown = Duration::min();
};

// The clock every frame loop keeps time by.
TFrameClock& FrameClock();
// Puts Clock in place of the current one (nullptr: the system's again); returns the one replaced.
TFrameClock* SetFrameClock(TFrameClock* Clock);
// The system's clock, whichever is in place.
TFrameClock& SystemFrameClock();
// The refresh interval of a screen that reports Hz; 60 Hz for a screen that reports no rate.
TFrameClock::Duration RefreshIntervalOf(double Hz);
