#include "Stripbend.h"

#include <initializer_list>

#include "ThreeD.h"

TBitmap* StripBuffer = nullptr;
TBitmap* WoodBitmap = nullptr;
TBitmap* GrayBrushBitmap = nullptr;

namespace {

constexpr TColor kSheetDark = 0xC10000;
constexpr TColor kSheetLight = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;  // the bend line and the heater's rods
constexpr TColor kElementOn = 0x0000FF;
constexpr TColor kElementOff = 0xFFFF00;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kGrey = 0x808080;
constexpr TColor kPencil = 0x80FFFF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kOutline = 0x000000;

// The sheet's screen origin and the former's width.
constexpr int kOriginX = 125, kOriginY = 80;
constexpr int kFormerWidth = 141;

TCanvas& Buffer() { return *StripBuffer->Canvas(); }

void Offsets(int X, int Y, TPointArray& Points, std::initializer_list<TPoint> rows) {
    Points.resize(rows.size());
    size_t i = 0;
    for (const TPoint& d : rows) Points[i++] = TPoint{X + d.X, Y + d.Y};
}

// The rod and the element end in a short line round their near end, from point 2 down to point 0.
void EndLine(TCanvas& c, const TPointArray& p) {
    c.MoveTo(p[2].X, p[2].Y);
    c.LineTo(p[0].X, p[2].Y + 1);
    c.LineTo(p[0].X, p[0].Y);
}

void FillFace(TCanvas& c, const T3DShape& shape, int face, TPtArray& points) {
    shape.GetFacePoints(face, points);
    if (FaceVisible(points)) {
        c.Brush.SetColor(SheetFaceColour(face));
        c.Polygon(points);
    }
}

// The pencil's tip lies on the line it draws: N pixels right and MulDiv(N, 36, 79) up from (79, 96).
TPoint PencilTip(int N) { return TPoint{79 + N, 96 - MulDiv(N, 36, 79)}; }

}  // namespace

void InitStripbend() {
    StripBuffer = new TBitmap();
    StripBuffer->SetSize(310, 231);
    LoadStripBitmaps();
}

void DoneStripbend() {
    delete StripBuffer;
    StripBuffer = nullptr;
    delete WoodBitmap;
    WoodBitmap = nullptr;
    delete GrayBrushBitmap;
    GrayBrushBitmap = nullptr;
}

void LoadStripBitmaps() {
    WoodBitmap = new TBitmap();
    WoodBitmap->LoadFromResourceName("WOOD2");
    GrayBrushBitmap = new TBitmap();
    GrayBrushBitmap->LoadFromResourceName("GRAYBRUSH");
}

// Point tables ------------------------------------------------------------------------------------

void HeaterEndOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{0, 152}, {11, 121}, {25, 124}, {25, 131}, {39, 135}, {39, 127}, {56, 131}, {62, 174}});
}

void HeaterLeftTopOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{11, 121}, {222, 0}, {233, 1}, {25, 124}});
}

void HeaterRightTopOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{39, 127}, {244, 4}, {256, 6}, {56, 131}});
}

void HeaterSideOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{56, 131}, {256, 6}, {261, 40}, {62, 174}});
}

void HeaterSlotWallOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{25, 124}, {233, 1}, {233, 6}, {25, 131}});
}

void HeaterSlotFloorOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{39, 135}, {25, 131}, {233, 6}, {246, 12}});
}

void HeaterLeftRodOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{32, 113}, {28, 113}, {28, 109}, {215, 2}, {217, 3}, {217, 5}});
}

void HeaterElementOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{35, 130}, {31, 129}, {31, 124}, {228, 7}, {232, 9}, {232, 12}});
}

void HeaterRightRodOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{60, 122}, {55, 121}, {55, 117}, {238, 7}, {241, 8}, {241, 10}});
}

void PencilOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{2, 0}, {5, -5}, {5, -30}, {0, -30}, {0, -5}});
}

void RulerOutline(int X, int Y, TPointArray& Points) {
    Offsets(X, Y, Points, {{157, 51}, {172, 52}, {43, 110}, {31, 108}});
}

// Drawing steps -----------------------------------------------------------------------------------

TColor SheetFaceColour(int Face) {
    return Face == 0 || Face == 1 || Face == 3 ? kSheetDark : kSheetLight;
}

void ClearStripBuffer() {
    TCanvas& c = Buffer();
    c.Brush.SetColor(kWhite);
    c.FillRect(c.ClipRect());
}

void DrawStripHeater(int DX, int DY, int On) {
    TCanvas& c = Buffer();
    const int x = DX + 35, y = DY + 90;
    TPointArray p;
    c.Pen.Color = kOutline;
    HeaterSlotWallOutline(x, y, p);
    c.Brush.SetColor(kSilver);
    c.Polygon(p);
    HeaterSlotFloorOutline(x, y, p);
    c.Brush.SetColor(kGrey);
    c.Polygon(p);
    HeaterElementOutline(x, y, p);
    c.Brush.SetColor(On == 1 ? kElementOn : kElementOff);
    c.Polygon(p);
    EndLine(c, p);
    // The body's end and top in the pattern, which lies on the canvas's own 8 x 8 grid.
    c.Brush.SetBitmap(GrayBrushBitmap);
    HeaterEndOutline(x, y, p);
    c.Polygon(p);
    HeaterLeftTopOutline(x, y, p);
    c.Polygon(p);
    HeaterRightTopOutline(x, y, p);
    c.Polygon(p);
    c.Brush.SetBitmap(nullptr);
    c.Brush.SetColor(kSilver);
    HeaterSideOutline(x, y, p);
    c.Polygon(p);
    c.Brush.SetColor(kYellow);
    HeaterLeftRodOutline(x, y, p);
    c.Polygon(p);
    EndLine(c, p);
    HeaterRightRodOutline(x, y, p);
    c.Polygon(p);
    EndLine(c, p);
}

void DrawSheet(int AX, int AY, int AZ, int Drop, int Line) {
    TCanvas& c = Buffer();
    TCuboid sheet(-80, Drop + 3, 80, 70, Drop - 3, -80);
    sheet.OriginX = kOriginX;
    sheet.OriginY = kOriginY;
    sheet.RotateXYZ(AX, AY, AZ);
    c.Brush.Style = bsSolid;
    c.Pen.Style = psClear;
    TPtArray p;
    for (int i = 0; i <= 5; ++i) FillFace(c, sheet, i, p);
    c.Pen.Style = psSolid;
    if (Line == -1) return;
    // p holds the upper face (5), drawn or not: the line joins the middles of its near and far edges.
    const TPoint a{(p[0].X + p[3].X) / 2, (p[0].Y + p[3].Y) / 2};
    const TPoint b{(p[1].X + p[2].X) / 2, (p[1].Y + p[2].Y) / 2};
    // Turned over, the face that is up now lies 5 pixels higher.
    const int lift = AX >= 180 ? 5 : 0;
    c.Pen.Color = kYellow;
    c.MoveTo(a.X, a.Y - lift);
    c.LineTo(b.X, b.Y - lift);
}

void DrawBentSheet(int AX, int AY, int AZ, int Bend, int Drop) {
    TCanvas& c = Buffer();
    TCuboid left(-80, Drop + 3, 80, 0, Drop - 3, -80);
    TCuboid right(0, Drop + 3, 80, 70, Drop - 3, -80);
    left.OriginX = right.OriginX = kOriginX;
    left.OriginY = right.OriginY = kOriginY;
    left.RotateXYZ(AX, AY, AZ);
    // Turned about z first, so Bend swings the right half down about x = 0; the small corrections
    // make the halves meet when Bend is 0.
    right.RotateZXY(AX - 5, AY + 1, AZ + Bend);
    c.Pen.Style = psClear;
    TPtArray p;
    // The left half's three faces that are seen at the only angles it is drawn at; its right end
    // keeps the brush of the upper face.
    left.GetFacePoints(0, p);
    c.Brush.SetColor(SheetFaceColour(0));
    c.Polygon(p);
    left.GetFacePoints(5, p);
    c.Brush.SetColor(SheetFaceColour(5));
    c.Polygon(p);
    left.GetFacePoints(1, p);
    c.Polygon(p);
    for (int i = 0; i <= 5; ++i) FillFace(c, right, i, p);
    c.Pen.Style = psSolid;
}

void DrawPencilMarking(int N) {
    TCanvas& c = Buffer();
    const TPoint tip = PencilTip(N);
    c.Pen.Style = psSolid;
    c.Pen.Color = kYellow;
    c.Brush.SetColor(kWhite);
    c.MoveTo(79, 96);
    c.LineTo(tip.X, tip.Y);
    TPointArray p;
    c.Pen.Color = kOutline;
    RulerOutline(0, 0, p);
    c.Polygon(p);
    PencilOutline(tip.X, tip.Y, p);
    c.Brush.SetColor(kPencil);
    c.Polygon(p);
    const TPointArray point{p[0], p[1], p[4]};
    c.Brush.SetColor(kSilver);
    c.Polygon(point);
}

void DrawFormer(int X, int Y) { Buffer().Draw(X - kFormerWidth, Y, *WoodBitmap); }

// The frames -------------------------------------------------------------------------------------

void DrawStripBendFrame(TCanvas& Canvas, int F) {
    ClearStripBuffer();
    if (F == 0) {
        DrawStripHeater(0, 0, 0);
        DrawSheet(18, 30, 9, 0, -1);
    } else if (F >= 1 && F <= 80) {
        // The first line is drawn.
        DrawStripHeater(0, 0, 0);
        DrawSheet(18, 30, 9, 0, -1);
        DrawPencilMarking(F);
    } else if (F >= 81 && F <= 162) {
        // The sheet turns over about x with its line, from 18 to 180 degrees ...
        DrawStripHeater(0, 0, 0);
        DrawSheet(18 + 2 * (F - 81), 30, 9, 0, 1);
    } else if (F >= 163 && F <= 171) {
        // ... and on to 198 with the line underneath, which looks like 18 again.
        DrawStripHeater(0, 0, 0);
        DrawSheet(18 + 2 * (F - 81), 30, 9, 0, -1);
    } else if (F >= 172 && F <= 250) {
        DrawStripHeater(0, 0, 0);
        DrawSheet(18, 30, 9, 0, -1);
        DrawPencilMarking(F - 171);
    } else if (F >= 251 && F <= 347) {
        // Lowered onto the cold heater.
        DrawStripHeater(0, 0, 0);
        DrawSheet(18, 30, 9, F - 250, 1);
    } else if (F >= 348 && F <= 448) {
        DrawStripHeater(0, 0, 1);
        DrawSheet(18, 30, 9, 96, 1);
    } else if (F >= 449 && F <= 545) {
        DrawStripHeater(0, 0, 1);
        DrawSheet(18, 30, 9, 545 - F, 1);
    } else if (F >= 546 && F <= 635) {
        DrawStripHeater(0, 0, 1);
        DrawSheet(18 + 2 * (F - 545), 30, 9, 0, 1);
    } else if (F >= 636 && F <= 731) {
        DrawStripHeater(0, 0, 1);
        DrawSheet(18, 30, 9, F - 635, 1);
    } else if (F >= 732 && F <= 832) {
        DrawStripHeater(0, 0, 1);
        DrawSheet(18, 30, 9, 96, 1);
    } else if (F >= 833 && F <= 928) {
        // The cold heater slides away while the sheet rises.
        DrawStripHeater(F - 832, MulDiv(F - 832, 23, 133), 0);
        DrawSheet(18, 30, 9, 928 - F, 0);
    } else if (F >= 929 && F <= 1097) {
        // The former slides in along the heater's way.
        DrawStripHeater(96, 16, 0);
        DrawFormer(F - 926, MulDiv(F - 926, 23, 133) + 29);
        DrawSheet(18, 30, 9, 0, 0);
    } else if (F >= 1098 && F <= 1187) {
        DrawStripHeater(96, 16, 0);
        DrawFormer(171, 59);
        DrawBentSheet(18, 30, 9, F - 1098, 0);
    } else if (F >= 1188 && F <= 1288) {
        DrawStripHeater(96, 16, 0);
        DrawFormer(171, 59);
        DrawBentSheet(18, 30, 9, 89, 0);
    } else if (F >= 1289 && F <= 1461) {
        // The former slides out to the left and up.
        DrawStripHeater(96, 16, 0);
        DrawFormer(1460 - F, 59 - MulDiv(F - 1289, 23, 133));
        DrawBentSheet(18, 30, 9, 89, 0);
    }
    Canvas.Draw(0, 0, *StripBuffer);
}
