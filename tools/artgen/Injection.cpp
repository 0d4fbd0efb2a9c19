// The injection moulding page's artwork: the brushes of the machine body and the hopper, the
// plastic strip along the screw, the mould close-up's background and the stage buttons' glyphs.
#include <algorithm>

#include "Artwork.h"

namespace art {

namespace {

// Rows of an 8 x 8 picture: 'B' blue, anything else white.
void BlueOnWhite(TBitmap& b, const char* const (&rows)[8]) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.Canvas()->SetPixel(x, y, rows[y][x] == 'B' ? clBlue : clWhite);
}

// The fixed mould half's left face: the back wall of the cavity at column 65, with corners cut
// towards the flanges so the moulding's chamfers fit.
int FaceColumn(int y) {
    if (y < 10) return 55 + y;
    if (y > 40) return 105 - y;
    return 65;
}

// Whether (x, y) of the close-up is metal of the fixed half (the sprue channel is not).
bool FixedHalf(int x, int y) {
    if (x < 51 || x > 89 || y < 0 || y > 50) return false;
    if (y <= 5 || y >= 45) return true;
    if (y == 25 && x >= 65) return false;
    return x >= FaceColumn(y);
}

// A horizontal arrow from its tail at x1 to its tip at x2 on row y.
void Arrow(TCanvas& c, int x1, int x2, int y, TColor colour) {
    const int h = x2 > x1 ? x2 - 3 : x2 + 3;  // where the head meets the shaft
    FilledPolygon(c, {{x2, y}, {h, y - 3}, {h, y - 1}, {x1, y - 1}, {x1, y + 1}, {h, y + 1}, {h, y + 3}}, colour, colour);
}

}  // namespace

void DrawLightGreyBrush(TBitmap& b) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.Canvas()->SetPixel(x, y, (x + y) % 2 == 0 ? clSilver : clWhite);
}

void DrawGranuleBrush(TBitmap& b) {
    // Granules of three pixels each, no two side by side, also across the tile's edges; no shift of
    // the tile maps it onto itself, so a misplaced pattern shows.
    static const char* const kRows[8] = {"...BB.BB", "B...B...", "B......B", "..BB.BB.",
                                         ".B.B.B..", "BB..B...", "..B.BB..", ".BB...B."};
    BlueOnWhite(b, kRows);
}

void DrawGradientFill(TBitmap& b) {
    // Solid melt near the nozzle end, thinning out towards the hopper.
    constexpr int kSolid = 40;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const int level = x < kSolid ? 64 : 64 - (x - kSolid) * 64 / (b.Width() - kSolid);
            b.Canvas()->SetPixel(x, y, BayerThreshold(x, y) < level ? clBlue : clWhite);
        }
}

void DrawNozzleBackground(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // The fixed half: silver with a black outline where it meets the cavity, the sprue and the
    // picture's top and bottom; beyond column 80 the platen in section, hatched.
    for (int y = 0; y <= 50; ++y)
        for (int x = 51; x <= 89; ++x) {
            if (!FixedHalf(x, y)) continue;
            const bool edge = y == 0 || y == 50 || !FixedHalf(x - 1, y) || !FixedHalf(x, y - 1) ||
                              !FixedHalf(x, y + 1) || (x < 89 && !FixedHalf(x + 1, y));
            TColor colour = clSilver;
            if (edge || x == 80)
                colour = clBlack;
            else if (x > 80)
                colour = (x - y) % 4 == 0 ? clSilver : clWhite;
            c.SetPixel(x, y, colour);
        }
    // The ejector bars through the fixed half, their ends at the cavity's back wall.
    UsePenAndBrush(c, clLime, clBlack);
    c.Rectangle(65, 11, 76, 15);
    c.Rectangle(65, 36, 76, 40);
}

void DrawFeedGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // Granules falling into a hopper.
    FilledPolygon(c, {{1, 6}, {14, 6}, {9, 11}, {9, 15}, {6, 15}, {6, 11}}, clSilver, clBlack);
    UsePenAndBrush(c, clBlue, clNavy);
    const TPoint granules[] = {{3, 7}, {7, 7}, {10, 7}, {6, 9}, {7, 12}, {4, 0}, {9, 2}, {6, 3}};
    for (TPoint g : granules) c.Rectangle(g.X, g.Y, g.X + 2, g.Y + 2);
}

void DrawInjectGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // The ram pushing melt into the mould at the left.
    UsePenAndBrush(c, clSilver, clBlack);
    c.Rectangle(0, 0, 5, 11);
    UsePenAndBrush(c, clBlue, clBlue);
    c.FillRect(1, 3, 4, 8);
    c.FillRect(4, 5, 6, 7);
    UsePenAndBrush(c, clYellow, clBlack);
    c.Rectangle(6, 3, 12, 9);
    c.Rectangle(11, 5, 16, 7);
    Arrow(c, 15, 6, 13, clRed);
}

void DrawOpenMouldGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    // The two halves of the mould moving apart, the moulding between them.
    UsePenAndBrush(c, clSilver, clBlack);
    c.Rectangle(0, 0, 5, 10);
    c.Rectangle(11, 0, 16, 10);
    UsePenAndBrush(c, clBlue, clNavy);
    c.Rectangle(6, 2, 10, 8);
    Arrow(c, 7, 0, 13, clRed);
    Arrow(c, 8, 15, 13, clRed);
}

}  // namespace art
