#include "Injection.h"

TRect CylinderRect;

void InitInjection() { CylinderRect = Rect(230, 40, 266, 111); }

namespace {

constexpr TColor kMelt = clBlue;
constexpr TColor kSteel = clSilver;
constexpr TColor kScrew = clYellow;
constexpr TColor kFluid = clAqua;

void SetPoints(TPointArray& points, std::initializer_list<TPoint> list) { points.assign(list); }

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// The mould's moving half in the close-up, outlined in black.
void DrawMouldCore(TCanvas& c, int X) {
    TPointArray core;
    MouldCoreOutline(X, core);
    c.Pen.Color = clBlack;
    c.Brush.SetColor(kSteel);
    c.Polygon(core);
}

}  // namespace

// Outlines ----------------------------------------------------------------------------------------

void InjectionBodyOutline(TPointArray& p) {
    // The hydraulic system's housing from x 200 to 270 and a pipe housing to the right edge.
    SetPoints(p, {{0, 50}, {200, 50}, {200, 35}, {270, 35}, {270, 69}, {301, 69}, {301, 80}, {270, 80}, {270, 115},
                  {200, 115}, {200, 100}, {0, 100}});
}

void DriveHousingOutline(TPointArray& p) {
    SetPoints(p, {{207, 115}, {207, 110}, {205, 110}, {205, 40}, {225, 40}, {225, 110}, {222, 110}, {222, 115}});
}

void BarrelOutline(TPointArray& p) {
    // The nozzle at the left edge.
    SetPoints(p, {{-1, 73}, {9, 73}, {16, 60}, {200, 60}, {200, 90}, {16, 90}, {9, 77}, {-1, 77}});
}

void BarrelMeltOutline(TPointArray& p) {
    SetPoints(p, {{10, 74}, {17, 61}, {50, 61}, {50, 90}, {17, 90}, {10, 76}});
}

void InjectionHopperOutline(TPointArray& p) {
    SetPoints(p, {{160, 65}, {160, 33}, {127, 0}, {205, 0}, {170, 33}, {170, 65}});
}

void RamOutline(int X, TPointArray& p) {
    // The screw's tip, its body (the screw picture covers it) and the rod, which ends at X + 220.
    SetPoints(p, {{X, 73}, {X + 5, 65}, {X + 166, 65}, {X + 166, 70}, {X + 220, 70}, {X + 220, 80}, {X + 166, 80},
                  {X + 166, 85}, {X + 5, 85}, {X, 77}});
}

void ScrewFlightOutline(int X, TPointArray& p) {
    SetPoints(p, {{X, 24}, {X + 3, 27}, {X + 7, 27}, {X + 15, 4}, {X + 20, 4}, {X + 17, 0}, {X + 13, 0}, {X + 5, 24}});
}

void MouldedCupOutline(int X, TPointArray& p) {
    // A cup open to the left.
    SetPoints(p, {{X, 6}, {X + 8, 6}, {X + 12, 10}, {X + 12, 40}, {X + 8, 44}, {X, 44}, {X, 40}, {X + 5, 40},
                  {X + 9, 36}, {X + 9, 14}, {X + 5, 10}, {X, 10}});
}

void MouldCoreOutline(int X, TPointArray& p) {
    SetPoints(p, {{X, 0}, {X + 10, 0}, {X + 10, 11}, {X + 16, 11}, {X + 19, 14}, {X + 19, 36}, {X + 16, 39},
                  {X + 10, 39}, {X + 10, 50}, {X, 50}});
}

void NozzleMeltOutline(int Stage, TPointArray& p) {
    if (Stage >= 0 && Stage <= 25) {
        // Along the sprue.
        SetPoints(p, {{88, 25}, {88 - Stage, 25}});
    } else if (Stage >= 26 && Stage <= 29) {
        // Up and down the cavity's back wall.
        const int d = Stage - 26;
        SetPoints(p, {{88, 25}, {64, 25}, {64, 10}, {63 - d, 9 - d}, {63 - d, 41 + d}, {64, 40}, {64, 25}});
    } else if (Stage >= 30 && Stage <= 38) {
        // Along the side walls.
        const int e = Stage - 30;
        SetPoints(p, {{88, 25}, {64, 25}, {64, 10}, {60, 6}, {60 - e, 6}, {60 - e, 44}, {60, 44}, {64, 40}, {64, 25}});
    }
}

// The machine picture ---------------------------------------------------------------------------

void DrawInjectionMachine(TCanvas& c, int Frame) {
    TPointArray points;
    InjectionBodyOutline(points);
    {
        TPatternBrush body(c, "LGBRUSH");
        c.Polygon(points);
    }
    c.Brush.SetColor(clWhite);
    DriveHousingOutline(points);
    c.Polygon(points);
    c.Rectangle(CylinderRect);
    BarrelOutline(points);
    c.Polygon(points);
    if (Frame > 135) {
        // The melt gathered in front of the screw, without an outline.
        c.Brush.SetColor(kMelt);
        c.Pen.Style = psClear;
        BarrelMeltOutline(points);
        c.Polygon(points);
        c.Pen.Style = psSolid;
    }
    // The heater bands.
    c.Brush.SetColor(clRed);
    c.Rectangle(20, 38, 140, 48);
    c.Rectangle(20, 102, 140, 112);
    InjectionHopperOutline(points);
    {
        TPatternBrush granules(c, "INJBRUSH");
        c.Polygon(points);
    }
    c.Brush.Style = bsClear;
    c.Font.Name = "arial";
    c.TextOut(30, 35 - c.TextHeight("heater"), "heater");
    c.TextOut(220, 0, "hydraulic");
    c.TextOut(220, 15, "system");
    c.TextOut(80, 0, "hopper");
}

void DrawInjectionRam(TCanvas& c, int X) {
    TPointArray ram;
    RamOutline(X, ram);
    c.Brush.SetColor(kScrew);
    c.Polygon(ram);
}

void DrawInjectionScrew(TCanvas& Canvas, int ScrewX, int Phase, int Fill) {
    TBitmap screw(154, 29), plastic;
    plastic.LoadFromResourceName("GRADFILL");
    TCanvas& c = *screw.Canvas();
    // The plastic along the screw above and below its root; an empty part copies nothing.
    const TRect part = Rect(136 - Fill, 0, 160 - ScrewX, 4);
    c.CopyRect(part, *plastic.Canvas(), part);
    c.CopyRect(Rect(part.Left, part.Top + 25, part.Right, part.Bottom + 25), *plastic.Canvas(), part);
    c.Brush.SetColor(kScrew);
    c.Rectangle(-1, 4, 156, 25);
    TPointArray flight;
    for (int i = 0; i < 12; ++i) {
        ScrewFlightOutline(Phase + 14 * i, flight);
        c.Polygon(flight);
    }
    Canvas.Draw(ScrewX + 12, 61, screw);
}

void DrawInjectionCylinder(TCanvas& c, int X) {
    const TRect& r = CylinderRect;
    c.Brush.SetColor(kSteel);
    c.Rectangle(X + 220, r.Top + 1, X + 228, r.Bottom);  // the piston head
    // The fluid behind the piston and in its pipe, between the pipe's walls.
    c.Brush.SetColor(kFluid);
    c.FillRect(X + 229, r.Top + 1, r.Right - 1, r.Bottom - 1);
    c.FillRect(r.Right - 1, 73, 301, 76);
    Line(c, 265, 73, 301, 73);
    Line(c, 265, 76, 301, 76);
}

void DrawInjectionMotor(TCanvas& c, int Phase) {
    // The drive column and its foot.
    c.Brush.SetColor(kSteel);
    c.Rectangle(210, 45, 220, 105);
    c.Rectangle(210, 105, 220, 132);
    c.Rectangle(211, 134, 224, 136);
    c.Rectangle(211, 132, 218, 138);
    c.Brush.SetColor(clGreen);
    c.Rectangle(224, 123, 253, 146);
    c.Brush.SetColor(clWhite);
    c.TextOut(255, 130, "motor");
    // The two groups of stripes move in opposite directions as the phase changes.
    for (int i = 1; i <= 19; ++i) {
        const int y = 45 + 3 * i - Phase % 3;
        Line(c, 210, y, 220, y);
    }
    for (int i = 1; i <= 8; ++i) {
        const int y = 105 + 3 * i + Phase % 3;
        Line(c, 210, y, 220, y);
    }
}

void DrawNozzleSpurt(TCanvas& c) {
    c.Brush.SetColor(kMelt);
    c.FillRect(-1, 74, 9, 77);
}

// The close-up -----------------------------------------------------------------------------------

void DrawNozzleView(TCanvas& Canvas, int NozzleX, int SprueX, int Melt) {
    TBitmap view;
    view.LoadFromResourceName("NOZZLE");
    TCanvas& c = *view.Canvas();
    if (Melt != 0) {
        TPointArray cup;
        MouldedCupOutline(SprueX, cup);
        c.Brush.SetColor(kMelt);
        c.Pen.Color = kMelt;
        c.Polygon(cup);
    }
    // The ejector bars reach further left as the moulding moves out.
    const int l = SprueX >= 45 ? SprueX + 13 : 58;
    c.Pen.Color = clBlack;
    c.Brush.SetColor(clLime);
    c.Rectangle(l, 11, 76, 15);
    c.Rectangle(l, 36, 76, 40);
    DrawMouldCore(c, NozzleX);
    Canvas.Draw(0, 0, view);
}

void DrawNozzleFill(TCanvas& Canvas, int Stage) {
    TBitmap view;
    view.LoadFromResourceName("NOZZLE");
    TCanvas& c = *view.Canvas();
    TPointArray melt;
    NozzleMeltOutline(Stage, melt);
    c.Brush.SetColor(kMelt);
    c.Pen.Color = kMelt;
    c.Polygon(melt);
    DrawMouldCore(c, 41);
    Canvas.Draw(0, 0, view);
}
