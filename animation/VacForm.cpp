#include "VacForm.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kProfilePoints = 131;
// The sheet lies flat at this row, between the jaws and the clamps' top arms.
constexpr int kSheetY = 49;
// The double nearest to pi / 130, one unit in the last place above pi / 130 computed in doubles.
constexpr double kArcStep = 0x1.8beff56e88aedp-6;

constexpr TColor kAir = 0xFFFFBF;
constexpr TColor kSheet = clBlue;
constexpr TColor kSteel = clSilver;

// The mould's steps: D applies up to and including point Last.
struct TStep {
    int Last, D;
};
constexpr TStep kSteps[] = {{15, 0}, {25, -20}, {49, -10}, {70, -25}, {100, -5}, {109, -10}, {130, 0}};

// The two jaws above the clamps' top arms.
constexpr TRect kJaws[] = {{0, 38, 20, 48}, {280, 38, 300, 48}};

// Points 12, 13, 33, ... of the mould's outline stand on its vents.
constexpr int kVents[] = {12, 13, 33, 34, 57, 58, 83, 84};

// An air arrow at X with its tail on row Tail, its head's shoulders on row Shoulder, its tip on row Tip.
void DrawArrow(TCanvas& c, int X, int Tail, int Shoulder, int Tip) {
    const TPoint arrow[] = {{X - 1, Tail}, {X - 1, Shoulder}, {X - 5, Shoulder}, {X, Tip},
                            {X + 5, Shoulder}, {X + 1, Shoulder}, {X + 1, Tail}};
    c.Polygon(arrow, 7);
}

}  // namespace

void RightClampOutline(TPointArray& p) {
    p.assign({{270, 170}, {280, 170}, {280, 50}, {300, 50}, {300, 60}, {290, 60}, {290, 180}, {270, 180}});
}

void LeftClampOutline(TPointArray& p) {
    RightClampOutline(p);
    for (TPoint& q : p) q.X = 300 - q.X;
}

void VacMouldProfile(int Top, TPointArray& p) {
    p.resize(kProfilePoints);
    const TStep* step = kSteps;
    for (int i = 0; i < kProfilePoints; ++i) {
        if (i > step->Last) ++step;
        p[size_t(i)] = TPoint{20 + 2 * i, Top + step->D};
    }
}

void DrawVacMachine(TCanvas& c) {
    c.Brush.SetColor(kSteel);
    c.Pen.Color = clBlack;
    c.Pen.Width = 1;
    TPointArray clamp;
    RightClampOutline(clamp);
    c.Polygon(clamp);
    LeftClampOutline(clamp);
    c.Polygon(clamp);
    for (const TRect& jaw : kJaws) c.Rectangle(jaw);
}

void DrawVacSheet(TCanvas& c, int Sag, int MouldTop, int Fill) {
    TPointArray mould;
    VacMouldProfile(MouldTop, mould);
    TPointArray sheet(kProfilePoints);
    for (int i = 0; i < kProfilePoints; ++i) {
        const int h = Round(std::sin(i * kArcStep) * Sag);
        // The sheet never goes below the mould's top.
        sheet[size_t(i)] = TPoint{20 + 2 * i, std::min(kSheetY - h, mould[size_t(i)].Y)};
    }
    if (Fill != 0) {
        // The air under the sheet, down to the chamber's floor.
        TPointArray air(sheet);
        air.push_back({280, 170});
        air.push_back({20, 170});
        c.Pen.Style = psClear;
        c.Brush.SetColor(kAir);
        c.Polygon(air);
    }
    c.Pen.Style = psSolid;
    c.Pen.Width = 3;
    c.Pen.Color = kSheet;
    c.Polyline(sheet);
    // The sheet carries on into the clamps.
    const TPoint first = sheet.front(), last = sheet.back();
    c.MoveTo(0, first.Y);
    c.LineTo(first.X, first.Y);
    c.MoveTo(300, last.Y);
    c.LineTo(last.X, last.Y);
}

void DrawVacMould(TCanvas& c, int Top) {
    TPointArray profile;
    VacMouldProfile(Top, profile);
    // Points 15..110 (x 50..240); the ends come down to the base, which closes the outline.
    TPointArray mould(profile.begin() + 15, profile.begin() + 111);
    mould.front().Y = Top + 2;
    mould.back().Y = Top + 2;
    c.Pen.Width = 1;
    c.Pen.Color = clBlack;
    c.Brush.SetColor(clYellow);
    c.Polygon(mould);
    c.Pen.Color = kSteel;
    for (int k : kVents) {
        c.MoveTo(mould[size_t(k)].X, mould[size_t(k)].Y);
        c.LineTo(mould[size_t(k)].X, Top + 2);
    }
    TPatternBrush stripes(c, "VBRUSH");
    c.FillRect(21, Top + 3, 280, Top + 8);
}

void DrawVacHeater(TCanvas& c, int On) {
    // Outlined with the pen the canvas has (the mould's silver one).
    c.Brush.SetColor(On != 0 ? clRed : clGray);
    c.Rectangle(50, 0, 250, 10);
    if (On == 0) return;
    c.Pen.Color = clRed;
    for (int i = 0; i <= 10; ++i) {
        const int x = 50 + 20 * i;
        c.MoveTo(x, 12);
        c.LineTo(x, 25);
        c.MoveTo(x - 3, 18);
        c.LineTo(x, 23);
        c.LineTo(x + 3, 17);
    }
}

void DrawVacAirArrows(TCanvas& c, int Dir) {
    c.Brush.SetColor(clLime);
    c.Pen.Color = clBlack;
    if (Dir != 1 && Dir != 2) return;
    for (int i = 0; i <= 5; ++i) {
        const int x = 38 + 45 * i;
        if (Dir == 1)
            DrawArrow(c, x, 189, 175, 170);
        else
            DrawArrow(c, x, 170, 185, 189);
    }
}
