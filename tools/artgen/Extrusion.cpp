// The extrusion page's artwork: its button glyphs, the three pictures around the machine and the
// pellet tiles the hopper is filled with.
#include <string>

#include "Artwork.h"

namespace art {

namespace {

// Inclusive corners.
void Box(TCanvas& c, int x1, int y1, int x2, int y2, TColor fill, TColor pen = clBlack) {
    UsePenAndBrush(c, fill, pen);
    c.Rectangle(x1, y1, x2 + 1, y2 + 1);
}

// Both ends drawn.
void Line(TCanvas& c, int x1, int y1, int x2, int y2, TColor colour) {
    c.Pen = TPen();
    c.Pen.Color = colour;
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
    c.SetPixel(x2, y2, colour);
}

void Label(TCanvas& c, int cx, int y, const std::string& s) {
    c.Brush.Style = bsClear;
    c.Font.Name = "Arial";
    c.Font.SetHeight(-9);
    c.Font.Style = 0;
    c.Font.Color = clBlack;
    c.TextOut(cx - c.TextWidth(s) / 2, y, s);
}

// An arrow pointing down, its tip at (x, tipY), its shaft from y0.
void DownArrow(TCanvas& c, int x, int y0, int tipY, TColor colour) {
    Box(c, x - 1, y0, x + 1, tipY - 4, colour, clNone);
    FilledPolygon(c, {{x - 4, tipY - 4}, {x + 4, tipY - 4}, {x, tipY}}, colour, colour);
}

// A tank of water: a green box, the water's surface line and waves.
void Tank(TCanvas& c, int x1, int y1, int x2, int y2) {
    Box(c, x1, y1, x2, y2, clGreen);
    Box(c, x1 + 2, y1 + 4, x2 - 2, y2 - 2, clAqua, clNone);
    for (int x = x1 + 3; x < x2 - 3; x += 4) {
        Line(c, x, y1 + 4, x + 1, y1 + 3, clTeal);
        Line(c, x + 2, y1 + 3, x + 3, y1 + 4, clTeal);
    }
}

// The pellet cross-section rows: O the top and bottom caps, E the shoulders, M the middle.
constexpr const char* kPelletRows[7] = {"WWKKKKWW", "WKBBBBKW", "KBBBBBBK", "KBBBBBBK",
                                        "KBBBBBBK", "KBBBBBBK", "WKBBBBKW"};

}  // namespace

void DrawPelletTile(TBitmap& b, int k) {
    // Each following tile shows the pellet one row lower.
    for (int r = 0; r < 8; ++r) {
        const char* row = kPelletRows[((r - k) % 7 + 7) % 7];
        for (int x = 0; x < 8; ++x)
            b.Canvas()->SetPixel(x, r, row[x] == 'W' ? clWhite : row[x] == 'K' ? clBlack : clBlue);
    }
}

void DrawExResetGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // Frames as a column of bars, the first one red; the arrow runs back up to it.
    for (int i = 0; i < 4; ++i) Box(c, 1, 1 + 4 * i, 9, 3 + 4 * i, i == 0 ? clRed : clSilver);
    Line(c, 10, 14, 14, 14, clNavy);
    Line(c, 14, 14, 14, 2, clNavy);
    Line(c, 15, 14, 15, 3, clNavy);
    Line(c, 13, 2, 14, 2, clNavy);
    FilledPolygon(c, {{13, 0}, {13, 4}, {10, 2}}, clNavy, clNavy);
}

void DrawExStartGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    FilledPolygon(c, {{1, 5}, {8, 5}, {8, 1}, {15, 8}, {8, 15}, {8, 11}, {1, 11}}, clLime, clGreen);
    Line(c, 2, 10, 8, 10, clGreen);
}

void DrawExStopGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    UsePenAndBrush(c, clRed, clRed);
    c.Ellipse(0, 0, 16, 16);
    UsePenAndBrush(c, clWhite, clRed);
    c.Ellipse(3, 3, 13, 13);
    // The bar across the ring, top left to bottom right.
    FilledPolygon(c, {{3, 5}, {5, 3}, {12, 10}, {10, 12}}, clRed, clRed);
    Line(c, 4, 4, 11, 11, clMaroon);
}

void DrawExMotorPicture(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    Box(c, 0, 11, 4, 16, clSilver);  // the shaft stub towards the drive
    Box(c, 4, 2, 28, 26, clGreen);
    for (int y = 6; y <= 22; y += 4) Line(c, 7, y, 25, y, clLime);
    Box(c, 9, 26, 23, 28, clGray);  // its feet
    Label(c, 16, 29, "motor");
}

void DrawExCoolingPicture(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    Label(c, 26, 0, "water");
    Label(c, 26, 10, "cooling");
    DownArrow(c, 26, 21, 36, clBlue);
    Tank(c, 2, 37, 50, 66);
}

void DrawExDrainPicture(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    Tank(c, 2, 0, 41, 21);
    // The drain pipe from the bottom of the tank and the water running away.
    Box(c, 18, 21, 24, 26, clGray);
    DownArrow(c, 21, 27, 37, clBlue);
}

}  // namespace art
