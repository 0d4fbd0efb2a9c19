// Built with -ffp-contract=off: the turned outlines round each sum of products as written.
#include "RotMould.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ThreeD.h"

TBitmap* RotMachineBuffer = nullptr;
TBitmap* RotSectionBuffer = nullptr;

namespace {

constexpr TColor kPaleYellow = 0x80FFFF;  // mould halves, lid and cube faces
constexpr TColor kPalePink = 0xE1E1FF;    // inside of the hot oven
constexpr TColor kAqua = 0xFFFF00;        // cooling-chamber walls
constexpr TColor kPaleAqua = 0xE4F18D;    // inside of the cooling chamber
constexpr TColor kPaleBlue = 0xFFE1E1;    // plastic powder

TCanvas& Machine() { return *RotMachineBuffer->Canvas(); }
TCanvas& Section() { return *RotSectionBuffer->Canvas(); }

double Radians(int degrees) { return degrees * std::numbers::pi / 180; }

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// The midpoint of two points, each coordinate truncated towards zero.
TPoint Middle(TPoint a, TPoint b) { return Point((a.X + b.X) / 2, (a.Y + b.Y) / 2); }

// S(r): the square of half-side r round (x, y).
void Circle(TCanvas& c, int x, int y, int r) { c.Ellipse(x - r, y - r, x + r, y + r); }

// One bar of the arm frame: its visible faces in the two greys of its quadrant.
void DrawArmBar(TCuboid bar, int AX, int AY, int AZ, int X, int Y) {
    bar.OriginX = X;
    bar.OriginY = Y;
    bar.RotateXYZ(AX, AY, AZ);
    TCanvas& c = Machine();
    TPointArray p;
    for (int i = 0; i < bar.FaceCount(); ++i) {
        bar.GetFacePoints(i, p);
        if (!FaceVisible(p)) continue;
        c.Brush.SetColor(FaceShade(i, AX));
        c.Polygon(p);
    }
}

}  // namespace

void InitRotMould() {
    RotMachineBuffer = new TBitmap(200, 181);
    RotSectionBuffer = new TBitmap(135, 145);
}

void DoneRotMould() {
    delete RotSectionBuffer;
    RotSectionBuffer = nullptr;
    delete RotMachineBuffer;
    RotMachineBuffer = nullptr;
}

// Machine view -------------------------------------------------------------------------------------

void ClearRotMachineBuffer() {
    TCanvas& c = Machine();
    // Assigning the colour also makes a brush left clear solid again.
    c.Brush.SetColor(clWhite);
    c.FillRect(c.ClipRect());
}

void OvenOutline(int X, int Y, TPointArray& Points) {
    Points = {{X - 150, Y},       {X, Y},           {X, Y + 24},       {X - 126, Y + 24},
              {X - 126, Y + 156}, {X, Y + 156},     {X, Y + 180},      {X - 150, Y + 180}};
}

void DrawOven(int X, int Y, int Hot) {
    TCanvas& c = Machine();
    TPointArray p;
    OvenOutline(X, Y, p);
    c.Brush.SetColor(clRed);
    c.Polygon(p);
    if (Hot == 1) {
        c.Brush.SetColor(kPalePink);
        c.FillRect(X - 125, Y + 25, X, Y + 156);
    }
}

void DrawCooler(int X) {
    TCanvas& c = Machine();
    TPointArray p;
    OvenOutline(X, 0, p);
    c.Brush.SetColor(kPaleAqua);
    c.FillRect(0, 0, std::min(X, 137), 180);
    c.Brush.SetColor(kAqua);
    c.Polygon(p);
}

void DrawOpenMould(int Open, int X, int Y) {
    TCanvas& c = Machine();
    c.Brush.SetColor(kPaleYellow);
    c.Rectangle(X - 37, Y, X + 38, Y + 38);
    c.Rectangle(X - 37 - Open, Y - 37, X + 38 - Open, Y + 1);
    // The arm frame seen edge-on: the two bars, the side bar and the axle.
    c.Brush.SetColor(clSilver);
    c.Rectangle(X - 11, Y - 5, X + 60, Y + 6);
    c.Rectangle(X + 59, Y - 5, X + 71, Y + 6);
    c.Rectangle(X + 70, Y - 5, X + 118, Y + 6);
}

void DrawOpenWithProduct(int Open, int Out, int X, int Y) {
    TCanvas& c = Machine();
    TBitmap ball;
    ball.LoadFromResourceName("ROTBALL");
    c.Draw(X - 30 - Out, Y - 30, ball);
    // The halves over the product, which shows in the gap between them.
    c.Brush.SetColor(kPaleYellow);
    c.Rectangle(X, Y - 37, X + 38, Y + 38);
    c.Rectangle(X - Open - 36, Y - 37, X - Open, Y + 38);
    // The arm frame upright, where the turning stopped.
    c.Brush.SetColor(clSilver);
    c.Rectangle(70, 34, 137, 45);
    c.Rectangle(70, 136, 137, 147);
    c.Rectangle(136, 34, 147, 147);
    c.Rectangle(146, 85, 198, 96);
    c.Pen.Width = 3;
    Line(c, 80, 44, 80, 53);
    Line(c, 80, 127, 80, 136);
    c.Pen.Width = 1;
}

void DrawMouldCube(int AX, int AY, int AZ, int X, int Y) {
    TCuboid cube(-36, 36, 36, 36, -36, -36);
    cube.OriginX = X;
    cube.OriginY = Y;
    cube.RotateYXZ(AX, AY, AZ);
    TCanvas& c = Machine();
    c.Brush.SetColor(kPaleYellow);
    TPointArray p;
    for (int i = 0; i < cube.FaceCount(); ++i) {
        cube.GetFacePoints(i, p);
        if (!FaceVisible(p)) continue;
        c.Polygon(p);
        // Where the halves meet: the four faces that the model plane x = 0 crosses.
        if (i == 0 || i == 5) {
            TPoint a = Middle(p[0], p[3]), b = Middle(p[1], p[2]);
            Line(c, a.X, a.Y, b.X, b.Y);
        } else if (i == 2 || i == 3) {
            TPoint a = Middle(p[0], p[1]), b = Middle(p[2], p[3]);
            Line(c, a.X, a.Y, b.X, b.Y);
        }
    }
}

void DrawRotArmLower(int AX, int AY, int AZ, int X, int Y) {
    DrawArmBar(TCuboid(-10, 56, 5, 56, 46, -5), AX, AY, AZ, X, Y);
}

void DrawRotArmUpper(int AX, int AY, int AZ, int X, int Y) {
    DrawArmBar(TCuboid(-10, -46, 5, 56, -56, -5), AX, AY, AZ, X, Y);
}

void DrawRotArmSide(int AX, int AY, int AZ, int X, int Y) {
    DrawArmBar(TCuboid(56, 56, 5, 66, -56, -5), AX, AY, AZ, X, Y);
}

void DrawRotArmAxle(int AX, int AY, int AZ, int X, int Y) {
    DrawArmBar(TCuboid(66, 5, 5, 116, -5, -5), AX, AY, AZ, X, Y);
}

void DrawArmPin(int Angle, int X, int Y, int Side) {
    TCanvas& c = Machine();
    const double cosine = std::cos(Radians(Angle));
    // The product is rounded before the side's sign is applied.
    const int y1 = Y + Side * Round(46 * cosine), y2 = Y + Side * Round(36 * cosine);
    c.Pen.Width = 3;
    Line(c, X, y1, X, y2);
    c.Pen.Width = 1;
}

void DrawRotMachineFrame(TCanvas& Canvas, int Frame, int ArmAngle, int CubeAngle, int AZ, int X, int Y) {
    const int f = Frame;
    ClearRotMachineBuffer();
    TCanvas& m = Machine();
    if (f >= 0 && f <= 44) {
        DrawOpenMould(f, X, Y);  // the lid slides open
    } else if (f >= 45 && f <= 175) {
        DrawPowderStream(m, 0, f - 55, 0, X, Y);
        DrawOpenMould(44, X, Y);
    } else if (f >= 176 && f <= 191) {
        DrawPowderStream(m, 0, 120, 0, X, Y);
        DrawOpenMould(44, X, Y);
    } else if (f >= 192 && f <= 219) {
        DrawPowderStream(m, 4 * (f - 201), 120, 0, X, Y);  // the tail of the stream falls
        DrawOpenMould(44, X, Y);
    } else if (f >= 220 && f <= 264) {
        DrawOpenMould(44 - (f - 220), X, Y);  // the lid closes
    } else if (f >= 549 && f <= 624) {
        DrawOven(2 * (f - 549), 0, 0);  // the oven slides in from the left
    } else if (f >= 625 && f <= 2155) {
        DrawOven(150, 0, 1);
    } else if (f >= 2156 && f <= 2231) {
        DrawOven(150 - 2 * (f - 2155), 0, 0);
    } else if (f >= 2232 && f <= 2307) {
        DrawCooler(2 * (f - 2232));
    } else if (f >= 2308 && f <= 2816) {
        DrawCooler(150);
    } else if (f >= 2817 && f <= 2892) {
        DrawCooler(150 - 2 * (f - 2816));
    } else if (f >= 3056 && f <= 3090) {
        DrawOpenWithProduct(f - 3055, 0, X, Y);  // the mould opens
    } else if (f >= 3091 && f <= 3125) {
        DrawOpenWithProduct(f - 3055, f - 3090, X, Y);  // the product moves out
    }
    if (f >= 265 && f < 3056) {
        // The far bar first: the lower bar is behind the mould for arm angles up to 180.
        if (ArmAngle <= 180) {
            DrawRotArmLower(ArmAngle, 0, AZ, X, Y);
            DrawArmPin(ArmAngle, X, Y, 1);
            DrawMouldCube(ArmAngle, CubeAngle, AZ, X, Y);
            DrawRotArmAxle(ArmAngle, 0, AZ, X, Y);
            DrawRotArmSide(ArmAngle, 0, AZ, X, Y);
            DrawArmPin(ArmAngle, X, Y, -1);
            DrawRotArmUpper(ArmAngle, 0, AZ, X, Y);
        } else {
            DrawRotArmUpper(ArmAngle, 0, AZ, X, Y);
            DrawArmPin(ArmAngle, X, Y, -1);
            DrawMouldCube(ArmAngle, CubeAngle, AZ, X, Y);
            DrawRotArmAxle(ArmAngle, 0, AZ, X, Y);
            DrawRotArmSide(ArmAngle, 0, AZ, X, Y);
            DrawArmPin(ArmAngle, X, Y, 1);
            DrawRotArmLower(ArmAngle, 0, AZ, X, Y);
        }
    }
    Canvas.Draw(0, 0, *RotMachineBuffer);
}

// Sectional view -----------------------------------------------------------------------------------

void ClearRotSectionBuffer() {
    TCanvas& c = Section();
    c.Brush.SetColor(clWhite);
    c.FillRect(c.ClipRect());
}

void SectionSquareOutline(int Angle, int CX, int CY, TPointArray& Points) {
    const double c = std::cos(Radians(Angle)), s = std::sin(Radians(Angle));
    static constexpr TPoint corners[4] = {{-36, 36}, {36, 36}, {36, -36}, {-36, -36}};
    Points.resize(4);
    for (int i = 0; i < 4; ++i) {
        const int dx = corners[i].X, dy = corners[i].Y;
        Points[size_t(i)] = Point(CX + Round(dx * c + dy * s), CY + Round(dy * c - dx * s));
    }
}

TPoint ChargeSurfacePoint(int Angle, int X, int Y, int Depth) {
    const double a = Radians(Angle + 145);
    return Point(X + Round(std::cos(a) * (31 - Depth)), Y + Round(std::sin(a) * (31 - Depth)));
}

void DrawSectionMould(int Angle, int X, int Y, int Heat) {
    TCanvas& c = Section();
    // Pale yellow when cold, red at full heat.
    c.Brush.SetColor(RGB(255, 255 - Heat, MulDiv(128, 255 - Heat, 255)));
    c.Pen.Color = clBlack;
    TPointArray p;
    SectionSquareOutline(-Angle, X, Y, p);
    c.Polygon(p);
    TPoint a = Middle(p[1], p[2]), b = Middle(p[0], p[3]);
    Line(c, a.X, a.Y, b.X, b.Y);
    c.Brush.SetColor(clWhite);
    Circle(c, X, Y, 31);  // the cavity
}

void DrawSectionCharge(int Angle, int X, int Y, int Kind, int Depth) {
    TCanvas& c = Section();
    const bool pool = Kind == -1 || (Kind >= 1 && Kind <= 4);
    if (pool) {
        // The part of the disc below the powder line.
        c.Brush.SetColor(kPaleBlue);
        c.Pen.Style = psClear;
        c.Chord(X - 30, Y - 30, X + 30, Y + 30, X - 30, Y + 15 + Depth, X + 30, Y + 15 + Depth);
    }
    if (Kind >= 1 && Kind <= 4) {
        static constexpr int depths[5] = {0, 1, 3, 4, 4};
        const TPoint p = ChargeSurfacePoint(Angle, X, Y, depths[Kind]);
        c.Pen.Style = psSolid;
        c.Pen.Color = clBlue;
        if (Kind >= 2) {
            // The layers already complete.
            c.Brush.Style = bsClear;
            for (int r = 30; r >= 32 - Kind; --r) Circle(c, X, Y, r);
        }
        // The layer in progress, from the wall point that turns with the mould.
        const int r = 31 - Kind;
        c.Arc(X - r, Y - r, X + r, Y + r, p.X, p.Y, X - r, Y + 22);
    } else if (Kind != -1) {
        // The complete coating: a blue ring from radius 27 to 31.
        c.Brush.SetColor(clBlue);
        Circle(c, X, Y, 31);
        c.Brush.SetColor(clWhite);
        c.Pen.Color = clBlue;
        Circle(c, X, Y, 27);
    }
    c.Pen.Style = psSolid;
    c.Pen.Color = clBlack;
}

void DrawSectionOpen(int X, int Y, int Open) {
    TCanvas& c = Section();
    c.Brush.SetColor(kPaleYellow);
    c.Rectangle(X - 36, Y + 1, X + 37, Y + 37);
    c.Rectangle(X - 36 - Open, Y - 36, X + 37 - Open, Y);
    // The lid's half of the cavity, its flat edge taken out.
    c.Brush.SetColor(clWhite);
    c.Chord(X - 31 - Open, Y - 31, X + 31 - Open, Y + 31, X + 31 - Open, Y, X - 31 - Open, Y);
    c.Pen.Color = clWhite;
    Line(c, X - 31 - Open, Y - 1, X + 31 - Open, Y - 1);
    c.Pen.Color = clBlack;
    // The lower half's.
    c.Chord(X - 31, Y - 31, X + 31, Y + 31, X - 31, Y + 1, X + 31, Y + 1);
    c.Pen.Color = clWhite;
    Line(c, X - 31, Y, X + 31, Y);
    c.Pen.Color = clBlack;
}

void DrawSectionProduct(int Open, int Out, int X, int Y) {
    TCanvas& c = Section();
    c.Brush.SetColor(kPaleYellow);
    c.Pen.Color = clBlack;
    c.Rectangle(X, Y - 36, X + 37, Y + 37);
    c.Rectangle(X - Open - 36, Y - 36, X - Open, Y + 37);
    // The opened cavity, without its outline across the gap between the halves.
    c.Brush.SetColor(clWhite);
    c.RoundRect(X - Open - 30, Y - 30, X + 31, Y + 31, 60, 60);
    c.Pen.Color = clWhite;
    Line(c, X, Y - 30, X - Open, Y - 30);
    Line(c, X, Y + 30, X - Open, Y + 30);
    c.Pen.Color = clBlack;
    // The hollow product.
    c.Brush.SetColor(clBlue);
    c.Ellipse(X - Out - 31, Y - 31, X - Out + 31, Y + 31);
    c.Brush.SetColor(clWhite);
    c.Pen.Color = clBlue;
    c.Ellipse(X - Out - 27, Y - 27, X - Out + 27, Y + 27);
    c.Pen.Color = clBlack;
}

void DrawPowderStream(TCanvas& Canvas, int Top, int Bottom, int Heap, int X, int Y) {
    Canvas.Brush.SetColor(kPaleBlue);
    Canvas.FillRect(X - 2, Top, X + 2, Bottom);
    if (Heap > 0) {
        // The heap: the bottom segment of the disc, Heap high.
        Canvas.Pen.Style = psClear;
        Canvas.Chord(X - 30, Y - 30, X + 30, Y + 30, X - 30, Y + 30 - Heap, X + 30, Y + 30 - Heap);
        Canvas.Pen.Style = psSolid;
    }
}

void DrawRotSectionFrame(TCanvas& Canvas, int Frame, int X, int Y) {
    const int f = Frame;
    ClearRotSectionBuffer();
    TCanvas& s = Section();
    if (f >= 0 && f <= 44) {
        DrawSectionOpen(X, Y, f);
    } else if (f >= 45 && f <= 175) {
        DrawSectionOpen(X, Y, 44);
        DrawPowderStream(s, 0, f - 55, 0, X, Y);
    } else if (f >= 176 && f <= 191) {
        DrawSectionOpen(X, Y, 44);
        DrawPowderStream(s, 0, 120, f - 185, X, Y);
    } else if (f >= 192 && f <= 219) {
        DrawSectionOpen(X, Y, 44);
        DrawPowderStream(s, 4 * (f - 201), 120, 16, X, Y);
    } else if (f >= 220 && f <= 264) {
        DrawSectionOpen(X, Y, 44 - (f - 220));
        DrawPowderStream(s, 120, 120, 16, X, Y);
    } else if (f >= 265 && f <= 624) {
        DrawSectionMould(f - 265, X, Y, 0);
        DrawSectionCharge(f - 625, X, Y, -1, 0);
    } else if (f >= 625 && f <= 2156) {
        // Four turns of 360 frames lay the coating; the heat rises to 255.
        const int n = (f - 625) / 360;
        DrawSectionMould(f - 265, X, Y, (f - 625) / 6);
        DrawSectionCharge(f - 625, X, Y, n + 1, 4 * n);
    } else if (f >= 2157 && f <= 2231) {
        DrawSectionMould(f - 265, X, Y, 255);
        DrawSectionCharge(f - 625, X, Y, 0, 0);
    } else if (f >= 2232 && f <= 2816) {
        DrawSectionMould(f - 265, X, Y, MulDiv(2816 - f, 3, 7));
        DrawSectionCharge(f - 625, X, Y, 0, 0);
    } else if (f >= 3056 && f <= 3090) {
        DrawSectionProduct(f - 3055, 0, X, Y);
    } else if (f >= 3091 && f <= 3125) {
        DrawSectionProduct(f - 3055, f - 3090, X, Y);
    } else {
        DrawSectionMould(f - 265, X, Y, 0);
        DrawSectionCharge(f - 625, X, Y, 0, 0);
    }
    Canvas.Draw(0, 0, *RotSectionBuffer);
}
