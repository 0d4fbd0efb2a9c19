/*
 * Sits between Qt and the program's control classes: Qt widgets draw and deliver input, while
 * ownership, layout, hints, fonts and event handlers are handled here. Qt events on a control's
 * widget pass through a filter, which turns them into MouseDown, Click, OnEnter and similar calls,
 * and handlers run inside Dispatch so their exceptions go to the Application object. Two trees run
 * side by side: owners destroy their components, parents position their controls. The control's
 * own fields hold its bounds and visibility and are copied to the widget once it has a parent, so
 * SetWidget has to come before SetParent. Cursor confinement, shortcut packing and key translation
 * stand apart as free functions, with the confinement also adjusting the mouse positions the
 * filter reports.
 */
#include "Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <strings.h>

#include "Forms.h"
#include "Menus.h"
#include "QtBridge.h"

// A colour without the full 0xFF high byte is already a real one and only loses that byte. A
// system colour is chosen by its low byte: clHighlight, 0xFF00000D, selects case 0x0D and gives
// RGB(0, 120, 215). Unlisted system numbers fall back to the button face grey.
TColor ColorToRGB(TColor c) {
    if ((uint32_t(c) & 0xFF000000u) != 0xFF000000u) return c & 0xFFFFFF;
    switch (uint32_t(c) & 0xFF) {
        case 0x00: return RGB(200, 200, 200);   // scroll bar
        case 0x01: return RGB(0, 128, 128);     // desktop
        case 0x05: return clWhite;              // window
        case 0x08: return clBlack;              // window text
        case 0x0D: return RGB(0, 120, 215);     // highlight
        case 0x0E: return clWhite;              // highlight text
        case 0x0F: return RGB(240, 240, 240);   // button face
        case 0x10: return RGB(160, 160, 160);   // button shadow
        case 0x11: return RGB(109, 109, 109);   // grey text
        case 0x12: return clBlack;              // button text
        case 0x14: return clWhite;              // button highlight
        case 0x18: return RGB(255, 255, 225);   // tooltip
        default: return RGB(240, 240, 240);
    }
}

// Handlers are often reached from inside Qt's event delivery, which exceptions must not cross, so
// they are caught here. A standard exception is wrapped in Exception first, because
// HandleException is given that type in both cases.
void Dispatch(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const Exception& e) {
        Application->HandleException(e);
    } catch (const std::exception& e) {
        Application->HandleException(Exception(e.what()));
    }
}

// ---------------------------------------------------------------------------------------------
TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    // Appending keeps FComponents in creation order, which DestroyComponents relies on to free the
    // newest first.
    if (owner) owner->FComponents.push_back(this);
}

// By the time this runs the derived parts are gone, so owned components that still need them must
// have been freed earlier through DestroyComponents. Unlinking from the owner keeps its list free
// of dead pointers.
TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner) {
        auto& v = FOwner->FComponents;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

// Each turn reads back() afresh instead of iterating, since a component being freed may free
// others and shrink the list. The loop ends only because the destructor removes the component from
// it.
void TComponent::DestroyComponents() {
    while (!FComponents.empty()) Free(FComponents.back());  // the destructor unlinks it
}

void Free(TComponent* c) {
    if (!c) return;
    c->BeforeDestruction();
    delete c;
}

// Searches directly owned components only, not what those own in turn. With duplicate names the
// earliest created one wins.
TComponent* TComponent::FindComponent(const std::string& name) const {
    // Names compare without regard to case, as the layouts' references do.
    for (TComponent* c : FComponents)
        if (c->Name.size() == name.size() && strcasecmp(c->Name.c_str(), name.c_str()) == 0) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Translates a widget's Qt events into the control's.
class TControlGlue : public QObject {
public:
    explicit TControlGlue(TControl* c) : Control(c) {}
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Not owned. The control deletes its glue in its own destructor, so this pointer stays valid
    // for the glue's life.
    TControl* Control;
};

// Combines modifier keys with the buttons held: Ctrl with the left button gives 4 + 8 = 12. Qt
// leaves the released button out of buttons(), so a left release arrives without ssLeft. The
// ssDouble bit is not produced here.
static TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// For a button controls do not know, returns false and leaves out untouched, so callers must test
// the result before using it.
static bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
        case Qt::LeftButton: out = mbLeft; return true;
        case Qt::RightButton: out = mbRight; return true;
        case Qt::MiddleButton: out = mbMiddle; return true;
        default: return false;
    }
}

bool MouseButtonOf(const QMouseEvent* e, TMouseButton& button) { return ButtonOf(e->button(), button); }
TShiftState MouseShiftOf(const QMouseEvent* e) { return ShiftOf(e->modifiers(), e->buttons()); }

// The pointer's confinement (ClipCursor).
static bool GCursorClipped = false;
// Meaningful only while GCursorClipped is true, and then never empty, because ClipCursor refuses
// empty rectangles.
static TRect GCursorClip;

// Right and Bottom lie outside the rectangle, hence the -1: with Left 100 and Right 200, an x of
// 250 becomes 199. std::clamp needs its low bound not above its high one, which the non-empty
// rectangle guarantees.
static QPoint ClipPoint(QPoint g) {
    return QPoint(std::clamp(g.x(), GCursorClip.Left, GCursorClip.Right - 1),
                  std::clamp(g.y(), GCursorClip.Top, GCursorClip.Bottom - 1));
}

void ClipCursor(const TRect* r) {
    // A null pointer and an empty or inverted rectangle both release the pointer.
    GCursorClipped = r && r->Right > r->Left && r->Bottom > r->Top;
    if (!GCursorClipped) return;
    GCursorClip = *r;
    QPoint at = QCursor::pos(), in = ClipPoint(at);
    if (in != at) QCursor::setPos(in);
}

bool CursorClipRect(TRect& r) {
    // r is written only when a confinement is active; otherwise the caller's value stays as it
    // was.
    if (GCursorClipped) r = GCursorClip;
    return GCursorClipped;
}

// A mouse event's position in the widget, pulled back inside the confinement when it lies beyond.
static QPoint MousePoint(QWidget* w, const QMouseEvent* m) {
    QPoint p = m->position().toPoint();
    if (!GCursorClipped) return p;
    // The confinement is in screen coordinates and the event in widget ones, so the point is
    // converted, clamped and converted back. Moving the pointer can raise another move event, but
    // that one lies inside and returns before setPos, so it does not repeat.
    QPoint g = w->mapToGlobal(p), in = ClipPoint(g);
    if (in == g) return p;
    QCursor::setPos(in);
    return w->mapFromGlobal(in);
}

bool TControlGlue::eventFilter(QObject* watched, QEvent* e) {
    // Events of other objects pass through untouched. Returning false at the end likewise lets the
    // widget do its own handling after the control's handlers have run.
    if (watched != Control->Widget()) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            // Filters see the mouse before Qt drops it for a disabled widget (or one on a disabled
            // parent): such a control takes no mouse input, and nothing behind it does either.
            if (!Control->Widget()->isEnabled()) return true;
            break;
        default:
            break;
    }
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            TMouseButton b;
            // An unknown button is not reported to the control, but the event still goes on to the
            // widget.
            if (!ButtonOf(m->button(), b)) break;
            QPoint p = MousePoint(Control->Widget(), m);
            Control->MouseDown(b, ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y());
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            QPoint p = MousePoint(Control->Widget(), m);
            Control->MouseMove(ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            TMouseButton b;
            if (!ButtonOf(m->button(), b)) break;
            QPoint p = MousePoint(Control->Widget(), m);
            Control->MouseUp(b, ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y());
            break;
        }
        // Qt sends this in place of the second press, so MouseDown is not called for it. The
        // release that follows finds FMouseDownInside already cleared and makes no second click.
        case QEvent::MouseButtonDblClick:
            Control->DblClick();
            break;
        case QEvent::FocusIn:
            if (auto* w = dynamic_cast<TWinControl*>(Control)) Fire(w->OnEnter, w);
            break;
        case QEvent::FocusOut:
            if (auto* w = dynamic_cast<TWinControl*>(Control)) Fire(w->OnExit, w);
            break;
        case QEvent::ContextMenu: {
            // Without an automatic menu the event continues on its normal Qt route. When one is
            // shown, true stops the event so that parents do not answer the same request.
            if (!Control->PopupMenu || !Control->PopupMenu->AutoPopup) break;
            auto* c = static_cast<QContextMenuEvent*>(e);
            // Set before Popup, so that code run by the menu can tell which control it was opened
            // for.
            Control->PopupMenu->PopupComponent = Control;
            Control->PopupMenu->Popup(c->globalPos().x(), c->globalPos().y());
            return true;
        }
        default:
            break;
    }
    return false;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    // The action and the parent both hold plain pointers to this control, so both links are cut
    // before anything else is torn down.
    if (FAction) FAction->RemoveClient(this);
    if (FParent) {
        auto& v = FParent->FControls;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    // FWidget is cleared first so that code reached during the teardown sees a control without a
    // widget. Deleting the glue removes the event filter, which keeps events raised by the
    // widget's destruction from reaching a half-destroyed control. The QPointer turns null if the
    // widget disappears in the meantime.
    QPointer<QWidget> w = FWidget;
    FWidget = nullptr;
    delete FGlue;
    if (w) {
        // An invalid QVariant removes the property, so FromWidget can no longer return this
        // control.
        w->setProperty("twcontrol", QVariant());
        delete w.data();
    }
}

// Needs a non-null widget, which the control from then on deletes in its destructor. The widget's
// current size becomes the control's starting size.
void TControl::SetWidget(QWidget* w) {
    FWidget = w;
    // Stores the control's address on the widget for FromWidget, which must read it under the same
    // property name and type.
    w->setProperty("twcontrol", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
    auto* glue = new TControlGlue(this);
    FGlue = glue;
    w->installEventFilter(glue);
    // Without tracking, Qt sends move events only while a button is held, and OnMouseMove would
    // miss plain hovering.
    w->setMouseTracking(true);
    FWidth = w->width();
    FHeight = w->height();
}

// Inner widgets carry no property of their own, so the walk upward finds the control that contains
// them. For example, the viewport inside a scroll area leads to the control wrapping that area.
TControl* TControl::FromWidget(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property("twcontrol");
        if (v.isValid()) return reinterpret_cast<TControl*>(v.value<quintptr>());
    }
    return nullptr;
}

// Climbs to the topmost control, and gives nullptr when that one is not a form, as for a control
// not yet placed on one.
TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->FParent) c = c->FParent;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) {
        auto& v = FParent->FControls;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // Done after the control has left the list, so the old siblings can take over its space.
        if (FAlign != alNone) FParent->Realign();
    }
    FParent = parent;
    if (!FWidget) return;
    if (parent) {
        parent->FControls.push_back(this);
        // Qt hides a widget when its parent changes, so visibility has to be applied again below.
        // Geometry does too, because bounds set while there was no parent were kept only in the
        // fields. FontChanged then picks up the new parent's font where ParentFont asks for it.
        FWidget->setParent(parent->ClientWidget());
        ApplyGeometry();
        FontChanged();
        FWidget->setVisible(FVisible);
        if (FAlign != alNone) RequestAlign();
    } else {
        FWidget->setParent(nullptr);
    }
}

// Negative sizes are cut to zero for Qt only; FWidth and FHeight keep the value they were given.
// Without a parent nothing is applied, and SetParent calls this later.
void TControl::ApplyGeometry() {
    if (FWidget && FParent) FWidget->setGeometry(FLeft, FTop, std::max(FWidth, 0), std::max(FHeight, 0));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    bool sized = width != FWidth || height != FHeight;
    bool moved = left != FLeft || top != FTop;
    // This early return also ends the recursion with Realign: an aligned control asks its parent
    // to realign, which calls SetBounds again, and the exchange stops once the bounds no longer
    // change.
    if (!sized && !moved) return;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // The fields and the widget are updated first, so that BoundsChanged and the parent's
    // callbacks already see the new bounds.
    ApplyGeometry();
    if (sized) BoundsChanged();
    if (FAlign != alNone) RequestAlign();
    if (FParent) FParent->ChildBoundsChanged(this);
}

TPoint TControl::ClientToScreen(TPoint p) const {
    if (!FWidget) return p;
    QPoint q = FWidget->mapToGlobal(QPoint(p.X, p.Y));
    return Point(q.x(), q.y());
}

TPoint TControl::ScreenToClient(TPoint p) const {
    if (!FWidget) return p;
    QPoint q = FWidget->mapFromGlobal(QPoint(p.X, p.Y));
    return Point(q.x(), q.y());
}

void TControl::SetAlign(TAlign a) {
    if (a == FAlign) return;
    FAlign = a;
    // Runs for alNone as well: the control keeps its last bounds while its siblings reclaim the
    // space it held.
    RequestAlign();
}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    // An unparented widget would appear as a window of its own, so the flag is only remembered and
    // SetParent applies it later.
    if (FWidget && FParent) FWidget->setVisible(v);
    // Hidden controls take no space in Realign, so both showing and hiding an aligned control move
    // its siblings.
    if (FAlign != alNone) RequestAlign();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return FWidget && FWidget->isVisible();
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    if (FWidget) FWidget->setEnabled(v);
    Invalidate();
}

// Walks up to the first control that does not follow its parent, or to the topmost one, and uses
// that control's own flag.
bool TControl::ShowHint() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->ParentShowHint || !c->FParent) return c->FShowHint;
    return false;
}

// Hints read "tooltip|status text", split at the first bar: "Save|Writes the file" gives "Writes
// the file" here and "Save" from TooltipPart. Without a bar, the whole text serves as both.
static std::string StatusPart(const std::string& h) {
    size_t bar = h.find('|');
    return bar == std::string::npos ? h : h.substr(bar + 1);
}

static std::string TooltipPart(const std::string& h) {
    size_t bar = h.find('|');
    return bar == std::string::npos ? h : h.substr(0, bar);
}

std::string TControl::StatusHint() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->Hint.empty()) return StatusPart(c->Hint);
    return std::string();
}

// The nearest control with a non-empty Hint decides, even when its tooltip part is empty: "|Writes
// the file" gives no tooltip, and the parents are not asked.
std::string TControl::TooltipHint() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->Hint.empty()) return TooltipPart(c->Hint);
    return std::string();
}

// Flag and text are looked up separately and may come from different ancestors. Hint and FShowHint
// are plain fields, so assigning them does not update the widget by itself. An empty string
// removes the tooltip.
void TControl::ApplyToolTip() {
    if (!FWidget) return;
    std::string tip = ShowHint() ? TooltipHint() : std::string();
    FWidget->setToolTip(QString::fromStdString(tip));
}

void TControl::SetCaption(const std::string& s) {
    // The same text again repaints nothing: pages set their stage caption on every frame.
    if (s == FCaption) return;
    FCaption = s;
    Invalidate();
}

void TControl::SetColor(TColor c) {
    FColor = c;
    // A colour set explicitly stops the control from counting as one that follows its parent's
    // colour.
    ParentColor = false;
    Invalidate();
}

QFont TControl::EffectiveQFont() const {
    return QFontFor(Font.Name, Font.Height, Font.Style, ScreenPixelsPerInch());
}

void TControl::FontChanged() {
    // A control that takes its parent's font holds a copy of it.
    if (ParentFont && FParent) Font = FParent->Font;
    // The parent's font is copied even while loading; only the widget update waits.
    if (Loading) return;
    if (FWidget) FWidget->setFont(EffectiveQFont());
    Invalidate();
}

static Qt::CursorShape ShapeOf(TCursor c) {
    switch (c) {
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeNESW: return Qt::SizeBDiagCursor;
        case crSizeNS: return Qt::SizeVerCursor;
        case crSizeNWSE: return Qt::SizeFDiagCursor;
        case crSizeWE: return Qt::SizeHorCursor;
        case crUpArrow: return Qt::UpArrowCursor;
        case crHourGlass: case crSQLWait: return Qt::WaitCursor;
        case crNo: case crNoDrop: return Qt::ForbiddenCursor;
        case crHSplit: return Qt::SplitHCursor;
        case crVSplit: return Qt::SplitVCursor;
        case crAppStart: return Qt::BusyCursor;
        case crHelp: return Qt::WhatsThisCursor;
        case crHandPoint: return Qt::PointingHandCursor;
        case crSizeAll: return Qt::SizeAllCursor;
        case crNone: return Qt::BlankCursor;
        case crDrag: return Qt::DragMoveCursor;
        case crMultiDrag: return Qt::DragCopyCursor;
        default: return Qt::ArrowCursor;
    }
}

Qt::CursorShape CursorShape(TCursor c) { return ShapeOf(c); }

void TControl::SetCursor(TCursor c) {
    FCursor = c;
    if (!FWidget) return;
    // crDefault lets the widget show its parent's cursor again, whereas crArrow forces an arrow
    // whatever the parent uses.
    if (c == crDefault)
        FWidget->unsetCursor();
    else
        FWidget->setCursor(ShapeOf(c));
}

void TControl::SetAction(TAction* a) {
    // The old action is unregistered first, so the control is listed only with the action it
    // points to. The action itself is not owned.
    if (FAction) FAction->RemoveClient(this);
    FAction = a;
    if (a) a->AddClient(this);
}

void TControl::Invalidate() {
    if (FWidget) FWidget->update();
}

void TControl::Repaint() {
    if (FWidget) FWidget->repaint();
}

void TControl::Update() {
    if (FWidget) FWidget->repaint();
}

void TControl::BringToFront() {
    if (FWidget) FWidget->raise();
}

void TControl::Click() {
    // The control's own OnClick takes precedence; the action runs only when no handler is set.
    if (FAction && OnClick == nullptr) {
        FAction->Execute();
        return;
    }
    Fire(OnClick, this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!FEnabled) return;
    // Remembered until the left button is released, so that MouseUp can tell a full click from a
    // release whose press began elsewhere.
    if (button == mbLeft) FMouseDownInside = true;
    if (OnMouseDown) {
        // The copy keeps the running function alive if the handler assigns OnMouseDown anew.
        TMouseEvent h = OnMouseDown;
        Dispatch([&] { h(this, button, shift, x, y); });
    }
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (!FEnabled) return;
    if (OnMouseMove) {
        TMouseMoveEvent h = OnMouseMove;
        Dispatch([&] { h(this, shift, x, y); });
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!FEnabled) return;
    // Decided before OnMouseUp runs, since that handler may resize the control. Qt also delivers
    // releases outside the widget that took the press, hence the bounds test: on a 75 by 25
    // control, (74, 24) clicks and (75, 10) does not.
    bool click = button == mbLeft && FMouseDownInside && x >= 0 && y >= 0 && x < FWidth && y < FHeight;
    if (button == mbLeft) FMouseDownInside = false;
    if (OnMouseUp) {
        TMouseEvent h = OnMouseUp;
        Dispatch([&] { h(this, button, shift, x, y); });
    }
    // The click comes after OnMouseUp, and only for controls that leave click detection to this
    // class.
    if (click && ClickOnMouseUp) Click();
}

void TControl::DblClick() {
    Fire(OnDblClick, this);
}

// ---------------------------------------------------------------------------------------------
TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Clears the children's parent pointers without destroying the controls, so one that outlives this
// parent does not try to remove itself from a list that no longer exists.
TWinControl::~TWinControl() {
    // Children's widgets belong to ours: let their controls go first.
    for (TControl* c : std::vector<TControl*>(FControls)) c->FParent = nullptr;
    FControls.clear();
}

QWidget* TWinControl::ClientWidget() const { return FWidget; }

int TWinControl::ClientWidth() const {
    QWidget* w = ClientWidget();
    // When the client area is the control's own widget, the field is used instead of the widget's
    // width, because ApplyGeometry leaves the widget alone until there is a parent.
    return w && w != FWidget ? w->width() : FWidth;
}

int TWinControl::ClientHeight() const {
    QWidget* w = ClientWidget();
    return w && w != FWidget ? w->height() : FHeight;
}

// Locks nest, so only the outermost call realigns, and only if a request came in meanwhile. An
// extra call cannot push the count below zero.
void TWinControl::EnableAlign() {
    if (FAlignLock > 0) --FAlignLock;
    if (FAlignLock == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
    if (FAlignLock > 0) {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    // Each pass cuts its strip from what the earlier ones left. In a 200 by 100 area, a top
    // control 20 high takes the full width, a left control 50 wide then gets 80 of height, and a
    // client control ends at (50, 20) with size 150 by 80.
    TRect area = AlignArea();
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : FControls) {
            // Within a pass the list order counts: the first alTop control is the uppermost, and
            // the first alBottom control the lowest.
            if (c->FAlign != pass || !c->FVisible) continue;
            switch (pass) {
                case alTop:
                    c->SetBounds(area.Left, area.Top, area.Width(), c->FHeight);
                    area.Top += c->FHeight;
                    break;
                case alBottom:
                    c->SetBounds(area.Left, area.Bottom - c->FHeight, area.Width(), c->FHeight);
                    area.Bottom -= c->FHeight;
                    break;
                case alLeft:
                    c->SetBounds(area.Left, area.Top, c->FWidth, area.Height());
                    area.Left += c->FWidth;
                    break;
                case alRight:
                    c->SetBounds(area.Right - c->FWidth, area.Top, c->FWidth, area.Height());
                    area.Right -= c->FWidth;
                    break;
                case alClient:
                    // The area is not reduced here, so several visible alClient controls share the
                    // same rectangle.
                    c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
                    break;
                case alNone:
                    break;
            }
        }
    }
}

void TWinControl::BoundsChanged() {
    // Children are placed before OnResize fires, so its handler sees the finished layout.
    Realign();
    Fire(OnResize, this);
}

// One hidden or disabled ancestor is enough to refuse focus, even if this control's own flags are
// set.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return FWidget != nullptr;
}

bool TWinControl::Focused() const { return FWidget && FWidget->hasFocus(); }

void TWinControl::SetFocus() {
    if (!FWidget) return;
    // A control without a widget is ignored silently, but a hidden or disabled one throws, so
    // callers unsure of the state should ask CanFocus first.
    if (!CanFocus()) throw Exception("Cannot focus a disabled or invisible window");
    FWidget->setFocus(Qt::OtherFocusReason);
}

void TWinControl::FontChanged() {
    // The own font must be settled first, because the children copy it from here; window controls
    // among them pass it on to their own children.
    TControl::FontChanged();
    for (TControl* c : FControls)
        if (c->ParentFont) c->FontChanged();
}

void TWinControl::SetEnabled(bool v) { TControl::SetEnabled(v); }

void TWinControl::Invalidate() {
    TControl::Invalidate();
    InvalidateOpaqueInside();
}

void TWinControl::InvalidateOpaqueInside() {
    for (TControl* c : FControls) {
        // An opaque child is invalidated itself. Other containers are only searched, since the
        // outer repaint already covers them while opaque controls deeper inside would still be
        // missed.
        if (c->FWidget && c->FWidget->testAttribute(Qt::WA_OpaquePaintEvent))
            c->Invalidate();
        else if (auto* w = dynamic_cast<TWinControl*>(c))
            w->InvalidateOpaqueInside();
    }
}

TPoint MouseCursorPos() {
    QPoint p = QCursor::pos();
    return Point(p.x(), p.y());
}

// ---------------------------------------------------------------------------------------------
uint16_t QtKeyToVirtualKey(int k) {
    // Qt numbers letters, digits and function keys consecutively, so an offset is enough: F5 gives
    // 112 + 4 = 116. Keys without a mapping give 0.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return uint16_t('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return uint16_t('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return uint16_t(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab: return VK_TAB;
        case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Delete: return VK_DELETE;
        default: return 0;
    }
}

// Key in the low byte, the modifiers in the high bits, as the platform packs them.
constexpr uint16_t scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

// Ctrl with 'F' (0x46) gives 0x4046. Mouse button bits in shift are ignored.
TShortCut ShortCut(uint16_t key, TShiftState shift) {
    uint16_t s = key & 0xFF;
    if (shift & ssShift) s |= scShift;
    if (shift & ssCtrl) s |= scCtrl;
    if (shift & ssAlt) s |= scAlt;
    return s;
}

TShortCut TextToShortCut(const std::string& text) {
    std::string t = LowerCase(text);
    TShiftState shift = 0;
    // Strips modifier prefixes in whatever order they come: "Ctrl+Shift+S" leaves "s" and packs to
    // 0x6053.
    for (;;) {
        if (t.rfind("ctrl+", 0) == 0) { shift |= ssCtrl; t.erase(0, 5); }
        else if (t.rfind("shift+", 0) == 0) { shift |= ssShift; t.erase(0, 6); }
        else if (t.rfind("alt+", 0) == 0) { shift |= ssAlt; t.erase(0, 4); }
        else break;
    }
    // Letters are stored in upper case because lower-case codes overlap the function keys: 'p' is
    // 112, the same as VK_F1.
    if (t.size() == 1 && std::isalnum(static_cast<unsigned char>(t[0])))
        return ShortCut(uint16_t(std::toupper(static_cast<unsigned char>(t[0]))), shift);
    if (t.size() >= 2 && t[0] == 'f') {
        int n = std::atoi(t.c_str() + 1);
        if (n >= 1 && n <= 24) return ShortCut(uint16_t(VK_F1 + n - 1), shift);
    }
    // Zero means no shortcut, and is the result for key names not handled above and for function
    // keys outside 1 to 24. ShortCutToText turns it back into an empty string.
    return 0;
}

std::string ShortCutToText(TShortCut s) {
    if (!s) return std::string();
    std::string t;
    // The modifier order is fixed, so "Ctrl+Shift+S" comes back as "Shift+Ctrl+S", which parses to
    // the same value.
    if (s & scShift) t += "Shift+";
    if (s & scCtrl) t += "Ctrl+";
    if (s & scAlt) t += "Alt+";
    int key = s & 0xFF;
    // Function keys are tested before the code is taken as a character: 116 becomes "F5", not 't'.
    if (key >= VK_F1 && key < VK_F1 + 24)
        t += "F" + std::to_string(key - VK_F1 + 1);
    else
        t += char(key);
    return t;
}
