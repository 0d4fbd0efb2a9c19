// The main window on the extrusion page, for the tests of the player and of the page.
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


struct ExtrusionPage : ::testing::Test {
    static void SetUpTestSuite() {
        StartProgramForTests();
    }
    void SetUp() override {
        InitModules();
        FrameStep = 1;  // as the program starts
        F = new TMainFrm(Application);
        F->Show();
        if (ChooseExtrusion) SelectExtrusion();
        Bar = F->ExtrudeHsb;
        // Every frame the bar's change event draws, in order.
        TNotifyEvent draw = Bar->OnChange;
        Bar->OnChange = [this, draw](TObject* s) {
            Shown.push_back(Bar->Position());
            draw(s);
        };
        Application->ProcessMessagesHook = [this] {
            ++Pumps;
            auto it = Script.find(Pumps);
            if (it != Script.end()) it->second();
        };
    }
    void TearDown() override {
        Application->ProcessMessagesHook = nullptr;
        delete F;
        MainFrm = nullptr;
        DoneModules();
    }
    void SelectExtrusion() {
        F->SelectTopic(0);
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
    TColor MachinePixel(int x, int y) const { return F->ExPic->Buffer().Canvas()->Pixel(x, y); }
    TColor PipePixel(int x, int y) const { return F->PipePic->Buffer().Canvas()->Pixel(x, y); }

    bool ChooseExtrusion = true;
    TMainFrm* F = nullptr;
    TScrollBar* Bar = nullptr;
    std::vector<int> Shown;
    int Pumps = 0;
    // What happens during the n-th pass of the message queue of a run (counted from 1).
    std::map<int, std::function<void()>> Script;
    TScriptedResponder Dialogs;
};
