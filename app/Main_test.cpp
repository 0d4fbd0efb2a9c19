/*
 * Runs the real main window and splash window under Qt and checks what a user would see: start-up
 * state, placing, scrolling, hints, modal windows, help and exit. The fixture starts the modules
 * before each test and frees the window before ending them, while a scripted responder stands in
 * for message boxes. Tests that need missing data files first build a program folder of their own,
 * which must exist before the window is created. Where a call blocks in a modal window, a zero
 * timer set beforehand acts as the user from inside that window's event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QScreen>
#include <QImage>
#include <QMessageBox>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ProgramTesting.h"
#include "About.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "QtBridge.h"
#include "Resources.h"
#include "Startup.h"
#include "UserInput.h"
#include "splash.h"


namespace fs = std::filesystem;

namespace {

// A program folder of our own: the build's data with some files left out.
struct ProgramFolder {
    // Needs the Qt application to exist already, since the source data is found beside the test
    // binary.
    explicit ProgramFolder(std::initializer_list<const char*> leaveOut) {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders within one process apart: process 4242 gets tarnwick-main-4242-1, then
        // tarnwick-main-4242-2. Clearing the path first removes leftovers of an earlier process
        // with the same id.
        Dir = fs::temp_directory_path() / ("tarnwick-main-" + std::to_string(::getpid()) + "-" + std::to_string(++Count));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        fs::path build = fs::path(QCoreApplication::applicationDirPath().toStdString());
        fs::copy(build / "data", Dir / "data", fs::copy_options::recursive);
        // fs::remove only returns false when the file is not there, so a mistyped name leaves the
        // folder complete and the test fails later, at its expectations.
        for (const char* f : leaveOut) fs::remove(Dir / f);
        // The program finds its data relative to its own path, so this redirects it to the copy.
        // The tarnwick file itself is never created; only its folder counts.
        Application->SetExeName((Dir / "tarnwick").string());
    }
    // A folder declared in a test body goes away at the end of that body, before TearDown frees
    // the window. The window therefore outlives its data folder for a moment.
    ~ProgramFolder() {
        Application->SetExeName("");
        fs::remove_all(Dir);
    }
    fs::path Dir;
    static inline int Count = 0;
};

// Gives each test freshly started modules and at most one window at a time. The Qt application is
// started once for the whole suite, the modules once per test.
struct MainWindow : ::testing::Test {
    static void SetUpTestSuite() {
        StartProgramForTests();
    }
    void SetUp() override { InitModules(); }
    // The window goes first because it uses the modules' globals. The resolution is put back to 96
    // because Screen outlives the test, and a changed value would alter the fonts of the next one.
    void TearDown() override {
        Free(Frm);
        MainFrm = nullptr;
        DoneModules();
        Screen->SetPixelsPerInch(96);
    }
    // Creates the window without showing it, so tests can look at start-up effects alone. Calling
    // it again without freeing the first window would lose the only pointer TearDown has.
    TMainFrm* Create() {
        Frm = new TMainFrm(Application);
        return Frm;
    }
    TMainFrm* Frm = nullptr;
    // Records message boxes in Messages and replies from Answers, so a test does not hang waiting
    // for a user.
    TScriptedResponder Dialogs;
};

// Checks the state before any topic is chosen: commands that need a topic are off, those that lead
// to one are on.
TEST_F(MainWindow, StartsOnTheCollageAndTheStartPageWithNoTopic) {
    TMainFrm* f = Create();
    f->Show();
    EXPECT_EQ(CurrentProcess, pcNone);
    EXPECT_EQ(StopAnimation, True32);
    EXPECT_EQ(f->MainPC->ActivePage(), f->Tabs[0]);
    EXPECT_EQ(ExtractFileName(f->Viewer->CurrentFile()), "splash.htm");
    EXPECT_EQ(f->TabCtrl->TabIndex(), 0) << "the first tab shows as selected though no topic is on view";
    ASSERT_FALSE(f->CollagePic->Picture()->Empty());
    EXPECT_EQ(f->CollagePic->Left(), (f->ScrollBox1->Width() - f->CollagePic->Width()) / 2);
    EXPECT_EQ(f->CollagePic->Top(), (f->ScrollBox1->Height() - f->CollagePic->Height()) / 2);
    EXPECT_EQ(f->CollagePic->Picture()->Bitmap()->Palette.size(), 256u) << "the collage takes the 256-colour palette";
    for (TMenuItem* m : {f->View1, f->FrameSpeed1}) EXPECT_FALSE(m->Enabled()) << m->Name;
    for (TMenuItem* m : {f->File1, f->Edit1, f->Topics1, f->Puzzles1, f->Tests1, f->Help1}) EXPECT_TRUE(m->Enabled()) << m->Name;
    EXPECT_FALSE(f->Opentest1->Enabled());
    for (TSpeedButton* b : {f->TestBtn, f->PrintBtn, f->FontBtn, f->CopyBtn, f->BackBtn, f->FwdBtn})
        EXPECT_FALSE(b->Enabled()) << b->Name;
    for (TSpeedButton* b : {f->PuzzleBtn, f->PlasBtn}) EXPECT_TRUE(b->Enabled()) << b->Name;
    // Starts at 2 because Tabs[0] is the active start sheet; nothing is claimed here about
    // Tabs[1].
    for (int i = 2; i <= 8; ++i) EXPECT_FALSE(f->Tabs[size_t(i)]->Enabled()) << i;
    EXPECT_EQ(Application->HelpFile, ExtractFilePath(Application->ExeName()) + "vosk2.hlp");
    EXPECT_EQ(f->Caption(), "Tarnwick [manufacturing processes]");
    EXPECT_EQ(f->Selectall1->Caption(), "   Select all") << "leading blanks kept";
    EXPECT_EQ(ShortCutToText(f->Copytext1->ShortCutKey()), "Ctrl+C");
    EXPECT_TRUE(Dialogs.Messages.empty());
    TRect work = Screen->WorkAreaRect();
    EXPECT_EQ(f->BoundsRect(), work) << "the window covers the work area";
}

TEST_F(MainWindow, ItsFrameCoversTheWorkAreaOnTheScreen) {
    TMainFrm* f = Create();
    f->Show();
    QApplication::processEvents();  // on the screen, in the frame the window system gives it
    TRect work = Screen->WorkAreaRect();
    QRect frame = f->Widget()->frameGeometry();
    // QRect's right and bottom name the last pixel inside, while TRect's lie one beyond it. A
    // frame 800 wide at 0 has right() = 799, so 1 is added to get 800.
    EXPECT_EQ(Rect(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1), work);
    EXPECT_EQ(f->BoundsRect(), work);
    // The controls follow: the status bar sits on the client's bottom edge.
    EXPECT_EQ(f->StatusBar->Top() + f->StatusBar->Height(), f->ClientHeight());
    EXPECT_EQ(f->StatusBar->Width(), f->ClientWidth());
    QPoint corner = f->StatusBar->Widget()->mapToGlobal(QPoint(f->StatusBar->Width(), f->StatusBar->Height()));
    // The corner of the status bar is already one pixel past its end, so the frame's last pixel is
    // moved by 1 to match. With the frame ending at (800, 600), the bar has to end at (796, 596).
    EXPECT_EQ(frame.bottomRight() + QPoint(1, 1) - corner, QPoint(4, 4))
        << "beyond the status bar lie only the sunken edge and the test platform's frame, 2 pixels each";
}

// A font height in pixels is points times resolution over 72, negative for the height of the
// characters alone. Eight points give 8 * 96 / 72 = 10.67, rounded to 11, and 8 * 120 / 72 =
// 13.33, rounded to 13.
TEST_F(MainWindow, WindowFontIsEightPointAtAnyResolution) {
    struct Case {
        int Ppi, Height;
    } cases[] = {{96, -11}, {120, -13}};
    for (const Case& c : cases) {
        // Has to come before Create, as the window works out its font while it is being built.
        Screen->SetPixelsPerInch(c.Ppi);
        TMainFrm* f = Create();
        EXPECT_EQ(f->Font.Height, c.Height) << c.Ppi;
        EXPECT_EQ(f->TabCtrl->Font.Height, c.Height) << "children take the window's font";
        Free(Frm);
        // Without this, TearDown would free the last window a second time.
        Frm = nullptr;
    }
}

// The picture is decoration, so its loss must not stop the user with a message; the next test
// shows the opposite for the start page.
TEST_F(MainWindow, MissingCollageStartsQuietlyWithAWhitePage) {
    ProgramFolder folder({"data/images/collage.bmp"});
    TMainFrm* f = Create();
    EXPECT_TRUE(f->CollagePic->Picture()->Empty());
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(f->MainPC->ActivePage(), f->Tabs[0]);
}

TEST_F(MainWindow, MissingStartPageIsReportedAndTheWindowStillWorks) {
    ProgramFolder folder({"data/splash.htm"});
    TMainFrm* f = Create();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "Can't locate file: " + (folder.Dir / "data" / "splash.htm").string() + ".");
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Tarnwick");
    EXPECT_EQ(f->MainPC->ActivePage(), f->Tabs[0]) << "the steps after the start page still ran";
    EXPECT_EQ(Application->HelpFile, (folder.Dir / "vosk2.hlp").string());
}

TEST_F(MainWindow, TheStartUpErrorShowsAboveTheSplashWindow) {
    ProgramFolder folder({"data/splash.htm"});
    TSplashFrm splash(Application);
    splash.Show();
    splash.Update();
    // The scripted responder would swallow the box, so it is taken out for this test and put back
    // before the expectations run.
    TDialogResponder* scripted = DialogResponder();
    SetDialogResponder(nullptr);  // the real box, as the program shows it
    std::string text;
    bool onTop = false;
    // Create blocks while the box is open. The timer fires inside the box's own event loop, reads
    // what is needed and closes it, which lets Create return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the lambda, not the test; the empty text then fails
        // the expectation further down as well.
        ASSERT_NE(box, nullptr);
        text = box->text().toStdString();
        onTop = box->windowHandle()->flags() & Qt::WindowStaysOnTopHint;
        box->close();
    });
    Create();
    SetDialogResponder(scripted);
    EXPECT_EQ(text, "Can't locate file: " + (folder.Dir / "data" / "splash.htm").string() + ".");
    EXPECT_TRUE(onTop) << "the splash window stays on top, so the box must too";
    splash.Hide();
}

// Tries both sides of the limit, 349 and 350, and then a clearly larger box, going upwards so that
// the scroll bar has to disappear again.
TEST_F(MainWindow, ShortBoxScrollsOverAPageControlOf350) {
    TMainFrm* f = Create();
    f->Show();
    QApplication::processEvents();  // on the screen, in its frame
    // Changes the window's height by the difference still wanted: with a window 600 high and a
    // client area of 520, asking for 349 gives 600 + (349 - 520) = 429. It returns the height
    // really reached, so the callers' assertions show when the window system did not follow.
    auto clientFor = [&](int h) {
        // Grow or shrink the window until the box's client area is exactly h.
        f->SetBounds(0, 0, 800, f->Height() + (h - f->ScrollBox1->ClientHeight()));
        QApplication::processEvents();  // the scroll area settles its bars
        return f->ScrollBox1->ClientHeight();
    };
    ASSERT_EQ(clientFor(349), 349);
    EXPECT_EQ(f->MainPC->Align(), alNone);
    EXPECT_EQ(f->MainPC->Height(), 350);
    EXPECT_TRUE(f->ScrollBox1->VertScrollBarShowing()) << "the box scrolls over the page control";
    ASSERT_EQ(clientFor(350), 350);
    EXPECT_EQ(f->MainPC->Align(), alClient);
    EXPECT_EQ(f->MainPC->Height(), 350);
    EXPECT_FALSE(f->ScrollBox1->VertScrollBarShowing());
    ASSERT_EQ(clientFor(500), 500);
    EXPECT_EQ(f->MainPC->Height(), 500);
}

TEST_F(MainWindow, ExitQuestionCancelLeavesEverythingYesStops) {
    TMainFrm* f = Create();
    f->Show();
    // Set by hand, since no animation runs here; otherwise the flag would already be True32 and
    // the check after Yes would prove nothing.
    StopAnimation = False32;  // as while a frame loop runs
    Dialogs.Answers = {mrCancel};
    f->Exit1Click(f->Exit1);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "Exit program");
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Confirm");
    EXPECT_EQ(Dialogs.Messages[0].Buttons, Buttons({mbYes, mbCancel}));
    EXPECT_EQ(StopAnimation, False32);
    EXPECT_TRUE(f->Widget()->isVisible());
    Dialogs.Answers = {mrYes};
    f->Exit1Click(f->Exit1);
    EXPECT_EQ(StopAnimation, True32);
    EXPECT_FALSE(f->Widget()->isVisible());
}

TEST_F(MainWindow, AboutIsCreatedAndFreedEachTime) {
    TMainFrm* f = Create();
    // These pointers are only counted after the windows are freed and must not be followed. A
    // vector is used because the second window may get the first one's address, which a set would
    // count once.
    std::vector<TForm*> seen;
    auto countAbout = [] {
        int n = 0;
        for (TForm* form : Screen->Forms) n += dynamic_cast<TAboutFrm*>(form) != nullptr;
        return n;
    };
    for (int round = 0; round < 2; ++round) {
        // About1Click returns only when the window closes, so the press on its button is queued
        // beforehand. Down and up at the same point make a click.
        QTimer::singleShot(0, [&] {
            for (TForm* form : Screen->Forms)
                if (auto* a = dynamic_cast<TAboutFrm*>(form)) {
                    seen.push_back(a);
                    EXPECT_EQ(a->Caption(), "About");
                    EXPECT_EQ(a->ClientWidth(), 324);
                    auto* ok = ComponentOf<TSpeedButton>(a, "SpeedButton1");
                    ok->MouseDown(mbLeft, 0, 5, 5);
                    ok->MouseUp(mbLeft, 0, 5, 5);
                }
        });
        f->About1Click(f->About1);
        EXPECT_EQ(countAbout(), 0) << "freed after it closed";
    }
    EXPECT_EQ(seen.size(), 2u);
}

// Guards against a window that stays deaf after a modal one has closed, by sending a real click
// through the window system's path each time.
TEST_F(MainWindow, TakesTheMouseAgainAfterEveryModalWindow) {
    TMainFrm* f = Create();
    f->Show();
    bool handled = false;
    struct Case {
        const char* Window;
        std::function<void()> Open;
    } cases[] = {
        {"About", [&] { f->About1Click(f->About1); }},
        {"picture puzzle", [&] { f->puzzleExecute(f->puzzle); }},
        {"Full size view", [&] { f->viewerHotSpotClick(f->Viewer, "$extruder_big.bmp", handled); }},
    };
    // Moves on one tab per round, so the expected process is 1, 2 and then 3. Clicking the same
    // tab again would pass even if the click were lost, as CurrentProcess would already have the
    // value.
    int tab = 0;
    for (const Case& c : cases) {
        std::string shown;
        QTimer::singleShot(0, [&] {
            // The user ends the modal window with its close box.
            QWindow* modal = QGuiApplication::modalWindow();
            ASSERT_NE(modal, nullptr);
            shown = modal->title().toStdString();
            modal->close();
        });
        c.Open();
        EXPECT_EQ(shown, c.Window);
        // A click on the next tab shows its topic.
        TRect r = f->TabCtrl->TabRect(tab);
        ClickAsTheUser(f->TabCtrl, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        EXPECT_EQ(CurrentProcess, TProcess(tab + 1)) << "after " << c.Window;
        ++tab;
    }
}

TEST_F(MainWindow, HintsReachTheStatusBarFromTheNearestParent) {
    TMainFrm* f = Create();
    f->Show();
    struct Case {
        TControl* Under;
        const char* Status;
    } cases[] = {
        {f->SpeedHsb, "Set the animations speed"},
        {f->CollagePic, "Click one of the tabs to choose a topic"},
        {f->CopyBtn, "Copy selected text to the clipboard (CTRL+C)"},
        {f->PlasBtn, ""},
        {f->TabCtrl, "Click to choose a topic"},
    };
    for (const Case& c : cases) {
        // Sends the enter event straight to the control, so the result does not depend on the
        // mouse or on what covers the control; the next test moves the mouse instead.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.Under->Widget(), &enter);
        EXPECT_EQ(f->StatusBar->SimpleText(), c.Status) << c.Under->Name;
    }
    EXPECT_TRUE(f->SpeedHsb->ShowHint());
    EXPECT_FALSE(f->PrintBtn->ShowHint()) << "the print button shows no tooltip";
}

TEST_F(MainWindow, TheStatusBarShowsTheHintOfTheControlUnderTheMouse) {
    TMainFrm* f = Create();
    f->Show();
    // Puts the extrusion page on view, since the mouse can only be moved over controls that are
    // showing.
    f->SelectTopic(0);
    QApplication::processEvents();
    const std::string viewer =
        "Use CONTROL+C to copy text; Left click a picture to enlarge: Right click a picture to copy ";
    // The order matters: PlasBtn, which has no hint text, follows controls that do, so a bar that
    // is not cleared would be caught. Its second turn checks this against the long text of the
    // viewer.
    struct Case {
        TControl* Under;
        std::string Status;
    } cases[] = {
        {f->TestBtn, "tests"},
        {f->PlasBtn, ""},
        {f->PuzzleBtn, "puzzles"},
        {f->PrintBtn, "print"},
        {f->FwdBtn, "move forward to previous place in the topic information"},
        {f->BackBtn, "move back to previous place in the topic information"},
        {f->FontBtn, "change font size"},
        {f->CopyBtn, "Copy selected text to the clipboard (CTRL+C)"},
        {f->SpeedHsb, "Set the animations speed"},
        {f->TabCtrl, "Click to choose a topic"},
        {f->Splitter1, "Drag to resize"},
        {f->ExStartBtn, "Start extrusion process"},
        {f->ExStopBtn, "Stop the animation"},
        {f->ExResetBtn, "Reset to start of process"},
        {f->ExPic, "Click one of the tabs to choose a topic"},
        {f->ExtrudeHsb, "Use the scroll bar to scroll through the animation a frame at a time"},
        {f->Viewer, viewer},
        {f->PlasBtn, ""},
    };
    for (const Case& c : cases) {
        MoveAsTheUser(c.Under, QPoint(c.Under->Width() / 2, c.Under->Height() / 2));
        EXPECT_EQ(f->StatusBar->SimpleText(), c.Status) << c.Under->Name;
    }
}

TEST_F(MainWindow, LayoutHandlersOfLaterFeaturesStayListed) {
    TMainFrm* f = Create();
    // A set is enough because only presence is asked; several components may name the same
    // handler.
    std::set<std::string> names;
    for (const TUnboundHandler& h : f->UnboundHandlers()) names.insert(h.Handler);
    // Only these names must be absent from the list. If one loses its entry in the handler table,
    // the failure gives its name.
    for (const char* bound : {"FormCreate", "FormShow", "FormResize", "FormCloseQuery", "Exit1Click", "About1Click",
                              "SpeedHsbChange", "FormDeactivate", "TabCtrlChange", "viewerHotSpotClick",
                              "FindDialogFind", "ExtrudeExecute", "Copyimage1Click", "PrintBtnClick",
                              "Printanimation1Click", "File1Click", "Copyanimation1Click", "PrintPopupPopup"})
        EXPECT_FALSE(names.count(bound)) << bound;
}

TEST_F(MainWindow, HelpMenuAndF1ReachTheHelpFile) {
    TMainFrm* f = Create();
    f->Show();
    std::vector<std::pair<int, int>> asked;
    // Stands in for the help system and records each request in order. It refers to a local
    // vector, so it must be removed before the test returns.
    Application->HelpHandler = [&](const std::string& file, int cmd, int data) {
        EXPECT_EQ(file, ExtractFilePath(Application->ExeName()) + "vosk2.hlp");
        asked.emplace_back(cmd, data);
        return true;
    };
    f->Contents1->Click();
    f->Search1->Click();
    struct Case {
        TWinControl* Focus;
        int Context;
    } cases[] = {{f->Viewer, 1030}, {f->SpeedHsb, 1020}};
    // F1 asks for the help page of the control that has the focus: 1030 for the viewer and 1020
    // for the speed slider.
    for (const Case& c : cases) {
        c.Focus->Widget()->setFocus();
        QApplication::processEvents();
        f->KeyFromWindow(VK_F1, 0, 0);
    }
    Application->HelpHandler = nullptr;
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{HELP_FINDER, 0}, {HELP_PARTIALKEY, 0}, {HELP_CONTEXT, 1030},
                                                       {HELP_CONTEXT, 1020}}));
}

// Uses no fixture, so it has to start the Qt application itself. The picture is 336 high in a
// window of 333, so its last 3 rows are cut off.
TEST(Splash, IsTheTitlePictureOnTopWithoutBorder) {
    StartProgramForTests();
    TSplashFrm s(Application);
    EXPECT_EQ(s.ClientWidth(), 505);
    EXPECT_EQ(s.ClientHeight(), 333);
    EXPECT_EQ(s.BorderStyle(), bsNone);
    EXPECT_EQ(s.FormStyle(), fsStayOnTop);
    auto* img = ComponentOf<TImage>(&s, "Image1");
    EXPECT_EQ(img->Width(), 505);
    EXPECT_EQ(img->Height(), 336);
}

TEST(Splash, IsOnTheScreenAtOnceWhenShownAndUpdated) {
    StartProgramForTests();
    TSplashFrm s(Application);
    s.Show();
    // Update has to paint at once. Building the main window keeps the message loop from turning,
    // so a merely queued paint would leave the splash blank for that time.
    s.Update();
    // No turn of the message loop between: the program builds its main window next.
    QImage shown = s.Widget()->screen()->grabWindow(s.Widget()->winId()).toImage();
    const TBitmap* title = ComponentOf<TImage>(&s, "Image1")->Picture()->Bitmap();
    ASSERT_NE(title, nullptr);
    ASSERT_GE(shown.width(), 505);
    ASSERT_GE(shown.height(), 333);
    int same = 0, samples = 0;
    // Compares a grid of points 16 apart instead of all pixels: 21 rows by 32 columns, 672
    // samples. The mask drops the alpha byte, which can differ between a screen grab and a bitmap.
    for (int y = 5; y < 333; y += 16)
        for (int x = 5; x < 505; x += 16) {
            ++samples;
            same += (shown.pixel(x, y) & 0xFFFFFFu) == (ImageView(*title).pixel(x, y) & 0xFFFFFFu);
        }
    EXPECT_EQ(same, samples) << "the title picture is on the screen";
    s.Hide();
}

}  // namespace
