/*
 * Drives the main window's test and puzzle launchers through clicks and direct handler calls, then
 * checks which window opens, its caption and its questions. The fixture gives each of its cases
 * freshly started modules and a new main window, while scripted dialogs take the place of real
 * ones. The cases read the program's own globals, such as TestOpen, TestFrm and PuzzleNo, so
 * windows have to be gone before the modules are shut down.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "ProgramTesting.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"
#include "TopicTest.h"
#include "question.h"


namespace fs = std::filesystem;

namespace {

struct Launchers : ::testing::Test {
    static void SetUpTestSuite() {
        StartProgramForTests();
    }
    void SetUp() override {
        // The modules come first because the window works on their globals from its creation on.
        InitModules();
        F = new TMainFrm(Application);
        F->Show();
    }
    void TearDown() override {
        // TestOpen decides, not the pointer: a case may have closed the test window already. The
        // modules go last, as both windows use their state.
        if (TestOpen) Free(TestFrm);
        Free(F);
        DoneModules();
        // The name belongs to the application, not the window, so a case that changed it must not
        // pass it on to the next.
        Application->SetExeName("");
    }
    // Every question of the running test belongs to topic t.
    bool AllOfTopic(int t) const {
        // The loop below would accept an empty list, so a test without questions counts as a
        // failure.
        if (QuestionList->Count() == 0) return false;
        for (int i = 0; i < QuestionList->Count(); ++i)
            if (!static_cast<TQuestion*>(QuestionList->Objects(i))->FTopics.Contains(t)) return false;
        return true;
    }
    TScriptedResponder Dialogs;
    TMainFrm* F = nullptr;
};

TEST_F(Launchers, TestButtonOpensTheExtrusionTest) {
    F->SelectTopic(0);
    F->TestBtn->Click();
    ASSERT_TRUE(TestOpen);
    EXPECT_EQ(TestFrm->Caption(), "Topic test - extrusion");
    EXPECT_TRUE(AllOfTopic(tpExtrude));
    EXPECT_TRUE(TestFrm->Widget()->isVisible());
}

TEST_F(Launchers, TestsMenuReusesTheOpenWindowInTheFilesNumbering) {
    F->GeneraltestClick(F->Tests1);
    ASSERT_TRUE(TestOpen);
    TTestFrm* first = TestFrm;
    EXPECT_EQ(first->Caption(), "Test - all topics");
    // The menu items carry topic numbers, not process numbers less one: line bending is process 7
    // but topic 7, and rotational moulding is process 8 but topic 6. Subtracting one would swap
    // the two.
    struct Case {
        const char* Item;
        int Topic;
        const char* Caption;
    } cases[] = {{"Stripbending2", 7, "Topic test - line bending"}, {"Rotationalmoulding2", 6, "Topic test - rotational moulding"}};
    for (const Case& c : cases) {
        ComponentOf<TMenuItem>(F, c.Item)->Click();
        EXPECT_EQ(TestFrm, first) << "no second window";
        EXPECT_EQ(TestFrm->Caption(), c.Caption);
        EXPECT_TRUE(AllOfTopic(c.Topic)) << c.Item;
    }
    F->Extrusion2Click(F->TestBtn);
    EXPECT_EQ(TestFrm->Caption(), "Topic test - extrusion") << "a sender that is no menu item asks for topic 0";
}

// Covers both failure paths of LaunchTest. A new window that cannot load is freed silently, since
// this launcher passes reportFailure as false; a restart of an open window lies outside the try
// block, so its exception leaves the click.
TEST_F(Launchers, MissingQuestionFile) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("tarnwick-launch-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The question file is looked for beside the program, so a name in this empty folder makes it
    // missing.
    Application->SetExeName((dir / "tarnwick").string());
    TMenuItem* general = ComponentOf<TMenuItem>(F, "Generaltest");
    general->Click();
    EXPECT_FALSE(TestOpen) << "the new window is freed";
    EXPECT_TRUE(Dialogs.Messages.empty()) << "nothing shown";

    Application->SetExeName("");
    general->Click();
    ASSERT_TRUE(TestOpen);
    TTestFrm* open = TestFrm;
    Application->SetExeName((dir / "tarnwick").string());
    general->Click();
    EXPECT_TRUE(TestOpen) << "the open window stays";
    EXPECT_EQ(TestFrm, open);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Tarnwick") << "the default handler reports it";
    fs::remove_all(dir);
}

TEST(ProcessNames, NameEveryProcessAndLeavePcNone) {
    const char* names[] = {"extrusion", "injection moulding", "blow moulding", "vacuum forming", "compression moulding",
                           "calendering", "line bending", "rotational moulding"};
    for (int p = 1; p <= 8; ++p) {
        std::string n;
        ProcessName(TProcess(p), n);
        EXPECT_EQ(n, names[p - 1]);
    }
    // A preset text shows that an out-of-range process leaves the caller's string untouched.
    std::string keep = "kept";
    ProcessName(pcNone, keep);
    EXPECT_EQ(keep, "kept");
}

}  // namespace

#include <QTimer>

#include "puzzle.h"

namespace {
TEST_F(Launchers, PuzzlesFollowTheTopicOrTheMenuItem) {
    std::vector<int> seen;
    // ShowModal blocks the click that opens the puzzle, so the closer has to be queued beforehand;
    // the zero timer fires inside the modal loop, notes PuzzleNo and closes the window.
    auto watch = [&] {
        QTimer::singleShot(0, [&] {
            for (TForm* form : Screen->Forms)
                if (auto* p = dynamic_cast<TPuzFrm*>(form)) {
                    seen.push_back(PuzzleNo);
                    p->Close();
                }
        });
    };
    watch();
    F->PuzzleBtn->Click();  // before any topic: pcNone, the extrusion picture
    F->SelectTopic(5);
    watch();
    F->PuzzleBtn->Click();
    watch();
    // This menu's tags are cast straight to TProcess, so 7 gives pcStripBend.
    ComponentOf<TMenuItem>(F, "PicPuzzle7")->Click();
    EXPECT_EQ(seen, (std::vector<int>{pcNone, pcCalender, pcStripBend}));
    for (TForm* form : Screen->Forms) EXPECT_EQ(dynamic_cast<TPuzFrm*>(form), nullptr) << "freed after showing";
    EXPECT_EQ(ComponentOf<TMenuItem>(F, "PicPuzzle7")->Caption(), "Strip bending");
}
}  // namespace

namespace {
TEST_F(Launchers, OpenTestReportsAFileThatIsNoQuestionFile) {
    EXPECT_FALSE(F->Opentest1->Enabled()) << "disabled in this edition";
    fs::path bad = fs::temp_directory_path() / ("tarnwick-bad-" + std::to_string(::getpid()) + ".qst");
    { std::ofstream(bad) << "not questions"; }
    Dialogs.DialogAnswers.push_back([&](TCommonDialog& d) {
        auto& open = dynamic_cast<TOpenDialog&>(d);
        EXPECT_EQ(open.Title, "Open a test");
        EXPECT_EQ(open.Filter, "test questions(*.qst)|*.qst");
        open.FileName = bad.string();
        return true;
    });
    // The item is disabled, so the handler is called directly. Unlike the other launchers it
    // passes reportFailure as true, hence the error box.
    F->Opentest1Click(F->Opentest1);
    EXPECT_FALSE(TestOpen);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "Invalid question file");
    EXPECT_EQ(Dialogs.Messages[0].Type, mtError);
    F->Opentest1Click(F->Opentest1);  // a cancelled dialog does nothing
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    fs::remove(bad);
}
}  // namespace

#include <QCursor>

#include "UserInput.h"

namespace {
TEST_F(Launchers, TheTestWindowsHintShowsInTheMainStatusBarUntilTheMouseIsBack) {
    F->SelectTopic(0);
    F->TestBtn->Click();
    ASSERT_TRUE(TestOpen);
    TSpeedButton* check = TestFrm->ChkAnsBtn;
    MoveAsTheUser(check, QPoint(check->Width() / 2, check->Height() / 2));
    EXPECT_EQ(F->StatusBar->SimpleText(), "Click to see if your answer is correct");
    // The user closes the test window with the mouse still where the button was: the main
    // window's picture of the extrusion page lies under it now.
    TestFrm->Widget()->close();
    // Lets the close and the mouse entering the window below be handled before the hint is read.
    QApplication::processEvents();
    ASSERT_FALSE(TestOpen);
    // Checks the set-up: the last hint only means something if the picture really is under the
    // cursor.
    ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), F->ExPic->Widget());
    EXPECT_EQ(F->StatusBar->SimpleText(), "Click one of the tabs to choose a topic");
}
}  // namespace
