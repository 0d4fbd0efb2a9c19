#include "FrameClock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <thread>

#include "Controls.h"
#include "Types.h"

namespace {

class TSystemFrameClock : public TFrameClock {
public:
    Duration Now() override { return std::chrono::steady_clock::now().time_since_epoch(); }
    void SleepUntil(Duration Time) override {
        // Sleeping, not spinning: a playing animation leaves the processor to others.
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(Time)));
    }
    Duration RefreshInterval(const TControl* Control) override {
        // The screen the control is on; the window may sit on another screen than the primary.
        QScreen* s = Control && Control->Widget() ? Control->Widget()->screen() : nullptr;
        if (!s) s = QGuiApplication::primaryScreen();
        return RefreshIntervalOf(s ? s->refreshRate() : 0);
    }
};

TFrameClock* Current = nullptr;

}  // namespace

TFrameClock& SystemFrameClock() {
    static TSystemFrameClock clock;
    return clock;
}

TFrameClock& FrameClock() { return Current ? *Current : SystemFrameClock(); }

TFrameClock* SetFrameClock(TFrameClock* Clock) {
    TFrameClock* was = &FrameClock();
    Current = Clock;
    return was;
}

TFrameClock::Duration RefreshIntervalOf(double Hz) {
    // No screen refreshes less than once a second: a lower rate is no report at all.
    if (!std::isfinite(Hz) || Hz < 1) Hz = 60;
    return std::chrono::nanoseconds(Round(1e9 / Hz));
}
