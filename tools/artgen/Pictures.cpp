// The start-up pictures: the palette carrier, the collage of machines, the title screen and the
// About box picture.
#include <algorithm>
#include <cmath>

#include "Artwork.h"
#include "Machines.h"
#include "Palettes.h"

namespace art {

// Thresholds 0 to 63 occur once each in an 8 x 8 tile, so testing `< level` picks exactly `level`
// cells of 64: none at 0, all at 64. Masking with 7 repeats the tile, so callers need not reduce x
// and y.
int BayerThreshold(int x, int y) {
    static constexpr int kBayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
        {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
    return kBayer[y & 7][x & 7];
}

namespace {

// An 8 x 8 ordered-dither pattern: `level` of 64 cells take b, the rest a.
void DitherPattern(TBitmap& pat, TColor a, TColor b, int level) {
    pat.SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pat.Canvas()->SetPixel(x, y, BayerThreshold(x, y) < level ? b : a);
}

// A vertical gradient through the given palette colours, dithered between neighbours.
void Gradient(TCanvas& c, const TRect& r, std::initializer_list<TColor> stops) {
    // Needs at least two stops, since each row blends s[i] with s[i + 1]. Row 85 of a 170-row area
    // with four stops has t = 85 / 169 * 3 = 1.51, so i = 1 and level = 33: 33 of the pattern's 64
    // cells take the third stop.
    std::vector<TColor> s(stops);
    TBitmap pat;
    int segments = int(s.size()) - 1;
    for (int y = r.Top; y < r.Bottom; ++y) {
        double t = double(y - r.Top) / std::max(1, r.Height() - 1) * segments;
        // On the last row t equals segments; the clamp keeps i + 1 inside the stops, and the level
        // comes out as 64, the pure last colour.
        int i = std::min(segments - 1, int(t));
        int level = int(std::lround((t - i) * 64));
        DitherPattern(pat, s[size_t(i)], s[size_t(i) + 1], level);
        c.Brush.SetBitmap(&pat);
        c.FillRect(r.Left, y, r.Right, y + 1);
    }
    // The pattern is a local bitmap, so the brush must let go of it before the function returns.
    c.Brush.SetBitmap(nullptr);
}

void SetFont(TCanvas& c, const char* name, int height, int style, TColor color) {
    c.Font.Name = name;
    c.Font.SetHeight(-height);
    c.Font.Style = style;
    c.Font.Color = color;
}

// Text centred on cx, transparent.
void CentredText(TCanvas& c, int cx, int y, const std::string& s) {
    // The width is measured in the current font, so the font has to be set first. The clear brush
    // style remains after the call.
    c.Brush.Style = bsClear;
    c.TextOut(cx - c.TextWidth(s) / 2, y, s);
}

void Card(TCanvas& c, const TRect& r, TColor shadow) {
    c.Pen.Style = psClear;
    c.Brush.SetColor(shadow);
    c.FillRect(r.Left + 2, r.Top + 2, r.Right + 2, r.Bottom + 2);
    c.Pen.Style = psSolid;
    c.Pen.Color = c256::SteelMid;
    c.Pen.Width = 1;
    c.Brush.SetColor(clWhite);
    c.Rectangle(r);
}

}  // namespace

void DrawPal256(TBitmap& b) {
    // Only the palette matters; the pixels show a sample of it.
    const TPalette& p = Pal256();
    // The 64 pixels take entries 3, 7, 11 and so on up to 255, so the index stays inside the 256
    // entries.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.Canvas()->SetPixel(x, y, p[size_t((y * 8 + x) * 4 + 3)]);
}

// Four cards to a row, 90 pixels apart across and 132 down. Card 5 is column 1, row 1: left 94,
// top 136.
TRect CollageCard(int i) { return Bounds(4 + (i % 4) * 90, 4 + (i / 4) * 132, 85, 128); }

// Keeps clear of the name band, which starts 30 pixels above the card's bottom: card 0 spans (4,
// 4) to (89, 132) and its diagram (8, 9) to (85, 98).
TRect CollageDiagram(int i) {
    TRect r = CollageCard(i);
    return Rect(r.Left + 4, r.Top + 5, r.Right - 4, r.Bottom - 34);
}

void DrawCollage(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    c.Brush.SetColor(c256::Cream);
    c.FillRect(0, 0, b.Width(), b.Height());
    for (int i = 0; i < kMachineCount; ++i) {
        const TMachine& m = kMachines[i];
        TRect card = CollageCard(i);
        Card(c, card, c256::Sand);
        m.Draw(c, CollageDiagram(i));
        c.Pen.Style = psClear;
        c.Brush.SetColor(ink::Frame);
        c.FillRect(card.Left + 1, card.Bottom - 30, card.Right - 1, card.Bottom - 1);
        SetFont(c, "Arial", 11, fsBold, clWhite);
        int cx = (card.Left + card.Right) / 2;
        // A name with an empty second line is set about midway between the two rows of a two-line
        // name.
        if (*m.Lines[1]) {
            CentredText(c, cx, card.Bottom - 29, m.Lines[0]);
            CentredText(c, cx, card.Bottom - 16, m.Lines[1]);
        } else {
            CentredText(c, cx, card.Bottom - 23, m.Lines[0]);
        }
    }
}

void DrawSplash(TBitmap& b) {
    TCanvas& c = *b.Canvas();
    const int w = b.Width(), horizon = 170;
    Gradient(c, Rect(0, 0, w, horizon), {Cube(0, 0, 1), Cube(0, 1, 2), Cube(0, 1, 3), Cube(0, 2, 4)});
    Gradient(c, Rect(0, horizon, w, b.Height()), {c256::SkyPale, clWhite, c256::Cream, c256::Sand});
    c.Pen.Style = psClear;
    c.Brush.SetColor(ink::Hopper);
    c.FillRect(0, horizon - 4, w, horizon);

    // The dark copy goes first, four pixels right and down, so the white lettering lies over it.
    SetFont(c, "Arial", 80, fsBold, Cube(0, 0, 1));
    CentredText(c, w / 2 + 4, 14, "Tarnwick");
    c.Font.Color = clWhite;
    CentredText(c, w / 2, 10, "Tarnwick");
    SetFont(c, "Arial", 22, 0, c256::SkyPale);
    CentredText(c, w / 2, 112, "manufacturing processes for plastics");

    // Machines on the shop floor, pellets spilled in front of them.
    DrawExtruder(c, Rect(8, horizon + 10, 236, horizon + 160));
    DrawCalender(c, Rect(244, horizon + 16, 340, horizon + 112));
    DrawBlowMoulder(c, Rect(346, horizon + 8, 416, horizon + 112));
    DrawCompressionPress(c, Rect(424, horizon + 14, 498, horizon + 112));
    // Design area and box are the same size, so the scale is 1 with no offset and the heaps are
    // placed in pixels.
    TSketch s(c, Rect(0, 0, w, b.Height()), w, b.Height());
    PelletHeap(s, 292, horizon + 150, 40, 30, 3.2, 23);
    PelletHeap(s, 362, horizon + 148, 24, 18, 3.2, 29);
    Pellets(s, 250, horizon + 138, 420, horizon + 152, 8, 3.2, 31);
    SetFont(c, "Arial", 11, 0, ink::SteelDeep);
    c.Brush.Style = bsClear;
    std::string version = "version 1.1 (demo)";
    c.TextOut(w - 8 - c.TextWidth(version), 316, version);
}

void DrawAbout(TBitmap& b) {
    // A stylised upright extruder in sixteen colours: pellets drop into the hopper, are melted
    // down the heated barrel and leave the die as a tube.
    TCanvas& c = *b.Canvas();
    auto box = [&](int x1, int y1, int x2, int y2, TColor fill) {
        c.Pen.Color = clBlack;
        c.Pen.Style = psSolid;
        c.Brush.SetColor(fill);
        c.Rectangle(x1, y1, x2, y2);
    };
    // Sets the pen's colour but not its style, so a psClear left by an earlier step would lose the
    // outline.
    auto pellet = [&](int x, int y, TColor fill) {
        c.Pen.Color = clBlack;
        c.Brush.SetColor(fill);
        c.Ellipse(x, y, x + 5, y + 4);
    };
    c.Brush.SetColor(clWhite);
    c.FillRect(0, 0, b.Width(), b.Height());
    pellet(20, 0, clRed);
    pellet(29, 3, clBlue);
    pellet(24, 6, clLime);
    c.Pen.Color = clBlack;
    c.Brush.SetColor(clYellow);
    TPoint hopper[] = {{6, 11}, {48, 11}, {32, 27}, {22, 27}};
    c.Polygon(hopper, 4);
    // The shading is painted without an outline over the yellow; the hopper's outline is then
    // drawn again with a clear brush, which leaves the fill alone.
    c.Brush.SetColor(clOlive);
    TPoint shade[] = {{38, 12}, {47, 12}, {32, 26}, {29, 26}};
    c.Pen.Style = psClear;
    c.Polygon(shade, 4);
    c.Pen.Style = psSolid;
    c.Brush.Style = bsClear;
    c.Polygon(hopper, 4);
    pellet(13, 12, clRed);
    pellet(19, 13, clBlue);
    pellet(26, 12, clWhite);
    pellet(33, 13, clLime);
    pellet(22, 17, clYellow);
    pellet(28, 18, clRed);
    box(19, 27, 36, 58, clSilver);
    c.Pen.Style = psClear;
    c.Brush.SetColor(clWhite);
    c.FillRect(21, 28, 23, 57);
    c.Brush.SetColor(clGray);
    c.FillRect(32, 28, 35, 57);
    // Drawn after the barrel's light and dark strips so the bands cross over them; each reaches
    // three pixels beyond the barrel on both sides.
    for (int y : {32, 41, 50}) box(16, y, 39, y + 5, clRed);
    c.Pen.Color = clBlack;
    c.Brush.SetColor(clGray);
    TPoint die[] = {{19, 58}, {35, 58}, {31, 64}, {23, 64}};
    c.Polygon(die, 4);
    box(23, 64, 32, 72, clBlue);
    c.Pen.Style = psClear;
    c.Brush.SetColor(clAqua);
    c.FillRect(25, 65, 27, 72);
}

}  // namespace art
