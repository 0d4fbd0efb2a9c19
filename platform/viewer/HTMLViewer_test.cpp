/*
 * Drives a real THTMLViewer, placed on a shown form, with pages and pictures written to a
 * temporary folder. The fixture builds form, viewer and three stock pages anew for each test; a
 * test then loads a page and either calls the viewer or sends mouse and key events to the Qt
 * widgets under it. Results are read back through the viewer's own getters, the browser's document
 * and cursor, or pixels grabbed from the viewport. Printing goes to PDF files in the same folder,
 * whose page objects are counted.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Dialogs.h"
#include "Forms.h"
#include "HTMLViewer.h"
#include "Menus.h"
#include "Printers.h"

namespace {

std::string Filler(const std::string& word, int lines) {
    std::string s;
    for (int i = 0; i < lines; ++i) s += "<p>" + word + " line " + std::to_string(i) + "</p>\n";
    return s;
}

// gtest makes a new fixture object for each test, so tests can write different pages under one
// name, such as short.htm, without seeing each other's.
class ViewerTest : public ::testing::Test {
protected:
    // Runs once, before the first SetUp makes a TForm.
    static void SetUpTestSuite() { InitForms(); }

    void SetUp() override {
        // A fatal failure here skips the test body but not TearDown, which then deletes a Form
        // that is still nullptr, a harmless delete.
        ASSERT_TRUE(Dir.isValid());
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 520, 420);
        Viewer = new THTMLViewer(Form);
        Viewer->SetParent(Form);
        Viewer->SetAlign(alClient);
        // Font, size and background are fixed here because several tests compare line positions,
        // page heights and pixel colours, which would otherwise hang on the viewer's defaults.
        Viewer->SetDefFontName("Arial");
        Viewer->SetDefFontSize(10);
        Viewer->SetDefBackground(clWhite);
        Form->Show();
        // The 40 paragraphs after the anchor are more than one view of this 420 pixel high form.
        // Without them the scroll range would end before the anchor's line could reach the top of
        // the view.
        Write("long.htm", "<html><body>" + Filler("Top", 120) + "<p><a name=\"far\">Far anchor</a></p>" +
                              Filler("Tail", 40) + "</body></html>");
        // Both links stand in the first paragraph, so they are in view at scroll position 0 and
        // can be clicked without scrolling; the target of "#far" lies 120 paragraphs below.
        Write("links.htm", "<html><body><p><a href=\"other.htm#y\">Go</a> <a href=\"#far\">Down</a></p>" +
                               Filler("Links", 120) + "<p><a name=\"far\">Far</a></p>" + Filler("End", 40) +
                               "</body></html>");
        Write("other.htm", "<html><body><p>Other page</p>" + Filler("Before", 120) +
                               "<p><a name=\"y\">Why</a></p>" + Filler("After", 40) + "</body></html>");
    }

    // The viewer was created with the form as its owner, so just the form is deleted here; Dir, a
    // member, goes later and takes the files with it.
    void TearDown() override { delete Form; }

    std::string Path(const std::string& name) const { return Dir.path().toStdString() + "/" + name; }

    // Binary mode writes the bytes exactly as given, which the encoding test needs for its lone
    // \xE9. The temporary stream closes at the end of the statement, so the file is complete
    // before a load reads it.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // The data is JPEG whatever extension the name has; the placeholder test uses that to put JPEG
    // bytes into a .gif. JPEG is lossy, so colour checks on the result need a tolerance.
    void WriteJpeg(const std::string& name, int w, int h) const {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(20, 120, 220));
        ASSERT_TRUE(img.save(QString::fromStdString(Path(name)), "JPG"));
    }

    // The cast is unchecked: these helpers hold as long as the viewer's widget is a QTextBrowser.
    QTextBrowser* Browser() const { return static_cast<QTextBrowser*>(Viewer->Widget()); }
    // QTextBrowser takes its mouse input through the viewport, and cursorRect answers in the
    // viewport's coordinates, so points from TextPoint can be sent here unchanged.
    QWidget* Port() const { return Browser()->viewport(); }

    // The middle of some text of the page, in viewport coordinates.
    QPoint TextPoint(const QString& text) const {
        // The first match on the page counts, so the text must be unique or come first. "Go" at
        // 0..2 of links.htm gives position 1, between its two letters. A miss is recorded as a
        // failure, but the helper still returns a point.
        QTextCursor c = Browser()->document()->find(text, 0, QTextDocument::FindCaseSensitively);
        EXPECT_FALSE(c.isNull()) << text.toStdString();
        QTextCursor mid(Browser()->document());
        mid.setPosition((c.selectionStart() + c.selectionEnd()) / 2);
        return Browser()->cursorRect(mid).center();
    }

    // The top of the text's line in the view.
    int TextTop(const QString& text) const {
        // The rectangle is that of the match's end, so the text should not wrap. It moves with the
        // scrolling: 0 is the upper edge of the view, and a line scrolled off above gives a
        // negative value.
        QTextCursor c = Browser()->document()->find(text, 0, QTextDocument::FindCaseSensitively);
        EXPECT_FALSE(c.isNull()) << text.toStdString();
        return Browser()->cursorRect(c).top();
    }

    // button is the one that caused the event, held the ones down after it: a press lists its
    // button in both, a release has it in button alone, and a drag move has Qt::NoButton with the
    // left one held. sendEvent delivers at once, so the handlers have run on return.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) const {
        QMouseEvent e(type, QPointF(at), QPointF(Port()->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(Port(), &e);
    }

    // No move comes between press and release, so nothing is dragged and no selection grows.
    void Click(QPoint at, Qt::MouseButton button) const {
        Mouse(QEvent::MouseButtonPress, at, button, button);
        Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // The viewer's control coordinates of a viewport point.
    QPoint ControlPoint(QPoint at) const { return Port()->mapTo(Browser(), at); }

    std::string PageText() const { return Browser()->document()->toPlainText().toStdString(); }

    QTemporaryDir Dir;
    TForm* Form = nullptr;
    THTMLViewer* Viewer = nullptr;
};

// Loads one file with an anchor, without one and with an unknown one; the second load must also
// undo the scroll the first one left.
TEST_F(ViewerTest, LoadsAtTheTopOrAtTheAnchor) {
    Viewer->LoadFromFile(Path("long.htm#far"));
    EXPECT_EQ(Viewer->CurrentFile(), Path("long.htm"));
    EXPECT_GT(Viewer->ScrollPosition(), 0);
    int top = TextTop("Far anchor");
    EXPECT_GE(top, 0);
    EXPECT_LT(top, 10) << "the anchor's line stands at the top of the view";

    Viewer->LoadFromFile(Path("long.htm"));
    EXPECT_EQ(Viewer->ScrollPosition(), 0);

    // The scroll to 300 comes first because position 0 would prove nothing on a page already at
    // its top.
    Viewer->SetScrollPosition(300);
    Viewer->SetPosition(0);
    EXPECT_EQ(Viewer->ScrollPosition(), 0);

    // An anchor the page does not hold leaves the page at the top.
    Viewer->LoadFromFile(Path("long.htm#nowhere"));
    EXPECT_EQ(Viewer->ScrollPosition(), 0);
}

// The sub folder is really made, so the path would open as written too; what is checked is that
// "sub/.." has been folded out of the stored name.
TEST_F(ViewerTest, CurrentFileIsTheExpandedPath) {
    EXPECT_EQ(Viewer->CurrentFile(), "");
    QDir(Dir.path()).mkdir("sub");
    Viewer->LoadFromFile(Path("sub/../long.htm"));
    EXPECT_EQ(Viewer->CurrentFile(), Path("long.htm"));
    Viewer->Clear();
    EXPECT_EQ(Viewer->CurrentFile(), "");
    EXPECT_EQ(PageText(), "");
}

TEST_F(ViewerTest, MissingFileRaisesAndKeepsThePage) {
    Viewer->LoadFromFile(Path("other.htm"));
    // A scroll offset of 200 tells a kept page from a reloaded one, which would stand at 0.
    Viewer->SetScrollPosition(200);
    try {
        // The "#y" checks that the anchor is cut off before the file is looked for: the message
        // must name nope.htm alone.
        Viewer->LoadFromFile(Path("nope.htm#y"));
        // Reached when nothing was thrown; FAIL records the failure and leaves the test.
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message, "Can't locate file: " + Path("nope.htm"));
    }
    EXPECT_EQ(Viewer->CurrentFile(), Path("other.htm"));
    EXPECT_NE(PageText().find("Other page"), std::string::npos);
    EXPECT_EQ(Viewer->ScrollPosition(), 200);
}

// A page long enough that Qt would finish its layout later, on a timer.
TEST_F(ViewerTest, ScrollPositionWriteClampsToThePage) {
    Write("huge.htm", "<html><body>" + Filler("Top", 1000) + "<p><a name=\"far\">Far anchor</a></p>" +
                          Filler("Tail", 40) + "</body></html>");
    Viewer->LoadFromFile(Path("huge.htm#far"));
    // The distance is taken without its sign, as the anchor's line may end up a few pixels above
    // or below the view's edge.
    EXPECT_LT(std::abs(TextTop("Far anchor")), 10);
    Viewer->LoadFromFile(Path("huge.htm"));
    // Far beyond the page's end, so the write must stop at the scroll bar's maximum. That maximum
    // is right only once the whole page is laid out, which the checks on the last line confirm.
    Viewer->SetScrollPosition(1000000);
    int bottom = Viewer->ScrollPosition();
    EXPECT_GT(bottom, 0);
    EXPECT_LT(bottom, 1000000);
    EXPECT_EQ(bottom, Browser()->verticalScrollBar()->maximum());
    EXPECT_GT(TextTop("Tail line 39"), 0) << "the last line is in view";
    EXPECT_LT(TextTop("Tail line 39"), Port()->height());
    Viewer->SetScrollPosition(-5);
    EXPECT_EQ(Viewer->ScrollPosition(), 0);
    // A value inside the range is kept to the pixel, not rounded to a line.
    Viewer->SetScrollPosition(240);
    EXPECT_EQ(Viewer->ScrollPosition(), 240);
}

// What a link does once the program's handler has seen it.
TEST_F(ViewerTest, HotSpotHandlerSeesTheLinkFirst) {
    WriteJpeg("picture.jpg", 40, 30);
    Write("notes.txt", "plain");
    struct Case {
        const char* Src;
        bool Handled;
        const char* File;    // the page on view afterwards
        bool Scrolled;       // whether the view left the top
        const char* Error;   // the message shown, if any
    };
    // Pairs that differ in Handled alone, such as the two "#far" rows, show that a handler which
    // sets the flag stops the link. The text file and the web address are left alone without a
    // message, while a missing page reports one.
    const Case cases[] = {
        {"#far", false, "links.htm", true, nullptr},
        {"#far", true, "links.htm", false, nullptr},
        {"other.htm", false, "other.htm", false, nullptr},
        {"other.htm#y", false, "other.htm", true, nullptr},
        {"other.htm#y", true, "links.htm", false, nullptr},
        {"links.htm#far", false, "links.htm", true, nullptr},
        {"picture.jpg", false, "picture.jpg", false, nullptr},
        {"notes.txt", false, "links.htm", false, nullptr},
        {"http://example.com/page.htm", false, "links.htm", false, nullptr},
        {"missing.htm#y", false, "links.htm", false, "missing.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Src);
        // Each row starts from links.htm at its top, so neither the page nor the scroll position
        // of the row before can pass for this row's result.
        Viewer->LoadFromFile(Path("links.htm"));
        // Made anew for each row, so Messages holds what this row showed and nothing older.
        TScriptedResponder responder;
        std::vector<std::string> seen;
        Viewer->OnHotSpotClick = [&](TObject* sender, const std::string& src, bool& handled) {
            EXPECT_EQ(sender, Viewer);
            // The flag comes in false; a handler that leaves it alone lets the viewer follow the
            // link.
            EXPECT_FALSE(handled);
            seen.push_back(src);
            handled = c.Handled;
        };
        Viewer->HotSpotClick(c.Src);
        // One call, with the link exactly as the page writes it: the anchor is still on and no
        // folder is put before it.
        EXPECT_EQ(seen, std::vector<std::string>{c.Src});
        EXPECT_EQ(Viewer->CurrentFile(), Path(c.File));
        EXPECT_EQ(Viewer->ScrollPosition() > 0, c.Scrolled);
        if (c.Error) {
            // Following a link shows the error instead of letting it out of HotSpotClick, and the
            // shown text has a full stop that the exception from LoadFromFile lacks. The assert
            // keeps Messages[0] from being read when the list is empty.
            ASSERT_EQ(responder.Messages.size(), 1u);
            EXPECT_EQ(responder.Messages[0].Text, "Can't locate file: " + Path(c.Error) + ".");
        } else {
            EXPECT_TRUE(responder.Messages.empty());
        }
    }
}

// Takes the whole way from a mouse click to the next page, where the test before calls
// HotSpotClick itself. The handler leaves its flag false, so the link is followed to the anchor
// "y".
TEST_F(ViewerTest, ClickOnALinkGoesThroughTheHandler) {
    Viewer->LoadFromFile(Path("links.htm"));
    std::vector<std::string> seen;
    Viewer->OnHotSpotClick = [&](TObject*, const std::string& src, bool&) { seen.push_back(src); };
    Click(TextPoint("Go"), Qt::LeftButton);
    EXPECT_EQ(seen, std::vector<std::string>{"other.htm#y"});
    EXPECT_EQ(Viewer->CurrentFile(), Path("other.htm"));
    EXPECT_LT(std::abs(TextTop("Why")), 10);
}

TEST_F(ViewerTest, FindGoesForwardAndIsCaseSensitive) {
    // In the first paragraph "alpha" starts at 0, "beta" at 6 and "Alpha" at 11; these offsets are
    // checked below.
    Write("find.htm", "<html><body><p>alpha beta Alpha</p>" + Filler("Gap", 150) + "<p>last alpha</p></body></html>");
    Viewer->LoadFromFile(Path("find.htm"));
    EXPECT_TRUE(Viewer->Find("alpha", true));
    EXPECT_EQ(Viewer->SelText(), "alpha");
    EXPECT_EQ(Viewer->ScrollPosition(), 0);
    // The search goes on at 5 and must pass over "Alpha" at 11 for its capital, so the next match
    // is in the last paragraph, beyond 150 lines of filler.
    EXPECT_TRUE(Viewer->Find("alpha", true));
    EXPECT_GT(Viewer->ScrollPosition(), 0) << "the second match lies far down";
    EXPECT_GT(TextTop("last alpha"), 0);
    EXPECT_LT(TextTop("last alpha"), Port()->height());
    int atMatch = Viewer->ScrollPosition();
    // No further match lies ahead and the search does not wrap to the top. The selection, 5
    // characters long, and the scroll offset stay those of the last match.
    EXPECT_FALSE(Viewer->Find("alpha", true));
    EXPECT_FALSE(Viewer->Find("alpha", true)) << "a miss does not move the start";
    EXPECT_EQ(Viewer->SelLength(), 5);
    EXPECT_EQ(Viewer->ScrollPosition(), atMatch);

    // A new page starts the search from its top again.
    Viewer->LoadFromFile(Path("find.htm"));
    // This miss also shows that a failed search leaves the start at the top, or the next line
    // could not find the "Alpha" at 11.
    EXPECT_FALSE(Viewer->Find("ALPHA", true));
    EXPECT_TRUE(Viewer->Find("Alpha", true));
    EXPECT_EQ(Browser()->textCursor().selectionStart(), 11);
    Viewer->LoadFromFile(Path("find.htm"));
    // Without case the lower-case word at 0 already matches, before the one at 11.
    EXPECT_TRUE(Viewer->Find("ALPHA", false));
    EXPECT_EQ(Browser()->textCursor().selectionStart(), 0);
}

TEST_F(ViewerTest, FindGoesOnFromItsLastMatchWhereverTheUserClicked) {
    // "alpha one" is 9 characters and the paragraph break counts as one, so the three matches
    // start at 0, 10 and 20.
    Write("clicks.htm", "<html><body><p>alpha one</p><p>alpha two</p><p>alpha three</p></body></html>");
    Viewer->LoadFromFile(Path("clicks.htm"));
    // The click puts the text cursor behind the last "alpha"; a search from the cursor would find
    // nothing at all.
    Click(TextPoint("three"), Qt::LeftButton);
    EXPECT_TRUE(Viewer->Find("alpha", true));
    EXPECT_EQ(Browser()->textCursor().selectionStart(), 0) << "a new page is searched from its top";
    Click(TextPoint("three"), Qt::LeftButton);
    EXPECT_TRUE(Viewer->Find("alpha", true));
    EXPECT_EQ(Browser()->textCursor().selectionStart(), 10) << "the next match after the last one";
    // Now the cursor stands in the first paragraph, where a search from it would give 10 again
    // instead of 20.
    Click(TextPoint("one"), Qt::LeftButton);
    EXPECT_TRUE(Viewer->Find("alpha", true));
    EXPECT_EQ(Browser()->textCursor().selectionStart(), 20);
    EXPECT_FALSE(Viewer->Find("alpha", true));
}

// UTF-8 when the bytes are UTF-8, else the old pages' single-byte text.
TEST_F(ViewerTest, PageTextEncodings) {
    // \xE9 followed by "<" is no valid UTF-8, so the second page falls back to single bytes, in
    // which E9 is the same letter. Both must end up as one text, read here as UTF-8.
    const std::pair<const char*, std::string> pages[] = {
        {"utf8.htm", "<html><body><p>caf\xC3\xA9</p></body></html>"},
        {"latin1.htm", "<html><body><p>caf\xE9</p></body></html>"},
    };
    for (const auto& [name, bytes] : pages) {
        SCOPED_TRACE(name);
        Write(name, bytes);
        Viewer->LoadFromFile(Path(name));
        EXPECT_EQ(PageText(), "caf\xC3\xA9");
    }
}

TEST_F(ViewerTest, SelectAllAndCopyPutPlainTextOnTheClipboard) {
    Write("short.htm", "<html><body><p>First <b>bold</b> words</p><p>Second&nbsp;line</p></body></html>");
    Viewer->LoadFromFile(Path("short.htm"));
    // The clipboard is shared by the whole program, so a known text goes in first; if it is still
    // there, nothing was copied.
    QGuiApplication::clipboard()->setText("before");
    EXPECT_EQ(Viewer->SelLength(), 0);
    Viewer->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "nothing selected, nothing copied";
    Viewer->SelectAll();
    EXPECT_GT(Viewer->SelLength(), 0);
    Viewer->CopyToClipboard();
    // Qt's selected text separates paragraphs with U+2029 and can hold no-break spaces; the copy
    // must have a newline and an ordinary space there, and no trace of the bold.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First bold words\nSecond line");
}

// A program may read the selection in OnMouseUp, so the event must come after the browser has
// finished its own handling of the release.
TEST_F(ViewerTest, MouseUpComesAfterTheSelectionDrag) {
    Write("short.htm", "<html><body><p>Drag across these words</p></body></html>");
    Viewer->LoadFromFile(Path("short.htm"));
    std::vector<std::pair<TMouseButton, int>> ups;  // button, selection length at the time
    // The length is taken inside the handler, since reading it after the events would not show the
    // order.
    Viewer->OnMouseUp = [&](TObject* sender, TMouseButton b, TShiftState, int, int) {
        EXPECT_EQ(sender, Viewer);
        ups.emplace_back(b, Viewer->SelLength());
    };
    int formUps = 0;
    // The viewer fills the form, and Qt passes a mouse event that a widget does not accept on to
    // its parent. A count above 0 would mean that releases leak through to the form.
    Form->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++formUps; };
    QPoint from = TextPoint("Drag"), to = TextPoint("words");
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].first, mbLeft);
    // The drag runs from the middle of "Drag", position 2, to the middle of "words", position 20,
    // about 18 characters; 10 leaves room for where the pixels fall.
    EXPECT_GT(ups[0].second, 10);

    // A right click neither selects nor clears; it still reports its release.
    Browser()->setTextCursor(QTextCursor(Browser()->document()));
    Click(TextPoint("these"), Qt::RightButton);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[1].first, mbRight);
    EXPECT_EQ(ups[1].second, 0);
    EXPECT_EQ(formUps, 0) << "the viewer's mouse events stay the viewer's";
}

TEST_F(ViewerTest, TakesKeyboardFocusAndScrollsByKeys) {
    Viewer->LoadFromFile(Path("long.htm"));
    QApplication::processEvents();  // the window's activation arrives as an event
    Viewer->SetFocus();
    EXPECT_TRUE(Viewer->Focused());
    // The key goes to whichever widget really has the focus, so the test also shows that SetFocus
    // gave it to one that scrolls.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(focus, &down);
    EXPECT_GT(Viewer->ScrollPosition(), 0);
}

// The form's menu and the browser both have a use for Ctrl+C. The item's handler only counts and
// copies nothing, so the clipboard tells whether the browser acted on the key as well.
TEST_F(ViewerTest, CtrlCGoesToTheMenuFirst) {
    auto* menu = new TMainMenu(Form);
    auto* copy = new TMenuItem(menu);
    copy->SetCaption("Copy");
    copy->SetShortCut(TextToShortCut("Ctrl+C"));
    int runs = 0;
    copy->OnClick = [&](TObject*) { ++runs; };
    auto* edit = new TMenuItem(menu);
    edit->SetCaption("&Edit");
    edit->Add(copy);
    menu->Items()->Add(edit);
    Form->SetMenu(menu);
    Write("short.htm", "<html><body><p>Some text</p></body></html>");
    Viewer->LoadFromFile(Path("short.htm"));
    // With text selected, the browser's own copy would replace "before"; without a selection the
    // last check would pass whatever happened.
    Viewer->SelectAll();
    QGuiApplication::clipboard()->setText("before");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
    QApplication::sendEvent(Browser(), &key);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(ViewerTest, DefaultFontSizeHasAFloorAndLaysOutAgain) {
    Viewer->LoadFromFile(Path("long.htm"));
    Viewer->SetDefFontSize(4);
    EXPECT_EQ(Viewer->DefFontSize(), 6);
    Viewer->SetDefFontSize(8);
    // Read right after the setter, without a new load: the change of size must already have laid
    // the page out again.
    qreal small = Browser()->document()->size().height();
    Viewer->SetDefFontSize(14);
    qreal large = Browser()->document()->size().height();
    EXPECT_GT(large, small * 1.25);  // paragraph margins stay in pixels
    // The size stays for the next page.
    Viewer->LoadFromFile(Path("long.htm"));
    // Exact equality is fair here: the same page at the same size and width gives the same layout.
    EXPECT_EQ(Browser()->document()->size().height(), large);
}

TEST_F(ViewerTest, DefaultBackgroundPaintsThePage) {
    Write("short.htm", "<html><body><p>Text</p></body></html>");
    Viewer->LoadFromFile(Path("short.htm"));
    // A TColor holds blue in its high byte and red in its low one: 0xC1E0FF is blue C1, green E0,
    // red FF, hence the reversed order in the QColor below.
    const TColor sand = 0xC1E0FF;
    Viewer->SetDefBackground(sand);
    EXPECT_EQ(Viewer->DefBackground(), sand);
    QImage shot = Port()->grab().toImage();
    // Five pixels in from the lower right corner, well away from the one short word at the top
    // left, so the pixel is plain background.
    QColor px = shot.pixelColor(shot.width() - 5, shot.height() - 5);
    EXPECT_EQ(px, QColor(0xFF, 0xE0, 0xC1));
}

TEST_F(ViewerTest, RightClickReportsThePictureUnderTheMouse) {
    WriteJpeg("pic.jpg", 40, 30);
    Write("pics.htm", "<html><body><p><img src=\"pic.jpg\"></p><p>Plain words here</p></body></html>");
    Viewer->LoadFromFile(Path("pics.htm"));
    std::vector<THtmlRightClickParams> got;
    Viewer->OnRightClick = [&](TObject* sender, const THtmlRightClickParams& p) {
        EXPECT_EQ(sender, Viewer);
        got.push_back(p);
    };
    // The page's content starts 4 pixels in, so the 40 by 30 picture covers x 4..43 and y 4..33,
    // and the point (20, 15) lies inside it.
    Click(QPoint(20, 15), Qt::RightButton);
    Click(TextPoint("words"), Qt::RightButton);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0].Image, nullptr);
    EXPECT_EQ(got[0].Image->FileName(), Path("pic.jpg"));
    TBitmap* b = Viewer->ImageBitmap(got[0].Image);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 40);
    EXPECT_EQ(b->Height(), 30);
    // The click was sent in viewport coordinates, but the handler gets the viewer's, which also
    // count what lies around the viewport, such as a border.
    QPoint at = ControlPoint(QPoint(20, 15));
    EXPECT_EQ(got[0].X, at.x());
    EXPECT_EQ(got[0].Y, at.y());
    EXPECT_EQ(got[1].Image, nullptr);
    EXPECT_EQ(Viewer->ImageBitmap(nullptr), nullptr);
    EXPECT_EQ(Viewer->SelLength(), 0);
    // The picture is on the page as decoded.
    QColor px = Port()->grab().toImage().pixelColor(20, 15);
    // The file was filled with red 20 and blue 220; the margin of 12 allows for JPEG loss.
    EXPECT_NEAR(px.red(), 20, 12);
    EXPECT_NEAR(px.blue(), 220, 12);
}

TEST_F(ViewerTest, RightClickOnALinkedPictureGivesBoth) {
    WriteJpeg("pic.jpg", 40, 30);
    Write("pics.htm", "<html><body><p><a href=\"$big.bmp\"><img src=\"pic.jpg\"></a></p></body></html>");
    Viewer->LoadFromFile(Path("pics.htm"));
    THtmlRightClickParams got;
    Viewer->OnRightClick = [&](TObject*, const THtmlRightClickParams& p) { got = p; };
    Click(QPoint(20, 15), Qt::RightButton);
    EXPECT_NE(got.Image, nullptr);
    // The link arrives as written, "$" included: it is not expanded to a path, and the picture
    // does not hide it.
    EXPECT_EQ(got.URL, "$big.bmp");
}

// Pictures that do not decode by our codecs show a box with a cross and have no bitmap.
TEST_F(ViewerTest, PictureThatFailsShowsThePlaceholder) {
    WriteJpeg("jpeg-inside.gif", 40, 30);  // Qt would sniff it; we go by the extension
    Write("garbage.jpg", "not a picture at all");
    // Three ways to fail: no such file, a content that does not fit the extension, and bytes that
    // are no picture.
    for (const char* src : {"missing.gif", "jpeg-inside.gif", "garbage.jpg"}) {
        SCOPED_TRACE(src);
        Write("broken.htm", std::string("<html><body><p><img src=\"") + src +
                                "\" width=\"50\" height=\"40\"></p></body></html>");
        Viewer->LoadFromFile(Path("broken.htm"));
        // That is (29, 34), inside the 50 by 40 box that starts at (4, 4). The later point (70,
        // 30) lies to the right of the box and must find nothing.
        QPoint inside(4 + 25, 4 + 30);
        THtmlImage* image = Viewer->ImageAt(ControlPoint(inside).x(), ControlPoint(inside).y());
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->Placeholder());
        EXPECT_EQ(Viewer->ImageBitmap(image), nullptr);
        EXPECT_EQ(Viewer->ImageAt(ControlPoint({70, 30}).x(), ControlPoint({70, 30}).y()), nullptr);
        // The box takes the page's size: its frame runs along x = 4..53, y = 4..43.
        QImage shot = Port()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(4 + 20, 4), QColor(128, 128, 128));
        EXPECT_EQ(shot.pixelColor(4 + 20, 4 + 39), QColor(128, 128, 128));
        EXPECT_EQ(shot.pixelColor(4 + 49, 4 + 20), QColor(128, 128, 128));
        // Counts the pure red pixels within the box. One diagonal, one pixel wide, has at most 50
        // of them here, so more than 60 calls for both strokes.
        int red = 0;
        for (int y = 4; y < 44; ++y)
            for (int x = 4; x < 54; ++x) red += shot.pixelColor(x, y) == QColor(255, 0, 0);
        EXPECT_GT(red, 60) << "the cross";
    }
}

TEST_F(ViewerTest, PrintsPageRangesToPdf) {
    Viewer->LoadFromFile(Path("long.htm"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    Viewer->SetPrinter(&printer);
    int pages = Viewer->PageCount();
    EXPECT_GT(pages, 1);
    // The margin is changed without a new load, so PageCount has to read the margins afresh on
    // each call; setting it back must give the first count again.
    Viewer->PrintMarginTop = 12.0;
    EXPECT_GT(Viewer->PageCount(), pages) << "less room on each page";
    Viewer->PrintMarginTop = 2.0;
    EXPECT_EQ(Viewer->PageCount(), pages);

    // Gives the number of pages in the PDF, or -1 when no file was made. Each range has its own
    // file name, so the empty range cannot find the output of an earlier one.
    auto printed = [&](int from, int to) {
        std::string out = Path("out" + std::to_string(from) + "-" + std::to_string(to) + ".pdf");
        printer.setOutputFileName(QString::fromStdString(out));
        Viewer->PrintPages(from, to);
        QFile f(QString::fromStdString(out));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // The newline in the pattern keeps "/Type /Pages", the PDF's page tree node, out of the
        // count.
        return int(pdf.count("/Type /Page\n"));
    };
    EXPECT_EQ(printed(1, 1), 1);
    EXPECT_EQ(printed(2, 3), 2);
    // The upper end is clamped: 99 prints up to the last page and adds no blank ones.
    EXPECT_EQ(printed(1, 99), pages);
    EXPECT_EQ(printed(5, 4), -1) << "an empty range prints nothing";

    Viewer->Clear();
    EXPECT_EQ(Viewer->PageCount(), 0);
}

TEST_F(ViewerTest, APrintJobStartsWithOneCopyAndAFailedPageAbortsIt) {
    Viewer->LoadFromFile(Path("long.htm"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path("job.pdf")));
    Viewer->SetPrinter(&printer);
    std::vector<int> copies;
    bool fail = true;
    // The hook sees the steps of the job: it notes the copy count at the start and, while fail is
    // set, breaks the job at a new page. fail is captured by reference, so clearing it below lets
    // the second job through.
    PrintStepHook = [&](QPrinter& p, TPrintStep step) {
        if (step == pjStart) copies.push_back(p.copyCount());
        if (step == pjNewPage && fail) throw EPrinter("out of paper");
    };
    printer.setCopyCount(3);  // as the print dialog leaves it
    try {
        Viewer->PrintPages(1, 2);
        // ADD_FAILURE does not leave the test as FAIL would, so the reset of the hook further down
        // is still reached.
        ADD_FAILURE() << "the page's failure reaches the caller";
    } catch (const EPrinter& e) {
        EXPECT_STREQ(e.what(), "out of paper");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("job.pdf")))) << "nothing of the aborted job is left";
    fail = false;
    Viewer->PrintPages(1, 2);
    // The hook lives outside the fixture and refers to local variables of this test, so it must be
    // gone before they are. It is reset ahead of the ASSERT below, which may leave the test early.
    PrintStepHook = nullptr;
    // Two entries, as the aborted job had started too; both saw 1 although the printer was set to
    // 3.
    EXPECT_EQ(copies, (std::vector<int>{1, 1})) << "the program makes the copies, not the printer";
    QFile f(QString::fromStdString(Path("job.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("/Type /Page\n"), 2) << "the next job prints";
}

}  // namespace
