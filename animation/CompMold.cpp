/*
 * Turns a frame number into a picture of a press cycle. DrawCompMoldFrame clears the shared
 * bitmap, picks the stage the number falls in and derives positions, heat and colour from it
 * alone, so frames can be asked for in any order. The part routines paint over one another, which
 * makes their order within a stage part of the picture. Drawing needs the bitmap, so it has to
 * happen between InitCompMold and DoneCompMold.
 */
#include "CompMold.h"

TBitmap* CompMoldBuffer = nullptr;

namespace {

// TColor keeps red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
constexpr TColor kCold = 0x80FFFF;
constexpr TColor kHot = 0x0000FF;
constexpr TColor kRam = 0xE2E2E2;
constexpr TColor kGuide = 0xC0C0C0;
constexpr TColor kInsulation = 0x80FF80;
constexpr TColor kPowder = 0xFFDF00;
constexpr TColor kMoulding = 0xFF0000;
constexpr TColor kBackground = 0xFFFFFF;

TCanvas& Buffer() { return *CompMoldBuffer->Canvas(); }

TColor HeatColour(int Heat) {
    if (Heat == -2) return kCold;
    if (Heat == -1) return kHot;
    return RGB(255, 255 - MulDiv(Heat, 46, 10), 128 - MulDiv(Heat, 23, 10));
}

void SetPoints(TPointArray& points, std::initializer_list<TPoint> list) { points.assign(list); }

}  // namespace

void InitCompMold() { CompMoldBuffer = new TBitmap(300, 151); }

void DoneCompMold() {
    delete CompMoldBuffer;
    CompMoldBuffer = nullptr;
}

// The nose spans X + 40 to X + 80 and the recess in CavityOutline X + 35 to X + 85, leaving a wall
// of five pixels on either side. MouldingOutline fills that gap, so the three shapes must change
// together.
void PunchOutline(int X, int Y, TPointArray& Points) {
    SetPoints(Points, {{X, Y}, {X + 120, Y}, {X + 120, Y + 30}, {X + 100, Y + 30}, {X + 100, Y + 35}, {X + 80, Y + 35},
                       {X + 80, Y + 50}, {X + 40, Y + 50}, {X + 40, Y + 35}, {X + 20, Y + 35}, {X + 20, Y + 30}, {X, Y + 30}});
}

void CavityOutline(int X, int Y, TPointArray& Points) {
    SetPoints(Points, {{X, Y}, {X + 19, Y}, {X + 19, Y + 7}, {X + 35, Y + 7}, {X + 35, Y + 25}, {X + 85, Y + 25},
                       {X + 85, Y + 7}, {X + 100, Y + 7}, {X + 100, Y}, {X + 120, Y}, {X + 120, Y + 50}, {X, Y + 50}});
}

void MouldingOutline(int X, int Y, TPointArray& Points) {
    SetPoints(Points, {{X + 20, Y + 8}, {X + 35, Y + 8}, {X + 35, Y + 26}, {X + 85, Y + 26}, {X + 85, Y + 8},
                       {X + 100, Y + 8}, {X + 100, Y + 5}, {X + 80, Y + 5}, {X + 80, Y + 20}, {X + 40, Y + 20},
                       {X + 40, Y + 5}, {X + 20, Y + 5}});
}

void DrawUpperMould(int X, int Y, int Heat) {
    TCanvas& c = Buffer();
    TPointArray points;
    PunchOutline(X, Y, points);
    c.Brush.SetColor(kRam);
    // Rectangle leaves out its right and bottom edges while Polygon draws its corner points, hence
    // 121 here to match an outline 120 wide.
    c.Rectangle(X, 0, X + 121, Y + 1);
    // The guide blocks stay at the top whatever the punch does.
    c.Brush.SetColor(kGuide);
    c.Rectangle(X - 10, 0, X - 1, 30);
    c.Rectangle(X + 122, 0, X + 131, 30);
    c.Brush.SetColor(HeatColour(Heat));
    c.Polygon(points);
    c.Brush.SetColor(kInsulation);
    c.Rectangle(X, Y, X + 121, Y + 10);
}

void DrawLowerMould(int X, int Y, int Heat) {
    TCanvas& c = Buffer();
    TPointArray points;
    CavityOutline(X, Y, points);
    c.Brush.SetColor(HeatColour(Heat));
    c.Polygon(points);
    c.Brush.SetColor(kInsulation);
    c.Rectangle(X, Y + 40, X + 121, Y + 51);
    // The leader to the "heated mould" label below the picture: fixed rows whatever Y is.
    c.MoveTo(X, 130);
    // LineTo leaves out its end point, so the leader's last pixel is row 149.
    c.LineTo(X - 50, 130);
    c.LineTo(X - 50, 150);
}

void DrawMoulding(int X, int Y) {
    TCanvas& c = Buffer();
    TPointArray points;
    MouldingOutline(X, Y, points);
    c.Brush.SetColor(kMoulding);
    c.Polygon(points);
}

void DrawCharge(int X, int Y) {
    TCanvas& c = Buffer();
    c.Brush.SetColor(kPowder);
    c.FillRect(X, Y, X + 30, Y + 20);
}

// The bottom stays at row 125, the recess floor. Step 6 fills 139 to 181 from row 111; step 7
// takes the full width from row 116, and step 13 starts at row 104.
void DrawSquashedCharge(int Step) {
    TCanvas& c = Buffer();
    c.Brush.SetColor(kPowder);
    // The moulds drawn over it hide whatever lies outside the gap between them.
    if (Step <= 6)
        c.FillRect(145 - Step, 105 + Step, 175 + Step, 125);
    else
        c.FillRect(120, 130 - 2 * Step, 200, 125);
}

void DrawCuringCharge(int Step) {
    TCanvas& c = Buffer();
    // Step 0 equals kPowder and step 223 equals kMoulding, so neither end of curing shows a jump
    // in colour.
    c.Brush.SetColor(RGB(0, 223 - Step, 255));
    c.FillRect(120, 100, 200, 125);
}

void ClearCompMoldBuffer() {
    TCanvas& c = Buffer();
    c.Brush.SetColor(kBackground);
    c.FillRect(c.ClipRect());
}

void DrawCompMoldFrame(TCanvas& Canvas, int F) {
    ClearCompMoldBuffer();
    if (F == 0) {
        DrawUpperMould(100, 0, -2);
        DrawLowerMould(100, 100, -2);
        DrawCharge(270, 79);
        DrawCharge(400, 79);
    } else if (F >= 1 && F <= 125) {
        // Both preforms ride in from the right.
        DrawUpperMould(100, 0, -2);
        DrawLowerMould(100, 100, -2);
        DrawCharge(270 - F, 79);
        // The second preform starts beyond the 300-pixel bitmap and first shows at F = 101, with
        // its left edge at 299.
        DrawCharge(400 - F, 79);
    } else if (F >= 126 && F <= 152) {
        // The first drops into the cavity; the second waits.
        DrawUpperMould(100, 0, -2);
        DrawLowerMould(100, 100, -2);
        // Falls from row 79 at F = 126 to 105 at F = 152, where its last row, 124, rests on the
        // floor.
        DrawCharge(145, F - 47);
        DrawCharge(270, 79);
    } else if (F >= 153 && F <= 208) {
        // The punch comes down while both moulds heat up.
        DrawCharge(145, 105);
        DrawUpperMould(100, F - 152, F - 153);
        DrawLowerMould(100, 100, F - 153);
        DrawCharge(270, 79);
    } else if (F >= 209 && F <= 222) {
        DrawSquashedCharge(F - 209);
        DrawUpperMould(100, F - 152, -1);
        DrawLowerMould(100, 100, -1);
        DrawCharge(270, 79);
    } else if (F >= 223 && F <= 446) {
        DrawCuringCharge(F - 223);
        DrawUpperMould(100, 69, -1);
        DrawLowerMould(100, 100, -1);
        DrawCharge(270, 79);
    } else if (F >= 447 && F <= 516) {
        // The punch rises off the moulding.
        DrawUpperMould(100, 516 - F, -1);
        DrawLowerMould(100, 100, -1);
        // At Y = 99 the underside lies on row 125, the recess floor. It is drawn after the moulds
        // so that they don't cover it.
        DrawMoulding(100, 99);
        DrawCharge(270, 79);
    } else if (F >= 517 && F <= 547) {
        // The moulding is lifted out of the cavity ...
        DrawUpperMould(100, 0, -1);
        DrawLowerMould(100, 100, -1);
        DrawMoulding(100, 616 - F);
        DrawCharge(270, 79);
    } else if (F >= 548 && F <= 667) {
        // ... and slides out to the left.
        DrawUpperMould(100, 0, -1);
        DrawLowerMould(100, 100, -1);
        // X runs from 100 down to -19, where the flange, which begins at X + 20, starts at column
        // 1.
        DrawMoulding(648 - F, 69);
        DrawCharge(270, 79);
    }
    Canvas.Draw(0, 0, *CompMoldBuffer);
}
