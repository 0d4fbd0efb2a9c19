// The rotational-moulding page's artwork: the finished hollow ball that leaves the opened mould,
// and the glyphs of the four stage buttons (reset, start and stop look as on every page).
#include <cmath>

#include "Artwork.h"
#include "Sketch.h"

namespace art {

void DrawRotBall(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    c.Pen.Style = psClear;
    c.Brush.SetColor(clBlue);
    c.Ellipse(0, 0, 62, 62);
    // Shaded towards the lower right: dark blue dithered in with the distance from the light,
    // which falls from the upper left.
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 62; ++x) {
            if (c.Pixel(x, y) != clBlue) continue;
            const double d = std::hypot(x + 0.5 - 20, y + 0.5 - 19);
            const int level = int((d - 24) * 4);
            if (level > BayerThreshold(x, y)) c.SetPixel(x, y, clNavy);
        }
    c.Brush.SetColor(clWhite);
    c.Ellipse(12, 10, 23, 18);  // the highlight
    c.Pen.Style = psSolid;
    c.Pen.Color = clBlack;
    c.Brush.Style = bsClear;
    c.Ellipse(0, 0, 62, 62);
}

void DrawRotFillGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // Powder pours into the open mould and heaps at its bottom.
    s.Box(1, 6, 15, 16, clYellow, clOlive);
    s.Box(3, 6, 13, 14, clWhite, clNone);
    s.Box(7, 0, 9, 12, clAqua, clNone);
    s.Poly({{3.5, 13.5}, {5, 11}, {11, 11}, {12.5, 13.5}}, clAqua, clTeal);
    s.Line({1, 6}, {15, 6}, clOlive);
}

void DrawRotHeatGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // A flame under the mould.
    s.Box(3, 0, 13, 6, clYellow, clOlive);
    s.Poly({{3, 15}, {2, 11}, {5, 7}, {6, 10}, {8, 7}, {10, 10}, {11, 7}, {14, 11}, {13, 15}}, clRed, clMaroon);
    s.Poly({{6, 15}, {6, 12}, {8, 10}, {10, 12}, {10, 15}}, clYellow, clNone);
}

void DrawRotCoolGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // A snowflake: three strokes through the middle with a barb at each end.
    s.Box(1, 7, 15, 9, clBlue, clNone);
    s.Box(7, 1, 9, 15, clBlue, clNone);
    s.Line({2, 2}, {13, 13}, clNavy);
    s.Line({2, 13}, {13, 2}, clNavy);
    for (double d : {0.0, 1.0}) {
        s.Lines({{5 + d, 1}, {8, 4}, {11 - d, 1}}, clAqua);
        s.Lines({{5 + d, 15}, {8, 12}, {11 - d, 15}}, clAqua);
    }
    s.Lines({{1, 5}, {4, 8}, {1, 11}}, clAqua);
    s.Lines({{15, 5}, {12, 8}, {15, 11}}, clAqua);
}

void DrawRotOpenGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // The halves apart and the hollow ball between them.
    s.Box(0, 2, 4, 14, clYellow, clOlive);
    s.Box(12, 2, 16, 14, clYellow, clOlive);
    s.Oval(8, 8, 3.5, 3.5, clBlue, clNavy);
    s.Box(6, 6, 8, 8, clWhite, clNone);
}

}  // namespace art
