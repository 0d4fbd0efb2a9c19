/*
 * Turns shapes given in design units into pixel calls on a canvas. The constructor fixes one scale
 * and offset, the coordinate helpers convert through them, and the shape methods set brush and pen
 * through Use, directly or by way of one another, before they draw. The canvas is held by
 * reference, so it must outlive the sketch, and its pen, brush and font settings stay changed
 * afterwards.
 */
#include "Sketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

// The tighter direction sets the scale: a 50 x 50 area in a 100 x 50 box gets S = 1 and 25 spare
// pixels on the left and right.
TSketch::TSketch(TCanvas& canvas, const TRect& box, double w, double h) : C(canvas) {
    S = std::min(box.Width() / w, box.Height() / h);
    Ox = box.Left + (box.Width() - w * S) / 2;
    Oy = box.Top + (box.Height() - h * S) / 2;
}

int TSketch::X(double x) const { return int(std::floor(Ox + x * S + 0.5)); }
int TSketch::Y(double y) const { return int(std::floor(Oy + y * S + 0.5)); }
int TSketch::Len(double d) const { return std::max(1, int(std::floor(d * S + 0.5))); }

void TSketch::Use(TColor fill, TColor pen, double width) {
    if (fill == clNone)
        C.Brush.Style = bsClear;
    else
        C.Brush.SetColor(fill);
    C.Pen.Style = pen == clNone ? psClear : psSolid;
    if (pen != clNone) C.Pen.Color = pen;
    C.Pen.Width = width > 0 ? Len(width) : 1;
}

void TSketch::Box(double x1, double y1, double x2, double y2, TColor fill, TColor pen) {
    Use(fill, pen);
    if (pen == clNone)
        C.FillRect(X(x1), Y(y1), X(x2), Y(y2));
    else
        C.Rectangle(X(x1), Y(y1), X(x2), Y(y2));
}

void TSketch::RoundBox(double x1, double y1, double x2, double y2, double r, TColor fill, TColor pen) {
    Use(fill, pen);
    C.RoundRect(X(x1), Y(y1), X(x2), Y(y2), Len(2 * r), Len(2 * r));
}

void TSketch::Oval(double cx, double cy, double rx, double ry, TColor fill, TColor pen) {
    Use(fill, pen);
    C.Ellipse(X(cx - rx), Y(cy - ry), X(cx + rx), Y(cy + ry));
}

void TSketch::Poly(std::initializer_list<P> pts, TColor fill, TColor pen) {
    Use(fill, pen);
    std::vector<TPoint> v;
    for (P p : pts) v.push_back(Pt(p));
    C.Polygon(v);
}

void TSketch::Line(P a, P b, TColor pen, double width) { Lines({a, b}, pen, width); }

void TSketch::Lines(std::initializer_list<P> pts, TColor pen, double width) {
    Use(clNone, pen, width);
    std::vector<TPoint> v;
    for (P p : pts) v.push_back(Pt(p));
    C.Polyline(v);
    // Polyline leaves out the last pixel, as LineTo does; a drawn end reads better in pictures.
    if (width <= 0 && !v.empty()) C.SetPixel(v.back().X, v.back().Y, pen);
}

void TSketch::ArcDeg(double cx, double cy, double rx, double ry, double a0, double a1, TColor pen, double width) {
    Use(clNone, pen, width);
    const double k = 3.14159265358979323846 / 180;
    // The two points only give the directions of the arc's ends. y is subtracted because rows grow
    // downwards: for centre (8, 9), radii 6.5 and angles 0 to 180 they are (21, 9) and (-5, 9).
    P s{cx + 2 * rx * std::cos(a0 * k), cy - 2 * ry * std::sin(a0 * k)};
    P e{cx + 2 * rx * std::cos(a1 * k), cy - 2 * ry * std::sin(a1 * k)};
    C.Arc(X(cx - rx), Y(cy - ry), X(cx + rx), Y(cy + ry), X(s.X), Y(s.Y), X(e.X), Y(e.Y));
}

void TSketch::ArrowHead(P from, P tip, double size, TColor fill) {
    double dx = tip.X - from.X, dy = tip.Y - from.Y;
    double n = std::hypot(dx, dy);
    if (n == 0) return;
    dx /= n;
    dy /= n;
    // From (8, 8) to tip (8, 14) with size 3, the base is (8, 11) and the corners lie 1.8 to each
    // side.
    P base{tip.X - dx * size, tip.Y - dy * size};
    P l{base.X - dy * size * 0.6, base.Y + dx * size * 0.6};
    P r{base.X + dy * size * 0.6, base.Y - dx * size * 0.6};
    Poly({tip, l, r}, fill, fill);
}

// The position is in design units, but height is in pixels and does not scale.
void TSketch::Text(double x, double y, const std::string& s, TColor color, int height, bool bold, const char* font) {
    C.Brush.Style = bsClear;
    C.Font.Name = font;
    C.Font.SetHeight(-height);
    C.Font.Style = bold ? fsBold : 0;
    C.Font.Color = color;
    C.TextOut(X(x), Y(y), s);
}

}  // namespace art
