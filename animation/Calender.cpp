#include "Calender.h"

#include <cmath>
#include <numbers>

TBitmap* CalenderBuffer = nullptr;
TPointArray CalenderPoints;

namespace {

constexpr int kWidth = 320, kHeight = 167;
constexpr int kLastFrame = 1372;

constexpr TColor kFeedRoller = 0x0080FFFF;
constexpr TColor kNipRoller = 0x0080FF80;
constexpr TColor kEmbossRoller = 0x00FF00FF;
constexpr TColor kTensionRoller = 0x000000FF;
constexpr TColor kSilver = 0x00C0C0C0;
constexpr TColor kGrey = 0x00808080;
constexpr TColor kSheet = 0x00FF0000;
constexpr TColor kWhite = 0x00FFFFFF;

struct TRoller {
    int DX, DY;  // from the origin of the line
    bool Clockwise;
};

// 0..1 feed, 2..7 nip, 8..9 embossing/cooling, 10 take-up, 11..14 tension control.
constexpr TRoller kRollers[15] = {
    {0, 0, true},     {35, 0, false},   {35, 32, true},   {67, 32, false},  {86, 56, true},
    {69, 95, true},   {100, 95, false}, {126, 79, true},  {210, 100, false}, {241, 100, true},
    {280, 70, true},  {150, 75, false}, {170, 45, true},  {170, 75, false},  {220, 45, true},
};

TCanvas& Buffer() { return *CalenderBuffer->Canvas(); }
const TPoint& P(int i) { return CalenderPoints[size_t(i)]; }

// The point of angle Degrees (counter-clockwise from the right) on the circle R round (CX, CY).
TPoint AnglePoint(int CX, int CY, int R, int Degrees) {
    const double a = Degrees * std::numbers::pi / 180;
    return {CX + Round(R * std::cos(a)), CY - Round(R * std::sin(a))};
}

void ClearCalenderBuffer() {
    TCanvas& c = Buffer();
    c.Brush.SetColor(kWhite);
    c.FillRect(c.ClipRect());
}

// The posts are outlined with whatever pen the last frame left.
void DrawFeed(int X, int Height) {
    TCanvas& c = Buffer();
    c.Brush.SetColor(kSilver);
    c.Rectangle(X - 5, 0, X, 20);
    c.Rectangle(X + 25, 0, X + 30, 20);
    c.Brush.SetColor(kSheet);
    c.Pen.Color = kSheet;
    c.FillRect(X, 0, X + 25, Height);
}

// The platform's arcs run counter-clockwise from the first radial to the second: a clockwise
// sweep is the counter-clockwise one from its far end.
enum class TArcShape { Arc, Pie };

void DrawSector(TArcShape Shape, int CX, int CY, int R, int From, int To) {
    const TPoint s = AnglePoint(CX, CY, R, From), e = AnglePoint(CX, CY, R, To);
    if (Shape == TArcShape::Arc)
        Buffer().Arc(CX - R, CY - R, CX + R, CY + R, s.X, s.Y, e.X, e.Y);
    else
        Buffer().Pie(CX - R, CY - R, CX + R, CY + R, s.X, s.Y, e.X, e.Y);
}

void DrawArcCCW(int CX, int CY, int R, int Start, int Sweep) { DrawSector(TArcShape::Arc, CX, CY, R, Start, Start + Sweep); }
void DrawArcCW(int CX, int CY, int R, int Start, int Sweep) { DrawSector(TArcShape::Arc, CX, CY, R, Start - Sweep, Start); }
void DrawPieCCW(int CX, int CY, int R, int Start, int Sweep) { DrawSector(TArcShape::Pie, CX, CY, R, Start, Start + Sweep); }
void DrawPieCW(int CX, int CY, int R, int Start, int Sweep) { DrawSector(TArcShape::Pie, CX, CY, R, Start - Sweep, Start); }

void DrawHLine(int X, int Y, int Len) {
    Buffer().MoveTo(X, Y);
    Buffer().LineTo(X + Len, Y);
}

// N is the line's vertical extent; its end pixel is left out, so N = 0 draws nothing.
void DrawSlopedLine(int X, int Y, int DX, int DY, int N) {
    Buffer().MoveTo(X, Y);
    Buffer().LineTo(X + MulDiv(N, DX, DY), Y + N);
}

// The last stretch of sheet for each number of layers on the roll: the sweep of its arc round
// roller 9 and the line from there to the roll.
struct TTakeUpRow {
    int Sweep;
    TPoint From, To;
};
constexpr TTakeUpRow kTakeUp[21] = {
    {80, {252, 134}, {291, 116}}, {80, {251, 135}, {290, 115}}, {75, {249, 136}, {291, 114}},
    {70, {247, 136}, {290, 113}}, {70, {247, 136}, {289, 112}}, {70, {247, 136}, {290, 111}},
    {70, {247, 136}, {289, 110}}, {70, {247, 136}, {286, 111}}, {70, {247, 136}, {286, 110}},
    {70, {247, 136}, {285, 110}}, {70, {247, 136}, {285, 108}}, {70, {247, 136}, {284, 108}},
    {70, {247, 136}, {285, 106}}, {70, {247, 136}, {284, 106}}, {70, {247, 136}, {282, 106}},
    {70, {247, 136}, {278, 108}}, {70, {247, 136}, {279, 106}}, {70, {247, 136}, {278, 106}},
    {70, {247, 136}, {278, 104}}, {70, {247, 136}, {276, 105}}, {70, {247, 136}, {276, 103}},
};

void DrawTakeUp(int CX, int CY, int Count) {
    TCanvas& c = Buffer();
    if (Count >= 0 && Count <= 20) {
        const TTakeUpRow& row = kTakeUp[Count];
        DrawArcCW(P(9).X, P(9).Y, 16, 185, row.Sweep);
        c.MoveTo(row.From.X, row.From.Y);
        c.LineTo(row.To.X, row.To.Y);
    }
    const int r = Count + 5;
    c.Ellipse(CX - r, CY - r, CX + r, CY + r);
    // A silver ring for every third layer.
    c.Brush.Style = bsClear;
    c.Pen.Color = kSilver;
    for (int k = Count; k >= 0; --k)
        if (k % 3 == 1) c.Ellipse(CX - (k + 5), CY - (k + 5), CX + (k + 5), CY + (k + 5));
    c.Brush.Style = bsSolid;
}

void DrawRoller(int i, int Radius, int DX, int DY) {
    TCanvas& c = Buffer();
    const TPoint& p = P(i);
    c.Ellipse(p.X - Radius, p.Y - Radius, p.X + Radius, p.Y + Radius);
    // The spoke, a diameter; the two senses mirror it in the horizontal.
    const int dy = kRollers[i].Clockwise ? DY : -DY;
    c.MoveTo(p.X - DX, p.Y - dy);
    c.LineTo(p.X + DX, p.Y + dy);
}

// Large rollers turn 2 degrees a frame, small ones 4. The pen stays grey afterwards.
void DrawRollers(int Frame) {
    TCanvas& c = Buffer();
    c.Pen.Color = kGrey;
    const double a = 2 * (Frame % 360) * std::numbers::pi / 180;
    int dx = Round(10 * std::cos(a)), dy = Round(10 * std::sin(a));
    for (int i = 0; i <= 9; ++i) {
        c.Brush.SetColor(RollerColour(i, kWhite));
        DrawRoller(i, 15, dx, dy);
    }
    const double b = 4 * (Frame % 360) * std::numbers::pi / 180;
    dx = Round(4 * std::cos(b));
    dy = Round(4 * std::sin(b));
    c.Brush.SetColor(kSilver);
    DrawRoller(10, 5, dx, dy);
    c.Brush.SetColor(kTensionRoller);
    for (int i = 11; i <= 14; ++i) DrawRoller(i, 5, dx, dy);
}

// The sheet, one segment of path per row, in drawing order. A segment grows over its own frames
// (amount Mul * (F - Base) / Div) and is drawn with its complete amount over a later span.
enum class TSegmentKind { Feed, PieCCW, PieCW, ArcCCW, ArcCW, HLine, Sloped, TakeUp };

struct TSegment {
    TSegmentKind Kind;
    // Feed: X. Pie and arc: roller, radius, start angle. HLine: X, Y. Sloped: X, Y, DX, DY.
    // TakeUp: the roller the roll is wound on.
    int A, B, C, D;
    int GrowFirst, GrowLast;
    int Mul, Base, Div;
    int CompleteFirst, CompleteLast;
    int Complete;
};

constexpr int kNever = -1;
using enum TSegmentKind;
constexpr TSegment kSheetPath[] = {
    {Feed, 20, 0, 0, 0, 0, 51, 1, 0, 1, 52, kLastFrame, 50},               // down to the feed rollers' nip
    {PieCCW, 1, 21, 179, 0, 52, 96, 2, 50, 1, 97, kLastFrame, 92},         // round feed roller 1
    {PieCW, 2, 18, 90, 0, 97, 142, 2, 96, 1, 143, kLastFrame, 90},         // over roller 2
    {PieCCW, 3, 18, 180, 0, 143, 201, 2, 142, 1, 202, kLastFrame, 120},    // under roller 3
    {ArcCW, 4, 16, 135, 0, 202, 292, 2, 201, 1, 293, kLastFrame, 180},     // over roller 4
    {Sloped, 112, 116, -11, 21, 293, 314, 1, 293, 1, 315, kLastFrame, 21}, // down to roller 6
    {ArcCCW, 6, 16, 135, 0, 315, 450, 2, 314, 1, 451, kLastFrame, 270},    // under roller 6
    {ArcCW, 7, 16, 225, 0, 451, 541, 2, 450, 1, 542, kLastFrame, 183},     // over roller 7
    {Sloped, 153, 119, 8, 11, 542, 553, 1, 542, 1, 554, kLastFrame, 11},   // down to tension roller 11
    {ArcCCW, 11, 6, 225, 0, 1, 0, 0, 0, 1, 554, kLastFrame, 45},           // under roller 11, never growing
    {HLine, 165, 130, 0, 0, 554, 574, 1, 554, 1, 575, kLastFrame, 20},     // across to roller 13
    {ArcCCW, 13, 6, 270, 0, 575, 610, 4, 573, 1, 611, kLastFrame, 148},    // up round roller 13
    {Sloped, 188, 120, 8, 23, 611, 634, -1, 610, 1, 635, kLastFrame, -23}, // up to roller 12
    {ArcCW, 12, 6, 225, 0, 635, 668, 4, 634, 1, 669, kLastFrame, 135},     // over roller 12
    {HLine, 184, 89, 0, 0, 669, 719, 1, 669, 1, 720, kLastFrame, 50},      // across to roller 14
    {ArcCW, 14, 6, 90, 0, 720, 753, 4, 718, 1, 754, kLastFrame, 136},      // down round roller 14
    {Sloped, 239, 99, -30, 45, 754, 799, 1, 754, 1, 800, kLastFrame, 45},  // down to roller 8
    {ArcCCW, 8, 16, 140, 0, 800, 912, 2, 799, 1, 913, kLastFrame, 226},    // under roller 8
    // The take-up's own arc and line replace these two once winding starts.
    {ArcCW, 9, 16, 180, 0, 913, 952, 2, 912, 1, 953, 971, 80},             // over roller 9
    {Sloped, 252, 134, -39, 18, 953, 971, -1, 953, 1, 1, 0, kNever},       // up towards the roll
    {TakeUp, 10, 0, 0, 0, 972, kLastFrame, 1, 972, 20, 1, 0, kNever},      // a layer every 20 frames
};

void DrawSegment(const TSegment& s, int Amount) {
    switch (s.Kind) {
        case Feed: DrawFeed(s.A, Amount); break;
        case PieCCW: DrawPieCCW(P(s.A).X, P(s.A).Y, s.B, s.C, Amount); break;
        case PieCW: DrawPieCW(P(s.A).X, P(s.A).Y, s.B, s.C, Amount); break;
        case ArcCCW: DrawArcCCW(P(s.A).X, P(s.A).Y, s.B, s.C, Amount); break;
        case ArcCW: DrawArcCW(P(s.A).X, P(s.A).Y, s.B, s.C, Amount); break;
        case HLine: DrawHLine(s.A, s.B, Amount); break;
        case Sloped: DrawSlopedLine(s.A, s.B, s.C, s.D, Amount); break;
        case TakeUp: DrawTakeUp(P(s.A).X, P(s.A).Y, Amount); break;
    }
}

// DrawFeed comes first and leaves pen and brush blue for the rest of the sheet.
void DrawSheet(int Frame) {
    for (const TSegment& s : kSheetPath) {
        if (Frame >= s.CompleteFirst && Frame <= s.CompleteLast)
            DrawSegment(s, s.Complete);
        else if (Frame >= s.GrowFirst && Frame <= s.GrowLast)
            DrawSegment(s, s.Mul * (Frame - s.Base) / s.Div);
    }
}

}  // namespace

void InitCalender() {
    CalenderBuffer = new TBitmap(kWidth, kHeight);
    BuildCalenderPoints(15, 50);
}

void DoneCalender() {
    delete CalenderBuffer;
    CalenderBuffer = nullptr;
    CalenderPoints.clear();
}

void BuildCalenderPoints(int X, int Y) {
    CalenderPoints.resize(std::size(kRollers));
    for (size_t i = 0; i < std::size(kRollers); ++i) CalenderPoints[i] = {X + kRollers[i].DX, Y + kRollers[i].DY};
}

TColor RollerColour(int Index, TColor Default) {
    if (Index >= 0 && Index <= 1) return kFeedRoller;
    if (Index >= 2 && Index <= 7) return kNipRoller;
    if (Index >= 8 && Index <= 9) return kEmbossRoller;
    return Default;
}

void DrawCalenderFrame(TCanvas& Canvas, int Frame) {
    ClearCalenderBuffer();
    if (Frame >= 0 && Frame <= kLastFrame) DrawSheet(Frame);
    DrawRollers(Frame);
    Canvas.Draw(0, 0, *CalenderBuffer);
}

void DrawCalenderKey(TCanvas& Canvas) {
    TBitmap key(315, 30);
    TCanvas& c = *key.Canvas();
    const struct {
        TColor Fill;
        int X, Y;
    } swatches[] = {{kFeedRoller, 0, 3}, {kNipRoller, 90, 3}, {kEmbossRoller, 0, 18}, {kTensionRoller, 165, 3}, {kSilver, 165, 18}};
    for (const auto& s : swatches) {
        c.Brush.SetColor(s.Fill);
        c.Rectangle(s.X, s.Y, s.X + 10, s.Y + 10);
    }
    c.Brush.Style = bsClear;
    c.Font.Name = "arial";
    // 8 points at the resolution of the bitmap drawn on.
    c.Font.SetHeight(-MulDiv(8, c.PixelsPerInch(), 72));
    c.TextOut(12, 0, "feed rollers");
    c.TextOut(102, 0, "nip rollers");
    c.TextOut(12, 15, "embossing/cooling rollers");
    c.TextOut(180, 0, "tension control");
    c.TextOut(180, 15, "take-up roller");
    Canvas.Draw(0, 0, key);
}
