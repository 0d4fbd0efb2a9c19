/*
 * Drives the main form through its topics, links, page history, menus and dialogs, and checks what
 * the viewer, the buttons and the clipboard then hold. Most cases use the Topics fixture, which
 * writes small pages to a temporary folder, points the program at it and makes a new form between
 * InitModules and DoneModules. CurrentProcess, PageHistory, Application and the clipboard are
 * shared by the whole process. Button states that ApplicationIdle works out are current only after
 * Idle(), so cases call it before checking them. The last fixture runs on the program's own pages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ProgramTesting.h"
#include "BigPic.h"
#include "Clipbrd.h"
#include "Encoders.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"
#include "UserInput.h"


namespace fs = std::filesystem;

namespace {

// Makes the missing folders first, since an ofstream does not create them, and writes in binary so
// that line ends are not translated.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The 120 paragraphs make the page taller than the viewer, so that positions such as 300 can be
// scrolled to and the "far" anchor at the end lies below the first view.
std::string LongPage(const std::string& title, const std::string& extra) {
    std::string s = "<html><body><h1>" + title + "</h1>" + extra;
    for (int i = 0; i < 120; ++i) s += "<p>Paragraph " + std::to_string(i) + " of " + title + ".</p>";
    s += "<p><a name=\"far\">far down</a></p></body></html>";
    return s;
}

// A program folder whose topic pages are small fixtures made for these cases.
struct Pages {
    Pages() {
        // The process id keeps test runs side by side apart, and the counter does the same for the
        // cases within one run.
        Dir = fs::temp_directory_path() / ("tarnwick-topics-" + std::to_string(::getpid()) + "-" + std::to_string(++Count));
        fs::remove_all(Dir);
        fs::path data = Dir / "data";
        // The 40 by 30 size matters: the picture cases expect a copied width of 40 and work out
        // the full-size window from both numbers.
        TBitmap pic(40, 30);
        pic.Canvas()->Brush.SetColor(clRed);
        pic.Canvas()->FillRect(0, 0, 20, 30);
        pic.PixelFormat = pf8bit;
        pic.Palette = {clWhite, clRed, clBlack};
        WriteBytes(data / "images" / "pic.bmp", EncodeBmp(pic));
        WriteBytes(data / "images" / "pic.jpg", EncodeJpeg(pic));
        WriteBytes(data / "images" / "pic.gif", EncodeGif(pic));
        WriteBytes(data / "images" / "big.bmp", EncodeBmp(pic));
        // Holds one link of each kind that viewerHotSpotClick tells apart. "$nothing.bmp",
        // "gone.htm" and "missing.gif" are deliberately not written, for the cases about failed
        // loads; the fixed width and height give the missing image an area that can be clicked.
        // The word "polymer" occurs exactly twice, which the search case counts on.
        Write(data / "extrude.htm",
              LongPage("Extrusion",
                       "<p>The polymer melts. A polymer flows.</p>"
                       "<p><a href=\"second.htm\">second</a> <a href=\"#far\">jump</a> <a href=\"$big.bmp\">big</a>"
                       " <a href=\"$nothing.bmp\">none</a> <a href=\"gone.htm\">gone</a></p>"
                       "<p><img src=\"images/pic.bmp\"> <img src=\"images/pic.jpg\"> <img src=\"images/pic.gif\">"
                       " <img src=\"images/missing.gif\" width=\"30\" height=\"30\"></p>"));
        Write(data / "second.htm", LongPage("Second", "<p><a href=\"third.htm\">third</a></p>"));
        Write(data / "third.htm", LongPage("Third", ""));
        Write(data / "Demo.htm", "<html><body><p>Not in the demonstration.</p></body></html>");
        Write(data / "plasprops.htm", LongPage("Properties", ""));
        Write(data / "splash.htm", "<html><body><p>Start</p></body></html>");
        // Makes this folder the program's own. It must happen before the form is made, and it
        // does, because the fixture's members are constructed before SetUp runs.
        Application->SetExeName((Dir / "tarnwick").string());
    }
    ~Pages() {
        Application->SetExeName("");
        fs::remove_all(Dir);
    }
    std::string Data(const std::string& name) const { return (Dir / "data" / name).string(); }
    fs::path Dir;
    static inline int Count = 0;
};

struct Topics : ::testing::Test {
    static void SetUpTestSuite() {
        StartProgramForTests();
    }
    void SetUp() override {
        // The modules must be started before the form is made; TearDown undoes the two in the
        // opposite order.
        InitModules();
        F = new TMainFrm(Application);
        F->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The hooks set by the cases capture local variables by reference, and those are gone by
        // now, so the hook is dropped before anything else can open a menu.
        TPopupMenu::PopupHook = nullptr;
        Free(F);
        DoneModules();
    }
    // What the main loop does when it runs out of messages.
    void Idle() { Application->DoIdle(); }
    // Calls the button's own mouse handlers with a press and a release at the same point, so no
    // window event is needed.
    void Click(TSpeedButton* b) {
        b->MouseDown(mbLeft, 0, 2, 2);
        b->MouseUp(mbLeft, 0, 2, 2);
    }
    // Sends real Qt mouse events instead of setting the tab index, so that the strip raises its
    // mouse and change events as it does for a user. The point lies 5 pixels inside the tab's
    // corner.
    void ClickTab(int i) {
        TRect r = F->TabCtrl->TabRect(i);
        QPointF at(r.Left + 5, r.Top + 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F->TabCtrl->Widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(F->TabCtrl->Widget(), &release);
    }
    std::string Shown() const { return ExtractFileName(F->Viewer->CurrentFile()); }
    std::vector<std::string> History() const {
        std::vector<std::string> h;
        for (int i = 0; i < PageHistory->Count(); ++i) h.push_back(PageHistory->Strings(i));
        return h;
    }
    // Declared first, so it is destroyed last: the page folder outlives the form, which TearDown
    // frees, and the dialog responder.
    Pages P;
    TScriptedResponder Dialogs;
    TMainFrm* F = nullptr;
};

TEST_F(Topics, FirstClickOnTheSelectedTabShowsExtrusion) {
    // Tab 0 is selected from the start and raises no change, so this passes only through the
    // handlers that select topic 0 while CurrentProcess is pcNone.
    ClickTab(0);
    EXPECT_EQ(CurrentProcess, pcExtrude);
    EXPECT_EQ(F->MainPC->ActivePage(), F->Tabs[1]);
    EXPECT_EQ(Shown(), "extrude.htm");
    EXPECT_TRUE(F->TestBtn->Enabled());
    EXPECT_TRUE(F->View1->Enabled());
    EXPECT_TRUE(F->FrameSpeed1->Enabled());
    EXPECT_TRUE(F->FontBtn->Enabled());
    EXPECT_TRUE(F->CollagePic->Picture()->Empty()) << "the collage is released";
    // Tab 3 does raise a change. Its index plus one is 4, the value of pcVac.
    ClickTab(3);
    EXPECT_EQ(CurrentProcess, pcVac) << "another tab selects through the change";
    EXPECT_EQ(Shown(), "Demo.htm");
    EXPECT_FALSE(F->TestBtn->Enabled());
}

// A menu choice changes the process but not the strip, so tab 0 stays highlighted while blow
// moulding is on view. Clicking it raises no change, and the mouse handler acts only before the
// first topic, so nothing is selected.
TEST_F(Topics, MenuChoiceLeavesTheTabStripWhereItWas) {
    TMenuItem* blow = ComponentOf<TMenuItem>(F, "Vacuumforming1");  // the item captioned "Blow moulding"
    ASSERT_EQ(blow->Caption(), "Blow moulding");
    blow->Click();
    EXPECT_EQ(CurrentProcess, pcBlow);
    EXPECT_EQ(F->MainPC->ActivePage(), F->Tabs[3]);
    EXPECT_EQ(Shown(), "Demo.htm");
    EXPECT_EQ(F->TabCtrl->TabIndex(), 0);
    ClickTab(0);
    EXPECT_EQ(CurrentProcess, pcBlow) << "the highlighted tab changes nothing";
    // The check marks are set as the menu opens, so the signal stands in for opening it. Item i
    // belongs to process i + 1, so pcBlow, which is 3, marks item 2.
    emit F->Topics1->QtMenu()->aboutToShow();
    for (int i = 0; i < F->Topics1->Count(); ++i) EXPECT_EQ(F->Topics1->Items(i)->Checked(), i == 2) << i;
}

TEST_F(Topics, ChoosingTheTopicOnViewReloadsAtTheTopAndEmptiesTheHistory) {
    F->SelectTopic(0);
    F->Viewer->SetScrollPosition(300);
    bool handled = false;
    // Calling the handler directly only records the history entry; the viewer does not follow the
    // link, so the extrusion page stays on view.
    F->viewerHotSpotClick(F->Viewer, "second.htm", handled);
    ASSERT_EQ(PageHistory->Count(), 1);
    F->SelectTopic(0);
    EXPECT_EQ(PageHistory->Count(), 0);
    EXPECT_EQ(F->Viewer->ScrollPosition(), 0);
    // Checked without Idle(): SelectTopic itself has to leave both buttons off.
    EXPECT_FALSE(F->BackBtn->Enabled());
    EXPECT_FALSE(F->FwdBtn->Enabled());
}

TEST_F(Topics, EmptyHistoryBackAndForwardAtScroll300) {
    F->SelectTopic(0);
    F->Viewer->SetScrollPosition(300);
    Idle();
    EXPECT_TRUE(F->BackBtn->Enabled());
    // With an empty history back saves the position, 300, and goes to the top; forward then
    // restores it. Neither click updates the back button, which is why Idle() comes before each
    // check of it.
    Click(F->BackBtn);
    EXPECT_EQ(F->Viewer->ScrollPosition(), 0);
    EXPECT_TRUE(F->FwdBtn->Enabled());
    Idle();
    EXPECT_FALSE(F->BackBtn->Enabled()) << "at the top with no history";
    Click(F->FwdBtn);
    EXPECT_EQ(F->Viewer->ScrollPosition(), 300);
    EXPECT_FALSE(F->FwdBtn->Enabled());
    Idle();
    EXPECT_TRUE(F->BackBtn->Enabled()) << "only because the page is scrolled";
}

TEST_F(Topics, AnchorLinkReplacesTheHistory) {
    F->SelectTopic(0);
    bool handled = false;
    F->viewerHotSpotClick(F->Viewer, "second.htm", handled);
    F->viewerHotSpotClick(F->Viewer, "third.htm", handled);
    ASSERT_EQ(PageHistory->Count(), 2);
    // Goes through the viewer this time, so the link is both recorded and followed. The two page
    // entries give way to the single "#far".
    F->Viewer->HotSpotClick("#far");
    EXPECT_EQ(History(), std::vector<std::string>{"#far"});
    EXPECT_GT(F->Viewer->ScrollPosition(), 0) << "the viewer scrolled to the anchor";
    Idle();
    EXPECT_TRUE(F->BackBtn->Enabled());
    // One '#' entry counts as no page to return to: back scrolls to the top and removes nothing.
    // At position 0 the next idle turns the button off.
    Click(F->BackBtn);
    EXPECT_EQ(F->Viewer->ScrollPosition(), 0);
    EXPECT_EQ(History(), std::vector<std::string>{"#far"}) << "the anchor entry stays";
    Idle();
    EXPECT_FALSE(F->BackBtn->Enabled());
}

TEST_F(Topics, TwoLinksThenBackBack) {
    F->SelectTopic(0);
    F->Viewer->SetScrollPosition(120);
    // Read back from the viewer rather than taken as 120, so the comparison holds even if the
    // viewer adjusts the requested position.
    int first = F->Viewer->ScrollPosition();
    F->Viewer->HotSpotClick("second.htm");
    EXPECT_EQ(Shown(), "second.htm");
    F->Viewer->SetScrollPosition(240);
    int second = F->Viewer->ScrollPosition();
    F->Viewer->HotSpotClick("third.htm");
    EXPECT_EQ(Shown(), "third.htm");
    EXPECT_EQ(History(), (std::vector<std::string>{P.Data("extrude.htm") + "|" + std::to_string(first),
                                                   P.Data("second.htm") + "|" + std::to_string(second)}));
    Idle();
    EXPECT_TRUE(F->BackBtn->Enabled());
    // Two entries are held, so this removes the last one and keeps the first; the second click
    // finds one entry left and clears the list.
    Click(F->BackBtn);
    EXPECT_EQ(Shown(), "second.htm");
    EXPECT_EQ(F->Viewer->ScrollPosition(), second);
    EXPECT_FALSE(F->FwdBtn->Enabled());
    Click(F->BackBtn);
    EXPECT_EQ(Shown(), "extrude.htm");
    EXPECT_EQ(F->Viewer->ScrollPosition(), first);
    EXPECT_EQ(PageHistory->Count(), 0);
    EXPECT_FALSE(F->FwdBtn->Enabled());
}

TEST_F(Topics, PropertiesButtonOffOnItsPageAndBeforeAnyTopic) {
    EXPECT_TRUE(F->PlasBtn->Enabled()) << "the layout enables it";
    Idle();
    EXPECT_FALSE(F->PlasBtn->Enabled()) << "the idle handler disables it before any topic";
    F->SelectTopic(0);
    Idle();
    EXPECT_TRUE(F->PlasBtn->Enabled());
    // The button records the page being left before it loads its own, so the back button further
    // down returns to the extrusion page.
    Click(F->PlasBtn);
    EXPECT_EQ(Shown(), "plasprops.htm");
    Idle();
    EXPECT_FALSE(F->PlasBtn->Enabled());
    Click(F->BackBtn);
    EXPECT_EQ(Shown(), "extrude.htm");
    Idle();
    EXPECT_TRUE(F->PlasBtn->Enabled());
}

TEST_F(Topics, DollarLinkOpensThePictureSizedByTheFrameMetrics) {
    F->SelectTopic(0);
    int shown = 0;
    // ShowModal does not return until the form closes, so the checks are queued first and run
    // inside its message loop. The callback must close the form, or the case would hang.
    QTimer::singleShot(0, [&] {
        for (TForm* form : Screen->Forms)
            if (auto* big = dynamic_cast<TBigPicFrm*>(form)) {
                ++shown;
                EXPECT_EQ(big->Caption(), "Full size view");
                // The width allows for two frames and the height for one, as viewerHotSpotClick
                // computes them; 40 and 30 are the picture's size and the 1 is its extra pixel.
                EXPECT_EQ(big->Width(), 2 * GetSystemMetrics(SM_CXFRAME) + 40 + 1);
                EXPECT_EQ(big->Height(), GetSystemMetrics(SM_CYCAPTION) + 30 + GetSystemMetrics(SM_CXFRAME) + 1);
                EXPECT_EQ(big->MagPic->Width(), 40);
                // The right button offers the copy.
                TPopupMenu* opened = nullptr;
                TPopupMenu::PopupHook = [&](TPopupMenu* m) { opened = m; };
                big->MagPic->MouseDown(mbRight, 0, 3, 3);
                EXPECT_EQ(opened, big->PopupMenu);
                EXPECT_TRUE(big->copyimage1->Enabled());
                big->copyimage1->Click();
                big->Close();
            }
    });
    bool handled = false;
    F->viewerHotSpotClick(F->Viewer, "$big.bmp", handled);
    EXPECT_TRUE(handled);
    // Proves that the queued checks ran; without it the case would pass even if no window had
    // opened.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(PageHistory->Count(), 0) << "a picture link changes no history";
    TBitmap copied;
    // The form has been closed and freed by now, so this also shows that the copied picture does
    // not depend on it.
    ASSERT_TRUE(Clipboard()->GetBitmap(copied));
    EXPECT_EQ(copied.Width(), 40);
    for (TForm* form : Screen->Forms) EXPECT_EQ(dynamic_cast<TBigPicFrm*>(form), nullptr) << "freed";

    handled = false;
    // Handled is reset first, so the check below shows that the handler sets it before the load
    // throws.
    EXPECT_THROW(F->viewerHotSpotClick(F->Viewer, "$nothing.bmp", handled), EInOutError);
    EXPECT_TRUE(handled) << "the link counts as handled, the error goes to the default handler";
}

TEST_F(Topics, MissingTopicPageClearsTheViewerQuietly) {
    F->SelectTopic(0);
    bool handled = false;
    F->viewerHotSpotClick(F->Viewer, "second.htm", handled);
    fs::remove(P.Data("Demo.htm"));
    // Topic 4 uses Demo.htm, which has just been removed. LoadTopicPage clears the viewer and
    // returns before it reaches the history, so the entry from the link stays and no message
    // appears.
    F->SelectTopic(4);
    EXPECT_EQ(F->Viewer->CurrentFile(), "");
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(PageHistory->Count(), 1) << "the history is kept";
}

TEST_F(Topics, HistoryEntryWhoseFileHasGoneIsReportedAndKept) {
    F->SelectTopic(0);
    F->Viewer->HotSpotClick("second.htm");
    F->Viewer->HotSpotClick("third.htm");
    fs::remove(P.Data("second.htm"));
    // The links have turned the button off, so it is set by hand; otherwise a failed load that
    // wrongly disabled it would go unnoticed.
    F->FwdBtn->SetEnabled(true);
    Idle();
    Click(F->BackBtn);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    // The form catches this error and shows its message as it is. In the next case the error
    // reaches the default handler, where the text ends in a full stop and the caption is the
    // program's title.
    EXPECT_EQ(Dialogs.Messages[0].Text, "Can't locate file: " + P.Data("second.htm"));
    EXPECT_EQ(Dialogs.Messages[0].Type, mtError);
    EXPECT_EQ(PageHistory->Count(), 2) << "the entry stays";
    EXPECT_TRUE(F->FwdBtn->Enabled()) << "and the forward button keeps its state";
    EXPECT_EQ(Shown(), "third.htm");
}

TEST_F(Topics, LinkToAMissingPageGoesToTheDefaultHandlerAndKeepsItsEntry) {
    F->SelectTopic(0);
    F->Viewer->HotSpotClick("gone.htm");
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "Can't locate file: " + P.Data("gone.htm") + ".");
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Tarnwick");
    // The entry is added before the viewer tries to load the page, so it remains although the load
    // fails.
    EXPECT_EQ(PageHistory->Count(), 1);
}

// ---------------------------------------------------------------------------------------------
TEST_F(Topics, FontSizeMenuChecksTheSizeOnView) {
    F->SelectTopic(0);
    TPopupMenu* opened = nullptr;
    TPopupMenu::PopupHook = [&](TPopupMenu* m) { opened = m; };
    // The hook receives the menu that the button opens. The check marks follow the size when the
    // menu opens, so the button is clicked again after the size changes.
    Click(F->FontBtn);
    ASSERT_EQ(opened, F->FontMenu);
    auto checked = [&] {
        std::vector<bool> c;
        for (int i = 0; i < F->FontMenu->Items()->Count(); ++i) c.push_back(F->FontMenu->Items()->Items(i)->Checked());
        return c;
    };
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false})) << "10 point";
    F->FontMenu->Items()->Items(3)->Click();
    EXPECT_EQ(F->Viewer->DefFontSize(), 14);
    Click(F->FontBtn);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, true})) << "14 point";
    // Passes the button as the sender: the handler takes the size from a menu item, so the size
    // must stay at 14.
    F->N8point1Click(F->FontBtn);
    EXPECT_EQ(F->Viewer->DefFontSize(), 14) << "only a menu item changes the size";
}

TEST_F(Topics, SandBackgroundAndItsCheckMark) {
    F->SelectTopic(0);
    TMenuItem* sand = ComponentOf<TMenuItem>(F, "BrownBgn1");
    sand->Click();
    // TColor keeps blue in the high byte and red in the low one, so this is red FF, green E0 and
    // blue C1.
    EXPECT_EQ(F->Viewer->DefBackground(), TColor(0xC1E0FF));
    // Opening brings the check marks up to date, and exactly one of the four backgrounds may be
    // marked.
    F->Textbackground1->Opening();
    for (const char* name : {"WhiteBgn1", "YellowBgn1", "BlueBgn1", "BrownBgn1"})
        EXPECT_EQ(ComponentOf<TMenuItem>(F, name)->Checked(), std::string(name) == "BrownBgn1") << name;
}

TEST_F(Topics, CopyNeedsASelectionAndATopic) {
    F->Edit1->Opening();
    EXPECT_FALSE(F->Copytext1->Enabled());
    EXPECT_FALSE(F->Selectall1->Enabled());
    EXPECT_FALSE(F->Find1->Enabled());
    EXPECT_TRUE(F->KeyFromWindow('A', ssCtrl, 0)) << "Ctrl+A is the menu's and does nothing before a topic";
    EXPECT_EQ(F->Viewer->SelLength(), 0);
    F->SelectTopic(0);
    F->Edit1->Opening();
    EXPECT_FALSE(F->Copytext1->Enabled()) << "no selection";
    // A known text goes in first, so that a copy that should not happen would show as a change.
    Clipboard()->SetAsText("before");
    // True means the key was taken, not that anything was done: a disabled item still uses up its
    // shortcut, which keeps it from the viewer.
    EXPECT_TRUE(F->KeyFromWindow('C', ssCtrl, 0)) << "the disabled item takes the key";
    EXPECT_EQ(Clipboard()->AsText(), "before") << "Ctrl+C copies nothing";
    EXPECT_TRUE(F->KeyFromWindow('A', ssCtrl, 0)) << "select all";
    EXPECT_GT(F->Viewer->SelLength(), 0);
    // Called by hand because the selection was made with a key, while the copy button is expected
    // to follow the mouse-up in the viewer.
    F->ViewerMouseUp(F->Viewer, mbLeft, 0, 10, 10);
    EXPECT_TRUE(F->CopyBtn->Enabled());
    EXPECT_TRUE(F->KeyFromWindow('C', ssCtrl, 0));
    EXPECT_NE(Clipboard()->AsText().find("The polymer melts."), std::string::npos);
}

TEST_F(Topics, DisabledShortcutsDoNotReachTheViewer) {
    // The viewer needs the focus, or the keys would never get near its own Ctrl+A and Ctrl+C and
    // the case would prove nothing. The keys go to the Qt window, not to KeyFromWindow, to cover
    // the whole path.
    F->Viewer->SetFocus();
    QApplication::processEvents();
    QWindow* window = F->Widget()->windowHandle();
    Clipboard()->SetAsText("before");
    // Before any topic the Edit items are disabled: the viewer's own Ctrl+A and Ctrl+C do not run.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(F->Viewer->SelLength(), 0) << "nothing of the start page is selected";
    // Selects by code, so that Ctrl+C has something to copy if the key does get through.
    F->Viewer->SelectAll();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), "before") << "nothing of the start page is copied";
    // With a topic they act through the menu.
    F->SelectTopic(0);
    F->Viewer->SetFocus();
    QApplication::processEvents();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_GT(F->Viewer->SelLength(), 0);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(Clipboard()->AsText().find("The polymer melts."), std::string::npos);
}

TEST_F(Topics, AClickOnALinkSelectsNothing) {
    F->SelectTopic(0);
    QApplication::processEvents();
    for (const char* link : {"#far", "second.htm"}) {
        QPoint at(-1, -1);
        // Looks for the link on a grid of 2 pixels. The break leaves only the inner loop; the
        // outer one stops because at.x() is no longer negative. If nothing is found, -1 remains
        // and the assertion below names the link.
        for (int y = 0; y < F->Viewer->Height() && at.x() < 0; y += 2)
            for (int x = 0; x < F->Viewer->Width(); x += 2)
                if (F->Viewer->LinkAt(x, y) == link) {
                    at = QPoint(x + 1, y + 1);
                    break;
                }
        ASSERT_GE(at.x(), 0) << link;
        ClickAsTheUser(F->Viewer, at);
        EXPECT_EQ(F->Viewer->SelLength(), 0) << link;
        EXPECT_FALSE(F->CopyBtn->Enabled()) << link;
        // The click has scrolled the page or loaded another, so the topic is chosen again to bring
        // the next link back into view.
        F->SelectTopic(0);
        QApplication::processEvents();
    }
}

TEST_F(Topics, FindGoesForwardCaseSensitivelyAndReportsEachMiss) {
    F->SelectTopic(0);
    F->Edit1->Opening();
    F->Find1Click(F->Find1);
    F->FindDialog->FindText = "polymer";
    // The first two searches find the two places. The third and fourth both miss, and each must
    // give its own message instead of starting again from the top.
    F->FindDialog->FindNext();
    F->FindDialog->FindNext();
    EXPECT_TRUE(Dialogs.Messages.empty()) << "two places";
    F->FindDialog->FindNext();
    F->FindDialog->FindNext();
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    for (const TMessageRequest& m : Dialogs.Messages) {
        // The spelling is part of the program's message and must match it exactly.
        EXPECT_EQ(m.Text, "No further occurances of \"polymer\"");
        EXPECT_EQ(m.Type, mtInformation);
        EXPECT_EQ(m.Caption, "Information");
    }
    // Reloads the page, so the search in capitals starts without the earlier matches behind it.
    F->SelectTopic(0);
    F->FindDialog->FindText = "POLYMER";
    F->FindDialog->FindNext();
    EXPECT_EQ(Dialogs.Messages.size(), 3u) << "capitals differ: no match";
    // The dialog opens at the top left corner of the page control, in screen coordinates.
    EXPECT_EQ(F->FindDialog->Position, F->MainPC->ClientToScreen(Point(0, 0)));
}

TEST_F(Topics, RightClickOffersCopyOnPicturesOnly) {
    F->SelectTopic(0);
    F->Viewer->SetPosition(0);
    QApplication::processEvents();
    TPopupMenu* opened = nullptr;
    TPopupMenu::PopupHook = [&](TPopupMenu* m) { opened = m; };
    // Find each picture on the page by scanning for image objects.
    std::map<std::string, std::pair<int, int>> at;
    // Keeps the first point found for each file name, moved one pixel inwards. The placeholder for
    // missing.gif is listed too, because it takes up its stated 30 by 30 space.
    for (int y = 0; y < F->Viewer->Height(); y += 2)
        for (int x = 0; x < F->Viewer->Width(); x += 2)
            if (THtmlImage* img = F->Viewer->ImageAt(x, y))
                if (!at.count(ExtractFileName(img->FileName()))) at[ExtractFileName(img->FileName())] = {x + 1, y + 1};
    for (const char* pic : {"pic.bmp", "pic.jpg", "pic.gif"}) {
        ASSERT_TRUE(at.count(pic)) << pic;
        // Reset before each click, so that a menu left over from the previous picture cannot pass
        // for a new one.
        opened = nullptr;
        F->Viewer->RightClick(at[pic].first, at[pic].second);
        EXPECT_EQ(opened, F->PopupMenu) << pic;
        EXPECT_TRUE(F->Copyimage1->Enabled()) << pic;
    }
    // Copies the picture that was clicked last, pic.gif.
    F->Copyimage1->Click();
    TBitmap copied;
    ASSERT_TRUE(Clipboard()->GetBitmap(copied));
    EXPECT_EQ(copied.Width(), 40);
    ASSERT_TRUE(at.count("missing.gif"));
    opened = nullptr;
    F->Viewer->RightClick(at["missing.gif"].first, at["missing.gif"].second);
    EXPECT_EQ(opened, nullptr) << "not on the placeholder";
    F->Viewer->RightClick(3, 3);
    EXPECT_EQ(opened, nullptr) << "not on text";
}

TEST_F(Topics, CopyAnimationOnlyOnExtrusion) {
    F->Edit1->Opening();
    EXPECT_FALSE(F->Copyanimation1->Enabled());
    F->SelectTopic(0);
    F->Edit1->Opening();
    EXPECT_TRUE(F->Copyanimation1->Enabled());
    // Any topic but 0 will do here; index 5 stands for process 6.
    F->SelectTopic(5);
    F->Edit1->Opening();
    EXPECT_FALSE(F->Copyanimation1->Enabled());
}

}  // namespace

namespace {
// The program's own pages, as the build lays them beside the program.
struct RealPages : ::testing::Test {
    // Does without Pages, so the pages come from the program's real data folder.
    // StartProgramForTests does nothing if an earlier suite has called it.
    void SetUp() override {
        StartProgramForTests();
        InitModules();
        F = new TMainFrm(Application);
        F->Show();
    }
    void TearDown() override {
        // As in Topics, the form is freed while the modules it was made under are still running.
        Free(F);
        DoneModules();
    }
    TScriptedResponder Dialogs;
    TMainFrm* F = nullptr;
};

TEST_F(RealPages, ExtrusionPageFindsAndShowsItsFullSizePictures) {
    F->SelectTopic(0);
    EXPECT_EQ(ExtractFileName(F->Viewer->CurrentFile()), "extrude.htm");
    F->FindDialog->FindText = "bolt";
    // Two hits and then a miss make one message, so the case depends on the wording of the real
    // page.
    for (int i = 0; i < 3; ++i) F->FindDialog->FindNext();
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << "the page holds the word twice";
    EXPECT_EQ(Dialogs.Messages[0].Text, "No further occurances of \"bolt\"");
    int width = 0;
    // Queued before the link is followed, because the modal window holds up the handler until this
    // closes it. If no window opens, width stays 0 and the check below fails.
    QTimer::singleShot(0, [&] {
        for (TForm* form : Screen->Forms)
            if (auto* big = dynamic_cast<TBigPicFrm*>(form)) {
                width = big->MagPic->Width();
                big->Close();
            }
    });
    bool handled = false;
    F->viewerHotSpotClick(F->Viewer, "$extruder_big.bmp", handled);
    EXPECT_EQ(width, 760);
    F->SelectTopic(3);
    EXPECT_EQ(ExtractFileName(F->Viewer->CurrentFile()), "Demo.htm");
}
}  // namespace
