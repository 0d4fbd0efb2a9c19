/*
 * Drives the frame loop through a form's buttons, menu, slider and message queue, then checks
 * which frames were drawn, how many passes of the queue they took and how long the waits were. A
 * run test calls Park to put the bar on a frame and start the counts afresh, then starts the run,
 * which ends before Press returns. What must happen during a run is put into Script beforehand,
 * keyed by the number of the pass. PacedRun adds times read from the fixture's clock.
 */
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <numeric>

#include "PageFixture.h"
#include "Player.h"

namespace {

// The starting frame gets its pass of the queue but is not drawn again, so from 700 there are 713
// drawn frames and 1413 - 700 + 1 = 714 passes. A restart from 1413 does draw frame 0.
TEST_F(ExtrusionPage, StartPlaysFromTheFrameOnViewToTheLast) {
    struct Case {
        int From, Step;
        std::vector<int> Shown;
        int Pumps;
    } cases[] = {
        {1413, 1, Frames(0, 1413), 1414},      // on the last frame: again from the first
        {700, 1, Frames(701, 1413), 714},      // in the middle: on from there (700 is on view)
        {0, 5, Frames(5, 1410, 5), 283},       // a step past the end: 1413 is still shown last
        {1413, 5, Frames(0, 1410, 5), 283},
    };
    // Steps of 5 reach 1410 and no further. The closing 1413 is set after the loop, so it adds a
    // drawn frame but no pass: 1410 / 5 + 1 = 283.
    cases[2].Shown.push_back(1413);
    cases[3].Shown.push_back(1413);
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.From) + " step " + std::to_string(c.Step));
        Park(c.From);
        FrameStep = c.Step;
        Press(F->ExStartBtn);
        EXPECT_EQ(Shown, c.Shown);
        EXPECT_EQ(Pumps, c.Pumps) << "one pass of the queue per frame";
        EXPECT_EQ(Bar->Position(), 1413);
        EXPECT_EQ(StopAnimation, True32);
    }
}

// A stopping command leaves the frame of its own pass on view: pass 100 follows frame 99. A drag
// does not move the loop's own count, so 800 is followed by 20. A new step counts from the current
// frame: 4 + 3 = 7, then on to 1411, which makes 5 + 469 = 474 passes before the final 1413.
TEST_F(ExtrusionPage, CommandsInsideARun) {
    // Each runs during the given pass of the queue of a run started from frame 0; the pass after
    // frame n is pass n + 1.
    struct Case {
        const char* Name;
        int Pass;
        std::function<void(ExtrusionPage&)> Command;
        int Final;            // the frame on view when the run has ended
        std::vector<int> Tail;  // the last frames drawn
        int Pumps;
    } cases[] = {
        {"stop keeps the frame", 100, [](ExtrusionPage& t) { Press(t.F->ExStopBtn); }, 99, {98, 99}, 100},
        {"reset shows frame 0", 50, [](ExtrusionPage& t) { Press(t.F->ExResetBtn); }, 0, {49, 0}, 50},
        {"deactivation stops", 30, [](ExtrusionPage& t) { t.F->Activated(false); }, 29, {28, 29}, 30},
        {"a page change stops", 30, [](ExtrusionPage& t) { t.F->MainPC->SelectPageByUser(t.F->Tabs[0]); }, 29,
         {28, 29}, 30},
        {"a topic change stops", 30, [](ExtrusionPage& t) { t.F->SelectTopic(1); }, 29, {28, 29}, 30},
        {"the dragged frame shows once", 20, [](ExtrusionPage& t) { t.Bar->Bar()->setValue(800); }, 1413,
         {19, 800, 20, 21}, 1414},
        {"a new step from the next frame", 5, [](ExtrusionPage& t) { t.F->FrameSpeed1->Items(2)->Click(); }, 1413,
         {4, 7, 10, 13}, 5 + (1411 - 7) / 3 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Park(0);
        // The step is global and one of the commands changes it, so each case sets it again.
        FrameStep = 1;
        // The command runs inside Press below, while c is still alive, so holding it by reference
        // is enough.
        Script = {{c.Pass, [&] { c.Command(*this); }}};
        Press(F->ExStartBtn);
        EXPECT_EQ(Bar->Position(), c.Final);
        EXPECT_EQ(StopAnimation, True32);
        EXPECT_EQ(Pumps, c.Pumps);
        // The iterator arithmetic below needs at least this many frames.
        ASSERT_GE(Shown.size(), c.Tail.size());
        // For the commands that let the run go on, the frames from the one before the command.
        auto at = c.Final == 1413 ? Shown.begin() + (c.Pass - 2) : Shown.end() - long(c.Tail.size());
        // Frame 0 was on view and is not recorded, so frame n has index n - 1. Pass 20 follows
        // frame 19, which is at index 20 - 2 = 18.
        EXPECT_EQ(std::vector<int>(at, at + long(c.Tail.size())), c.Tail);
    }
}

TEST_F(ExtrusionPage, StartAfterAStopGoesOnFromTheFrameOnView) {
    Park(0);
    Script = {{100, [&] { Press(F->ExStopBtn); }}};
    Press(F->ExStartBtn);
    ASSERT_EQ(Bar->Position(), 99);
    // The bar is there already; the call empties the record of frames 1 to 99, so that Shown holds
    // the second run alone.
    Park(99);
    // The passes are counted from 1 again, and the old entry would stop the second run at its pass
    // 100.
    Script.clear();
    Press(F->ExStartBtn);
    EXPECT_EQ(Shown, Frames(100, 1413));
}

// The inner run starts on frame 9, gives it a second pass and plays to the end within the outer
// run's pass 10. The outer loop then finds StopAnimation True and leaves without playing frames 10
// onwards again.
TEST_F(ExtrusionPage, StartInsideARunningStartEndsBothWithoutASecondPass) {
    Park(0);
    int depth = 0, deepest = 0;
    Script = {{10, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        Press(F->ExStartBtn);
        --depth;
        EXPECT_EQ(StopAnimation, True32) << "the inner run has ended";
    }}};
    Press(F->ExStartBtn);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(Shown, Frames(1, 1413)) << "every frame once";
    // Ten passes of the outer run, the last of them holding the inner run's 1405 for frames 9 to
    // 1413: 1415 together.
    EXPECT_EQ(Pumps, 10 + (1413 - 9 + 1)) << "the outer run stopped after the inner one";
    EXPECT_EQ(Bar->Position(), 1413);
}

TEST_F(ExtrusionPage, DeactivationByAnotherWindowStopsARun) {
    TForm other(Application);
    other.SetBounds(50, 50, 200, 100);
    Park(0);
    Script = {{30, [&] {
        other.Show();
        other.Widget()->activateWindow();
        // Delivers the change of active window within this pass.
        QApplication::processEvents();
    }}};
    // The form has to be the active one first, or there would be no deactivation to stop the run.
    F->Widget()->activateWindow();
    QApplication::processEvents();
    Press(F->ExStartBtn);
    // Only an upper bound: the frame on which the window system reports the change is not fixed.
    EXPECT_LT(Bar->Position(), 1413) << "the run ended when the other window became active";
    EXPECT_EQ(StopAnimation, True32);
    other.Hide();
}

// The delay is (100 - position) * 50000, so 99 gives 50000 and 0 gives 5000000. Unclamped, 140
// would give a negative delay.
TEST_F(ExtrusionPage, SliderPositionsGiveTheDelays) {
    struct Case {
        int Position, Delay;
    } cases[] = {{99, 50000}, {50, 2500000}, {0, 5000000}, {100, 0}};
    for (const Case& c : cases) {
        F->SpeedHsb->Slider()->setValue(c.Position);  // as a user moves it
        EXPECT_EQ(ProcessDelay[pcExtrude], c.Delay) << c.Position;
    }
    F->SpeedHsb->SetPosition(140);
    EXPECT_EQ(ProcessDelay[pcExtrude], 0) << "the slider clamps";
}

TEST_F(ExtrusionPage, EachTopicKeepsItsOwnSpeed) {
    // Topics are indexed from 0 and processes from 1, pcNone being no topic.
    auto choose = [&](TProcess p) { F->SelectTopic(p - 1); };
    F->SpeedHsb->SetPosition(30);
    choose(pcInject);
    EXPECT_EQ(F->SpeedHsb->Position(), 100);
    F->SpeedHsb->SetPosition(80);
    choose(pcExtrude);
    EXPECT_EQ(F->SpeedHsb->Position(), 30);
    choose(pcInject);
    EXPECT_EQ(F->SpeedHsb->Position(), 80);
    EXPECT_EQ(ProcessDelay[pcExtrude], 3500000);
    EXPECT_EQ(ProcessDelay[pcInject], 1000000);
    // Topics that were not chosen keep delay 0, which is the slider at 100.
    for (int p = pcBlow; p <= pcRotMold; ++p) EXPECT_EQ(ProcessDelay[size_t(p)], 0) << p;
}

struct NoTopicYet : ExtrusionPage {
    // Set in the constructor because the test framework calls SetUp after it.
    NoTopicYet() { ChooseTopic = false; }
};

TEST_F(NoTopicYet, SliderStoresNothingAndTheFirstTopicPutsItAt100) {
    ASSERT_EQ(CurrentProcess, pcNone);
    F->SpeedHsb->Slider()->setValue(40);
    EXPECT_EQ(F->SpeedHsb->Position(), 40);
    for (int p = pcExtrude; p <= pcRotMold; ++p) EXPECT_EQ(ProcessDelay[size_t(p)], 0) << p;
    // Choosing the first topic takes the position from that topic's stored delay of 0, so the 40
    // set before is dropped.
    SelectPage();
    EXPECT_EQ(F->SpeedHsb->Position(), 100);
    EXPECT_EQ(ProcessDelay[pcExtrude], 0);
}

TEST_F(ExtrusionPage, FrameSpeedMenuChecksTheStepEachTimeItOpens) {
    TMenuItem* menu = F->FrameSpeed1;
    // Returns the steps whose items are marked; item i stands for step i + 1. Comparing the whole
    // list also shows that no second item is marked.
    auto checked = [&] {
        std::vector<int> v;
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i)->Checked()) v.push_back(i + 1);
        return v;
    };
    EXPECT_EQ(checked(), std::vector<int>{1});
    menu->Items(2)->Click();
    EXPECT_EQ(FrameStep, 3);
    EXPECT_EQ(checked(), std::vector<int>{1}) << "the marks wait for the menu to open";
    menu->Opening();
    EXPECT_EQ(checked(), std::vector<int>{3});
    menu->Items(4)->Click();
    menu->Opening();
    EXPECT_EQ(FrameStep, 5);
    EXPECT_EQ(checked(), std::vector<int>{5});
}

}  // namespace

namespace {
// The exception leaves the loop from within the drawing of frame 5, so nothing after the loop
// runs: the bar is not moved to 1413 and StopAnimation is not set back to True.
TEST_F(ExtrusionPage, AnErrorWhileDrawingEndsTheRunAtOnce) {
    TScriptedResponder dialogs;
    TNotifyEvent draw = Bar->OnChange;
    // The real handler runs first, so frame 5 is drawn before the error is raised.
    Bar->OnChange = [&](TObject* s) {
        draw(s);
        if (Bar->Position() == 5) throw EOutOfResources("Out of system resources");
    };
    Park(0);
    Press(F->ExStartBtn);
    EXPECT_EQ(Bar->Position(), 5) << "no final position";
    EXPECT_EQ(StopAnimation, False32) << "the flag stays as the loop left it";
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    // The dialog's text ends in a full stop that the thrown message does not have.
    EXPECT_EQ(dialogs.Messages[0].Text, "Out of system resources.");
    EXPECT_EQ(dialogs.Messages[0].Caption, "Tarnwick");
}
}  // namespace

// The pace -------------------------------------------------------------------------------------
namespace {

using std::chrono::nanoseconds;

// The wait is (Delay + 1) * 10 ns: 50000 gives 500010. For INT32_MAX the addition already needs
// more than 32 bits, giving 2147483648 * 10.
TEST(FrameWaitTest, TenNanosecondsARoundWhateverTheProcessor) {
    struct Case {
        int32_t Delay;
        int64_t Nanoseconds;
    } cases[] = {
        {-1, 0},                 // no wait
        {0, 10},                 // slider at 100
        {50000, 500010},         // 99
        {2500000, 25000010},     // 50
        {5000000, 50000010},     // 0: 50 ms
        {INT32_MIN, 0},
        {INT32_MAX, 21474836480},  // no overflow on the way
    };
    for (const Case& c : cases) EXPECT_EQ(FrameWait(c.Delay), nanoseconds(c.Nanoseconds)) << c.Delay;
}

// A run on the fixture's clock, with what reached the screen and when: a frame goes to the screen in
// the pass of the queue after its wait.
struct PacedRun : ExtrusionPage {
    struct Present {
        nanoseconds At;
        int Frame;
    };
    void SetUp() override {
        // The base comes first: it supplies the hook and the drawing handler that are wrapped
        // here.
        ExtrusionPage::SetUp();
        auto pump = Application->ProcessMessagesHook;
        Application->ProcessMessagesHook = [this, pump] {
            // Recorded before the pass is handled, since a command in it can move the bar or play
            // a whole nested run; this keeps Presents in order of time.
            Presents.push_back({Clock.Now(), Bar->Position()});
            pump();
        };
        TNotifyEvent draw = Bar->OnChange;
        Bar->OnChange = [this, draw](TObject* s) {
            DrawnAt.push_back(Clock.Now());
            draw(s);
        };
    }
    // A start with the bar on From: the whole run when From is the last frame.
    void Run(int Slider, int From = 1413) {
        F->SpeedHsb->Slider()->setValue(Slider);
        Park(From);
        // Cleared after Park, whose move of the bar also calls the drawing handler.
        Clock.Sleeps.clear();
        Presents.clear();
        DrawnAt.clear();
        Press(F->ExStartBtn);
    }
    // A click of the mouse that waits in the queue for the loop to handle it.
    static void PostClick(TControl* c) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QPointF at(5, 5);
            // The queue takes ownership of a posted event and deletes it. The buttons argument is
            // the state after the event, hence none for the release.
            QApplication::postEvent(c->Widget(), new QMouseEvent(t, at, c->Widget()->mapToGlobal(at), Qt::LeftButton,
                                                                 t == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                               : Qt::NoButton,
                                                                 Qt::NoModifier));
        }
    }
    // The shortest time between two frames reaching the screen.
    nanoseconds ShortestGap() const {
        // With fewer than two presents the result stays at the maximum.
        nanoseconds gap = nanoseconds::max();
        for (size_t i = 1; i < Presents.size(); ++i) gap = std::min(gap, Presents[i].At - Presents[i - 1].At);
        return gap;
    }
    std::vector<Present> Presents;
    std::vector<nanoseconds> DrawnAt;
};

TEST_F(PacedRun, EachFrameWaitsWithTheDelayOfTheSliderWhenItWasDrawn) {
    Clock.Interval = {};  // the delay's waits alone
    // The slider moves during the queue's third and sixth passes, the eighth sets no wait at all.
    Script = {{3, [&] { F->SpeedHsb->Slider()->setValue(50); }},
              {6, [&] { F->SpeedHsb->Slider()->setValue(0); }},
              {8, [&] { ProcessDelay[pcExtrude] = -1; }},
              {10, [&] { Press(F->ExStopBtn); }}};
    Run(100);
    // Wait n comes before pass n, so a change made in pass 3 first shows in the fourth wait, one
    // in pass 6 in the seventh and one in pass 8 in the ninth. A negative delay is still recorded,
    // as a wait of 0.
    std::vector<nanoseconds> want = {nanoseconds(10),       nanoseconds(10),       nanoseconds(10),
                                     nanoseconds(25000010), nanoseconds(25000010), nanoseconds(25000010),
                                     nanoseconds(50000010), nanoseconds(50000010), nanoseconds(0),
                                     nanoseconds(0)};
    EXPECT_EQ(Clock.Sleeps, want);
}

// The gap is the longer of the refresh and the delay's wait, not their sum: at 25 Hz, 40000000 ns
// wins over 25000010, while at 60 Hz with the slider at 0, 50000010 wins over 16666667.
TEST_F(PacedRun, EveryFrameStaysOnTheScreenForARefreshAtLeast) {
    struct Case {
        const char* Name;
        int Slider;
        nanoseconds Interval, Gap;
    } cases[] = {
        {"fast on 60 Hz: the screen's pace", 100, RefreshIntervalOf(60), nanoseconds(16666667)},
        {"slow on 60 Hz: 20 frames a second", 0, RefreshIntervalOf(60), nanoseconds(50000010)},
        {"fast on 144 Hz", 100, RefreshIntervalOf(144), nanoseconds(6944444)},
        {"middle on 25 Hz: the screen is slower than the delay", 50, RefreshIntervalOf(25), nanoseconds(40000000)},
        {"slow on 15 Hz", 0, RefreshIntervalOf(15), nanoseconds(66666667)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Clock.Interval = c.Interval;
        Run(c.Slider, 1313);
        ASSERT_EQ(Shown, Frames(1314, 1413));
        ASSERT_EQ(Presents.size(), 101u) << "one pass of the queue per frame, 1313's too";
        for (size_t i = 0; i < Presents.size(); ++i)
            ASSERT_EQ(Presents[i].Frame, 1313 + int(i)) << "each frame reaches the screen";
        // Starts at 1, as the first present has no earlier one to measure from. The gaps can be
        // compared exactly because they are on the fixture's clock.
        for (size_t i = 1; i < Presents.size(); ++i) ASSERT_EQ(Presents[i].At - Presents[i - 1].At, c.Gap) << i;
        EXPECT_EQ(Bar->Position(), 1413);
        EXPECT_EQ(StopAnimation, True32);
    }
}

TEST_F(PacedRun, TheLastFrameAfterAStepPastTheEndWaitsForARefreshToo) {
    FrameStep = 5;
    Run(100, 1300);
    ASSERT_EQ(Shown.back(), 1413);
    ASSERT_EQ(Presents.back().Frame, 1410);
    // Frame 1413 is drawn after the loop and gets no pass, so its time is in DrawnAt while the
    // last present is still 1410's.
    EXPECT_EQ(DrawnAt.back() - Presents.back().At, Clock.Interval) << "1410 was on the screen for a refresh";
    // With step 1 the last frame is the run's own: no wait after the run.
    FrameStep = 1;
    Run(100, 1313);
    // One wait for each of the frames 1313 to 1413.
    EXPECT_EQ(Clock.Sleeps.size(), 101u);
}

TEST_F(PacedRun, AClickDuringTheWaitIsHandledAfterItAsBefore) {
    // From 1313, sleep n is the wait of frame 1312 + n; its click runs in the pass of the queue
    // that follows.
    struct Case {
        const char* Name;
        int Slider;
        bool Stop;
    } cases[] = {{"stop, fast", 100, true}, {"stop, slow", 0, true}, {"start, fast", 100, false}, {"start, slow", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Stays -1 if the tenth wait never comes, which fails the check for 9.
        int pumpsBefore = -1;
        Clock.DuringSleep = [&](int n) {
            // The count goes on through a nested run, so the click is posted once.
            if (n != 10) return;
            pumpsBefore = Pumps;
            PostClick(c.Stop ? F->ExStopBtn : F->ExStartBtn);
        };
        Run(c.Slider, 1313);
        // The callback refers to locals of this iteration and must not outlive them.
        Clock.DuringSleep = nullptr;
        EXPECT_EQ(pumpsBefore, 9) << "nothing handled during the wait";
        if (c.Stop) {
            EXPECT_EQ(Bar->Position(), 1322) << "the frame of that wait stays";
            EXPECT_EQ(Pumps, 10);
            EXPECT_EQ(Shown, Frames(1314, 1322));
        } else {
            // The inner run goes on from frame 1322, the outer one ends with it.
            EXPECT_EQ(Shown, Frames(1314, 1413)) << "every frame once";
            // The inner run gives frame 1322 a pass of its own: 10 + 92 = 102.
            EXPECT_EQ(Pumps, 10 + (1413 - 1322 + 1));
            EXPECT_EQ(Bar->Position(), 1413);
        }
        EXPECT_EQ(StopAnimation, True32);
        // Covers the passage from the outer run to the inner one too, where frame 1322 is
        // presented twice.
        EXPECT_GE(ShortestGap(), Clock.Interval) << "never two frames within one refresh, nested runs included";
    }
}

}  // namespace
