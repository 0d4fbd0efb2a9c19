/*
 * Builds forms, the screen and the application object on Qt widgets. A form keeps a top-level
 * TFormWidget with a client widget inside it: calls on the form drive the window, and Qt's events
 * on the window come back to the form, which fires the program's handlers. Form sizes count the
 * frame, which is taken from fixed metrics until the window manager's own is known. TApplication
 * filters the events of the whole program for keys, hints and tooltips, and runs the event loop.
 * InitForms needs a living QApplication, and Application and Screen are null before it and after
 * DoneForms.
 */
#include "Forms.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <cctype>

#include "Menus.h"
#include "QtBridge.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

Qt::CursorShape CursorShape(TCursor c);

// ---------------------------------------------------------------------------------------------
// The top-level window of a form.
class TFormWidget : public QWidget {
public:
    explicit TFormWidget(TForm* f) : Form(f) {}
    TForm* Form;
    // Null until the form asks for a client edge; Qt's parent owns the frame, so this only watches
    // it.
    QPointer<QFrame> Edge;

protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        // Spontaneous shows come from the window system, such as restoring a minimised window, and
        // must not fire OnShow.
        if (!e->spontaneous()) Form->WidgetShown();
    }
    void closeEvent(QCloseEvent* e) override {
        if (Form->CloseFromWindow())
            e->accept();
        else
            e->ignore();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::ActivationChange) Form->Activated(isActiveWindow());
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // Laid out first, because the test below compares the client's new size.
        Form->LayoutClient();
        int ncx = 0, ncy = 0;
        NonClient(ncx, ncy);
        int w = width() + ncx, h = height() + ncy;
        // The outer size alone is not enough: SetBounds stores the new one before the window
        // resizes, so a client that differs from the last aligned size is what shows that a notice
        // is due.
        if (w != Form->FWidth || h != Form->FHeight || Form->FClient->width() != Form->FAlignedWidth ||
            Form->FClient->height() != Form->FAlignedHeight) {
            Form->FWidth = w;
            Form->FHeight = h;
            Form->BoundsChanged();
        }
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        // A window's pos() is its frame's, as move() takes it.
        Form->FLeft = pos().x();
        Form->FTop = pos().y();
    }

public:
    // The frame and caption around the client, as the form's outer size counts them: the window
    // manager's own frame once the window is framed, for a window whose outer size is the program's
    // (a fixed window keeps the client the program laid out, within the frame the metrics give).
    void NonClient(int& ncx, int& ncy) const {
        if (Form->FFramed && Form->OuterSizeRules()) {
            QMargins m = windowHandle()->frameMargins();
            ncx = m.left() + m.right();
            ncy = m.top() + m.bottom();
            return;
        }
        // With the metrics below a sizeable frame takes 2 * 4 = 8 across and 2 * 4 + 23 = 31 down,
        // so a 320 by 240 form has a 312 by 209 client.
        switch (Form->BorderStyle()) {
            case bsNone:
                ncx = ncy = 0;
                break;
            case bsSizeable:
            case bsSizeToolWin:
                ncx = 2 * GetSystemMetrics(SM_CXFRAME);
                ncy = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
                break;
            default:
                ncx = 2 * GetSystemMetrics(SM_CXDLGFRAME);
                ncy = 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
                break;
        }
    }
};

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    FFrame = new TFormWidget(this);
    // Closing must not delete the widget, since the form goes on using it and decides its end
    // itself.
    FFrame->setAttribute(Qt::WA_DeleteOnClose, false);
    FClient = new QWidget(FFrame);
    FClient->setAutoFillBackground(true);
    SetWidget(FFrame);
    // A form is hidden until shown.
    TControl::SetVisible(false);
    TControl::SetColor(clBtnFace);
    ParentFont = false;
    Font.Name = "MS Sans Serif";
    Font.Height = -11;
    FontChanged();
    ApplyWindowFlags();
    SetColor(clBtnFace);
    // Needs both widgets and the border style in place, as it measures the frame and lays out the
    // client.
    SetBounds(0, 0, 320, 240);
    if (Screen) Screen->Forms.push_back(this);
}

// The destructor calls this again, so the flag keeps OnDestroy to one run. It is set before the
// handler fires, so a handler that gets back here does not start a second one.
void TForm::BeforeDestruction() {
    if (FDestroyFired) return;
    FDestroyFired = true;
    Fire(OnDestroy, this);
}

TForm::~TForm() {
    // A form deleted without Free still gets its OnDestroy, as a plain TForm.
    TForm::BeforeDestruction();
    if (Screen) {
        auto& v = Screen->Forms;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    // Run and Close go by the main form, so the application must not keep a pointer to a destroyed
    // one.
    if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
    // A form destroyed while it is modal ends its loop, and ShowModal then finds the window gone.
    if (FModalLoop) FModalLoop->quit();
    // Owned components go before the window that holds their widgets.
    DestroyComponents();
}

QWidget* TForm::ClientWidget() const { return FClient; }
int TForm::ClientWidth() const { return FClient->width(); }
int TForm::ClientHeight() const { return FClient->height(); }

void TForm::LayoutClient() {
    int top = 0;
    // Asks whether the bar would show with its window, so a form that is still hidden already
    // leaves room for its menu.
    if (FMenuBar && FMenuBar->isVisibleTo(FFrame)) {
        int h = FMenuBar->sizeHint().height();
        FMenuBar->setGeometry(0, 0, FFrame->width(), h);
        top = h;
    }
    QRect area(0, top, FFrame->width(), std::max(0, FFrame->height() - top));
    if (FFrame->Edge) {
        FFrame->Edge->setGeometry(area);
        // The sunken edge is two pixels wide on each side: an area of 312 by 189 leaves a client
        // of 308 by 185.
        FClient->setGeometry(area.adjusted(2, 2, -2, -2));
    } else {
        FClient->setGeometry(area);
    }
}

void TForm::SetBounds(int left, int top, int width, int height) {
    // Worked out before the fields are overwritten, or no change of size would be noticed.
    bool sized = width != FWidth || height != FHeight || FClient->size() == QSize(0, 0);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    int ncx, ncy;
    FFrame->NonClient(ncx, ncy);
    FFrame->move(left, top);
    // A form smaller than its own frame gets an empty client, not a negative one: a width of 5
    // less a frame of 8 gives 0.
    QSize client(std::max(0, width - ncx), std::max(0, height - ncy));
    if (OuterSizeRules()) {
        // An earlier fixed style left the minimum and maximum equal, and they would hold the
        // window at that size.
        FFrame->setMinimumSize(0, 0);
        FFrame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        FFrame->resize(client);
    } else {
        // A fixed frame: the window manager offers no resizing or maximising.
        FFrame->setFixedSize(client);
    }
    LayoutClient();
    if (sized) BoundsChanged();
}

// Adds the difference to the outer width, so the frame need not be known: with 320 outside and 312
// inside, asking for 400 gives 320 + 88 = 408. The height works the same way and so also keeps the
// room taken by a menu bar.
void TForm::SetClientWidth(int w) { SetBounds(FLeft, FTop, FWidth + (w - ClientWidth()), FHeight); }
void TForm::SetClientHeight(int h) { SetBounds(FLeft, FTop, FWidth, FHeight + (h - ClientHeight())); }

void TForm::BoundsChanged() {
    // The sizes resizeEvent compares against, to tell whether the client has changed since the
    // last notice.
    FAlignedWidth = FClient->width();
    FAlignedHeight = FClient->height();
    TWinControl::BoundsChanged();
}

bool TForm::OuterSizeRules() const {
    return FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin || FBorderStyle == bsNone;
}

void TForm::Framed() {
    // Set before SetBounds, so that NonClient reads the real margins. With 1 pixel at the sides
    // and bottom and 30 at the top, a 320 by 240 form now gets a 318 by 209 client.
    FFramed = true;
    // The program's outer rectangle stands; the client takes what the real frame leaves of it.
    if (OuterSizeRules()) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TForm::SetCaption(const std::string& s) {
    TControl::SetCaption(s);
    FFrame->setWindowTitle(QString::fromStdString(s));
}

void TForm::SetColor(TColor c) {
    TControl::SetColor(c);
    QPalette p = FClient->palette();
    // Colours such as clBtnFace stand for a system colour, so they must be resolved before red,
    // green and blue are taken out.
    TColor rgb = ColorToRGB(c);
    p.setColor(QPalette::Window, QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    FClient->setPalette(p);
}

void TForm::SetBorderStyle(TFormBorderStyle b) {
    FBorderStyle = b;
    ApplyWindowFlags();
    // The outer size stays but the frame differs: by the metrics, going from bsSizeable to
    // bsDialog turns the client of a 320 by 240 form from 312 by 209 into 314 by 211.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TForm::SetFormStyle(TFormStyle s) {
    FFormStyle = s;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags f = Qt::Window;
    switch (FBorderStyle) {
        case bsNone: f |= Qt::FramelessWindowHint; break;
        case bsDialog: f |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
        case bsSingle:
            f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint;
            break;
        case bsToolWindow: case bsSizeToolWin: f |= Qt::Tool; break;
        case bsSizeable: break;
    }
    if (FFormStyle == fsStayOnTop || FOnTopWhileModal) f |= Qt::WindowStaysOnTopHint;
    if (FFrame->windowFlags() == f) return;
    // Read before the flags are set, because Qt hides the window then; a visible form would
    // otherwise vanish on a change of style.
    bool visible = FFrame->isVisible();
    // Qt makes the window anew, and the window manager frames it anew.
    FFramed = false;
    FFrame->setWindowFlags(f);
    if (visible) FFrame->show();
}

void TForm::SetMenu(TMainMenu* m) {
    FMenu = m;
    RebuildMenu();
}

void TForm::RebuildMenu() {
    if (!FMenu) {
        delete FMenuBar;
        FMenuBar = nullptr;
    } else {
        if (!FMenuBar) {
            FMenuBar = new QMenuBar(FFrame);
            // A native menu bar may live outside the window, where LayoutClient could not place it
            // or take its height.
            FMenuBar->setNativeMenuBar(false);
        }
        FMenu->Build(FMenuBar);
        FMenuBar->show();
    }
    // The client changes with the bar although the outer size does not, so the controls must be
    // aligned again here.
    LayoutClient();
    Realign();
}

TWinControl* TForm::ActiveControl() const {
    QWidget* f = QApplication::focusWidget();
    // The focus may be in another window of the program; this form then has no active control.
    if (!f || f->window() != FFrame) return nullptr;
    return dynamic_cast<TWinControl*>(TControl::FromWidget(f));
}

void TForm::SetActiveControl(TWinControl* c) {
    if (c && c->Widget()) c->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::CreateWindowAndRunOnCreate() {
    if (FCreated) return;
    FCreated = true;
    // Runs before the edge is made, since the extended style it leaves in Params decides whether
    // there is one.
    CreateParams(Params);
    if ((Params.ExStyle & WS_EX_CLIENTEDGE) && !FFrame->Edge) {
        auto* edge = new QFrame(FFrame);
        edge->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        edge->setLineWidth(2);
        // The edge is a later sibling of the client and would cover it if it were not put at the
        // bottom.
        edge->lower();
        FFrame->Edge = edge;
        edge->show();
        LayoutClient();
        Realign();
    }
    Fire(OnCreate, this);
}

void TForm::PlaceOnScreen() {
    // Only the first showing places the form; after that it comes back where it was left.
    if (FShownOnce) return;
    FShownOnce = true;
    if (Position == poScreenCenter || Position == poDesktopCenter || Position == poMainFormCenter ||
        Position == poOwnerFormCenter) {
        TRect area = Position == poDesktopCenter ? Screen->WorkAreaRect()
                                                 : Rect(0, 0, Screen->Width(), Screen->Height());
        // On a 1920 by 1080 screen a 320 by 240 form goes to (1920 - 320) / 2 = 800 and (1080 -
        // 240) / 2 = 420.
        SetBounds(area.Left + (area.Width() - FWidth) / 2, area.Top + (area.Height() - FHeight) / 2, FWidth, FHeight);
    }
}

void TForm::Show() {
    PlaceOnScreen();
    TControl::SetVisible(true);
    // The watch is set before the window is shown, so that it cannot miss the first expose.
    if (!FFramed) WhenFramed(FFrame, [this] { Framed(); });
    FFrame->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        FFrame->raise();
        FFrame->activateWindow();
    }
}

namespace {
// Ends a wait once the window is on the screen.
class TExposeWait : public QObject {
public:
    explicit TExposeWait(QEventLoop* loop) : Loop(loop) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // An expose event also comes when a window stops being exposed, so the state is checked as
        // well.
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) Loop->quit();
        return false;
    }
    QEventLoop* Loop;
};
}  // namespace

void TForm::Update() {
    // The window system puts a new window on the screen in its own time, and nothing can be
    // painted before: wait for that (the user's input waits too), at most a second.
    QWindow* w = FFrame->windowHandle();
    if (FFrame->isVisible() && w && !w->isExposed()) {
        QEventLoop wait;
        TExposeWait watch(&wait);
        w->installEventFilter(&watch);
        // Tied to the loop as its context: if the window appears sooner, the timer goes with the
        // loop and does not fire on a dead one.
        QTimer::singleShot(1000, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        w->removeEventFilter(&watch);
    }
    // Paints at once, where Qt's own update would only queue the painting.
    FFrame->repaint();
}

void TForm::Hide() {
    TControl::SetVisible(false);
    FFrame->hide();
    Fire(OnHide, this);
}

void TForm::WidgetShown() {
    Fire(OnShow, this);
}

void TForm::Activated(bool active) {
    TNotifyEvent h = active ? OnActivate : OnDeactivate;
    if (h) Dispatch([&] { h(this); });
}

bool TForm::CloseQuery() {
    bool can = true;
    if (OnCloseQuery) {
        // The handler is called through a copy, as in the other events here, so one that assigns a
        // new OnCloseQuery does not destroy the function that is running.
        TCloseQueryEvent h = OnCloseQuery;
        Dispatch([&] { h(this, can); });
    }
    return can;
}

void TForm::Close() {
    if (FClosing) return;
    // A modal form only gets its result here. ShowModal asks CloseQuery once its loop has ended,
    // so the question is not put twice.
    if (FModalLoop) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    // The action OnClose starts from and may change; caNone keeps the form open.
    TCloseAction action = (Application && Application->MainForm() == this) ? caFree : caHide;
    if (OnClose) {
        TCloseEvent h = OnClose;
        Dispatch([&] { h(this, action); });
    }
    if (action == caNone) return;
    // For the main form, whatever action is left other than caNone ends the program, even caHide.
    if (Application && Application->MainForm() == this) {
        FClosing = true;
        FFrame->hide();
        Application->Terminate();
        return;
    }
    if (action == caHide || action == caMinimize) {
        Hide();
    } else if (action == caFree) {
        FFrame->hide();
        // Close is often called from a handler of this very form, so the freeing waits until that
        // handler has returned.
        Release();
    }
}

bool TForm::CloseFromWindow() {
    // Once the main form is closing, its window must agree, or it would refuse a close that comes
    // with the quit.
    if (FClosing) return true;
    // The window stays; Close decides what happens to it.
    Close();
    return false;
}

void TForm::SetModalResult(TModalResult r) {
    FModalResult = r;
    // mrNone is stored but does not end the loop, so a button with that result leaves the form
    // open.
    if (FModalLoop && r != mrNone) FModalLoop->quit();
}

TModalResult TForm::ShowModal() {
    if (FModalLoop) throw Exception("Cannot make a visible window modal");
    FModalResult = mrNone;
    QEventLoop loop;
    // From here on Close and SetModalResult take the form for modal and end this loop instead of
    // hiding the form.
    FModalLoop = &loop;
    if (StayOnTopWindowShown(FFrame)) {
        FOnTopWhileModal = true;
        ApplyWindowFlags();
    }
    FFrame->setWindowModality(Qt::ApplicationModal);
    Show();
    QPointer<QWidget> alive = FFrame;
    // Goes round again whenever the loop ended without a result that stands: a CloseQuery that
    // refuses sets the result back to mrNone, and the form stays modal.
    while (FModalResult == mrNone && alive) {
        loop.exec();
        if (!alive) break;
        // The close box asks before the loop ends.
        if (FModalResult != mrNone) {
            if (!CloseQuery()) FModalResult = mrNone;
        }
    }
    // The form went away during the loop, so no member may be touched from here on.
    if (!alive) return mrCancel;
    // The loop is a local variable; a pointer left behind would have Close and the destructor quit
    // a loop that no longer exists.
    FModalLoop = nullptr;
    // Hidden while still modal: hiding a modal window is what unblocks the others, so the
    // modality may only go once the window is off the screen.
    Hide();
    FFrame->setWindowModality(Qt::NonModal);
    if (FOnTopWhileModal) {
        FOnTopWhileModal = false;
        ApplyWindowFlags();
    }
    return FModalResult;
}

void TForm::Release() {
    QPointer<QWidget> alive = FFrame;
    TForm* self = this;
    // Runs on a later pass of the event loop. The raw pointer is used only while the window still
    // exists, so a form freed in the meantime, or released twice, is not freed again.
    QTimer::singleShot(0, qApp, [alive, self] {
        if (alive) Free(self);
    });
}

// Offers a key to the menu, the form, the focused control, help and the character handlers, in
// that order, and returns true once one has taken it. Handlers take a key by setting it to 0. The
// menu is asked only with Ctrl or Alt held, so a plain F5 goes straight to the handlers.
bool TForm::KeyFromWindow(uint16_t key, TShiftState shift, char ch) {
    if (key && FMenu && (shift & (ssCtrl | ssAlt)) && FMenu->IsShortCut(ShortCut(key, shift))) return true;
    TWinControl* target = ActiveControl();
    uint16_t k = key;
    if (k && KeyPreview && OnKeyDown) {
        TKeyEvent h = OnKeyDown;
        Dispatch([&] { h(this, k, shift); });
        if (!k) return true;
    }
    if (k && target && target != this && target->OnKeyDown) {
        TKeyEvent h = target->OnKeyDown;
        Dispatch([&] { h(target, k, shift); });
        if (!k) return true;
    }
    // Walks from the focused control up through its parents to the first help context that is not
    // 0. F1 counts as taken even when none is found.
    if (k == VK_F1) {
        int ctx = 0;
        for (TControl* c = target ? static_cast<TControl*>(target) : this; c && !ctx; c = c->Parent())
            ctx = c->HelpContext;
        if (ctx) Application->HelpContext(ctx);
        return true;
    }
    if (ch) {
        char c = ch;
        if (KeyPreview && OnKeyPress) {
            TKeyPressEvent h = OnKeyPress;
            Dispatch([&] { h(this, c); });
            if (!c) return true;
        }
        if (target && target != this && target->OnKeyPress) {
            TKeyPressEvent h = target->OnKeyPress;
            Dispatch([&] { h(target, c); });
            if (!c) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
namespace {
// Runs once when the window is first on the screen, when the window manager's frame is known.
class TFrameWatch : public QObject {
public:
    // The window is the parent, so a window destroyed before it is ever exposed takes its watch
    // and the callback with it.
    TFrameWatch(QWindow* w, std::function<void()> then) : QObject(w), Then(std::move(then)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed() && Then) {
            // Emptied before the call: the callback may ask to wait again, and WhenFramed must not
            // hand its new work to this spent watch.
            auto then = std::move(Then);
            Then = nullptr;
            // The watch is still inside its own eventFilter, so it cannot be deleted on the spot.
            deleteLater();
            then();
        }
        return false;
    }
    std::function<void()> Then;
};
}  // namespace

void WhenFramed(QWidget* window, std::function<void()> then) {
    // Asking for the id makes Qt create the native window, so that there is a handle to watch even
    // before the first showing.
    window->winId();
    QWindow* w = window->windowHandle();
    if (!w) return;
    // A window waits for its frame once; a watch that has run is on its way out.
    for (QObject* c : w->children())
        if (auto* waiting = dynamic_cast<TFrameWatch*>(c); waiting && waiting->Then) {
            // The last caller wins, and the callback that was waiting is dropped. Nothing runs at
            // once for a window already on the screen either; it waits for the next expose.
            waiting->Then = std::move(then);
            return;
        }
    w->installEventFilter(new TFrameWatch(w, std::move(then)));
}

namespace {
// The frame of a window, or, while it has none yet, of a framed window of the program, which a new
// window will get too.
QMargins ExpectedFrame(QWidget* window) {
    QWindow* own = window->windowHandle();
    if (own && !own->frameMargins().isNull()) return own->frameMargins();
    for (QWindow* other : QGuiApplication::topLevelWindows())
        if (other != own && other->isExposed() && !other->frameMargins().isNull()) return other->frameMargins();
    // With no framed window to go by, the client itself goes to the point until the frame is
    // known.
    return QMargins();
}
}  // namespace

void MoveFrameTo(QWidget* window, TPoint p) {
    // Qt places a window by its frame only once it has seen that frame, by its client before. So the
    // client is placed, inside the frame the window has or will get: the same on every showing.
    const QPoint at(p.X, p.Y);
    window->winId();
    auto place = [window, at] {
        QMargins m = ExpectedFrame(window);
        // For the point (100, 100) and a frame of 1 at the left and 30 at the top, the client goes
        // to (101, 130).
        window->setGeometry(QRect(at + QPoint(m.left(), m.top()), window->size()));
    };
    place();
    // Once it is framed the frame is known for certain.
    QPointer<QWidget> alive = window;
    WhenFramed(window, [alive, place] {
        if (alive) place();
    });
}

// ---------------------------------------------------------------------------------------------
void TScreen::SetCursor(TCursor c) {
    // Qt stacks override cursors, so the whole stack is cleared before one is set; otherwise going
    // back to crDefault would uncover an older cursor.
    if (c == FCursor) return;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    FCursor = c;
    if (c != crDefault) QApplication::setOverrideCursor(QCursor(CursorShape(c)));
}

int TScreen::PixelsPerInch() const { return ScreenPixelsPerInch(); }
void TScreen::SetPixelsPerInch(int ppi) { SetScreenPixelsPerInch(ppi); }

int TScreen::Width() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 800;
}

int TScreen::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 600;
}

TRect TScreen::WorkAreaRect() const {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return Rect(0, 0, 800, 600);
    QRect g = s->availableGeometry();
    // The right and bottom edges lie just outside the area. QRect's right() would give 1919 for a
    // 1920 wide screen at 0, where this gives 1920.
    return Rect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void TScreen::GrabRect(const TRect& r, TBitmap& out) const {
    QImage shot(std::max(0, r.Width()), std::max(0, r.Height()), QImage::Format_RGB32);
    // Parts of the rectangle that lie on no screen stay black.
    shot.fill(Qt::black);
    if (!shot.isNull()) {
        // Each screen's own pixels: the window system composes what covers what.
        QPainter p(&shot);
        const QRect want(r.Left, r.Top, shot.width(), shot.height());
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect part = want.intersected(s->geometry());
            if (part.isEmpty()) continue;
            // The grab counts from the screen's own corner, the drawing from the wanted
            // rectangle's. With two screens 1920 wide side by side, a grab from 1900 to 1940 takes
            // 20 pixels at 1900 of the first and 20 at 0 of the second, drawn at 20.
            const QPoint at = part.topLeft() - s->geometry().topLeft();
            p.drawPixmap(part.topLeft() - want.topLeft(), s->grabWindow(0, at.x(), at.y(), part.width(), part.height()));
        }
    }
    BitmapFromImage(shot, out);
}

TForm* TScreen::ActiveForm() const {
    QWidget* w = QApplication::activeWindow();
    return w ? dynamic_cast<TForm*>(TControl::FromWidget(w)) : nullptr;
}

// The frame figures are constants that NonClient builds on, so changing one changes the client
// size of forms. An index not listed gives 0.
int GetSystemMetrics(int index) {
    QStyle* style = QApplication::style();
    switch (index) {
        case SM_CXSCREEN: return Screen ? Screen->Width() : 800;
        case SM_CYSCREEN: return Screen ? Screen->Height() : 600;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
        case SM_CYCAPTION: return 23;
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
        case SM_CYMENU: return 20;
        case SM_CXFRAME: case SM_CYFRAME: return 4;
        case SM_CXEDGE: case SM_CYEDGE: return 2;
        default: return 0;
    }
}

int GetDeviceCaps(const TCanvas* canvas, int index) {
    switch (index) {
        // A null canvas is allowed and stands for the screen's resolution; its width and height
        // are 0.
        case LOGPIXELSX: case LOGPIXELSY: return canvas ? canvas->PixelsPerInch() : ScreenPixelsPerInch();
        case HORZRES: return canvas ? canvas->Target()->Width() : 0;
        case VERTRES: return canvas ? canvas->Target()->Height() : 0;
        case RASTERCAPS: return RC_STRETCHDIB;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Keys, hints and tooltips for every window of the program.
class TAppFilter : public QObject {
public:
    explicit TAppFilter(TApplication* a) : App(a) {}
    bool eventFilter(QObject* o, QEvent* e) override;
    TApplication* App;
};

static TShiftState KeyShift(Qt::KeyboardModifiers m) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    return s;
}

// Sees each event before the widget it is meant for; returning true keeps it from that widget.
bool TAppFilter::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress: {
            auto* w = qobject_cast<QWidget*>(o);
            // Only the window's focus widget (or the window) sees a key once: act there.
            if (!w || (QApplication::focusWidget() && w != QApplication::focusWidget())) break;
            TForm* form = dynamic_cast<TForm*>(TControl::FromWidget(w->window()));
            if (!form) break;
            auto* k = static_cast<QKeyEvent*>(e);
            uint16_t vk = QtKeyToVirtualKey(k->key());
            QString t = k->text();
            // Only a single ASCII character counts: "a" gives 97, while an arrow key without text
            // gives 0, and KeyFromWindow then calls no OnKeyPress.
            char ch = (t.size() == 1 && t[0].unicode() < 128) ? char(t[0].unicode()) : 0;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ch = '\r';
            if (form->KeyFromWindow(vk, KeyShift(k->modifiers()), ch)) return true;
            break;
        }
        case QEvent::MouseMove:
        case QEvent::Enter: {
            // A widget that does not take a move hands it on to its parents, and entering a
            // widget enters its parents too: each of them names the deepest widget at the point.
            auto* w = qobject_cast<QWidget*>(o);
            if (!w) break;
            QPoint at;
            if (e->type() == QEvent::MouseMove)
                at = static_cast<QMouseEvent*>(e)->position().toPoint();
            else if (auto* enter = dynamic_cast<QEnterEvent*>(e))
                at = enter->position().toPoint();
            else
                at = QPoint(-1, -1);
            // A parent that gets the same move finds the same child, so SetHint sees no change and
            // OnHint does not fire again.
            if (QWidget* under = w->rect().contains(at) ? w->childAt(at) : nullptr) w = under;
            TControl* c = TControl::FromWidget(w);
            App->SetHint(c ? c->StatusHint() : std::string());
            break;
        }
        case QEvent::ToolTip: {
            auto* w = qobject_cast<QWidget*>(o);
            TControl* c = w ? TControl::FromWidget(w) : nullptr;
            if (!c) break;
            auto* h = static_cast<QHelpEvent*>(e);
            // Both the application's switch and the control's must be on for a tooltip to show.
            std::string tip = (App->ShowHint && c->ShowHint()) ? c->TooltipHint() : std::string();
            if (tip.empty())
                QToolTip::hideText();
            else
                QToolTip::showText(h->globalPos(), QString::fromStdString(tip), w);
            return true;
        }
        default:
            break;
    }
    return false;
}

TApplication::TApplication() : TComponent(nullptr) {
    FFilter = new TAppFilter(this);
    qApp->installEventFilter(FFilter);
    // The signal comes when the event loop has nothing left to do and is about to wait. The filter
    // is the context object, so deleting it also ends this connection.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, FFilter,
                     [this] {
                         if (!FInProcessMessages) DoIdle();
                     });
}

TApplication::~TApplication() {
    // The forms it owns go while it is still the application they ask for.
    DestroyComponents();
    if (qApp) qApp->removeEventFilter(FFilter);
    delete FFilter;
}

std::string TApplication::ExeName() const {
    if (!FExeName.empty()) return FExeName;
    return QCoreApplication::applicationFilePath().toStdString();
}

void TApplication::SetTitle(const std::string& t) {
    FTitle = t;
    SetMessageTitle(t);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QString::fromStdString(t));
}

void TApplication::SetHint(const std::string& h) {
    // Comes with every mouse move, so only a changed hint reaches the handler.
    if (h == FHint) return;
    FHint = h;
    Fire(OnHint, this);
}

int TApplication::Run() {
    // The loop below starts again if Qt leaves exec by itself, for instance after the last visible
    // window closes; only Terminate or the loss of the main form ends the run.
    if (FMainForm) FMainForm->Show();
    while (!FTerminated && FMainForm) QApplication::exec();
    return 0;
}

void TApplication::Terminate() {
    // Set before the quit, or Run would start the event loop once more.
    FTerminated = true;
    QApplication::quit();
}

void TApplication::ProcessMessages() {
    ++FProcessMessagesCount;
    // Calls can nest through the handlers they run; putting the old value back keeps an inner call
    // from turning idle work on while the outer one is still busy.
    bool was = FInProcessMessages;
    FInProcessMessages = true;
    if (ProcessMessagesHook) {
        auto hook = ProcessMessagesHook;
        Dispatch(hook);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FInProcessMessages = was;
}

void TApplication::DoIdle() {
    if (!OnIdle) return;
    bool done = true;
    auto h = OnIdle;
    Dispatch([&] { h(this, done); });
}

std::string TApplication::MessageWithStop(const std::string& m) {
    // "Disk full" becomes "Disk full.", while "Really?" and an empty message stay as they are. The
    // cast is needed because isalnum does not accept negative values, which the bytes of UTF-8
    // text can be.
    if (!m.empty() && std::isalnum(static_cast<unsigned char>(m.back()))) return m + ".";
    return m;
}

void TApplication::HandleException(const Exception& e) {
    if (OnException) {
        auto h = OnException;
        // A handler that throws falls through to the error box, so the first error is still shown.
        try {
            h(this, e);
            return;
        } catch (...) {
        }
    }
    ShowErrorBox(MessageWithStop(e.Message));
}

bool TApplication::HelpCommand(int command, int data) {
    // False means that there is no handler or that it did not take the command.
    if (!HelpHandler) return false;
    bool ok = false;
    auto h = HelpHandler;
    Dispatch([&] { ok = h(HelpFile, command, data); });
    return ok;
}

bool TApplication::HelpContext(int context) { return HelpCommand(HELP_CONTEXT, context); }

void InitForms() {
    if (Application) return;
    // Adding 0.5 rounds to the nearest whole number: 95.7 becomes 96.
    if (QScreen* s = QGuiApplication::primaryScreen()) SetScreenPixelsPerInch(int(s->logicalDotsPerInchY() + 0.5));
    Screen = new TScreen();
    Application = new TApplication();
}

void DoneForms() {
    // Goes before Screen, because the forms it owns take themselves off the screen's list as they
    // are destroyed.
    delete Application;
    Application = nullptr;
    delete Screen;
    Screen = nullptr;
}

int RunPlatform(int argc, char** argv, const std::function<int()>& body) {
    // Made first and destroyed last, since the objects of InitForms use it until DoneForms has
    // run.
    QApplication qt(argc, argv);
    InitForms();
    int status = body();
    DoneForms();
    return status;
}
