// The vacuum forming page's artwork: the platen's striped brush and the glyphs of its four stage
// buttons. Its reset, start and stop buttons share the extrusion page's looks.
#include "Artwork.h"
#include "Sketch.h"

namespace art {

namespace {

// The stepped mould standing on x 3..13 with its bottom on row bottom, the middle step raised.
void Mould(TSketch& s, int bottom) {
    const double b = bottom + 1, side = bottom - 4, top = bottom - 7;
    s.Poly({{3, b}, {3, side}, {6, side}, {6, top}, {10, top}, {10, side}, {13, side}, {13, b}}, clYellow);
}

}  // namespace

void DrawVacPlatenBrush(TBitmap& b) {
    // Purple in columns 0, 1, 6 and 7: tiled, stripes 4 pixels wide with 4-pixel gaps.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.Canvas()->SetPixel(x, y, (x + 2) % 8 < 4 ? clPurple : clWhite);
}

void DrawVacHeatGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    s.Box(1, 1, 15, 6, clRed, clMaroon);
    // Heat going down to the sheet.
    for (int x : {4, 8, 12}) {
        s.Line({double(x), 6}, {double(x), 9}, clRed);
        s.ArrowHead({double(x), 6}, {double(x), 12}, 3, clRed);
    }
    s.Box(1, 13, 15, 15, clBlue, clNone);
}

void DrawVacAirInGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // The sheet blown up into a bubble between the clamps.
    s.Box(0, 8, 2, 10, clBlue, clNone);
    s.Box(14, 8, 16, 10, clBlue, clNone);
    s.ArcDeg(8, 9, 6.5, 6.5, 0, 180, clBlue, 2);
    s.Poly({{7, 15}, {7, 11}, {5, 11}, {8, 7}, {11, 11}, {9, 11}, {9, 15}}, clLime, clGreen);
}

void DrawVacMouldGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    s.Box(2, 14, 15, 16, clPurple, clNone);
    Mould(s, 13);
    // The sheet drawn down onto the mould from the jaws.
    s.Lines({{0, 4}, {2, 8}, {5, 8}, {5, 5}, {11, 5}, {11, 8}, {14, 8}, {15, 4}}, clBlue);
}

void DrawVacLowerGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // The formed sheet stays up in the clamps; the mould goes down and away from it.
    s.Lines({{0, 1}, {2, 5}, {5, 5}, {5, 2}, {11, 2}, {11, 5}, {14, 5}, {15, 1}}, clBlue);
    Mould(s, 14);
    s.Line({8, 8}, {8, 11}, clNavy);
    s.ArrowHead({8, 8}, {8, 14}, 3, clNavy);
}

}  // namespace art
