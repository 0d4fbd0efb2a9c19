/*
 * Drives the forms layer through real Qt windows and checks what a user or the program would see:
 * bounds, pixels on the screen, events raised, focus and dialogs. A test builds a form owned by
 * the global Application, puts controls in it, then acts either through the controls' own methods
 * or through Qt events, widgets and timers. Application and Screen must exist before a test body
 * runs, so the Qt application and InitForms() come first. Both are shared by the whole run, so a
 * test that sets a title, a cursor or a handler on them puts it back before it ends. Painting,
 * focus and modal loops depend on the Qt event queue, which is why many steps are followed by
 * processEvents() or are queued with a zero timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSlider>
#include <QMenu>
#include <QMouseEvent>
#include <QAction>
#include <QTimer>
#include <QScreen>
#include <QImage>
#include <QMouseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QWindow>
#include <memory>

#include "CommonDialogs.h"
#include "Forms.h"
#include "Layout.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "UserInput.h"

namespace {

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int Paints = 0;
    // Returning false lets the event go on to the widget, so counting does not change what is
    // painted. The comparison adds 1 for a paint event and 0 for others.
    bool eventFilter(QObject*, QEvent* e) override {
        Paints += e->type() == QEvent::Paint;
        return false;
    }
};

// Gives a test its own form, destroyed with the fixture. Controls are created with new, take the
// form as owner and are not deleted by the tests.
struct FormFixture : ::testing::Test {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(Application);
    // This is the outer size. The form keeps its default sizeable border, so the client is what
    // the frame leaves, and tests must read ClientWidth() and ClientHeight() instead of assuming
    // 400 by 300.
    void SetUp() override { Form->SetBounds(0, 0, 400, 300); }
};

using Alignment = FormFixture;

// Each aligned panel takes its strip from the room the earlier ones left. Top takes 0 to 46, tabs
// 46 to 46 + 25 = 71, bottom the last 19 rows, left 100 columns of what lies between, and client
// the rest.
TEST_F(Alignment, ChildrenTakeTheirSidesInCreationOrder) {
    auto* top = new TPanel(Form.get());
    top->SetHeight(46);
    top->SetParent(Form.get());
    top->SetAlign(alTop);
    auto* tabs = new TPanel(Form.get());
    tabs->SetHeight(25);
    tabs->SetParent(Form.get());
    tabs->SetAlign(alTop);
    auto* bottom = new TPanel(Form.get());
    bottom->SetHeight(19);
    bottom->SetParent(Form.get());
    bottom->SetAlign(alBottom);
    auto* left = new TPanel(Form.get());
    left->SetWidth(100);
    left->SetParent(Form.get());
    left->SetAlign(alLeft);
    auto* client = new TPanel(Form.get());
    client->SetParent(Form.get());
    client->SetAlign(alClient);
    int cw = Form->ClientWidth(), ch = Form->ClientHeight();
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, cw, 46));
    EXPECT_EQ(tabs->BoundsRect(), Rect(0, 46, cw, 71));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, ch - 19, cw, ch));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 71, 100, ch - 19));
    EXPECT_EQ(client->BoundsRect(), Rect(100, 71, cw, ch - 19));
    // With the 25 rows of tabs given back, left moves up from 71 to 46 without any call to
    // realign.
    tabs->SetVisible(false);
    EXPECT_EQ(left->Top(), 46) << "a hidden control gives up its room";
    Form->SetBounds(0, 0, 500, 400);
    EXPECT_EQ(client->Width(), Form->ClientWidth() - 100) << "the client follows a resize";
}

TEST_F(Alignment, HintsComeFromTheNearestParentWithOne) {
    auto* panel = new TPanel(Form.get());
    panel->SetParent(Form.get());
    // The part before the bar is the tooltip and the part after it the status text. The panel
    // inner sets no hint, so both of its texts come from here.
    panel->Hint = "tip|Status text";
    auto* inner = new TPanel(Form.get());
    inner->SetParent(panel);
    auto* own = new TPanel(Form.get());
    own->SetParent(panel);
    own->Hint = "both";
    EXPECT_EQ(inner->StatusHint(), "Status text");
    EXPECT_EQ(inner->TooltipHint(), "tip");
    EXPECT_EQ(own->StatusHint(), "both") << "a hint without a bar serves as both";
    EXPECT_EQ(Form->StatusHint(), "");

    // Three calls make two changes: the second "a" equals the hint already held and raises
    // nothing.
    int calls = 0;
    Application->OnHint = [&](TObject*) { ++calls; };
    Application->SetHint("a");
    Application->SetHint("a");
    Application->SetHint("b");
    EXPECT_EQ(calls, 2) << "OnHint runs only when the hint changes";
    // The handler refers to the local counter, so it must be gone before the test returns. It is
    // cleared before the hint is reset, so the reset runs no handler.
    Application->OnHint = nullptr;
    Application->SetHint("");
    EXPECT_FALSE(inner->ShowHint()) << "tooltips only where a control enables them";
    // The panel stops following its own parent and enables tooltips itself; inner still follows
    // its parent and so turns from false to true.
    panel->FShowHint = true;
    panel->ParentShowHint = false;
    EXPECT_TRUE(inner->ShowHint());
}

TEST(DefaultErrorHandler, ShowsTheMessageWithAFullStop) {
    TScriptedResponder dialogs;
    // A copy, because Title() returns a reference to the stored string, which SetTitle() would
    // change under it.
    std::string title = Application->Title();
    Application->SetTitle("Tarnwick");
    struct Case {
        const char* Message;
        const char* Shown;
    } cases[] = {{"Can't locate file: /x/splash.htm", "Can't locate file: /x/splash.htm."},
                 {"Disk full", "Disk full."},
                 {"Value 7", "Value 7."},
                 {"Really?", "Really?"}};
    // Dispatch() catches what the lambda throws and passes it to the default handler, so the loop
    // goes on and leaves one recorded message per case, in the order of the cases.
    for (const Case& c : cases) Dispatch([&] { throw EInOutError(c.Message); });
    // Must hold before the loop below indexes Messages, hence an assertion that ends the test.
    ASSERT_EQ(dialogs.Messages.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogs.Messages[i].Text, cases[i].Shown);
        EXPECT_EQ(dialogs.Messages[i].Caption, "Tarnwick");
        EXPECT_EQ(dialogs.Messages[i].Buttons, Buttons({mbOK}));
    }
    Application->SetTitle(title);
}

// Adds a menu bar with one menu, Edit, holding one item, Copy, on Ctrl+C. Both handlers write to
// Log, so a test can check which ran and in what order.
struct MenuFixture : FormFixture {
    TMainMenu* Menu = nullptr;
    TMenuItem* Edit = nullptr;
    TMenuItem* Copy = nullptr;
    std::vector<std::string> Log;
    void SetUp() override {
        FormFixture::SetUp();
        Menu = new TMainMenu(Form.get());
        Edit = new TMenuItem(Form.get());
        Edit->SetCaption("&Edit");
        Menu->Items()->Add(Edit);
        Copy = new TMenuItem(Form.get());
        Copy->SetCaption("Copy text to clipboard");
        Copy->SetShortCut(TextToShortCut("Ctrl+C"));
        Edit->Add(Copy);
        Edit->OnClick = [this](TObject*) { Log.push_back("open"); };
        Copy->OnClick = [this](TObject*) { Log.push_back("copy"); };
        // Comes after the items are in place, so the bar is built from the whole tree. Items added
        // later need RebuildMenu(), as the separator test shows.
        Form->SetMenu(Menu);
    }
};

// A shortcut acts as if the menu had been opened first: the parent's OnClick runs, then the
// item's. Programs use the parent's handler to enable or disable items, so its changes must count
// for the very key press that caused it to run.
TEST_F(MenuFixture, ShortcutsRunTheOpeningHandlerFirst) {
    EXPECT_TRUE(Form->KeyFromWindow('C', ssCtrl, 0));
    EXPECT_EQ(Log, (std::vector<std::string>{"open", "copy"}));
    Log.clear();
    // This handler disables Copy in the middle of the key press. The key is still reported as
    // used, but Log ends with "open" alone because the item's state is looked at after the
    // handler.
    Edit->OnClick = [this](TObject*) {
        Log.push_back("open");
        Copy->SetEnabled(false);
    };
    EXPECT_TRUE(Form->KeyFromWindow('C', ssCtrl, 0)) << "a disabled item takes its key and does nothing";
    EXPECT_EQ(Log, std::vector<std::string>{"open"});
    // No item has Ctrl+X, so the key is reported as unused and stays free for other use.
    EXPECT_FALSE(Form->KeyFromWindow('X', ssCtrl, 0));
    EXPECT_EQ(ShortCutToText(Copy->ShortCutKey()), "Ctrl+C");
}

TEST_F(MenuFixture, SeparatorsAreLinesWithoutText) {
    auto* sep = new TMenuItem(Form.get());
    sep->SetCaption("-");
    Edit->Add(sep);
    auto* find = new TMenuItem(Form.get());
    find->SetCaption("Find");
    Edit->Add(find);
    // The two items were added after SetMenu(), so their Qt actions are asked for only after the
    // rebuild.
    Form->RebuildMenu();
    QAction* line = sep->QtAction();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isSeparator());
    EXPECT_TRUE(line->text().isEmpty());
    // Drawn: the separator's row holds no dark pixel of a caption, the item's row does.
    QMenu* menu = Edit->QtMenu();
    // Gives the menu the size its rows need without popping it up; the picture and
    // actionGeometry() then refer to the same layout.
    menu->adjustSize();
    QImage shown = menu->grab().toImage();
    // Counts the pixels darker than 64 on the 0 to 255 grey scale. QRect's right() and bottom()
    // are the last pixels inside it, so both loops include them.
    auto darkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(shown.pixel(x, y)) < 64;
        return n;
    };
    EXPECT_EQ(darkIn(menu->actionGeometry(line)), 0);
    // Shows that the threshold does find caption text, without which the zero for the separator
    // would prove nothing.
    EXPECT_GT(darkIn(menu->actionGeometry(find->QtAction())), 0);
}

TEST_F(MenuFixture, TheMenuBarOpensThroughTheHandler) {
    ASSERT_NE(Edit->QtMenu(), nullptr);
    // Qt sends this signal just before a menu opens; emitting it runs the handler without putting
    // a menu on the screen.
    emit Edit->QtMenu()->aboutToShow();
    EXPECT_EQ(Log, std::vector<std::string>{"open"});
    Copy->QtAction()->trigger();
    EXPECT_EQ(Log.back(), "copy");
    // A state set on the item must reach the Qt action that already exists, with no rebuild.
    Copy->SetChecked(true);
    EXPECT_TRUE(Copy->QtAction()->isChecked());
}

// A button tied to an action runs the action's OnExecute when clicked and takes over its enabled
// state. The handler receives the action, not the button, as Sender.
TEST(Actions, ClientsRunTheActionAndFollowItsState) {
    TForm form(Application);
    auto* action = new TAction(&form);
    action->Tag = 3;
    TObject* sender = nullptr;
    action->OnExecute = [&](TObject* s) { sender = s; };
    auto* button = new TSpeedButton(&form);
    button->SetParent(&form);
    button->SetAction(action);
    button->MouseDown(mbLeft, 0, 2, 2);
    button->MouseUp(mbLeft, 0, 2, 2);
    EXPECT_EQ(sender, action) << "the action is the sender";
    action->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    // Cleared so that the pointer left by the first click cannot be taken for a second run.
    sender = nullptr;
    button->MouseDown(mbLeft, 0, 2, 2);
    button->MouseUp(mbLeft, 0, 2, 2);
    EXPECT_EQ(sender, nullptr) << "a disabled button does nothing";
}

// A click needs the left button pressed and released within the bounds. The button is 40 wide, so
// a release at x = 50 is outside, while 39, 39 is the last pixel inside.
TEST(SpeedButtons, ClickOnlyWhenReleasedInside) {
    TForm form(Application);
    auto* b = new TSpeedButton(&form);
    b->SetParent(&form);
    b->SetBounds(0, 0, 40, 40);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    b->MouseDown(mbLeft, 0, 5, 5);
    b->MouseUp(mbLeft, 0, 50, 5);
    EXPECT_EQ(clicks, 0);
    b->MouseDown(mbLeft, 0, 5, 5);
    b->MouseUp(mbLeft, 0, 39, 39);
    EXPECT_EQ(clicks, 1);
    b->MouseDown(mbRight, 0, 5, 5);
    b->MouseUp(mbRight, 0, 5, 5);
    EXPECT_EQ(clicks, 1) << "the right button does not click";
}

TEST(SpeedButtons, TakeNoMouseInputWhileTheyOrTheirParentAreDisabled) {
    TForm form(Application);
    form.SetBounds(0, 0, 200, 150);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 120, 100);
    auto* b = new TSpeedButton(&form);
    b->SetParent(panel);
    b->SetBounds(20, 20, 40, 40);
    int clicks = 0, downs = 0, panelDowns = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++panelDowns; };
    form.Show();
    QApplication::processEvents();
    // As the window system delivers a click: to the window, which finds the widget under it; or
    // straight to the button's widget.
    auto click = [&](bool throughWindow) {
        // The two targets need different coordinates. The window gets the point mapped into its
        // own space and looks up the widget itself; the button's widget gets its own centre, 20,
        // 20 of 40 by 40, directly.
        QWidget* top = form.Widget()->window();
        QObject* to = throughWindow ? static_cast<QObject*>(top->windowHandle()) : b->Widget();
        const QPointF at = throughWindow ? QPointF(b->Widget()->mapTo(top, QPoint(20, 20))) : QPointF(20, 20);
        const QPointF global(b->Widget()->mapToGlobal(QPoint(20, 20)));
        // Qt's buttons argument is the state after the event: the left button is down after the
        // press, and none is after the release.
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &release);
    };
    // Clicks is the number expected both of OnClick and of OnMouseDown. The last row repeats the
    // first, to show that disabling leaves nothing behind once it is undone.
    struct Case {
        const char* Name;
        bool PanelEnabled, ButtonEnabled;
        int Clicks;
    } cases[] = {
        {"both enabled", true, true, 1},
        {"the panel disabled", false, true, 0},
        {"the button disabled", true, false, 0},
        {"both enabled again", true, true, 1},
    };
    for (bool throughWindow : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (throughWindow ? ", through the window" : ", to the button"));
            panel->SetEnabled(c.PanelEnabled);
            b->SetEnabled(c.ButtonEnabled);
            // A disabled panel blocks the button without changing the button's own flag: in the
            // second case Enabled() is still true although no click arrives.
            EXPECT_EQ(b->Enabled(), c.ButtonEnabled) << "the button keeps its own state";
            clicks = downs = panelDowns = 0;
            click(throughWindow);
            EXPECT_EQ(clicks, c.Clicks);
            EXPECT_EQ(downs, c.Clicks);
            if (c.Clicks == 0) EXPECT_EQ(panelDowns, 0) << "nor does anything behind the button";
        }
}

TEST(DropDownButtons, PressingOpensTheMenu) {
    TForm form(Application);
    auto* menu = new TPopupMenu(&form);
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    TPopupMenu* shown = nullptr;
    // The hook is static and shared by all popup menus, and it refers to a local of this test, so
    // it is cleared as soon as the click is over.
    TPopupMenu::PopupHook = [&](TPopupMenu* m) { shown = m; };
    auto* b = new TSpeedButton(&form);
    b->SetParent(&form);
    b->DropdownMenu = menu;
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    b->MouseDown(mbLeft, 0, 3, 3);
    b->MouseUp(mbLeft, 0, 3, 3);
    TPopupMenu::PopupHook = nullptr;
    EXPECT_EQ(shown, menu);
    EXPECT_EQ(popups, 1);
    // With a drop-down menu set, the press opens the menu and the release inside the button raises
    // no OnClick.
    EXPECT_EQ(clicks, 0);
}

// Positions are held within 0 to 1413, and OnChange runs only when the held value changes. Thus
// 200 twice gives one event, 5000 is stored as 1413 and -3 as 0; a move of the Qt bar itself
// raises the event too.
TEST(ScrollBars, PositionClampsAndChangesFireOnce) {
    TForm form(Application);
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    bar->SetParams(0, 0, 1413);
    std::vector<int> seen;
    bar->OnChange = [&](TObject*) { seen.push_back(bar->Position()); };
    bar->SetPosition(200);
    bar->SetPosition(200);
    bar->SetPosition(5000);
    bar->SetPosition(-3);
    bar->Bar()->setValue(700);  // as a user drag does
    EXPECT_EQ(seen, (std::vector<int>{200, 1413, 0, 700}));
    EXPECT_EQ(bar->Bar()->value(), 700);

    auto* track = new TTrackBar(&form);
    track->SetParent(&form);
    track->SetMax(100);
    track->SetPosition(100);
    std::vector<int> moved;
    track->OnChange = [&](TObject*) { moved.push_back(track->Position()); };
    // Neither call moves the track bar: it already stands at 100, and 140 is cut back to the
    // maximum of 100. The slider's own move to 50 is the single change recorded.
    track->SetPosition(100);
    track->SetPosition(140);
    track->Slider()->setValue(50);
    EXPECT_EQ(moved, std::vector<int>{50});
}

// Steps a bar 172 pixels wide through 1413 positions, more than 8 per pixel, so most steps cannot
// move the thumb by a pixel and need no paint. The bar must skip those and still never show a
// stale picture.
TEST(ScrollBars, ThumbRepaintsAsItMovesNotOnEveryPosition) {
    TForm form(Application);
    form.SetBounds(0, 0, 300, 100);
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(6, 20, 172, 15);
    bar->SetParams(0, 0, 1413);
    PaintCounter counter;
    bar->Widget()->installEventFilter(&counter);
    form.Show();
    QApplication::processEvents();
    QWidget* window = bar->Widget()->window();
    for (int p = 1; p <= 1413; ++p) {
        bar->SetPosition(p);
        // Drained after every step, because Qt merges waiting repaints into one; otherwise the
        // count would be low however often the bar asked.
        QApplication::processEvents();
        // Compares at the first, a middle and the last two positions, where a skipped repaint near
        // the end of the travel would show.
        if (p == 1 || p == 700 || p == 1412 || p == 1413) {
            // What the screen holds is what a fresh painting of the bar gives.
            QImage screen = window->screen()->grabWindow(window->winId()).toImage();
            QPoint at = bar->Widget()->mapTo(window, QPoint(0, 0));
            // Both pictures are brought to one pixel format, so that the comparison depends on the
            // colours alone.
            QImage shown = screen.copy(QRect(at, bar->Widget()->size())).convertToFormat(QImage::Format_RGB32);
            QImage fresh = bar->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(shown == fresh) << "position " << p;
        }
    }
    // The grab() calls above paint the bar as well and are counted, four in all, so the lower
    // limit lies above what they add.
    EXPECT_GT(counter.Paints, 10) << "the thumb moved";
    EXPECT_LT(counter.Paints, 700) << "not every position repaints";
    form.Hide();
}

TEST(Labels, TheSameCaptionAgainRepaintsNothing) {
    TForm form(Application);
    form.SetBounds(0, 0, 300, 100);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    // Keeps the label's size fixed, so a new caption can cause a repaint only through its text and
    // not through a resize.
    label->AutoSize = false;
    label->SetBounds(3, 20, 200, 16);
    PaintCounter counter;
    label->Widget()->installEventFilter(&counter);
    form.Show();
    QApplication::processEvents();
    label->SetCaption("Press is lowered");
    QApplication::processEvents();
    // The paints from showing the window and from the first caption are behind us; from here an
    // unchanged count means that nothing was repainted.
    const int painted = counter.Paints;
    EXPECT_GT(painted, 0);
    for (int i = 0; i < 5; ++i) {
        label->SetCaption("Press is lowered");
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.Paints, painted);
    label->SetCaption("Polymer cross linking occurs");
    QApplication::processEvents();
    EXPECT_GT(counter.Paints, painted);
    EXPECT_EQ(label->Caption(), "Polymer cross linking occurs");
    form.Hide();
}

// A paint box keeps its picture between paints. OnPaint runs for the first paint, after
// Invalidate() and after a resize; other paints show the kept picture again, with whatever the
// program drew on the canvas since.
TEST(PaintBoxes, OnPaintOnlyWhenTheWindowAsks) {
    TForm form(Application);
    form.SetBounds(0, 0, 300, 200);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 50, 40);
    int paints = 0;
    box->OnPaint = [&](TObject*) {
        ++paints;
        box->Canvas()->Brush.SetColor(clRed);
        box->Canvas()->FillRect(0, 0, 50, 40);
    };
    // grab() paints the widget the way an expose does.
    auto shot = [&] { return box->Widget()->grab().toImage(); };
    form.Show();
    shot();
    EXPECT_EQ(paints, 1);
    box->Canvas()->SetPixel(3, 3, clBlue);
    QImage img = shot();
    EXPECT_EQ(paints, 1) << "our own drawing shows without OnPaint";
    // QImage pixels carry alpha in the top byte, which the mask removes. Blue is the pixel just
    // drawn; red at 10, 10 is left from the one OnPaint so far.
    EXPECT_EQ(img.pixel(3, 3) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    box->Invalidate();
    shot();
    EXPECT_EQ(paints, 2) << "an invalidated box asks its handler";
    box->SetBounds(10, 10, 60, 40);
    shot();
    EXPECT_EQ(paints, 3) << "resizing asks too";
    form.Hide();
}

TEST(PaintBoxes, AnInvalidatedPanelRepaintsTheBoxesInsideItAtItsUpdate) {
    TForm form(Application);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 300, 200);
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    outer->SetBounds(10, 10, 200, 150);
    auto* inner = new TPanel(&form);
    inner->SetParent(outer);
    inner->SetBounds(100, 10, 80, 80);
    TColor ink = clRed;
    std::vector<TPaintBox*> boxes;
    // One box lies directly in outer and one a level deeper in inner, so the invalidation must
    // reach through nested panels.
    for (auto [parent, x] : {std::pair<TWinControl*, int>{outer, 10}, {inner, 10}}) {
        auto* box = new TPaintBox(&form);
        box->SetParent(parent);
        box->SetBounds(x, 10, 40, 30);
        // The box is captured by value, since the loop variable changes, and ink by reference, so
        // that the colour set later is the one used by the next paint.
        box->OnPaint = [box, &ink](TObject*) {
            box->Canvas()->Brush.SetColor(ink);
            box->Canvas()->FillRect(0, 0, 40, 30);
        };
        boxes.push_back(box);
    }
    form.Show();
    QApplication::processEvents();
    auto onScreen = [](TPaintBox* box) {
        TBitmap shot;
        // The centre of the 40 by 30 box. One pixel there is read from the screen itself, not from
        // the box's kept picture.
        const TPoint at = box->ClientToScreen(Point(20, 15));
        Screen->GrabRect(Rect(at.X, at.Y, at.X + 1, at.Y + 1), shot);
        return shot.Canvas()->Pixel(0, 0);
    };
    for (TPaintBox* box : boxes) EXPECT_EQ(onScreen(box), clRed);
    ink = clLime;
    outer->Invalidate();
    // No processEvents() follows, so the new colour can reach the screen only through this call.
    // The paint count of 2 is one for the showing and one for this.
    outer->Update();
    for (TPaintBox* box : boxes) {
        EXPECT_EQ(box->PaintCount(), 2) << "asked again, at once";
        EXPECT_EQ(onScreen(box), clLime) << "on the screen before the queue runs";
    }
    form.Hide();
}

TEST(PaintBoxes, OurDrawingReachesTheScreenWithTheNextPassOfTheQueue) {
    TForm form(Application);
    form.SetBounds(0, 0, 300, 200);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 50, 40);
    int handler = 0;
    box->OnPaint = [&](TObject*) { ++handler; };
    PaintCounter counter;
    box->Widget()->installEventFilter(&counter);
    form.Show();
    QApplication::processEvents();
    // Showing may paint more than once, so the checks compare with the counts reached here and not
    // with fixed numbers.
    const int handled = handler, painted = counter.Paints;
    box->Canvas()->SetPixel(3, 3, clBlue);
    QApplication::processEvents();
    EXPECT_GT(counter.Paints, painted) << "the window repainted the box";
    EXPECT_EQ(handler, handled) << "without asking OnPaint";
    form.Hide();
}

TEST(TabControls, UserChoicesChangeCodeDoesNot) {
    TForm form(Application);
    auto* tabs = new TTabControl(&form);
    tabs->SetParent(&form);
    tabs->Tabs = {"Extrusion", "Injection moulding", "Blow moulding"};
    // Tabs is a plain list filled directly, so the control has to be told that it changed.
    tabs->TabsChanged();
    std::vector<std::string> log;
    tabs->OnChange = [&](TObject*) { log.push_back("change " + std::to_string(tabs->TabIndex())); };
    tabs->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
    EXPECT_EQ(tabs->TabIndex(), 0);
    // Selection by code is silent, while selection by the user asks OnChanging and then raises
    // OnChange.
    tabs->SetTabIndex(2);
    EXPECT_TRUE(log.empty());
    tabs->SelectTabByUser(2);
    EXPECT_TRUE(log.empty()) << "the selected tab raises no change";
    bool allow = false;
    // The handler can refuse: with allow false the index stays at 2 and nothing is logged; with
    // true the same choice gives "change 1".
    tabs->OnChanging = [&](TObject*, bool& a) { a = allow; };
    tabs->SelectTabByUser(1);
    EXPECT_EQ(tabs->TabIndex(), 2);
    allow = true;
    tabs->SelectTabByUser(1);
    EXPECT_EQ(log, std::vector<std::string>{"change 1"});
}

TEST(Forms, CloseAsksAndCancelKeepsTheWindow) {
    TForm form(Application);
    bool answer = false;
    int asked = 0;
    form.OnCloseQuery = [&](TObject*, bool& can) {
        ++asked;
        can = answer;
    };
    form.Show();
    form.Close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form.Widget()->isVisible());
    answer = true;
    // No OnClose is set, so closing hides the window. The form object lives on and its widget can
    // still be asked.
    form.Close();
    EXPECT_FALSE(form.Widget()->isVisible());
}

TEST(Forms, ShowModalEndsWithTheModalResult) {
    TForm form(Application);
    auto* ok = new TSpeedButton(&form);
    ok->SetParent(&form);
    ok->OnClick = [&](TObject*) { form.SetModalResult(mrOk); };
    // ShowModal() does not return until the window ends, so the click is queued beforehand and
    // runs inside the modal loop.
    QTimer::singleShot(0, [&] {
        ok->MouseDown(mbLeft, 0, 1, 1);
        ok->MouseUp(mbLeft, 0, 1, 1);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Widget()->isVisible());
}

TEST(Forms, OtherWindowsTakeTheMouseAgainWhenAModalWindowCloses) {
    TForm main(Application);
    main.SetBounds(0, 0, 300, 200);
    auto* button = new TSpeedButton(&main);
    button->SetParent(&main);
    button->SetBounds(10, 10, 40, 40);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    main.Show();
    QApplication::processEvents();
    // Every way a user ends a modal window.
    struct Case {
        const char* How;
        std::function<void(TForm&)> Close;
    } cases[] = {
        {"modal result", [](TForm& f) { f.SetModalResult(mrOk); }},
        {"close box", [](TForm& f) { f.Widget()->close(); }},
    };
    for (const Case& c : cases) {
        TForm modal(Application);
        modal.SetBounds(400, 0, 200, 100);
        // Stays at -1 if the timer never runs, which the check for 0 below then catches.
        int blocked = -1;
        QTimer::singleShot(0, [&] {
            ClickAsTheUser(button, QPoint(5, 5));
            // Taken while the modal window is still up, before it is closed, so it holds only
            // clicks that got past it.
            blocked = clicks;
            c.Close(modal);
        });
        modal.ShowModal();
        EXPECT_EQ(blocked, 0) << c.How << ": the modal window blocks the others while it is shown";
        clicks = 0;
        ClickAsTheUser(button, QPoint(5, 5));
        EXPECT_EQ(clicks, 1) << c.How << ": the main window takes the click after the modal window closed";
        // The next round's blocked reads this counter, so it must start from zero.
        clicks = 0;
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << c.How;
    }
    main.Hide();
}

TEST(Forms, ModalWindowsAndMessageBoxesStayAboveTheProgramsStayOnTopWindows) {
    ASSERT_EQ(DialogResponder(), nullptr) << "the real boxes";
    TForm top(Application);
    top.SetFormStyle(fsStayOnTop);
    top.SetBounds(0, 0, 300, 200);
    // The modal window on the screen, as the user sees it: does it stay on top? Then it ends.
    auto onTopAndClose = [](bool& onTop) {
        // Refers to the caller's flag, which must outlive the timer; it does, because the modal
        // call that follows returns only after this has closed the window.
        QTimer::singleShot(0, [&onTop] {
            QWindow* modal = QGuiApplication::modalWindow();
            ASSERT_NE(modal, nullptr);
            onTop = modal->flags() & Qt::WindowStaysOnTopHint;
            modal->close();
        });
    };
    for (bool topShown : {true, false}) {
        SCOPED_TRACE(topShown ? "a stay-on-top window is shown" : "none is");
        if (topShown) top.Show();
        // Starts as the opposite of what is expected, so the check fails if the timer never looked
        // at a modal window.
        bool onTop = !topShown;
        TForm modal(Application);
        onTopAndClose(onTop);
        modal.ShowModal();
        EXPECT_EQ(onTop, topShown) << "a modal form";
        // The flag is lent for the modal showing alone and taken back afterwards, whether or not
        // another window was on top.
        EXPECT_FALSE(modal.Widget()->windowFlags() & Qt::WindowStaysOnTopHint) << "only while it is modal";
        onTop = !topShown;
        onTopAndClose(onTop);
        MessageDlg("Exit program", mtConfirmation, Buttons({mbYes, mbCancel}), 0);
        EXPECT_EQ(onTop, topShown) << "a message box";
        top.Hide();
    }
}

// For fixed frames the client size is the program's and the frame is added around it; for sizeable
// ones the outer size holds and the client is what remains. The 250 set below is therefore checked
// against the client in the first case, and the outer width against the frame in the second.
TEST(Forms, FixedFramesOfferNoResizing) {
    struct Case {
        TFormBorderStyle Style;
        bool Fixed;
    } cases[] = {{bsDialog, true}, {bsSingle, true}, {bsToolWindow, true}, {bsSizeable, false}, {bsSizeToolWin, false}};
    for (const Case& c : cases) {
        TForm form(Application);
        form.SetBorderStyle(c.Style);
        form.SetBounds(10, 10, 300, 200);
        form.SetClientWidth(250);
        // Read before the window is shown, when the real frame is not yet known; showing must not
        // change this width for a sizeable window.
        const int outer = form.Width();
        form.Show();
        QApplication::processEvents();
        // What the window manager is told: a window of fixed size has equal limits.
        QWindow* w = form.Widget()->windowHandle();
        QSize client = form.Widget()->size();
        if (c.Fixed) {
            EXPECT_EQ(w->minimumSize(), client) << c.Style;
            EXPECT_EQ(w->maximumSize(), client) << c.Style;
            EXPECT_EQ(form.ClientWidth(), 250) << c.Style << ": the client the program laid out";
        } else {
            EXPECT_NE(w->minimumSize(), w->maximumSize()) << c.Style;
            EXPECT_EQ(form.Widget()->frameGeometry().width(), outer) << c.Style << ": the outer size the program gave";
        }
        form.Hide();
    }
}

TEST(Screens, CursorsAreTheSystemsShapes) {
    struct Case {
        TCursor Cursor;
        Qt::CursorShape Shape;
    } cases[] = {{crDrag, Qt::DragMoveCursor}, {crHourGlass, Qt::WaitCursor}, {crAppStart, Qt::BusyCursor},
                 {crHandPoint, Qt::PointingHandCursor}, {crNoDrop, Qt::ForbiddenCursor}, {crArrow, Qt::ArrowCursor}};
    for (const Case& c : cases) {
        Screen->SetCursor(c.Cursor);
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << c.Cursor;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), c.Shape) << c.Cursor;
    }
    // One call removes the override after six cursors were set, so each SetCursor() must replace
    // the one before: Qt keeps overrides on a stack, and leftovers would still be found here.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "each window's own cursor again";
}

TEST(FindDialogs, OpenAtTheirPlaceInFrontWithTheirAccessKeysAndEscCloses) {
    TForm main(Application);
    main.SetBounds(0, 0, 400, 300);
    main.Show();
    TFindDialog find(&main);
    find.Options = frDown | frHideMatchCase | frMatchCase | frWholeWord | frHideUpDown | frDisableUpDown;
    find.Position = Point(60, 80);
    auto keys = [] { return QGuiApplication::focusWindow(); };
    auto activateMain = [&] {
        main.Widget()->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(keys(), main.Widget()->windowHandle());
    };
    // The first round opens the dialog once. The second opens it again after Esc, returns to the
    // main window and calls for it once more while it is open; place, focus and keys must be the
    // same each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        activateMain();
        find.ExecuteOnScreen();
        if (round == 1) {
            // Opened again while it is open: the user had gone back to the main window.
            activateMain();
            find.ExecuteOnScreen();
        }
        QApplication::processEvents();
        QDialog* d = find.Dialog();
        ASSERT_TRUE(find.Showing());
        EXPECT_EQ(d->frameGeometry().topLeft(), QPoint(60, 80)) << "the frame at the place asked for";
        EXPECT_EQ(keys(), d->windowHandle()) << "it takes the keys";
        auto* edit = d->findChild<QLineEdit*>();
        EXPECT_TRUE(edit->hasFocus());
        // "Fi&nd what:" marks an access key that leads to the edit; the label shows no "&".
        QTest::keyClick(keys(), Qt::Key_Tab);
        ASSERT_FALSE(edit->hasFocus());
        QTest::keyClick(keys(), Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(edit->hasFocus());
        QTest::keyClick(keys(), Qt::Key_Escape);
        EXPECT_FALSE(find.Showing()) << "Esc closes it";
    }
    main.Hide();
}

TEST(Application, ProcessMessagesRunsTheHookAndNeverTheIdleHandler) {
    int idle = 0, hooks = 0;
    Application->OnIdle = [&](TObject*, bool&) { ++idle; };
    Application->ProcessMessagesHook = [&] { ++hooks; };
    // Each call runs the hook once, giving 3. The idle handler belongs to the main loop and stays
    // at 0 even though the queue runs empty here.
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    EXPECT_EQ(hooks, 3);
    EXPECT_EQ(idle, 0);
    Application->ProcessMessagesHook = nullptr;
    Application->OnIdle = nullptr;
}

TEST(Application, HelpGoesToTheHandlerWithTheContext) {
    std::vector<std::pair<int, int>> asked;
    Application->HelpFile = "/x/vosk2.hlp";
    Application->HelpHandler = [&](const std::string& file, int cmd, int data) {
        EXPECT_EQ(file, "/x/vosk2.hlp");
        asked.emplace_back(cmd, data);
        return true;
    };
    TForm form(Application);
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    outer->HelpContext = 1030;
    auto* inner = new TScrollBar(&form);
    // The scroll bar is given no help context of its own, so F1 with the focus on it must climb to
    // the panel and find 1030.
    inner->SetParent(outer);
    form.Show();
    inner->Widget()->setFocus();
    QApplication::processEvents();
    // F1 is turned into a HELP_CONTEXT request, while HelpCommand() below passes its command and
    // data on unchanged; both end in the same handler.
    form.KeyFromWindow(VK_F1, 0, 0);
    Application->HelpCommand(HELP_FINDER, 0);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{HELP_CONTEXT, 1030}, {HELP_FINDER, 0}}));
    Application->HelpHandler = nullptr;
    form.Hide();
}

// ---------------------------------------------------------------------------------------------
class TLayoutForm : public TForm {
public:
    explicit TLayoutForm(TComponent* owner) : TForm(owner) {}
    // The loader finds this method by the name in the handler table and runs it as OnCreate once
    // the layout is in.
    void FormCreate(TObject*) { Created = true; }
    void GoClick(TObject* s) { Clicked = s; }
    bool Created = false;
    TObject* Clicked = nullptr;
};

// Covers the notation in one window: joined strings, a doubled quote for a single one, a comment,
// a string list, and nested objects. Menu names MainMenu1 before that object appears, so
// references are resolved after the objects are made. LaterHandler has no entry in the test's
// table.
const char* kLayout = R"(object DemoFrm: TLayoutForm
  Caption = 'Demo ' + 'window'
  ClientWidth = 300
  ClientHeight = 200
  Font.Name = 'Arial'
  Font.Height = -13
  Menu = MainMenu1
  OnCreate = FormCreate
  # a comment line
  object Bar: TPanel
    Align = alTop
    Height = 46
    Hint = 'it''s|status'
    object Go: TSpeedButton
      Left = 7
      Top = 3
      Caption = 'go'
      OnClick = GoClick
      OnMouseUp = LaterHandler
    end
  end
  object Tabs: TTabControl
    Align = alTop
    Height = 25
    Tabs.Strings = (
      'One'
      'Two')
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Find1: TMenuItem
        Caption = '   Find'
        ShortCut = 'Ctrl+F'
        Tag = 4
        OnClick = GoClick
      end
    end
  end
end
)";

TEST(Layouts, BuildTheWindowAndBindItsHandlers) {
    TLayoutForm form(Application);
    // Maps the names used in the layout to methods bound to this form. The table is all the loader
    // has to go by, so a name left out comes back in the returned list.
    THandlerTable handlers{{"FormCreate", Bind(&form, &TLayoutForm::FormCreate)},
                           {"GoClick", Bind(&form, &TLayoutForm::GoClick)}};
    auto unbound = LoadLayoutText(&form, kLayout, "Demo.layout", handlers);
    EXPECT_TRUE(form.Created);
    EXPECT_EQ(form.Caption(), "Demo window");
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    auto* bar = ComponentOf<TPanel>(&form, "Bar");
    // Aligned to the top, the bar takes the full client width of 300 and its own height of 46; the
    // tabs then start at 46.
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 0, 300, 46));
    EXPECT_EQ(bar->Hint, "it's|status");
    auto* go = ComponentOf<TSpeedButton>(&form, "Go");
    EXPECT_EQ(go->Parent(), bar);
    EXPECT_EQ(go->Font.Height, -13) << "children take the window's font";
    go->Click();
    // GoClick serves both the button and the menu item, so the sender it stores tells which of
    // them ran it.
    EXPECT_EQ(form.Clicked, go);
    auto* tabs = ComponentOf<TTabControl>(&form, "Tabs");
    EXPECT_EQ(tabs->Tabs, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(tabs->Top(), 46);
    auto* find = ComponentOf<TMenuItem>(&form, "Find1");
    EXPECT_EQ(find->Caption(), "   Find") << "leading blanks are kept";
    EXPECT_EQ(find->Tag, 4);
    EXPECT_EQ(form.Menu(), ComponentOf<TMainMenu>(&form, "MainMenu1"));
    EXPECT_TRUE(form.KeyFromWindow('F', ssCtrl, 0));
    EXPECT_EQ(form.Clicked, find);
    ASSERT_EQ(unbound.size(), 1u) << "handlers the window lacks are reported, not dropped";
    EXPECT_EQ(unbound[0].Component, "Go");
    EXPECT_EQ(unbound[0].Event, "OnMouseUp");
    EXPECT_EQ(unbound[0].Handler, "LaterHandler");
}

// A message starts with the source name given to the loader and the line of the mistake, counted
// from 1. For the last text, which has one line and no end, the line is 2, where the end was
// looked for.
TEST(Layouts, MistakesNameTheirLine) {
    struct Case {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"object A: TLayoutForm\n  Colour = 5\nend\n", "Demo(2): TLayoutForm has no property Colour"},
        {"object A: TLayoutForm\n  object B: TWidget\n  end\nend\n", "Demo(2): unknown class TWidget"},
        {"object A: TLayoutForm\n  Caption = 'open\nend\n", "Demo(2): unterminated string"},
        {"object A: TLayoutForm\n  Left = True\nend\n", "Demo(2): a number was expected"},
        {"object A: TLayoutForm\n  object B: TPanel\n    Align = alMiddle\n  end\nend\n", "Demo(3): unknown value alMiddle"},
        {"object A: TLayoutForm\n  object B: TPanel\n  end\n  object B: TPanel\n  end\nend\n", "Demo(4): duplicate name B"},
        {"object A: TLayoutForm\n  OnMouseDown = GoClick\nend\n", "Demo(2): handler GoClick does not fit OnMouseDown"},
        {"object A: TLayoutForm\n  Menu = Nothing\nend\n", "Demo(2): no component named Nothing"},
        {"object A: TLayoutForm\n", "Demo(2): missing 'end' of A"},
    };
    for (const Case& c : cases) {
        // A new form for each text, since several of them use the name B and names must be unique
        // within a form.
        TLayoutForm form(Application);
        // GoClick takes only the sender, so it fits OnClick but not OnMouseDown, which also passes
        // button, shift state and position.
        THandlerTable handlers{{"GoClick", Bind(&form, &TLayoutForm::GoClick)}};
        try {
            LoadLayoutText(&form, c.Text, "Demo", handlers);
            // Reached only when the loader accepts the text, which would otherwise pass unnoticed
            // because the check sits in the catch block.
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const ELayoutError& e) {
            EXPECT_EQ(e.Message, c.Message);
        }
    }
}

}  // namespace
