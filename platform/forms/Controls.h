// Components and controls: the base of every window element. Controls wrap Qt widgets; geometry,
// alignment, hints and events are ours.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"
#include "SysUtils.h"

class QWidget;
class QObject;
class QEvent;
class QMouseEvent;
class QFont;
class TWinControl;
class TPopupMenu;
class TAction;
class TForm;

// System colours: the high byte marks them; ColorToRGB gives the colour on this desktop.
constexpr TColor clScrollBar = TColor(0xFF000000u);
constexpr TColor clBackground = TColor(0xFF000001u);
constexpr TColor clWindow = TColor(0xFF000005u);
constexpr TColor clWindowText = TColor(0xFF000008u);
constexpr TColor clBtnFace = TColor(0xFF00000Fu);
constexpr TColor clBtnShadow = TColor(0xFF000010u);
constexpr TColor clGrayText = TColor(0xFF000011u);
constexpr TColor clBtnText = TColor(0xFF000012u);
constexpr TColor clBtnHighlight = TColor(0xFF000014u);
constexpr TColor clInfoBk = TColor(0xFF000018u);
constexpr TColor clHighlight = TColor(0xFF00000Du);
constexpr TColor clHighlightText = TColor(0xFF00000Eu);
TColor ColorToRGB(TColor c);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateBit { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = int;

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Runs an event handler; an exception that leaves it goes to the application's handler.
void Dispatch(const std::function<void()>& handler);
// Runs a notify event when one is set (a copy, so the handler may replace itself).
inline void Fire(const TNotifyEvent& event, TObject* sender) {
    if (!event) return;
    TNotifyEvent h = event;
    Dispatch([&] { h(sender); });
}

// A Qt mouse event's button and shift state as controls see them, for a control that forwards the
// events of an inner widget (a scroll area's viewport); false for a button controls do not know.
bool MouseButtonOf(const QMouseEvent* e, TMouseButton& button);
TShiftState MouseShiftOf(const QMouseEvent* e);

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    int Tag = 0;
    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int i) const { return FComponents[size_t(i)]; }
    TComponent* FindComponent(const std::string& name) const;
    // Called once the layout loader has set every property of the component.
    virtual void Loaded() {}
    // True while the layout loader builds the component: work that later values undo waits.
    bool Loading = false;
    // Runs before the destructors, while a derived object is still whole; Free calls it.
    virtual void BeforeDestruction() {}

protected:
    // Frees the owned components, newest first; derived destructors call it before tearing down.
    void DestroyComponents();

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;  // owned
};

// Destroys a component (nothing for nullptr): its BeforeDestruction, then its destructors. Every
// component that can have an OnDestroy goes this way, so the handler sees the whole object.
void Free(TComponent* c);

// Owns a component and frees it with Free.
struct TFreeComponent {
    void operator()(TComponent* c) const { Free(c); }
};
template <class T>
using TOwned = std::unique_ptr<T, TFreeComponent>;

struct TControlFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign a);

    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool v);

    std::string Hint;
    bool ShowHint() const;  // the own flag, or the parent's when ParentShowHint
    bool FShowHint = false;
    bool ParentShowHint = true;
    int HelpContext = 0;

    const std::string& Caption() const { return FCaption; }
    virtual void SetCaption(const std::string& s);

    TColor Color() const { return FColor; }
    virtual void SetColor(TColor c);
    bool ParentColor = false;

    TControlFont Font;
    bool ParentFont = true;
    // Applies Font to the widget (and children that take the parent's font).
    virtual void FontChanged();

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor c);

    TPopupMenu* PopupMenu = nullptr;
    TAction* Action() const { return FAction; }
    virtual void SetAction(TAction* a);
    void ForgetAction() { FAction = nullptr; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Repaints now / later.
    virtual void Invalidate();
    void Repaint();
    virtual void Update();
    void BringToFront();

    // Fires the control's click (the action's when it has one).
    virtual void Click();

    QWidget* Widget() const { return FWidget; }
    // The control a widget belongs to (walking up from child widgets), or nullptr.
    static TControl* FromWidget(const QWidget* w);
    // The form the control lives on.
    TForm* ParentForm() const;

    // Mouse and key entry points: the Qt glue calls these; tests may too.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DblClick();

    // The status-bar part of the hint of this control or its nearest parent with a hint.
    std::string StatusHint() const;
    std::string TooltipHint() const;

protected:
    // Each control creates its widget in its constructor and passes it here.
    void SetWidget(QWidget* w);
    virtual void BoundsChanged() {}
    void ApplyGeometry();
    void RequestAlign();  // the parent realigns its children
    void ApplyToolTip();
    QFont EffectiveQFont() const;
    // Whether left-button down+up inside fires OnClick (buttons handle it themselves).
    bool ClickOnMouseUp = false;

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TWinControl* FParent = nullptr;
    QWidget* FWidget = nullptr;

private:
    friend class TWinControl;
    friend class TControlGlue;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    std::string FCaption;
    TColor FColor = clBtnFace;
    TCursor FCursor = crDefault;
    TAction* FAction = nullptr;
    QObject* FGlue = nullptr;
    bool FMouseDownInside = false;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return int(FControls.size()); }
    TControl* Controls(int i) const { return FControls[size_t(i)]; }

    // Where children's widgets live (the client area).
    virtual QWidget* ClientWidget() const;
    int ClientWidth() const override;
    int ClientHeight() const override;

    // Children take top, bottom, left, right, then client from what remains, in creation order.
    void Realign();
    virtual TRect AlignArea() const { return ClientRect(); }
    // Suspends aligning while many children change (the layout loader).
    void DisableAlign() { ++FAlignLock; }
    void EnableAlign();

    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    int TabOrder = -1;
    bool TabStop = false;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnResize;

    void FontChanged() override;
    void SetEnabled(bool v) override;
    // Also the controls inside that paint every pixel of their own (paint boxes): a repaint of
    // the container alone would leave them out, and a window that covered them is then left on
    // the screen where they are.
    void Invalidate() override;
    // A child moved or changed size (a scroll box follows its extent).
    virtual void ChildBoundsChanged(TControl* child) {}

protected:
    void BoundsChanged() override;

private:
    friend class TControl;
    void InvalidateOpaqueInside();
    std::vector<TControl*> FControls;
    int FAlignLock = 0;
    bool FAlignPending = false;
};

// Where the mouse pointer is, in screen coordinates.
TPoint MouseCursorPos();

// Confines the mouse pointer to r (screen coordinates; Right and Bottom lie outside) until it is
// called with nullptr. Mouse events from beyond it reach the controls at its nearest edge, and the
// pointer is put back there where the window system lets a program move it.
void ClipCursor(const TRect* r);
// The rectangle the pointer is confined to; false while it is free.
bool CursorClipRect(TRect& r);

// Maps key codes: the virtual-key numbers the program uses.
constexpr uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33,
                   VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
                   VK_DELETE = 46, VK_F1 = 112;
uint16_t QtKeyToVirtualKey(int qtKey);

// Shortcuts: Ctrl + letter as the platform writes them ("Ctrl+F").
using TShortCut = uint16_t;
TShortCut ShortCut(uint16_t key, TShiftState shift);
TShortCut TextToShortCut(const std::string& text);
std::string ShortCutToText(TShortCut s);
