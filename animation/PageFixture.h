// The main window on one process page, for the tests of the player and of every page.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSlider>
#include <functional>
#include <map>
#include <vector>

#include "ProgramTesting.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"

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
};

struct ExtrusionPage : ProcessPage {
    ExtrusionPage() : ProcessPage(0, &TMainFrm::ExtrudeHsb) {}
    TColor MachinePixel(int x, int y) const { return PixelOf(F->ExPic, x, y); }
    TColor PipePixel(int x, int y) const { return PixelOf(F->PipePic, x, y); }
};
