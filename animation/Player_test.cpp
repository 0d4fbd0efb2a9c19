#include <QWidget>
#include <numeric>

#include "PageFixture.h"

namespace {

std::vector<int> Frames(int from, int to, int step = 1) {
    std::vector<int> v;
    for (int f = from; f <= to; f += step) v.push_back(f);
    return v;
}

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
        FrameStep = 1;
        Script = {{c.Pass, [&] { c.Command(*this); }}};
        Press(F->ExStartBtn);
        EXPECT_EQ(Bar->Position(), c.Final);
        EXPECT_EQ(StopAnimation, True32);
        EXPECT_EQ(Pumps, c.Pumps);
        ASSERT_GE(Shown.size(), c.Tail.size());
        // For the commands that let the run go on, the frames from the one before the command.
        auto at = c.Final == 1413 ? Shown.begin() + (c.Pass - 2) : Shown.end() - long(c.Tail.size());
        EXPECT_EQ(std::vector<int>(at, at + long(c.Tail.size())), c.Tail);
    }
}

TEST_F(ExtrusionPage, StartAfterAStopGoesOnFromTheFrameOnView) {
    Park(0);
    Script = {{100, [&] { Press(F->ExStopBtn); }}};
    Press(F->ExStartBtn);
    ASSERT_EQ(Bar->Position(), 99);
    Park(99);
    Script.clear();
    Press(F->ExStartBtn);
    EXPECT_EQ(Shown, Frames(100, 1413));
}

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
        QApplication::processEvents();
    }}};
    F->Widget()->activateWindow();
    QApplication::processEvents();
    Press(F->ExStartBtn);
    EXPECT_LT(Bar->Position(), 1413) << "the run ended when the other window became active";
    EXPECT_EQ(StopAnimation, True32);
    other.Hide();
}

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
    for (int p = pcBlow; p <= pcRotMold; ++p) EXPECT_EQ(ProcessDelay[size_t(p)], 0) << p;
}

struct NoTopicYet : ExtrusionPage {
    NoTopicYet() { ChooseTopic = false; }
};

TEST_F(NoTopicYet, SliderStoresNothingAndTheFirstTopicPutsItAt100) {
    ASSERT_EQ(CurrentProcess, pcNone);
    F->SpeedHsb->Slider()->setValue(40);
    EXPECT_EQ(F->SpeedHsb->Position(), 40);
    for (int p = pcExtrude; p <= pcRotMold; ++p) EXPECT_EQ(ProcessDelay[size_t(p)], 0) << p;
    SelectPage();
    EXPECT_EQ(F->SpeedHsb->Position(), 100);
    EXPECT_EQ(ProcessDelay[pcExtrude], 0);
}

TEST_F(ExtrusionPage, FrameSpeedMenuChecksTheStepEachTimeItOpens) {
    TMenuItem* menu = F->FrameSpeed1;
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
TEST_F(ExtrusionPage, AnErrorWhileDrawingEndsTheRunAtOnce) {
    TScriptedResponder dialogs;
    TNotifyEvent draw = Bar->OnChange;
    Bar->OnChange = [&](TObject* s) {
        draw(s);
        if (Bar->Position() == 5) throw EOutOfResources("Out of system resources");
    };
    Park(0);
    Press(F->ExStartBtn);
    EXPECT_EQ(Bar->Position(), 5) << "no final position";
    EXPECT_EQ(StopAnimation, False32) << "the flag stays as the loop left it";
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Out of system resources.");
    EXPECT_EQ(dialogs.Messages[0].Caption, "Tarnwick");
}
}  // namespace
