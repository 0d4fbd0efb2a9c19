/*
 * Implements the standard controls over Qt in two ways. Labels, panels, shapes, images, paint
 * boxes, speed buttons and the like draw themselves: their shared TPaintWidget receives Qt's paint
 * events, fills the background and calls the control's Paint. Scroll bars, track bars, tabs, lists
 * and memos wrap a native Qt widget instead. Most of those keep their own copy of the state and
 * push it to the widget with signals blocked or a syncing flag set, so that a signal getting
 * through stands for a user's action and leads to the control's event. Loaded methods apply plain
 * properties to the widgets.
 */
#include "StdCtrls.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

#include "Forms.h"
#include "Menus.h"
#include "QtBridge.h"

namespace {

// ColorToRGB comes first because colours such as clBtnShadow are symbolic system colours that have
// to be resolved to real ones.
QColor QtColor(TColor c) { return ToQColor(ColorToRGB(c)); }

// The colour a control shows: its own, or its parent's when it takes that.
TColor EffectiveColor(const TControl* c) {
    while (c->ParentColor && c->Parent()) c = c->Parent();
    // The walk ends at the first control that has a colour of its own or no parent, so a topmost
    // control with ParentColor set still yields its own Color.
    return c->Color();
}

// Draws a frame one pixel thick on the outermost pixels of r, since QRect's right and bottom are
// inclusive. The second colour is drawn last and so owns the top right and bottom left corners.
void Frame3D(QPainter& p, QRect r, TColor topLeft, TColor bottomRight) {
    p.setPen(QtColor(topLeft));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(QtColor(bottomRight));
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// Draws width nested rings and shrinks r by one pixel per ring, so a following call continues
// inside this one: width 2 turns 100 x 40 into 96 x 36. A cut that is neither lowered, raised nor
// bvNone draws nothing but still takes up its width.
void Bevel(QPainter& p, QRect& r, TBevelCut cut, int width) {
    if (cut == bvNone) return;
    for (int i = 0; i < width; ++i) {
        if (cut == bvLowered)
            Frame3D(p, r, clBtnShadow, clBtnHighlight);
        else if (cut == bvRaised)
            Frame3D(p, r, clBtnHighlight, clBtnShadow);
        r.adjust(1, 1, -1, -1);
    }
}

// A grey embossed copy of a glyph for the disabled state.
QImage DisabledImage(const QImage& img) {
    QImage out(img.size(), QImage::Format_ARGB32);
    out.fill(0);
    QColor hi = QtColor(clBtnHighlight), sh = QtColor(clBtnShadow);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb p = img.pixel(x, y);
            // Transparent pixels and light ones, with a grey value above 192, stay clear in the
            // result; the darker ones form the embossed shape.
            if (!qAlpha(p) || qGray(p) > 192) continue;
            out.setPixel(x, y, sh.rgb());
            // The highlight goes one pixel down and right, and just where the source is
            // transparent. The loop skips such pixels when it reaches them, so a highlight is not
            // painted over later.
            if (x + 1 < out.width() && y + 1 < out.height() && !qAlpha(img.pixel(x + 1, y + 1)))
                out.setPixel(x + 1, y + 1, hi.rgb());
        }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
class TPaintWidget : public QWidget {
public:
    explicit TPaintWidget(TCustomControl* c) : Control(c) {}
    TCustomControl* Control;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A transparent control skips the fill, which leaves what its parent painted visible
        // behind it.
        if (!Control->Transparent()) p.fillRect(rect(), QtColor(EffectiveColor(Control)));
        Dispatch([&] { Control->Paint(p); });
    }
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        // A paint box that becomes visible gets its buffer marked stale, so OnPaint runs again
        // instead of an old picture being copied.
        if (auto* box = dynamic_cast<TPaintBox*>(Control)) box->Invalidate();
    }
    void enterEvent(QEnterEvent* e) override {
        QWidget::enterEvent(e);
        // Hot matters to flat speed buttons, which show their raised frame just while the mouse is
        // over them.
        if (auto* b = dynamic_cast<TSpeedButton*>(Control)) {
            b->Hot = true;
            update();
        }
    }
    void leaveEvent(QEvent* e) override {
        QWidget::leaveEvent(e);
        if (auto* b = dynamic_cast<TSpeedButton*>(Control)) {
            b->Hot = false;
            update();
        }
    }
};

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {
    // The widget's constructor stores the pointer and calls nothing on it, which matters because
    // the derived control is not built yet.
    FPaint = new TPaintWidget(this);
    SetWidget(FPaint);
}

void TCustomControl::SetTransparent(bool t) {
    FTransparent = t;
    Invalidate();
}

void TCustomControl::SetColor(TColor c) { TControl::SetColor(c); }

// ---------------------------------------------------------------------------------------------
TLabel::TLabel(TComponent* owner) : TCustomControl(owner) {
    // The background then comes from EffectiveColor's walk up the parents, so the label blends
    // into its container.
    ParentColor = true;
    ClickOnMouseUp = true;
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetCaption(const std::string& s) {
    // An unchanged caption returns early. A new one has to be stored before AdjustSize, which
    // measures Caption().
    if (s == Caption()) return;
    TControl::SetCaption(s);
    AdjustSize();
}

void TLabel::FontChanged() {
    TCustomControl::FontChanged();
    AdjustSize();
}

// Fits the label to its text: the widest line gives the width, and the line count times ascent
// plus descent gives the height, without extra leading. With ascent 11 and descent 3, two lines
// take 28 pixels. An empty caption still counts as one line, giving width 0 and the height of one
// line. Wrapping labels keep their size, because their width is an input to the layout.
void TLabel::AdjustSize() {
    if (!AutoSize || WordWrap || !FWidget || Loading) return;
    QFontMetrics m(EffectiveQFont());
    QStringList lines = QString::fromStdString(StripAccel(Caption())).split('\n');
    int w = 0;
    for (const QString& l : lines) w = std::max(w, m.horizontalAdvance(l));
    // Left and top stay put, so the label grows to the right and downwards whatever its Alignment.
    SetBounds(FLeft, FTop, w, int(lines.size()) * (m.ascent() + m.descent()));
}

// Uses the same font and the same StripAccel text as AdjustSize; if the two differed, an
// auto-sized label would clip its text or leave a gap.
void TLabel::Paint(QPainter& p) {
    p.setFont(EffectiveQFont());
    TColor c = Enabled() ? Font.Color : clGrayText;
    p.setPen(QtColor(c));
    int flags = Qt::AlignTop | (Alignment == taCenter ? Qt::AlignHCenter : Alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    if (WordWrap) flags |= Qt::TextWordWrap;
    p.drawText(QRect(0, 0, Width(), Height()), flags, QString::fromStdString(StripAccel(Caption())));
}

// ---------------------------------------------------------------------------------------------
TPanel::TPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

// The area left for aligned children, inside the border and both bevels. A 185 x 41 panel with one
// bevel of width 1 and a single border has an inset of 1 + 0 + 1 = 2 and returns (2, 2, 183, 39),
// right and bottom being exclusive.
TRect TPanel::AlignArea() const {
    int inset = (BevelOuter != bvNone ? BevelWidth : 0) + (BevelInner != bvNone ? BevelWidth : 0) +
                (BorderStyle == bsSingleBorder ? 1 : 0);
    return Rect(inset, inset, ClientWidth() - inset, ClientHeight() - inset);
}

void TPanel::Paint(QPainter& p) {
    QRect r(0, 0, Width(), Height());
    if (BorderStyle == bsSingleBorder) {
        p.setPen(Qt::black);
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, so both are reduced by one to keep the border inside the control.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    QRect inner = r.adjusted(0, 0, -1, -1);
    Bevel(p, inner, BevelOuter, BevelWidth);
    // Follows the outer bevel because that call has already shrunk inner, which puts this ring
    // inside it.
    Bevel(p, inner, BevelInner, BevelWidth);
    if (!Caption().empty()) {
        p.setFont(EffectiveQFont());
        p.setPen(QtColor(Font.Color));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignHCenter, QString::fromStdString(StripAccel(Caption())));
    }
}

// ---------------------------------------------------------------------------------------------
TShape::TShape(TComponent* owner) : TCustomControl(owner) {
    SetTransparent(true);
    SetBounds(0, 0, 65, 65);
}

void TShape::Paint(QPainter& p) {
    // A visible pen is at least one pixel wide; a clear pen counts as zero, so it takes no room in
    // the geometry below.
    int pw = Pen.Style == psClear ? 0 : std::max(1, Pen.Width);
    if (Pen.Style == psClear)
        p.setPen(Qt::NoPen);
    else
        p.setPen(QPen(QtColor(Pen.Color), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (Brush.Style == bsClear)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(QtColor(Brush.Color()));
    // Qt centres a stroke on the outline, so the shape is inset by half the pen to stay inside the
    // control. At width 65 with a pen of 3, x is 1 and w is 62: the strokes centre on 1 and 63 and
    // cover pixels 0 to 64.
    int x = pw / 2, y = pw / 2, w = Width() - pw, h = Height() - pw;
    if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
        // The equal-sided shapes use the shorter side and are centred along the longer one: 64 x
        // 40 gives a side of 40 and moves x by 12.
        int s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    // Without a pen each side is one pixel shorter, and the lower limit of 0 keeps a control
    // smaller than its pen from producing negative sizes.
    QRect r(x, y, std::max(0, w - (pw ? 0 : 1)), std::max(0, h - (pw ? 0 : 1)));
    switch (Shape) {
        case stRectangle: case stSquare: p.drawRect(r); break;
        // The corner radius is a quarter of the shorter side, so a 40-pixel side gets a radius of
        // 10.
        case stRoundRect: case stRoundSquare: p.drawRoundedRect(r, std::min(w, h) / 4.0, std::min(w, h) / 4.0); break;
        case stEllipse: case stCircle: p.drawEllipse(r); break;
    }
}

TBevel::TBevel(TComponent* owner) : TCustomControl(owner) {
    SetTransparent(true);
    SetBounds(0, 0, 50, 50);
}

void TBevel::Paint(QPainter& p) {
    // Lowered and raised differ just in which of the two colours comes first, so each shape below
    // is written once.
    TColor a = Style == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor b = Style == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = Width() - 1, h = Height() - 1;
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        p.setPen(QtColor(c));
        p.drawLine(x1, y1, x2, y2);
    };
    switch (Shape) {
        case bsBox: Frame3D(p, QRect(0, 0, w + 1, h + 1), a, b); break;
        case bsFrame:
            // Two one-colour frames, the second moved one pixel right and down, leave a light and
            // a dark line side by side, which reads as a groove or a ridge. Both are one pixel
            // smaller than the control so that the moved one still fits.
            Frame3D(p, QRect(0, 0, w, h), a, a);
            Frame3D(p, QRect(1, 1, w, h), b, b);
            break;
        case bsTopLine: line(a, 0, 0, w, 0); line(b, 0, 1, w, 1); break;
        // w and h are the last pixel positions, not sizes, so the pair of lines fills the bottom
        // two rows, h - 1 and h.
        case bsBottomLine: line(a, 0, h - 1, w, h - 1); line(b, 0, h, w, h); break;
        case bsLeftLine: line(a, 0, 0, 0, h); line(b, 1, 0, 1, h); break;
        case bsRightLine: line(a, w - 1, 0, w - 1, h); line(b, w, 0, w, h); break;
        case bsSpacer: break;
    }
}

// ---------------------------------------------------------------------------------------------
TImage::TImage(TComponent* owner) : TCustomControl(owner) {
    SetTransparent(true);
    ClickOnMouseUp = true;
    SetBounds(0, 0, 105, 105);
}

void TImage::PictureChanged() {
    // An empty picture leaves the size alone; otherwise clearing the picture would collapse the
    // control to nothing.
    if (AutoSize && !FPicture.Empty()) SetBounds(FLeft, FTop, FPicture.Width(), FPicture.Height());
    Invalidate();
}

TCanvas* TImage::Canvas() {
    // Drawing needs a bitmap, so any other graphic is converted and the result replaces it in the
    // picture for good: a metafile is no longer one after this call. With no graphic at all, a
    // bitmap of the control's size is created.
    if (!FPicture.Bitmap()) {
        auto b = std::make_unique<TBitmap>();
        if (FPicture.Graphic())
            b->Assign(*FPicture.Graphic());
        else
            b->SetSize(Width(), Height());
        FPicture.SetGraphic(std::move(b));
    }
    Invalidate();
    return FPicture.Bitmap()->Canvas();
}

void TImage::Paint(QPainter& p) {
    TGraphic* g = FPicture.Graphic();
    if (!g || g->Empty()) return;
    if (dynamic_cast<const TMetafile*>(g)) {
        // A metafile is played at the size it is shown at, and only where the control shows it:
        // its own declared size may be far larger than the box.
        QRect r(0, 0, g->Width(), g->Height());
        if (Stretch)
            r = QRect(0, 0, Width(), Height());
        else if (Center)
            r.moveTo((Width() - g->Width()) / 2, (Height() - g->Height()) / 2);
        // The scratch bitmap covers just the part inside the control, so its memory is bounded by
        // the box and not by the metafile.
        const QRect visible = r & QRect(0, 0, Width(), Height());
        if (visible.isEmpty()) return;
        TBitmap played(visible.width(), visible.height());
        // The target is given relative to the visible part. A 300 x 300 metafile centred in a 100
        // x 100 box starts at -100, so it is played into (-100, -100, 200, 200). The + 1 turns
        // QRect's inclusive edges into exclusive ones.
        g->Draw(*played.Canvas(), Rect(r.left() - visible.left(), r.top() - visible.top(),
                                       r.right() + 1 - visible.left(), r.bottom() + 1 - visible.top()));
        p.drawImage(visible, ImageView(played));
        return;
    }
    // Declared out here because b may point at it until the image is drawn at the end.
    TBitmap shown;
    const TBitmap* b = FPicture.Bitmap();
    if (!b) {
        shown.Assign(*g);
        b = &shown;
    }
    // A transparent bitmap needs an image with its background removed; any other is drawn through
    // a view of its pixels.
    QImage img = b->Transparent ? TransparentImage(*b, 0, 1) : ImageView(*b);
    QRect r(0, 0, b->Width(), b->Height());
    if (Stretch)
        r = QRect(0, 0, Width(), Height());
    else if (Center)
        r.moveTo((Width() - b->Width()) / 2, (Height() - b->Height()) / 2);
    // Drawing into a rectangle scales the image to it. Without Stretch, r has the bitmap's own
    // size and nothing is scaled.
    p.drawImage(r, img);
}

// ---------------------------------------------------------------------------------------------
TPaintBox::TPaintBox(TComponent* owner) : TCustomControl(owner) {
    SetTransparent(true);
    // The backing bitmap always covers the whole box: what lies behind need not be painted first.
    PaintWidget()->setAttribute(Qt::WA_OpaquePaintEvent);
    ClickOnMouseUp = true;
    SetBounds(0, 0, 105, 105);
    FBuffer.SetSize(105, 105);
}

// The buffer follows the bounds and its content is marked stale, so OnPaint redraws it at the new
// size. Both happen before the base call, so whatever that sets off already finds the new buffer.
void TPaintBox::BoundsChanged() {
    FBuffer.SetSize(std::max(0, Width()), std::max(0, Height()));
    FNeedsPaint = true;
    TCustomControl::BoundsChanged();
}

// Invalidating means that OnPaint must run again. A plain update of the widget, as in Canvas(),
// just copies the buffer and keeps what was drawn from outside OnPaint.
void TPaintBox::Invalidate() {
    FNeedsPaint = true;
    TControl::Invalidate();
}

TCanvas* TPaintBox::Canvas() {
    // Our own drawing reaches the screen with the next pass of the queue, without OnPaint.
    if (!FPainting && FWidget) FWidget->update();
    return FBuffer.Canvas();
}

void TPaintBox::Paint(QPainter& p) {
    // OnPaint runs just when the buffer is stale; a window being uncovered costs one copy of the
    // image.
    if (FNeedsPaint) {
        // Cleared before the handler runs, so an Invalidate() made inside OnPaint is kept and
        // leads to another run.
        FNeedsPaint = false;
        ++FPaintCount;
        FPainting = true;
        Fire(OnPaint, this);
        FPainting = false;
    }
    p.drawImage(0, 0, ImageView(FBuffer));
}

// ---------------------------------------------------------------------------------------------
TSpeedButton::TSpeedButton(TComponent* owner) : TCustomControl(owner) {
    ParentColor = true;
    SetBounds(0, 0, 23, 22);
}

// A null pointer removes the glyph by giving it size 0, which Paint recognises by its width.
void TSpeedButton::SetGlyph(const TBitmap* b) {
    if (b)
        FGlyph.Assign(*b);
    else
        FGlyph.SetSize(0, 0);
    Invalidate();
}

void TSpeedButton::SetEnabled(bool v) {
    TControl::SetEnabled(v);
    // Forgetting the hover state here means a button enabled again does not look hovered until the
    // mouse next enters it.
    if (!v) Hot = false;
}

void TSpeedButton::Paint(QPainter& p) {
    QRect r(0, 0, Width(), Height());
    // A button held by the mouse and one that stays down look the same: sunken frame, pressed
    // glyph and content moved by one pixel.
    bool sunken = FPressed || Down;
    if (sunken)
        Frame3D(p, r.adjusted(0, 0, -1, -1), clBtnShadow, clBtnHighlight);
    else if (!Flat || (Hot && Enabled()))
        Frame3D(p, r.adjusted(0, 0, -1, -1), clBtnHighlight, clBtnShadow);
    // NumGlyphs is the number of pictures side by side in FGlyph: picture 0 is normal, 1 disabled,
    // 2 sunken. With fewer than two the disabled look is derived by DisabledImage, with fewer than
    // three the sunken button keeps picture 0. Values below 1 count as 1.
    int n = std::max(1, NumGlyphs);
    QImage glyph;
    if (FGlyph.Width() > 0) {
        if (!Enabled())
            glyph = n >= 2 ? TransparentImage(FGlyph, 1, n) : DisabledImage(TransparentImage(FGlyph, 0, n));
        else
            glyph = TransparentImage(FGlyph, (sunken && n >= 3) ? 2 : 0, n);
    }
    QFont f = EffectiveQFont();
    QFontMetrics m(f);
    QString text = QString::fromStdString(StripAccel(Caption()));
    // Missing text or a missing glyph has size 0, and the gap applies just when both exist, so a
    // lone part is centred exactly.
    int tw = text.isEmpty() ? 0 : m.horizontalAdvance(text), th = text.isEmpty() ? 0 : m.ascent() + m.descent();
    int gw = glyph.width(), gh = glyph.height();
    int gap = (gw && tw) ? Spacing : 0;
    int off = sunken ? 1 : 0;
    QPoint gp, tp;
    if (Layout == blGlyphTop || Layout == blGlyphBottom) {
        int total = gh + gap + th;
        int top = Margin >= 0 ? Margin : (Height() - total) / 2;
        int gy = Layout == blGlyphTop ? top : top + th + gap;
        int ty = Layout == blGlyphTop ? top + gh + gap : top;
        gp = QPoint((Width() - gw) / 2, gy);
        tp = QPoint((Width() - tw) / 2, ty);
    } else {
        // A Margin of 0 or more fixes the start; a negative one centres the pair. With width 80,
        // glyph 16, Spacing 4 and text 40, total is 60 and left is 10: blGlyphLeft puts the glyph
        // at 10 and the text at 30, while the other order puts the text at 10 and the glyph at 54.
        int total = gw + gap + tw;
        int left = Margin >= 0 ? Margin : (Width() - total) / 2;
        int gx = Layout == blGlyphLeft ? left : left + tw + gap;
        int tx = Layout == blGlyphLeft ? left + gw + gap : left;
        gp = QPoint(gx, (Height() - gh) / 2);
        tp = QPoint(tx, (Height() - th) / 2);
    }
    if (!glyph.isNull()) p.drawImage(gp + QPoint(off, off), glyph);
    if (!text.isEmpty()) {
        p.setFont(f);
        // drawText at a point takes the baseline, not the top of the text, hence the added ascent.
        QPoint at = tp + QPoint(off, off + m.ascent());
        if (!Enabled()) {
            // Disabled text is embossed: the highlight goes one pixel down and right first, then
            // the shadow colour on top of it.
            p.setPen(QtColor(clBtnHighlight));
            p.drawText(at + QPoint(1, 1), text);
            p.setPen(QtColor(clBtnShadow));
        } else {
            p.setPen(QtColor(Font.Color));
        }
        p.drawText(at, text);
    }
    if (DropdownMenu) {
        // The small arrow that marks a drop-down button.
        int ax = Width() - 8, ay = Height() / 2 - 1;
        p.setPen(QtColor(Enabled() ? clBtnText : clBtnShadow));
        // The rows are 5, 3 and 1 pixels long, which makes a triangle pointing down.
        for (int i = 0; i < 3; ++i) p.drawLine(ax + i, ay + i, ax + 4 - i, ay + i);
    }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Enabled()) return;
    TControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    if (DropdownMenu) {
        // A drop-down button opens its menu on the press. Repaint shows it sunken before the menu
        // appears, and FPressed is cleared once Popup returns, so the button does not stay sunken.
        FPressed = true;
        Repaint();
        TPoint at = ClientToScreen(Point(0, Height()));
        // Set before the menu opens, so its handlers can tell which control it belongs to.
        DropdownMenu->PopupComponent = this;
        DropdownMenu->Popup(at.X, at.Y);
        FPressed = false;
        Invalidate();
        return;
    }
    FPressed = true;
    Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Enabled()) return;
    // Read before it is cleared: a click counts just when the left press began on this button and
    // the release is inside it. Dragging off before letting go cancels it.
    bool was = FPressed;
    FPressed = false;
    Invalidate();
    TControl::MouseUp(button, shift, x, y);
    if (button == mbLeft && was && !DropdownMenu && x >= 0 && y >= 0 && x < Width() && y < Height()) {
        // Down changes before Click, so the handler sees the new state. With AllowAllUp a second
        // click releases the button; otherwise it stays down.
        if (GroupIndex > 0) Down = AllowAllUp ? !Down : true;
        Click();
    }
}

void TSpeedButton::Click() {
    // Covers calls made from code, which have not passed the checks in MouseUp.
    if (!Enabled()) return;
    TControl::Click();
}

// ---------------------------------------------------------------------------------------------
namespace {
// Repaints when the thumb moves or an end is reached or left, not on every position: a frame bar
// of 1414 positions moves its thumb a pixel every ten or so, and an animation moves it every frame.
class TScrollBarWidget : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override {
        if (change == SliderValueChange) {
            // FPainted is what the last paint showed, not the previous value, so small steps add
            // up: once the thumb's rectangle differs from the painted one, the change goes
            // through. Other changes, such as range or orientation, are passed on unconditionally.
            TLook look = Look();
            if (look == FPainted) return;
        }
        QScrollBar::sliderChange(change);
    }
    // The classic look, drawn part by part as the style would, except the groove: the style fills it
    // with a dithered brush, which costs far more than the rest of a frame; a tiled pixmap of the same
    // dither costs little.
    void paintEvent(QPaintEvent*) override {
        FPainted = Look();
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        QPainter p(this);
        const QStyle* s = style();
        const QRect groove = s->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
        // The tile is rebuilt when the palette's cache key changes, as after a colour scheme
        // switch. It is 8 x 8 because Qt's dense patterns repeat at that size, so the tiles join
        // without seams. The inner painter has to end before the pixmap is drawn, which the
        // block's scope ensures.
        if (FTile.isNull() || FTilePalette != opt.palette.cacheKey()) {
            FTilePalette = opt.palette.cacheKey();
            FTile = QPixmap(8, 8);
            QPainter t(&FTile);
            t.fillRect(0, 0, 8, 8, opt.palette.button());
            t.fillRect(0, 0, 8, 8, QBrush(opt.palette.light().color(), Qt::Dense4Pattern));
        }
        p.drawTiledPixmap(groove, FTile);
        const bool sunken = opt.state & QStyle::State_Sunken;
        // The groove between an arrow and the thumb is darkened while the mouse holds it down for
        // paging.
        for (QStyle::SubControl page : {QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage})
            if (sunken && (opt.activeSubControls & page))
                p.fillRect(s->subControlRect(QStyle::CC_ScrollBar, &opt, page, this),
                           QBrush(opt.palette.dark().color(), Qt::Dense4Pattern));
        const struct {
            QStyle::SubControl Part;
            QStyle::ControlElement Element;
        } parts[] = {{QStyle::SC_ScrollBarSubLine, QStyle::CE_ScrollBarSubLine},
                     {QStyle::SC_ScrollBarAddLine, QStyle::CE_ScrollBarAddLine},
                     {QStyle::SC_ScrollBarSlider, QStyle::CE_ScrollBarSlider}};
        for (const auto& part : parts) {
            // Each part gets its own copy of the option. The pressed and hover states describe the
            // whole bar, so they are removed and put back just for the active part; otherwise both
            // arrows and the thumb would look pressed together.
            QStyleOptionSlider o = opt;
            o.rect = s->subControlRect(QStyle::CC_ScrollBar, &opt, part.Part, this);
            // A part the style gives no room, such as the thumb of a very short bar, is left out.
            if (!o.rect.isValid()) continue;
            o.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver);
            if (opt.activeSubControls & part.Part) {
                if (sunken) o.state |= QStyle::State_Sunken;
                if (opt.state & QStyle::State_MouseOver) o.state |= QStyle::State_MouseOver;
            }
            s->drawControl(part.Element, &o, &p, this);
        }
    }

private:
    struct TLook {
        QRect Thumb;
        bool AtMin = false, AtMax = false;
        bool operator==(const TLook&) const = default;
    };
    // Asks the style for the thumb in the same way as paintEvent does, so equal looks mean that a
    // repaint would change nothing.
    TLook Look() const {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }
    TLook FPainted;
    QPixmap FTile;
    qint64 FTilePalette = 0;
};
}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    FBar = new TScrollBarWidget(Qt::Horizontal);
    // setStyle does not take ownership, so one shared style object serves all the bars and is kept
    // for the life of the program. If it cannot be created, the bar keeps the application's style.
    static QStyle* classic = QStyleFactory::create("Windows");
    if (classic) FBar->setStyle(classic);
    SetWidget(FBar);
    TabStop = true;
    Sync();
    // A user's move is an event of its own; a move from code runs OnChange in the caller, whose
    // exception then reaches the caller (a frame loop ends at once).
    QObject::connect(FBar, &QScrollBar::valueChanged, [this](int v) {
        // Moves made from code are already in FPosition and are sent with signals blocked, so a
        // differing value here is the user's.
        if (v != FPosition) Dispatch([&] { SetPosition(v); });
    });
    SetBounds(0, 0, 121, 16);
}

void TScrollBar::SetKind(TScrollBarKind k) {
    FKind = k;
    FBar->setOrientation(k == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}

void TScrollBar::Sync() {
    // setRange can change the value and emit valueChanged, which would look like a user's move.
    // Blocking signals does not stop the virtual sliderChange, so the bar still repaints.
    QSignalBlocker block(FBar);
    // The range goes before the value because setValue clamps to the range in force: going from
    // 0..10 to 0..100, a position of 50 sent first would end up as 10.
    FBar->setRange(FMin, FMax);
    FBar->setSingleStep(FSmall);
    FBar->setPageStep(FLarge);
    FBar->setValue(FPosition);
}

// Reversed limits throw before anything is stored. The new range is set before the position is
// clamped to it: SetParams(80, 0, 50) ends at 50, and OnChange runs if the position was different
// before.
void TScrollBar::SetParams(int position, int min, int max) {
    if (max < min) throw Exception("Scroll bar property out of range");
    FMin = min;
    FMax = max;
    Sync();
    SetPosition(position);
}

// Clamps and stores a position; true when it changed.
static bool MovePosition(int& position, int v, int min, int max) {
    // std::clamp needs min <= max. SetParams ensures it for scroll bars, SetMin and SetMax for
    // track bars.
    v = std::clamp(v, min, max);
    if (v == position) return false;
    position = v;
    return true;
}

void TScrollBar::SetPosition(int v) {
    bool changed = MovePosition(FPosition, v, FMin, FMax);
    // Runs even when nothing changed, which brings the widget back in line with FPosition, and
    // before OnChange, so the handler finds both in agreement.
    Sync();
    if (changed && OnChange) {
        // The handler is copied because it may assign OnChange while it is running.
        TNotifyEvent h = OnChange;
        h(this);
    }
}

void TScrollBar::SetSmallChange(int v) {
    FSmall = v;
    Sync();
}

void TScrollBar::SetLargeChange(int v) {
    FLarge = v;
    Sync();
}

// ---------------------------------------------------------------------------------------------
TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    FSlider = new QSlider(Qt::Horizontal);
    SetWidget(FSlider);
    TabStop = true;
    Sync();
    QObject::connect(FSlider, &QSlider::valueChanged, [this](int v) {
        if (v != FPosition) Dispatch([&] { SetPosition(v); });
    });
    SetBounds(0, 0, 150, 45);
}

void TTrackBar::Sync() {
    QSignalBlocker block(FSlider);
    FSlider->setRange(FMin, FMax);
    FSlider->setValue(FPosition);
    FSlider->setTickInterval(FFrequency);
    // Paging moves a fifth of the range but at least 1: a range of 0..10 pages by 2, and 0..3
    // would give 0 without the lower limit.
    FSlider->setPageStep(std::max(1, (FMax - FMin) / 5));
    QSlider::TickPosition t = QSlider::NoTicks;
    if (TickStyle != tsNone)
        t = TickMarks == tmBottomRight ? QSlider::TicksBelow : TickMarks == tmTopLeft ? QSlider::TicksAbove : QSlider::TicksBothSides;
    FSlider->setTickPosition(t);
}

// Sync reads TickStyle and TickMarks, so running it here brings their loaded values to the slider.
void TTrackBar::Loaded() { Sync(); }

// Pushes the maximum up when needed so that the range is never reversed, then sets the position
// again to clamp it. With 0..10 and position 3, SetMin(5) moves the position to 5 and OnChange
// runs.
void TTrackBar::SetMin(int v) {
    FMin = v;
    if (FMax < FMin) FMax = FMin;
    Sync();
    SetPosition(FPosition);
}

// The mirror of SetMin: with 0..10 and position 8, SetMax(4) moves the position to 4, and
// SetMax(-3) makes both limits -3.
void TTrackBar::SetMax(int v) {
    FMax = v;
    if (FMin > FMax) FMin = FMax;
    Sync();
    SetPosition(FPosition);
}

void TTrackBar::SetFrequency(int f) {
    FFrequency = f;
    Sync();
}

void TTrackBar::SetPosition(int v) {
    bool changed = MovePosition(FPosition, v, FMin, FMax);
    Sync();
    if (changed && OnChange) {
        TNotifyEvent h = OnChange;
        h(this);
    }
}

// ---------------------------------------------------------------------------------------------
TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 200, 19); }

void TStatusBar::SetSimpleText(const std::string& s) {
    if (s == FSimpleText) return;
    FSimpleText = s;
    Invalidate();
}

void TStatusBar::Paint(QPainter& p) {
    QRect r(0, 2, Width() - 1, Height() - 3);
    Frame3D(p, r, clBtnShadow, clBtnHighlight);
    p.setFont(EffectiveQFont());
    p.setPen(QtColor(Font.Color));
    // The text does not go through StripAccel as captions do, so an ampersand is drawn as it is.
    p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(FSimpleText));
}

// ---------------------------------------------------------------------------------------------
class TScrollContent : public QWidget {
public:
    // Without auto-fill Qt would not paint the palette's window colour that TScrollBox::SetColor
    // sets on this widget.
    explicit TScrollContent(TScrollBox* b) : Box(b) { setAutoFillBackground(true); }
    TScrollBox* Box;
};

// Realigns the box when its viewport changes size (scroll bars coming and going).
class TViewportWatch : public QObject {
public:
    TViewportWatch(TScrollBox* b, QObject* parent) : QObject(parent), Box(b) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Resizing the content can show or hide a scroll bar, which resizes the viewport again
        // within the same call. Busy stops that nested event from starting another round.
        if (e->type() == QEvent::Resize && !Busy) {
            Busy = true;
            Box->Realign();
            Box->UpdateRange();
            Busy = false;
        }
        return false;
    }
    TScrollBox* Box;
    bool Busy = false;
};

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
    FArea = new QScrollArea();
    // The content's size is managed by UpdateRange; a resizable area would stretch it to the
    // viewport instead.
    FArea->setWidgetResizable(false);
    FContent = new TScrollContent(this);
    FArea->setWidget(FContent);
    // The watcher is a child of the scroll area, so Qt deletes it together with the area.
    FArea->viewport()->installEventFilter(new TViewportWatch(this, FArea));
    SetWidget(FArea);
    SetBounds(0, 0, 185, 41);
    // Applies the default scroll bar and border settings, so a box created from code works without
    // being loaded.
    Loaded();
}

// The client widget is the content that scrolls, while the client size is that of the viewport: it
// excludes the scroll bars and does not grow with the content.
QWidget* TScrollBox::ClientWidget() const { return FContent; }
int TScrollBox::ClientWidth() const { return FArea->viewport()->width(); }
int TScrollBox::ClientHeight() const { return FArea->viewport()->height(); }

void TScrollBox::SetColor(TColor c) {
    TControl::SetColor(c);
    QPalette p = FContent->palette();
    p.setColor(QPalette::Window, QtColor(c));
    FContent->setPalette(p);
}

void TScrollBox::Loaded() {
    FArea->setHorizontalScrollBarPolicy(HorzScrollBarVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FArea->setVerticalScrollBarPolicy(VertScrollBarVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FArea->setFrameShape(BorderStyle == bsSingleBorder ? QFrame::StyledPanel : QFrame::NoFrame);
    Realign();
}

void TScrollBox::BoundsChanged() {
    TWinControl::BoundsChanged();
    UpdateRange();
}

// Sizes the content to the viewport or to the furthest edge of a visible child, whichever is
// larger. In a 185-pixel viewport a child at left 150 with width 60 makes it 210 wide, and Qt then
// offers the horizontal bar. An axis whose bar is turned off stays at the viewport's size, so it
// cannot scroll.
void TScrollBox::UpdateRange() {
    int w = ClientWidth(), h = ClientHeight();
    int right = w, bottom = h;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    if (!HorzScrollBarVisible) right = w;
    if (!VertScrollBarVisible) bottom = h;
    FContent->resize(right, bottom);
}

int TScrollBox::VertScrollPosition() const { return FArea->verticalScrollBar()->value(); }
// isVisibleTo answers for the bar itself, so the result is right even while the window is not
// shown yet.
bool TScrollBox::VertScrollBarShowing() const { return FArea->verticalScrollBar()->isVisibleTo(FArea); }

// ---------------------------------------------------------------------------------------------
TSplitter::TSplitter(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 3, 100);
    SetCursor(crHSplit);
}

// The background filled by the paint widget is the splitter's whole appearance.
void TSplitter::Paint(QPainter&) {}

// Finds the control to resize: visible, with the same alignment, and touching the splitter on the
// side it is aligned to. For alLeft, a panel at 0 with width 120 matches a splitter at 120.
// Returns null when nothing touches.
TControl* TSplitter::Neighbour() const {
    if (!Parent()) return nullptr;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        if ((Align() == alLeft && c->Left() + c->Width() == Left()) ||
            (Align() == alRight && c->Left() == Left() + Width()) ||
            (Align() == alTop && c->Top() + c->Height() == Top()) ||
            (Align() == alBottom && c->Top() == Top() + Height()))
            return c;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    TControl* n = Neighbour();
    if (button != mbLeft || !n) return;
    FDragging = true;
    // Screen coordinates are needed because the splitter moves along with the neighbour it
    // resizes; positions relative to itself would shift under the mouse.
    TPoint s = ClientToScreen(Point(x, y));
    FDownX = s.X;
    FDownY = s.Y;
    FStartSize = (Align() == alLeft || Align() == alRight) ? n->Width() : n->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TControl::MouseMove(shift, x, y);
    if (!FDragging) return;
    TControl* n = Neighbour();
    if (!n) return;
    TPoint s = ClientToScreen(Point(x, y));
    // A positive d means growth. Controls at the left or top grow as the mouse moves right or
    // down, those at the right or bottom as it moves the other way.
    int d = (Align() == alLeft) ? s.X - FDownX : (Align() == alRight) ? FDownX - s.X
          : (Align() == alTop) ? s.Y - FDownY : FDownY - s.Y;
    int limit = (Align() == alLeft || Align() == alRight) ? Parent()->ClientWidth() : Parent()->ClientHeight();
    // The size is worked out from the one at the press, so overshooting a limit and coming back
    // leaves no drift. With limit 400 and MinSize 30 it stays within 30..367. The inner max keeps
    // the upper bound from falling below MinSize in a small parent, which std::clamp does not
    // allow.
    int size = std::clamp(FStartSize + d, MinSize, std::max(MinSize, limit - MinSize - 3));
    if (Align() == alLeft || Align() == alRight)
        n->SetWidth(size);
    else
        n->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    FDragging = false;
    TControl::MouseUp(button, shift, x, y);
}

// ---------------------------------------------------------------------------------------------
TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner) {
    ParentColor = true;
    TControl::SetAlign(alClient);
}

// Moves the page between controls; null just detaches it. The old control drops it from its list
// and forgets it as the active page before rebuilding its tabs, and no other page is activated in
// its place. In the new control the page goes to the end and stays hidden until it is made active.
void TTabSheet::SetPageControl(TPageControl* pc) {
    if (FPageControl) {
        auto& v = FPageControl->FPages;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        if (FPageControl->FActive == this) FPageControl->FActive = nullptr;
        FPageControl->SyncTabs();
    }
    FPageControl = pc;
    SetParent(pc);
    if (!pc) return;
    pc->FPages.push_back(this);
    if (FWidget) FWidget->setVisible(pc->FActive == this);
    pc->SyncTabs();
}

// Counts all pages, including those without a visible tab, so this can differ from the tab's
// position in the bar.
int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    auto& v = FPageControl->FPages;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    auto* w = new QWidget();
    SetWidget(w);
    FTabs = new QTabBar(w);
    FTabs->setDrawBase(true);
    FTabs->hide();
    TabStop = true;
    QObject::connect(FTabs, &QTabBar::tabBarClicked, [this](int i) {
        // Visible tabs only: map back to the page.
        int k = -1;
        for (TTabSheet* p : FPages)
            if (p->TabVisible && ++k == i) {
                // Leaving the loop at once matters because an OnChange handler may add or remove
                // pages.
                SelectPageByUser(p);
                break;
            }
    });
    SetBounds(0, 0, 289, 193);
}

TRect TPageControl::AlignArea() const {
    // isVisibleTo works before the window is shown, when isVisible would still be false. Without
    // tabs the pages get the full height.
    int top = FTabs->isVisibleTo(FWidget) ? FTabs->sizeHint().height() : 0;
    return Rect(0, top, ClientWidth(), ClientHeight());
}

// Rebuilds the strip from the pages that have a visible tab and selects the active one's.
void TPageControl::SyncTabs() {
    QSignalBlocker block(FTabs);
    while (FTabs->count()) FTabs->removeTab(0);
    int current = -1;
    for (TTabSheet* p : FPages)
        if (p->TabVisible) {
            int i = FTabs->addTab(QString::fromStdString(StripAccel(p->Caption())));
            if (p == FActive) current = i;
        }
    FTabs->setVisible(FTabs->count() > 0);
    if (current >= 0) FTabs->setCurrentIndex(current);
    FTabs->setGeometry(0, 0, Width(), FTabs->sizeHint().height());
    // Comes last because AlignArea depends on whether the strip is visible and on its height.
    Realign();
}

void TPageControl::Loaded() { SyncTabs(); }

// Shows one page and hides the rest; null hides them all, and a page of another control is
// ignored. OnChange does not run from here: SelectPageByUser adds it for clicks.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() != this) return;
    FActive = page;
    for (TTabSheet* p : FPages)
        if (p->Widget()) p->Widget()->setVisible(p == page);
    if (page && page->Widget()) page->Widget()->raise();
    SyncTabs();
}

int TPageControl::ActivePageIndex() const { return FActive ? FActive->PageIndex() : -1; }

void TPageControl::SelectPageByUser(TTabSheet* page) {
    if (page == FActive) return;
    SetActivePage(page);
    Fire(OnChange, this);
}

// ---------------------------------------------------------------------------------------------
namespace {
// Takes the tab strip's mouse presses before Qt does, so the change and OnMouseDown come in order.
class TTabPress : public QObject {
public:
    TTabPress(TTabControl* t, QObject* parent) : QObject(parent), Tabs(t) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            QPoint p = m->position().toPoint();
            if (m->button() == Qt::LeftButton) {
                int i = Tabs->IndexOfTabAt(p.x(), p.y());
                if (i >= 0) Tabs->SelectTabByUser(i);
            }
        }
        // The press goes on to Qt. After an accepted change the bar already shows that tab, so
        // Qt's own handling finds nothing to switch.
        return false;
    }
    TTabControl* Tabs;
};
}  // namespace

TTabControl::TTabControl(TComponent* owner) : TWinControl(owner) {
    FBar = new QTabBar();
    FBar->setExpanding(false);
    FBar->setDrawBase(true);
    // Comes before the filter below is installed, because Qt calls the most recently installed
    // event filter first.
    SetWidget(FBar);
    // Ahead of the control glue: the change comes before OnMouseDown.
    FBar->installEventFilter(new TTabPress(this, FBar));
    TabStop = true;
    QObject::connect(FBar, &QTabBar::currentChanged, [this](int i) {
        // Changes made from code run with FSyncing set, and a click has already stored its index
        // by now.
        if (FSyncing || i == FTabIndex) return;
        // Keyboard selection reaches us here.
        SelectTabByUser(i);
    });
    SetBounds(0, 0, 289, 25);
}

void TTabControl::TabsChanged() {
    if (Loading) return;  // Loaded() builds the tabs once
    // Removing and adding tabs moves Qt's current index several times; the flag keeps those
    // signals from being taken for selections.
    FSyncing = true;
    while (FBar->count()) FBar->removeTab(0);
    for (const std::string& t : Tabs) FBar->addTab(QString::fromStdString(StripAccel(t)));
    // The index is kept where possible: going from five tabs to three turns 4 into 2, an empty
    // list gives -1, and the first tabs after that select 0. OnChange does not run.
    if (FTabIndex >= int(Tabs.size())) FTabIndex = int(Tabs.size()) - 1;
    if (FTabIndex < 0 && !Tabs.empty()) FTabIndex = 0;
    FBar->setCurrentIndex(FTabIndex);
    FSyncing = false;
}

void TTabControl::SetTabIndex(int i) {
    // -1 is accepted and means no tab; anything else out of range is ignored.
    if (i < -1 || i >= int(Tabs.size())) return;
    FTabIndex = i;
    FSyncing = true;
    FBar->setCurrentIndex(i);
    FSyncing = false;
}

// Asks OnChanging first, then stores the index, then fires OnChange, so that handler reads the new
// TabIndex.
void TTabControl::SelectTabByUser(int i) {
    if (i < 0 || i >= int(Tabs.size()) || i == FTabIndex || !Enabled()) return;
    bool allow = true;
    if (OnChanging) {
        TTabChangingEvent h = OnChanging;
        Dispatch([&] { h(this, allow); });
    }
    if (!allow) {
        // After a refusal the bar is set back, since with the keyboard Qt has already moved it to
        // the new tab.
        SetTabIndex(FTabIndex);
        return;
    }
    SetTabIndex(i);
    Fire(OnChange, this);
}

int TTabControl::IndexOfTabAt(int x, int y) const { return FBar->tabAt(QPoint(x, y)); }

TRect TTabControl::TabRect(int i) const {
    QRect r = FBar->tabRect(i);
    // QRect's right and bottom are inclusive, TRect's are exclusive.
    return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

// ---------------------------------------------------------------------------------------------
TCheckListBox::TCheckListBox(TComponent* owner) : TWinControl(owner) {
    FList = new QListWidget();
    SetWidget(FList);
    TabStop = true;
    QObject::connect(FList, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
        if (FSyncing) return;
        int i = FList->row(item);
        if (i < 0 || i >= Count()) return;
        bool now = item->checkState() == Qt::Checked;
        // itemChanged reports any change to an item, so just a check state that differs from the
        // stored one is treated as a toggle.
        if (now != FItems[size_t(i)].Checked) ToggleByUser(i);
    });
    QObject::connect(FList, &QListWidget::currentRowChanged, [this](int r) { FItemIndex = r; });
    SetBounds(0, 0, 121, 97);
}

// The entries and the rows are cleared together because row i always stands for FItems[i]. The
// flag holds back item signals in between.
void TCheckListBox::Clear() {
    FSyncing = true;
    FItems.clear();
    FList->clear();
    FItemIndex = -1;
    FSyncing = false;
}

int TCheckListBox::Add(const std::string& s, TObject* object) {
    // The entry is stored before the row exists, so a row never lacks its entry. The object
    // pointer is just kept alongside.
    FItems.push_back(Entry{s, object, false});
    FSyncing = true;
    // Passing the list as parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(QString::fromStdString(s), FList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt shows a check box just for items that have a check state, so it is set even for an
    // unchecked one.
    item->setCheckState(Qt::Unchecked);
    FSyncing = false;
    return Count() - 1;
}

namespace {
// Rows of a fixed height.
class TRowHeightDelegate : public QStyledItemDelegate {
public:
    TRowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), Height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(Height);
        return s;
    }
    int Height;
};
}  // namespace

void TCheckListBox::Loaded() {
    // With ItemHeight 0 the rows keep their natural height. The list is the delegate's parent
    // because setItemDelegate does not take ownership.
    if (ItemHeight > 0) FList->setItemDelegate(new TRowHeightDelegate(ItemHeight, FList));
}

// Copies the stored state to the row without it coming back as a user's toggle. The index has to
// be valid; both callers check it first.
void TCheckListBox::Sync(int i) {
    FSyncing = true;
    FList->item(i)->setCheckState(FItems[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
    FSyncing = false;
}

// Sets the state from code: a bad index throws, and OnClickCheck does not run.
void TCheckListBox::SetChecked(int i, bool v) {
    if (i < 0 || i >= Count()) throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
    FItems[size_t(i)].Checked = v;
    Sync(i);
}

void TCheckListBox::SetItemIndex(int i) {
    // Any index out of range clears the selection instead of throwing.
    FItemIndex = (i >= 0 && i < Count()) ? i : -1;
    FSyncing = true;
    FList->setCurrentRow(FItemIndex);
    FSyncing = false;
}

// Flips the stored state, brings the row in line, selects it and then fires OnClickCheck, so the
// handler finds the state and ItemIndex up to date. A bad index or a disabled list is ignored.
void TCheckListBox::ToggleByUser(int i) {
    if (i < 0 || i >= Count() || !Enabled()) return;
    FItems[size_t(i)].Checked = !FItems[size_t(i)].Checked;
    Sync(i);
    SetItemIndex(i);
    Fire(OnClickCheck, this);
}

// ---------------------------------------------------------------------------------------------
TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    FEdit = new QPlainTextEdit();
    SetWidget(FEdit);
    TabStop = true;
    SetBounds(0, 0, 185, 89);
}

std::string TMemo::Text() const { return FEdit->toPlainText().toStdString(); }
// The editor holds the text and no copy is kept here. Replacing it this way also clears the undo
// history.
void TMemo::SetText(const std::string& s) { FEdit->setPlainText(QString::fromStdString(s)); }

void TMemo::Loaded() {
    FEdit->setReadOnly(ReadOnly);
    FEdit->setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // A scroll bar not asked for is not forbidden: it still appears when the text needs it, while
    // one asked for is always shown.
    auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded; };
    FEdit->setVerticalScrollBarPolicy(policy(ScrollBars == ssVertical || ScrollBars == ssBoth));
    FEdit->setHorizontalScrollBarPolicy(policy(ScrollBars == ssHorizontal || ScrollBars == ssBoth));
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
    FBar = new QProgressBar();
    FBar->setTextVisible(false);
    SetWidget(FBar);
    Sync();
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::Sync() {
    // The range goes first because QProgressBar ignores a value outside its current range.
    FBar->setRange(FMin, FMax);
    FBar->setValue(FPosition);
}

void TProgressBar::SetMin(int v) {
    FMin = v;
    // A position below the new minimum is raised to it: at position 3, SetMin(5) gives 5.
    FPosition = std::max(FPosition, FMin);
    Sync();
}

void TProgressBar::SetMax(int v) {
    FMax = v;
    // A position above the new maximum is lowered to it: at position 80, SetMax(50) gives 50.
    FPosition = std::min(FPosition, FMax);
    Sync();
}

void TProgressBar::SetPosition(int v) {
    // Values out of range are pinned, not refused: with 0..100, 130 is stored as 100.
    FPosition = std::clamp(v, FMin, FMax);
    Sync();
}
