// The blow-moulding page's artwork: its seven button glyphs and the extruder head above the
// picture. Drawn in pixels: each sketch maps its bitmap one to one.
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "Artwork.h"
#include "Sketch.h"

namespace art {

namespace {

// Two mould halves with the bottle's cavity open on their inner sides, under two arrows that
// point towards each other (closing) or apart. The left half is drawn and mirrored.
void MouldHalves(TBitmap& b, bool closing) {
    TSketch s = PixelSketch(b);
    for (bool right : {false, true}) {
        // Inclusive columns x1..x2 and rows y1..y2, mirrored about the middle for the right half.
        auto Bar = [&](int x1, int y1, int x2, int y2, TColor fill, TColor pen = clNone) {
            if (right) std::tie(x1, x2) = std::pair(15 - x2, 15 - x1);
            s.Box(x1, y1, x2 + 1, y2 + 1, fill, pen);
        };
        Bar(0, 7, 6, 15, clYellow, clBlack);
        Bar(3, 9, 6, 12, clWhite);
        Bar(5, 13, 6, 15, clWhite);
        // The arrow's head narrows column by column to its tip.
        const int shaft = closing ? 0 : 3, head = closing ? 4 : 2, step = closing ? 1 : -1;
        Bar(shaft, 2, shaft + 3, 3, clBlack);
        for (int i = 0; i < 3; ++i) Bar(head + step * i, i, head + step * i, 5 - i, clBlack);
    }
}

}  // namespace

void DrawBlowResetGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // Four frames stacked, the first one red; the arrow runs from the last back up to it.
    for (int i = 0; i < 4; ++i) s.Box(1, 1 + 5 * i, 11, 5 + 5 * i, i == 0 ? clRed : clSilver);
    s.Lines({{11, 17}, {17, 17}, {17, 3}, {15, 3}}, clNavy);
    s.Lines({{11, 18}, {18, 18}, {18, 2}, {15, 2}}, clNavy);
    s.ArrowHead({18, 2.5}, {11, 2.5}, 5, clNavy);
}

void DrawBlowLowerGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    s.Box(2, 0, 4, 16, clBlue, clNone);
    s.Box(12, 0, 14, 16, clBlue, clNone);
    s.Box(7, 1, 9, 9, clBlack, clNone);
    // The head row by row, down to its tip.
    for (int i = 0; i < 4; ++i) s.Box(4 + i, 9 + i, 12 - i, 10 + i, clBlack, clNone);
}

void DrawBlowCloseGlyph(TBitmap& b) { MouldHalves(b, true); }

void DrawBlowAirGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // The bottle upside down, as in the mould, open at the neck.
    s.Lines({{5, 14}, {5, 11}, {3, 11}, {1, 9}, {1, 2}, {3, 0}, {12, 0}, {14, 2}, {14, 9}, {12, 11}, {10, 11}, {10, 14}},
            clBlue);
    s.Lines({{6, 13}, {6, 10}, {3, 10}, {2, 9}, {2, 2}, {3, 1}, {12, 1}, {13, 2}, {13, 9}, {12, 10}, {9, 10}, {9, 13}},
            clBlue);
    s.Box(7, 11, 9, 17, clRed, clNone);
    s.Poly({{5, 11}, {10, 11}, {8, 7}, {7, 7}}, clRed, clRed);
}

void DrawBlowOpenGlyph(TBitmap& b) { MouldHalves(b, false); }

void DrawBlowStartGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    s.Poly({{6, 5}, {9, 5}, {9, 2}, {15, 8}, {9, 14}, {9, 11}, {6, 11}}, clLime, clGreen);
    // The trail it has come along.
    for (int x = 0; x <= 3; x += 3) s.Box(x, 7, x + 2, 10, clGreen, clNone);
}

void DrawBlowStopGlyph(TBitmap& b) {
    TSketch s = PixelSketch(b);
    s.Oval(8, 8, 8, 8, clRed, clRed);
    s.Oval(8, 8, 6, 6, clWhite, clRed);
    s.Box(7, 3, 9, 10, clBlack, clNone);
    s.Box(7, 11, 9, 13, clBlack, clNone);
    // The bar across the ring, over the mark.
    s.Poly({{3, 4}, {4, 3}, {12, 11}, {11, 12}}, clRed, clRed);
}

void DrawBlowExtruderPicture(TBitmap& b) {
    TSketch s = PixelSketch(b);
    // The head's block, cut off at the top by a wavy break line.
    const int n = 10;
    std::vector<P> top;
    for (int k = 0; k <= n; ++k)
        top.push_back({4 + 44.0 * k / n, 4 - 3 * std::sin(k * std::numbers::pi / 2.5)});
    TCanvas& c = *b.Canvas();
    c.Brush.SetColor(clGray);
    c.Pen = TPen();
    std::vector<TPoint> block;
    for (P p : top) block.push_back(s.Pt(p));
    block.push_back(Point(48, 22));
    block.push_back(Point(4, 22));
    c.Polygon(block);
    // The die under it, narrower.
    s.Box(10, 22, 42, 31, clSilver);
    // The melt's annular channel through the die and the two walls leaving it, in line with the
    // walls the picture below draws (its x 140 and 160 lie at x 15 and 35 here).
    for (int x : {15, 35}) s.Box(x - 1, 14, x + 2, 41, clBlue, clNone);
}

}  // namespace art
