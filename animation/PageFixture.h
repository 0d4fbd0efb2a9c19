// The main window on one process page, for the tests of the player and of every page.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FakeFrameClock.h"
#include "ProgramTesting.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"

// The frames from..to, every step-th.
inline std::vector<int> Frames(int from, int to, int step = 1) {
    std::vector<int> v;
    for (int f = from; f <= to; f += step) v.push_back(f);
    return v;
}

// Every pixel of a bitmap, row by row.
inline std::vector<TColor> AllPixels(const TBitmap& b) {
    std::vector<TColor> v;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) v.push_back(b.Canvas()->Pixel(x, y));
    return v;
}

// A page is its topic's index (tab strip order, 0..7) and its frame scroll bar.
struct ProcessPage : ::testing::Test {
    ProcessPage(int topic, TScrollBar* TMainFrm::*bar) : Topic(topic), BarOf(bar) {}

    static void SetUpTestSuite() {
        StartProgramForTests();
    }
    void SetUp() override {
        InitModules();
        FrameStep = 1;  // as the program starts
        F = new TMainFrm(Application);
        F->Show();
        if (ChooseTopic) SelectPage();
        Bar = F->*BarOf;
        // Every frame the bar's change event draws, in order.
        TNotifyEvent draw = Bar->OnChange;
        Bar->OnChange = [this, draw](TObject* s) {
            Shown.push_back(Bar->Position());
            if (draw) draw(s);
        };
        Application->ProcessMessagesHook = [this] {
            ++Pumps;
            auto it = Script.find(Pumps);
            if (it != Script.end()) it->second();
        };
    }
    void TearDown() override {
        Application->ProcessMessagesHook = nullptr;
        Free(F);
        MainFrm = nullptr;
        DoneModules();
    }
    void SelectPage() {
        F->SelectTopic(Topic);
        QApplication::processEvents();
    }
    // A user's click: down and up inside the button.
    static void Press(TSpeedButton* b) {
        b->MouseDown(mbLeft, 0, 5, 5);
        b->MouseUp(mbLeft, 0, 5, 5);
    }
    // Puts the bar on a frame without a run and forgets what was drawn so far.
    void Park(int frame) {
        Bar->SetPosition(frame);
        Shown.clear();
        Pumps = 0;
    }
    // What a paint box shows: its backing bitmap.
    static TColor PixelOf(TPaintBox* box, int x, int y) { return box->Buffer().Canvas()->Pixel(x, y); }
    // A left click at (x, y) of a control (its middle when not given), delivered to its window as the
    // window system delivers a user's click, so Qt finds the widget under the point.
    static void ClickThroughTheWindow(TControl* c, int x = -1, int y = -1) {
        QWidget* top = c->Widget()->window();
        const QPoint at = c->Widget()->mapTo(top, QPoint(x < 0 ? c->Width() / 2 : x, y < 0 ? c->Height() / 2 : y));
        QWidget* under = top->childAt(at);
        ASSERT_TRUE(under == c->Widget() || c->Widget()->isAncestorOf(under)) << c->Name << " is under the pointer";
        const QPointF local(at), global(top->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(top->windowHandle(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(top->windowHandle(), &release);
        QApplication::processEvents();
    }
    // The topic's tab of the tab strip, clicked the same way.
    void ClickTopicTab(int topic) {
        const TRect tab = F->TabCtrl->TabRect(topic);
        ClickThroughTheWindow(F->TabCtrl, tab.Left + 5, tab.Top + 5);
    }
    // The caption a control of the main window has in its layout, before the window changes it.
    static std::string LayoutCaption(const std::string& control) {
        const TResourceEntry& e = FindResource("LAYOUT_MainFrm");
        TLayoutObject top = ParseLayout(std::string(reinterpret_cast<const char*>(e.Data), e.Size), "MainFrm");
        std::function<const TLayoutObject*(const TLayoutObject&)> find = [&](const TLayoutObject& o) -> const TLayoutObject* {
            if (o.Name == control) return &o;
            for (const TLayoutObject& c : o.Children)
                if (const TLayoutObject* r = find(c)) return r;
            return nullptr;
        };
        const TLayoutObject* found = find(top);
        if (!found) ADD_FAILURE() << control << " is not in the layout";
        std::string caption;
        if (found)
            for (auto& [name, value] : found->Properties)
                if (name == "Caption") caption = value.Text;
        return caption;
    }
    // A button pressed with the bar on frame From and frame step Step plays Shown and ends on Final
    // with no run left, after Pumps passes of the queue (one per frame the loop sets; -1: not counted).
    struct TButtonRun {
        const char* Name;
        TSpeedButton* TMainFrm::*Button;
        int From, Step;
        std::vector<int> Shown;
        int Final;
        int Pumps = -1;
    };
    void ExpectRuns(const std::vector<TButtonRun>& runs) {
        for (const TButtonRun& r : runs) {
            SCOPED_TRACE(r.Name);
            Park(r.From);
            FrameStep = r.Step;
            Press(F->*r.Button);
            EXPECT_EQ(Shown, r.Shown);
            EXPECT_EQ(Bar->Position(), r.Final);
            EXPECT_EQ(StopAnimation, True32);
            if (r.Pumps >= 0) EXPECT_EQ(Pumps, r.Pumps) << "one pass of the queue per frame";
        }
    }
    // What the page shows: its pictures' pixels and its caption, for comparing.
    struct TLook {
        std::vector<TColor> Pixels;
        std::string Caption;
        bool operator==(const TLook&) const = default;
    };
    // Each of `frames` (and the last) looks the same when the start button's run from frame 0 reaches
    // it as when a user drags the bar's thumb there from `away`.
    void ExpectDragLooksLikePlay(TSpeedButton* start, const std::vector<int>& frames, int away,
                                 const std::function<TLook()>& look) {
        std::map<int, TLook> played;
        Park(0);
        Application->ProcessMessagesHook = [&] {
            int f = Bar->Position();
            if (std::find(frames.begin(), frames.end(), f) != frames.end()) played[f] = look();
        };
        Press(start);
        ASSERT_EQ(played.size(), frames.size());
        played[Bar->Max()] = look();
        for (auto& [f, shown] : played) {
            Bar->Bar()->setValue(f == away ? 0 : away);
            Bar->Bar()->setValue(f);
            ASSERT_EQ(Bar->Position(), f);
            const TLook now = look();
            EXPECT_TRUE(now.Pixels == shown.Pixels) << "picture at frame " << f;
            EXPECT_EQ(now.Caption, shown.Caption) << "caption at frame " << f;
        }
    }
    // Where a control of a page lies: its parent and bounds, its caption (nullptr: not checked) and hint.
    struct TPlace {
        TControl* Control;
        TWinControl* Parent;
        TRect Bounds;
        const char* Caption;
        const char* Hint;
    };
    static void ExpectPlaces(const std::vector<TPlace>& places) {
        for (const TPlace& p : places) {
            ASSERT_NE(p.Control, nullptr);
            SCOPED_TRACE(p.Control->Name);
            EXPECT_EQ(p.Control->Parent(), p.Parent);
            EXPECT_EQ(p.Control->BoundsRect(), p.Bounds);
            if (p.Caption) EXPECT_EQ(p.Control->Caption(), p.Caption);
            EXPECT_EQ(p.Control->Hint, p.Hint);
        }
    }

    const int Topic;
    TScrollBar* TMainFrm::*const BarOf;
    bool ChooseTopic = true;
    TMainFrm* F = nullptr;
    TScrollBar* Bar = nullptr;
    std::vector<int> Shown;
    int Pumps = 0;
    // What happens during the n-th pass of the message queue of a run (counted from 1).
    std::map<int, std::function<void()>> Script;
    TScriptedResponder Dialogs;
    // Every run of a test keeps time by this clock: nothing sleeps, nothing waits for the screen.
    TFakeFrameClock Clock;
    TFrameClockScope ClockInPlace{&Clock};
};

struct ExtrusionPage : ProcessPage {
    ExtrusionPage() : ProcessPage(0, &TMainFrm::ExtrudeHsb) {}
    TColor MachinePixel(int x, int y) const { return PixelOf(F->ExPic, x, y); }
    TColor PipePixel(int x, int y) const { return PixelOf(F->PipePic, x, y); }
};
