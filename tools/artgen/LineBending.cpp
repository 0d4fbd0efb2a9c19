// The line-bending page's artwork: the wood of the former, the heater body's grey pattern and the
// button glyphs, which show the sheet, the pencil, the heater and the former small.
#include <cmath>

#include "Artwork.h"

namespace art {

namespace {

constexpr TColor kSheet = clBlue;
constexpr TColor kSheetEdge = clNavy;
constexpr TColor kWoodDark = clMaroon;
constexpr TColor kWoodMid = clOlive;
constexpr TColor kWoodLight = clYellow;

// x1..x2, y1..y2 inclusive, no outline.
void Patch(TCanvas& c, int x1, int y1, int x2, int y2, TColor colour) {
    c.Brush.SetColor(colour);
    c.FillRect(x1, y1, x2 + 1, y2 + 1);
}

// Both ends drawn.
void Stroke(TCanvas& c, std::initializer_list<TPoint> pts, TColor colour) {
    c.Pen = TPen();
    c.Pen.Color = colour;
    const TPoint* p = pts.begin();
    c.MoveTo(p->X, p->Y);
    for (++p; p != pts.end(); ++p) c.LineTo(p->X, p->Y);
    c.SetPixel((p - 1)->X, (p - 1)->Y, colour);
}

// The flat sheet seen from above and in front: a slab 3 pixels thick.
void Slab(TCanvas& c, int x, int y, int w) {
    FilledPolygon(c, {{x, y + 6}, {x + 6, y}, {x + w + 6, y}, {x + w, y + 6}}, kSheet, kSheetEdge);
    FilledPolygon(c, {{x, y + 6}, {x + w, y + 6}, {x + w, y + 9}, {x, y + 9}}, kSheetEdge, kSheetEdge);
}

// One pixel of wood at a place in the grain's cycle, 0 (a dark line) to 1, dithered: dark lines,
// the olive wood between them and a thin light streak half way.
TColor WoodShade(double band, int x, int y) {
    const int t = BayerThreshold(x, y);
    if (band < 0.18) return t < int(band / 0.18 * 48) ? kWoodMid : kWoodDark;
    if (band > 0.5 && band < 0.62) return t < 20 ? kWoodLight : kWoodMid;
    return kWoodMid;
}

}  // namespace

void DrawWoodPicture(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    const int w = b.Width(), h = b.Height();
    // Grain that runs along the block and waves, and rings round a knot low on the right.
    const double kx = w * 0.68, ky = h * 0.7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = y + 5 * std::sin(x * 0.045) + 2 * std::sin(x * 0.13 + y * 0.05);
            const double d = std::hypot((x - kx) / 2.2, y - ky);
            if (d < 16) r = ky + d * 1.4;
            double band = r / 7 - std::floor(r / 7);
            if (d < 3) band = 0;  // the knot's heart
            c.SetPixel(x, y, WoodShade(band, x, y));
        }
    // Sawn edges.
    c.Pen = TPen();
    c.Brush.Style = bsClear;
    c.Rectangle(0, 0, w, h);
}

void DrawGrayBrush(TBitmap& b) {
    // A checkerboard of white and silver with two squares out of step, so that it shows where it
    // is laid.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool silver = (x + y) % 2 == 0;
            if ((x == 5 && y == 5) || (x == 1 && y == 6)) silver = !silver;
            b.Canvas()->SetPixel(x, y, silver ? clSilver : clWhite);
        }
}

void DrawStripResetGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // Back to the start: a bar and an arrow head pointing at it.
    Patch(c, 2, 3, 4, 16, clNavy);
    FilledPolygon(c, {{6, 10}, {17, 3}, {17, 16}}, clNavy, clNavy);
}

void DrawStripMarkGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    Slab(c, 1, 9, 14);
    // The guide line across the sheet, and the pencil on its end.
    Stroke(c, {{4, 15}, {11, 9}}, clYellow);
    FilledPolygon(c, {{11, 9}, {13, 4}, {20, 0}, {22, 2}, {15, 8}}, clYellow);
    FilledPolygon(c, {{11, 9}, {13, 4}, {15, 8}}, clSilver);
}

void DrawStripHeatGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // Heat rising from the glowing element in the heater's slot.
    for (int x : {5, 11, 17}) Stroke(c, {{x, 9}, {x - 1, 7}, {x + 1, 4}, {x, 1}}, clRed);
    FilledPolygon(c, {{1, 12}, {9, 12}, {9, 14}, {14, 14}, {14, 12}, {22, 12}, {22, 19}, {1, 19}}, clSilver);
    Patch(c, 10, 13, 13, 13, clRed);
}

void DrawStripBendGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // The former's block of wood, and the sheet over its edge with its right half bent down.
    FilledPolygon(c, {{1, 8}, {14, 8}, {14, 19}, {1, 19}}, kWoodMid, kWoodDark);
    Stroke(c, {{3, 11}, {12, 11}}, kWoodDark);
    Stroke(c, {{3, 15}, {12, 15}}, kWoodDark);
    FilledPolygon(c, {{0, 4}, {18, 4}, {18, 19}, {15, 19}, {15, 7}, {0, 7}}, kSheet, kSheetEdge);
    Stroke(c, {{21, 4}, {21, 9}}, clBlack);
    FilledPolygon(c, {{19, 10}, {23, 10}, {21, 12}}, clBlack, clBlack);
}

void DrawStripStartGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    FilledPolygon(c, {{3, 1}, {14, 8}, {3, 15}}, clLime, clGreen);
}

}  // namespace art
