// The calendering page's button glyphs.
#include "Artwork.h"

namespace art {

void DrawCalResetGlyph(TBitmap& b) {
    // Back to the first frame: a bar with two heads running up against it.
    TCanvas& c = *b.Canvas();
    UsePenAndBrush(c, clNavy, clNavy);
    c.Rectangle(1, 2, 4, 14);
    UsePenAndBrush(c, clBlue, clNavy);
    const TPoint nearHead[] = {{4, 8}, {11, 2}, {11, 14}};
    const TPoint farHead[] = {{11, 8}, {18, 2}, {18, 14}};
    c.Polygon(nearHead, 3);
    c.Polygon(farHead, 3);
}

void DrawCalStartGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    UsePenAndBrush(c, clLime, clGreen);
    const TPoint head[] = {{3, 1}, {14, 8}, {3, 15}};
    c.Polygon(head, 3);
}

void DrawCalStopGlyph(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    UsePenAndBrush(c, clRed, clMaroon);
    c.Rectangle(2, 2, 14, 14);
}

}  // namespace art
