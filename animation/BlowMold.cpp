#include "BlowMold.h"

#include <cmath>
#include <numbers>

TPointArray BottleOutline;
TPointArray RightMouldHalf;
TPointArray LeftMouldHalf;

namespace {

constexpr TColor kParison = clBlue;
constexpr TColor kAir = 0xFFFFBF;
constexpr TColor kMould = clYellow;
constexpr TColor kPin = clSilver;
constexpr TColor kArrow = clRed;

// Where the page stands the bottle in the mould: its axis and the top of its body.
constexpr int kAxisX = 150, kTopY = 20;

// Every table point moved by (X, Y).
void Moved(const TPointArray& table, int X, int Y, TPointArray& Points) {
    Points.resize(table.size());
    for (size_t i = 0; i < table.size(); ++i) Points[i] = TPoint{table[i].X + X, table[i].Y + Y};
}

void DrawBlowPin(TCanvas& c, int Drop) {
    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    c.Brush.SetColor(kPin);
    // Two blocks with the air channel between them.
    c.Rectangle(142, 125 + Drop, 149, 150 + Drop);
    c.Rectangle(152, 125 + Drop, 159, 150 + Drop);
}

void SetParisonPen(TCanvas& c) {
    c.Pen.Color = kParison;
    c.Pen.Width = 3;
}

}  // namespace

void BuildBottleOutline() {
    BottleOutline.assign(40, TPoint{});
    BottleOutline[0] = TPoint{10, 120};
    BottleOutline[1] = TPoint{10, 104};
    // The shoulder about (16, 88) from the neck up to the side, and the top corner about (16, 16)
    // from the side to the top.
    for (int i = 0; i <= 8; ++i) {
        const double a = i * std::numbers::pi / 16;
        BottleOutline[size_t(2 + i)] = TPoint{16 + Round(16 * std::sin(a)), 88 + Round(16 * std::cos(a))};
        BottleOutline[size_t(11 + i)] = TPoint{16 + Round(16 * std::cos(a)), 16 - Round(16 * std::sin(a))};
    }
    for (size_t i = 0; i < 20; ++i) BottleOutline[39 - i] = TPoint{-BottleOutline[i].X, BottleOutline[i].Y};
}

void BuildMouldHalves() {
    RightMouldHalf.assign(BottleOutline.begin(), BottleOutline.begin() + 20);
    // The cavity's neck is a pixel wider than the bottle's: the parison's wall lies in it.
    RightMouldHalf[0].X += 1;
    RightMouldHalf[1].X += 1;
    RightMouldHalf.insert(RightMouldHalf.end(), {{0, 0}, {0, -8}, {60, -8}, {60, 120}});
    LeftMouldHalf.resize(RightMouldHalf.size());
    for (size_t i = 0; i < RightMouldHalf.size(); ++i)
        LeftMouldHalf[i] = TPoint{-RightMouldHalf[i].X, RightMouldHalf[i].Y};
}

void InitBlowMouldShapes() {
    BuildBottleOutline();
    BuildMouldHalves();
}

void DoneBlowMold() {
    TPointArray().swap(BottleOutline);
    TPointArray().swap(RightMouldHalf);
    TPointArray().swap(LeftMouldHalf);
}

void ParisonOutline(int X0, int Y0, TPointArray& Points, double XScale, double YScale) {
    const size_t n = BottleOutline.size();
    Points.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TPoint p = BottleOutline[i];
        // The neck (the first two points and their mirrors) keeps the blow pin's size.
        if (i < 2 || i + 2 >= n)
            Points[i] = TPoint{X0 + p.X, Y0 + p.Y};
        else
            Points[i] = TPoint{X0 + Round(p.X * XScale), Y0 + Round(p.Y * YScale)};
    }
}

void RightHalfOutline(int X, int Y, TPointArray& Points) { Moved(RightMouldHalf, X, Y, Points); }

void LeftHalfOutline(int X, int Y, TPointArray& Points) { Moved(LeftMouldHalf, X, Y, Points); }

void PinchedWallOutline(int Pinch, int Right, TPointArray& Points) {
    const int x = Right == 0 ? 140 : 160, in = Right == 0 ? Pinch : -Pinch;
    Points = {{x, 0}, {x + in, 10}, {x + in, 20}, {x, 25}, {x, 140}};
}

void DrawParison(TCanvas& c, int32_t Fill, double XScale) {
    TPointArray outline;
    ParisonOutline(kAxisX, kTopY, outline, XScale, 1.0);
    // Without the tables (before the window builds them, after the end) there is nothing to draw.
    if (outline.empty()) return;
    if (Fill != 0) {
        c.Pen.Style = psClear;
        c.Brush.SetColor(kAir);
        c.Polygon(outline);
        c.Pen.Style = psSolid;
    }
    SetParisonPen(c);
    // Left open at the neck's mouth, where the blow pin goes in.
    c.Polyline(outline);
}

void DrawBlowMould(TCanvas& c, int LeftX, int RightX) {
    TPointArray right, left;
    RightHalfOutline(RightX, kTopY, right);
    LeftHalfOutline(LeftX, kTopY, left);
    if (right.empty() || left.empty()) return;
    c.Brush.SetColor(kMould);
    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    c.Polygon(right);
    c.Polygon(left);
}

void DrawParisonTube(TCanvas& c, int Length, int PinDrop) {
    SetParisonPen(c);
    c.MoveTo(140, 0);
    c.LineTo(140, Length);
    c.MoveTo(160, 0);
    c.LineTo(160, Length);
    DrawBlowPin(c, PinDrop);
}

void DrawPinchedParison(TCanvas& c, int Pinch) {
    SetParisonPen(c);
    TPointArray wall;
    PinchedWallOutline(Pinch, 0, wall);
    c.Polyline(wall);
    PinchedWallOutline(Pinch, 1, wall);
    c.Polyline(wall);
    DrawBlowPin(c, 0);
}

void DrawAirInArrow(TCanvas& c) {
    c.Brush.SetColor(kArrow);
    c.Pen.Width = 1;
    c.Pen.Color = clBlack;
    // Pointing up at the blow pin's channel, its tip at (150, 150).
    const TPoint arrow[] = {{149, 170}, {149, 157}, {145, 157}, {150, 150}, {155, 157}, {151, 157}, {151, 170}};
    c.Polygon(arrow, 7);
    // The words in the canvas's own font, on whatever lies under them.
    c.Brush.Style = bsClear;
    c.TextOut(160, 163, "air in");
    c.Brush.Style = bsSolid;
}
