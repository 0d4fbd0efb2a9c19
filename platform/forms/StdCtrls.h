// The controls the windows are built from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Picture.h"

class QWidget;
class QScrollBar;
class QSlider;
class QTabBar;
class QScrollArea;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class TPopupMenu;
class TPaintWidget;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBorderStyle { bsNoBorder, bsSingleBorder };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A control that paints itself (labels, shapes, bevels, panels, pictures, buttons).
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    // Draws the control; painter is the widget's QPainter.
    virtual void Paint(class QPainter& painter) {}
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool t);
    void SetColor(TColor c) override;

protected:
    TPaintWidget* PaintWidget() const { return FPaint; }

private:
    TPaintWidget* FPaint;
    bool FTransparent = false;
    friend class TPaintWidget;
};

class TLabel : public TCustomControl {
public:
    explicit TLabel(TComponent* owner);
    void SetCaption(const std::string& s) override;
    bool AutoSize = true;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    void Paint(QPainter& p) override;
    void FontChanged() override;
    void Loaded() override { AdjustSize(); }
    void AdjustSize();
};

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
    TBevelCut BevelOuter = bvRaised;
    TBevelCut BevelInner = bvNone;
    int BevelWidth = 1;
    TBorderStyle BorderStyle = bsNoBorder;
    TAlignment Alignment = taCenter;
    void Paint(QPainter& p) override;
    TRect AlignArea() const override;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TCustomControl {
public:
    explicit TShape(TComponent* owner);
    TShapeType Shape = stRectangle;
    TPen Pen;
    TBrush Brush;
    void Paint(QPainter& p) override;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TCustomControl {
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
    void Paint(QPainter& p) override;
};

class TImage : public TCustomControl {
public:
    explicit TImage(TComponent* owner);
    TPicture* Picture() { return &FPicture; }
    // Call after changing the picture so the control resizes (AutoSize) and repaints.
    void PictureChanged();
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    // The picture's bitmap, made when the picture is not one (for drawing on it).
    TCanvas* Canvas();
    void Paint(QPainter& p) override;

private:
    TPicture FPicture;
};

// A drawing surface with a backing bitmap: drawing shows at the next repaint, which taking the
// canvas asks for; OnPaint runs only when the window system asks for a repaint (shown, resized,
// invalidated).
class TPaintBox : public TCustomControl {
public:
    explicit TPaintBox(TComponent* owner);
    TCanvas* Canvas();
    TBitmap& Buffer() { return FBuffer; }
    TNotifyEvent OnPaint;
    void Invalidate() override;
    void Paint(QPainter& p) override;
    int PaintCount() const { return FPaintCount; }

protected:
    void BoundsChanged() override;

private:
    TBitmap FBuffer;
    bool FNeedsPaint = true;
    bool FPainting = false;
    int FPaintCount = 0;
};

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TCustomControl {
public:
    explicit TSpeedButton(TComponent* owner);
    // Normal, disabled (and more) images side by side; bottom-left pixel transparent.
    void SetGlyph(const TBitmap* b);
    const TBitmap& Glyph() const { return FGlyph; }
    int NumGlyphs = 1;
    TButtonLayout Layout = blGlyphLeft;
    int Spacing = 4;
    int Margin = -1;
    bool Flat = false;
    bool Down = false;
    int GroupIndex = 0;
    bool AllowAllUp = false;
    // A drop-down button opens this menu below itself when pressed.
    TPopupMenu* DropdownMenu = nullptr;
    void SetEnabled(bool v) override;
    void Paint(QPainter& p) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    bool Hot = false;

private:
    TBitmap FGlyph;
    bool FPressed = false;
};

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind k);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetMin(int v) { SetParams(FPosition, v, FMax); }
    void SetMax(int v) { SetParams(FPosition, FMin, v); }
    int Position() const { return FPosition; }
    // Clamps to Min..Max; OnChange runs only when the value changes.
    void SetPosition(int v);
    void SetParams(int position, int min, int max);
    int SmallChange() const { return FSmall; }
    int LargeChange() const { return FLarge; }
    void SetSmallChange(int v);
    void SetLargeChange(int v);
    TNotifyEvent OnChange;
    QScrollBar* Bar() const { return FBar; }

private:
    QScrollBar* FBar;
    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0, FMax = 100, FPosition = 0, FSmall = 1, FLarge = 1;
    void Sync();
};

enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetMin(int v);
    void SetMax(int v);
    int Position() const { return FPosition; }
    // Clamps to Min..Max; OnChange runs only when the value changes.
    void SetPosition(int v);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int f);
    TTickMark TickMarks = tmBottomRight;
    TTickStyle TickStyle = tsAuto;
    TNotifyEvent OnChange;
    QSlider* Slider() const { return FSlider; }
    void Loaded() override;

private:
    QSlider* FSlider;
    int FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1;
    void Sync();
};

class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* owner);
    bool SimplePanel = true;
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& s);
    void Paint(QPainter& p) override;

private:
    std::string FSimpleText;
};

// A box whose client area scrolls over its children.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner);
    QWidget* ClientWidget() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    bool HorzScrollBarVisible = true;
    bool VertScrollBarVisible = true;
    void Loaded() override;
    TBorderStyle BorderStyle = bsSingleBorder;
    // The scroll offset of the content (tests read it).
    int VertScrollPosition() const;
    bool VertScrollBarShowing() const;
    void SetColor(TColor c) override;
    void ChildBoundsChanged(TControl*) override { UpdateRange(); }

protected:
    void BoundsChanged() override;

private:
    QScrollArea* FArea;
    QWidget* FContent;
    void UpdateRange();
    friend class TScrollContent;
    friend class TViewportWatch;
};

class TSplitter : public TCustomControl {
public:
    explicit TSplitter(TComponent* owner);
    int MinSize = 30;
    void Paint(QPainter& p) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TControl* Neighbour() const;
    bool FDragging = false;
    int FDownX = 0, FDownY = 0, FStartSize = 0;
};

class TPageControl;

class TTabSheet : public TCustomControl {
public:
    explicit TTabSheet(TComponent* owner);
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* pc);
    bool TabVisible = true;
    int PageIndex() const;

private:
    TPageControl* FPageControl = nullptr;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    int PageCount() const { return int(FPages.size()); }
    TTabSheet* Pages(int i) const { return FPages[size_t(i)]; }
    TTabSheet* ActivePage() const { return FActive; }
    // Setting the page from code runs no OnChange; a user's tab click does.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    bool MultiLine = false;
    TNotifyEvent OnChange;
    // The user picks a tab (the Qt glue and tests call this).
    void SelectPageByUser(TTabSheet* page);
    TRect AlignArea() const override;
    void Loaded() override;

private:
    friend class TTabSheet;
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActive = nullptr;
    QTabBar* FTabs;
    void SyncTabs();
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TTabControl : public TWinControl {
public:
    explicit TTabControl(TComponent* owner);
    // The tab captions; call TabsChanged after editing them.
    std::vector<std::string> Tabs;
    void TabsChanged();
    int TabIndex() const { return FTabIndex; }
    // From code: no OnChange.
    void SetTabIndex(int i);
    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    // The user clicks tab i (the Qt glue and tests call this): OnChanging, the change, OnChange.
    void SelectTabByUser(int i);
    // The tab at a point of the control, or -1.
    int IndexOfTabAt(int x, int y) const;
    TRect TabRect(int i) const;
    QTabBar* Bar() const { return FBar; }
    void Loaded() override { TabsChanged(); }

private:
    QTabBar* FBar;
    int FTabIndex = -1;
    bool FSyncing = false;
};

class TCheckListBox : public TWinControl {
public:
    explicit TCheckListBox(TComponent* owner);
    int Count() const { return int(FItems.size()); }
    void Clear();
    int Add(const std::string& s, TObject* object = nullptr);
    const std::string& Item(int i) const { return FItems[size_t(i)].Text; }
    TObject* Object(int i) const { return FItems[size_t(i)].Object; }
    bool Checked(int i) const { return FItems[size_t(i)].Checked; }
    void SetChecked(int i, bool v);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int i);
    TNotifyEvent OnClickCheck;
    // The user toggles item i's box (the Qt glue and tests call this).
    void ToggleByUser(int i);
    QListWidget* List() const { return FList; }
    // Every row this many pixels high (0: the font's own height).
    int ItemHeight = 0;
    // Kept from the layout: Qt's list already scrolls by whole items.
    bool IntegralHeight = false;
    void Loaded() override;

private:
    struct Entry {
        std::string Text;
        TObject* Object = nullptr;
        bool Checked = false;
    };
    std::vector<Entry> FItems;
    int FItemIndex = -1;
    QListWidget* FList;
    bool FSyncing = false;
    void Sync(int i);
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    std::string Text() const;
    void SetText(const std::string& s);
    void Clear() { SetText(std::string()); }
    bool ReadOnly = false;
    bool WordWrap = true;
    // Scroll bars that always show.
    TScrollStyle ScrollBars = ssNone;
    void Loaded() override;

private:
    QPlainTextEdit* FEdit;
};

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetMin(int v);
    void SetMax(int v);
    int Position() const { return FPosition; }
    void SetPosition(int v);
    QProgressBar* Bar() const { return FBar; }

private:
    QProgressBar* FBar;
    int FMin = 0, FMax = 100, FPosition = 0;
    void Sync();
};
