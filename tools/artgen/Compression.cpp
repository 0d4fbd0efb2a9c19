// The compression-moulding page's button glyphs: the press's moulds, the powder preform and the
// moulded dish drawn small, with arrows that say which way each step goes.
#include "Artwork.h"

namespace art {

namespace {

constexpr TColor kMould = clSilver;
constexpr TColor kPlate = clGray;
constexpr TColor kPowder = clAqua;
constexpr TColor kMoulding = clBlue;

// The inclusive rectangle, outlined.
void Block(TCanvas& c, int x1, int y1, int x2, int y2, TColor fill, TColor pen = clBlack) {
    FilledPolygon(c, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, fill, pen);
}

void Spot(TCanvas& c, int x1, int y1, int x2, int y2, TColor colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) c.SetPixel(x, y, colour);
}

}  // namespace

void DrawCompResetGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // The frames as a stack of blocks, the first one red; the arrow turns back up to it.
    for (int i = 0; i < 4; ++i) Block(c, 1, 1 + 5 * i, 11, 4 + 5 * i, i == 0 ? clRed : kMould);
    Spot(c, 12, 17, 18, 18, clNavy);
    Spot(c, 17, 3, 18, 16, clNavy);
    Spot(c, 15, 2, 16, 3, clNavy);
    FilledPolygon(c, {{15, 0}, {15, 5}, {12, 2}}, clNavy, clNavy);
}

void DrawCompAddGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    FilledPolygon(c, {{0, 5}, {5, 0}, {5, 10}}, clBlack, clBlack);
    Spot(c, 5, 4, 12, 6, clBlack);
    // The preform: powder grains on light blue.
    Block(c, 15, 1, 27, 9, kPowder, clBlue);
    for (int y = 2; y <= 8; ++y)
        for (int x = 16; x <= 26; ++x)
            if ((x + 2 * y) % 4 == 0) c.SetPixel(x, y, clBlue);
}

void DrawCompLowerGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    Spot(c, 8, 0, 9, 3, clBlack);
    FilledPolygon(c, {{5, 4}, {12, 4}, {9, 7}, {8, 7}}, clBlack, clBlack);
    // The punch with its nose, over the charge in the cavity of the lower plate.
    FilledPolygon(c, {{1, 9}, {16, 9}, {16, 13}, {12, 13}, {12, 16}, {5, 16}, {5, 13}, {1, 13}}, kMould);
    FilledPolygon(c, {{1, 17}, {4, 17}, {4, 21}, {13, 21}, {13, 17}, {16, 17}, {16, 24}, {1, 24}}, kPlate);
    Block(c, 5, 18, 12, 20, kMoulding, clNavy);
}

void DrawCompRemoveGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    FilledPolygon(c, {{0, 14}, {4, 10}, {4, 18}}, clBlack, clBlack);
    Spot(c, 4, 13, 9, 15, clBlack);
    // The punch raised, and the dish in section, its flanges out to the sides, on the lower plate.
    FilledPolygon(c, {{12, 0}, {27, 0}, {27, 4}, {24, 4}, {24, 7}, {15, 7}, {15, 4}, {12, 4}}, kMould);
    FilledPolygon(c, {{12, 10}, {16, 10}, {16, 14}, {23, 14}, {23, 10}, {27, 10}, {27, 12}, {25, 12}, {25, 16}, {14, 16}, {14, 12},
              {12, 12}},
          kMoulding, clNavy);
    Block(c, 12, 17, 27, 21, kPlate);
}

void DrawCompStartGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    FilledPolygon(c, {{5, 5}, {8, 5}, {8, 1}, {15, 8}, {8, 15}, {8, 11}, {5, 11}}, clLime, clGreen);
    for (int x = 0; x <= 3; x += 2) Spot(c, x, 7, x, 9, clGreen);
}

void DrawCompStopGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    c.Pen = TPen();
    c.Pen.Color = clRed;
    c.Brush.SetColor(clRed);
    c.Ellipse(0, 0, 16, 16);
    c.Brush.SetColor(clWhite);
    c.Ellipse(2, 2, 14, 14);
    // The exclamation mark, then the sign's bar across it.
    Spot(c, 7, 3, 8, 9, clBlack);
    Spot(c, 7, 11, 8, 12, clBlack);
    FilledPolygon(c, {{3, 4}, {4, 3}, {12, 11}, {11, 12}}, clRed, clRed);
}

}  // namespace art
