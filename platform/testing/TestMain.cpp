// Test entry: a real Qt application on the offscreen platform, so fonts and widgets work.
#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

#ifdef TARNWICK_TEST_FORMS
#include "FakeFrameClock.h"
#include "Forms.h"
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
#ifdef TARNWICK_TEST_FORMS
    InitForms();
    // Fixed metrics so layouts come out the same on every machine.
    Screen->SetPixelsPerInch(96);
    // No test sleeps: an animation played outside a fixture of its own keeps fake time too.
    TFakeFrameClock clock;
    TFrameClockScope fakeTime(&clock);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
#ifdef TARNWICK_TEST_FORMS
    DoneForms();
#endif
    return rc;
}
