/*
 * Builds the outlines of a screw extruder's parts as point lists and paints them on the canvas the
 * caller passes in. The outline functions only compute coordinates, and the draw functions fill
 * them. Parts overlap, so the order of calls matters: the hopper's pellets go down before the
 * steel body that frames them, and the barrel strip lies over the inner edge of the die.
 * InitExtrude has to run before DrawExtruderBarrel, which takes the screw's root from the shared
 * ScrewRect.
 */
#include "Extrude.h"

#include <cmath>
#include <numbers>

TRect ScrewRect;

// The root is wider than the 200-column strip, so its right edge is cut off and no end line shows
// there.
void InitExtrude() { ScrewRect = Rect(0, 6, 208, 30); }

namespace {

constexpr TColor kMelt = clBlue;
constexpr TColor kSteel = clSilver;
constexpr TColor kBreaker = clYellow;

// Replaces the whole list, so one array can be refilled, as DrawExtruderBarrel does for each
// flight.
void SetPoints(TPointArray& points, std::initializer_list<TPoint> list) { points.assign(list); }

// The breaker piece between the barrel's end and the die.
void DrawBreaker(TCanvas& c) {
    c.Brush.SetColor(kBreaker);
    const TPoint piece[] = {{32, 88}, {36, 85}, {36, 107}, {32, 103}};
    c.Polygon(piece, 4);
}

}  // namespace

// The order of the points matters: DrawExtruderBarrel reads point 1 as the foot and point 6 as the
// top.
void FlightOutline(TPointArray& p, int X) {
    SetPoints(p, {{X, 30}, {X + 3, 35}, {X + 7, 35}, {X + 15, 6}, {X + 20, 6}, {X + 17, 0}, {X + 13, 0}, {X + 5, 30}});
}

void ExtruderBodyOutline(TPointArray& p) {
    // Round the outside of the body and back round its hollow, so the bore and the hopper stay open.
    SetPoints(p, {{186, 0},   {186, 42},  {209, 65},  {209, 69}, {29, 69},  {29, 61},  {0, 61},    {0, 129},
                  {29, 129},  {29, 122},  {245, 122}, {245, 69}, {237, 69}, {237, 65}, {259, 42},  {259, 0},
                  {254, 0},   {254, 41},  {230, 65},  {230, 77}, {236, 77}, {236, 114}, {36, 114}, {29, 107},
                  {29, 84},   {36, 77},   {215, 77},  {215, 65}, {191, 41}, {191, 0}});
}

void DieOutline(TPointArray& p) {
    SetPoints(p, {{0, 81}, {19, 88}, {29, 88}, {29, 84}, {36, 77}, {36, 114}, {29, 107}, {29, 103}, {19, 103},
                  {0, 109}, {0, 106}, {19, 100}, {19, 92}, {0, 84}});
}

// The melt's front stands at x = 36 - N. Its shape changes where the die does: a taper, then a
// channel past x 29, then two arms from x 19.
void ExtrudateOutline(TPointArray& p, int N) {
    if (N <= 6) {
        SetPoints(p, {{36, 77}, {36, 114}, {36 - N, 114 - N}, {36 - N, 77 + N}});
    } else if (N <= 16) {
        SetPoints(p, {{36, 77}, {36, 114}, {29, 107}, {29, 103}, {36 - N, 103}, {36 - N, 88}, {29, 88}, {29, 84}});
    } else {
        // The two arms spread outwards as they near the mouth.
        int C = MulDiv(N - 17, 7, 19);
        // For N = 35, MulDiv rounds 18 * 7 / 19 = 6.63 to C = 7, so the upper arm ends at x 1
        // between rows 82 and 85.
        SetPoints(p, {{36, 77}, {36, 114}, {29, 107}, {29, 103}, {19, 103}, {36 - N, C + 102}, {36 - N, C + 100},
                      {19, 100}, {19, 92}, {36 - N, 92 - C}, {36 - N, 89 - C}, {19, 88}, {29, 88}, {29, 84}});
    }
}

void HopperFillOutline(TPointArray& p, int X, int Y, int Level) {
    if (Level <= 40) {
        SetPoints(p, {{X, Y + Level}, {X + 63, Y + Level}, {X + 63, Y + 40}, {X + 39, Y + 65}, {X + 39, Y + 78},
                      {X + 25, Y + 78}, {X + 25, Y + 65}, {X, Y + 40}});
    } else if (Level <= 65) {
        // Both ends of the surface move in one pixel per level along the sloping walls: with X =
        // 191, level 50 spans x 201 to 244.
        SetPoints(p, {{X + Level - 40, Y + Level}, {X + 103 - Level, Y + Level}, {X + 39, Y + 65}, {X + 39, Y + 78},
                      {X + 25, Y + 78}, {X + 25, Y + 65}});
    } else {
        SetPoints(p, {{X + 25, Y + Level}, {X + 39, Y + Level}, {X + 39, Y + 78}, {X + 25, Y + 78}});
    }
}

void DrawHopper(TCanvas& c, int Level, int N) {
    TBitmap tile;
    tile.LoadFromResourceID(N + 10);
    TPointArray fill;
    HopperFillOutline(fill, 191, 0, Level);
    c.Brush.SetBitmap(&tile);
    c.Pen.Style = psClear;
    // The brush must not keep the tile past this call, also when the fill fails.
    struct Restore {
        TCanvas& C;
        ~Restore() {
            C.Brush.SetBitmap(nullptr);
            C.Pen.Style = psSolid;
        }
    } restore{c};
    // Locals are destroyed in reverse order, so restore detaches the brush while the tile still
    // exists.
    c.Polygon(fill);
}

void DrawExtruderBody(TCanvas& c) {
    TPointArray body;
    ExtruderBodyOutline(body);
    c.Brush.SetColor(kSteel);
    c.Pen.Color = clBlack;
    c.Polygon(body);
    c.Font.Name = "arial";
    c.Font.SetSize(8);
    c.TextOut(5, 125 - c.TextHeight("die"), "die");
    // The heater bands above and below the barrel.
    c.Brush.SetColor(clRed);
    c.Rectangle(40, 60, 195, 68);
    c.Rectangle(40, 124, 195, 132);
    c.MoveTo(25, 61);
    c.LineTo(25, 129);
}

void DrawDie(TCanvas& c, TColor Colour) {
    TPointArray die;
    DieOutline(die);
    c.Brush.SetColor(Colour);
    c.Polygon(die);
    DrawBreaker(c);
}

void DrawExtrudate(TCanvas& c, int N) {
    TPointArray melt;
    ExtrudateOutline(melt, N);
    c.Brush.SetColor(kMelt);
    c.Polygon(melt);
    // The melt's outline runs across the breaker, so the piece has to be painted again on top.
    DrawBreaker(c);
}

void DrawExtruderBarrel(TCanvas& Canvas, int X, int Y, int Phase, int Frame) {
    TBitmap strip(200, 36);
    TCanvas& c = *strip.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.SetColor(kMelt);
    // Starting left of column 100 by Phase moves the pellets left. A phase cycle of 21 is three
    // pellet widths, so the row does not jump when the phase wraps.
    for (int x = 100 - Phase; x < 200; x += 7) {
        c.Ellipse(x, 0, x + 7, 7);
        c.Ellipse(x, 30, x + 7, 37);
    }
    if (Frame < 80) {
        // The pellets show only where they have come in under the hopper.
        c.Brush.SetColor(clWhite);
        // The right edge is exclusive: frame 0 covers columns 0 to 178, frame 79 columns 0 to 99.
        c.FillRect(0, 0, 179 - Frame, 36);
    } else if (Frame < 180) {
        c.Brush.SetColor(clWhite);
        c.FillRect(0, 0, 100, 36);
        c.Brush.SetColor(kMelt);
        // The melt's front moves one column per frame, from column 99 at frame 80 to column 0 at
        // frame 179.
        c.FillRect(179 - Frame, 0, 100, 36);
    } else {
        c.FillRect(0, 0, 100, 36);  // still the pellets' blue
    }
    c.Pen.Color = clBlack;
    c.Brush.SetColor(clYellow);
    c.Rectangle(ScrewRect);
    TPointArray flight;
    const long double s = std::sin(Phase * std::numbers::pi_v<long double> / 40);
    // The eleventh flight starts at 200 - Phase, so it fills the right end as the others move
    // left.
    for (int i = 0; i <= 10; ++i) {
        FlightOutline(flight, 20 * i - Phase);
        c.Polygon(flight);
        // The rotation mark climbs the flight from its foot to its top as the screw turns.
        const TPoint p1 = flight[1], p6 = flight[6];
        // The sine runs from 0 at phase 0 to 1 at phase 20. At phase 10, h = 35 - 24.75 rounds to
        // 10, and x lies 7 columns right of the foot.
        int h = Round(double(p1.Y - s * (p1.Y - p6.Y)));
        int x = Round(double((p6.X - p1.X) * (h - p1.Y)) / double(p6.Y - p1.Y)) + p1.X;
        c.MoveTo(x, h);
        c.LineTo(x + 4, h);
    }
    // Flights that cross column 0 have painted over the root's left edge, so it is drawn again.
    c.MoveTo(ScrewRect.Left, ScrewRect.Top);
    c.LineTo(ScrewRect.Left, ScrewRect.Bottom);
    Canvas.Draw(X, Y, strip);
}

void DrawExtruderDrive(TCanvas& c, int Phase) {
    c.Brush.SetColor(clYellow);
    c.Rectangle(245, 90, 250, 103);  // the shaft
    c.Brush.SetColor(kSteel);
    c.Rectangle(250, 75, 260, 120);
    c.Rectangle(250, 120, 260, 135);
    // The upper block's teeth move up, the lower block's down.
    for (int i = 1; i <= 14; ++i) {
        // Teeth are three rows apart, so a shift of 0 to 2 rows repeats without a jump and stays
        // inside the block.
        int y = 75 + 3 * i - Phase % 3;
        c.MoveTo(250, y);
        c.LineTo(260, y);
    }
    for (int i = 1; i <= 4; ++i) {
        int y = 120 + 3 * i + Phase % 3;
        c.MoveTo(250, y);
        c.LineTo(260, y);
    }
}
