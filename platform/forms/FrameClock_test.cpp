/*
 * Checks how refresh rates become frame intervals, which screen the system clock asks, how one
 * clock takes another's place, and how the fake clock keeps time. The clock in place is state
 * shared by the whole process, so the test that swaps clocks puts back the one it found, and the
 * tests after it see the same clock.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <limits>

#include "FakeFrameClock.h"
#include "Forms.h"
#include "FrameClock.h"
#include "StdCtrls.h"

namespace {

using std::chrono::nanoseconds;

// The interval is 1e9 / Hz, rounded: 144 Hz gives 6944444.4, hence 6944444. A rate of 0.5 lies
// below the lower bound of 1 and counts as unreported.
TEST(FrameClockTest, RefreshIntervalOfARate) {
    struct Case {
        double Hz;
        int64_t Nanoseconds;
    } cases[] = {
        {60, 16666667}, {144, 6944444}, {59.94, 16683350}, {30, 33333333}, {1, 1000000000},
        // No rate reported: 60 Hz.
        {0, 16666667}, {-1, 16666667}, {0.5, 16666667}, {std::nan(""), 16666667},
        {std::numeric_limits<double>::infinity(), 16666667},
    };
    for (const Case& c : cases) EXPECT_EQ(RefreshIntervalOf(c.Hz), nanoseconds(c.Nanoseconds)) << c.Hz;
}

TEST(FrameClockTest, TheSystemClockAsksTheScreenTheControlIsOn) {
    TForm form(Application);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    form.Show();
    QScreen* screen = box->Widget()->screen();
    ASSERT_NE(screen, nullptr);
    TFrameClock& clock = SystemFrameClock();
    EXPECT_EQ(clock.RefreshInterval(box), RefreshIntervalOf(screen->refreshRate()));
    EXPECT_EQ(clock.RefreshInterval(nullptr), RefreshIntervalOf(QGuiApplication::primaryScreen()->refreshRate()));
    form.Hide();
}

TEST(FrameClockTest, AClockInPlaceUntilTheOneBeforeComesBack) {
    TFrameClock& before = FrameClock();
    TFakeFrameClock outer, inner;
    {
        TFrameClockScope a(&outer);
        EXPECT_EQ(&FrameClock(), &outer);
        {
            TFrameClockScope b(&inner);
            EXPECT_EQ(&FrameClock(), &inner);
        }
        EXPECT_EQ(&FrameClock(), &outer);
    }
    EXPECT_EQ(&FrameClock(), &before);
    // SetFrameClock returns the clock in effect, so this pointer is not null even when the
    // system's clock stood there by default.
    TFrameClock* was = SetFrameClock(nullptr);
    EXPECT_EQ(&FrameClock(), &SystemFrameClock()) << "nullptr: the system's";
    SetFrameClock(was);
}

TEST(FrameClockTest, FakeTimeMovesOnlyWhenSomethingSleeps) {
    TFakeFrameClock clock;
    EXPECT_EQ(clock.Now(), nanoseconds(0));
    clock.SleepUntil(nanoseconds(500));
    clock.SleepUntil(nanoseconds(200));  // already past: at once
    EXPECT_EQ(clock.Now(), nanoseconds(500));
    // Sleeps records how long each sleep took, not its target: 500 from time 0, then 0 for a
    // target already past.
    EXPECT_EQ(clock.Sleeps, (std::vector<nanoseconds>{nanoseconds(500), nanoseconds(0)}));
}

}  // namespace
