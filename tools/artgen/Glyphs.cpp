// Toolbar glyphs and menu bitmaps: sixteen colours, drawn pixel by pixel on the transparent
// background kGlyphBackground. Where a button has two glyphs, the right-hand one is the
// disabled look, embossed from the left-hand one.
#include <algorithm>
#include <vector>

#include "Artwork.h"

namespace art {

namespace {

// Whole-pixel drawing with inclusive corners, offset so a glyph can be placed inside a larger cell.
class TPixels {
public:
    // The canvas is held by reference, so the bitmap must outlive this object. Pen, brush and font
    // settings made here stay on that canvas afterwards.
    TPixels(TBitmap& b, int ox = 0, int oy = 0) : C(*b.Canvas()), Ox(ox), Oy(oy) {}
    // The rectangle x1..x2, y1..y2 inclusive, outlined with pen unless clNone.
    void Box(int x1, int y1, int x2, int y2, TColor fill, TColor pen = clBlack) {
        // A rectangle with no outline goes to Bar, because under GDI rules Rectangle with a
        // psClear pen comes out one pixel short on the right and at the bottom.
        if (pen == clNone) {
            Bar(x1, y1, x2, y2, fill);
            return;
        }
        Set(fill, pen);
        // Rectangle leaves out its right and bottom edges, hence the + 1: Box(4, 1, 11, 7) passes
        // 4, 1, 12, 8 and covers 8 by 7 pixels.
        C.Rectangle(Ox + x1, Oy + y1, Ox + x2 + 1, Oy + y2 + 1);
    }
    void Bar(int x1, int y1, int x2, int y2, TColor c) {
        C.Brush.SetColor(c);
        C.FillRect(Ox + x1, Oy + y1, Ox + x2 + 1, Oy + y2 + 1);
    }
    void Oval(int x1, int y1, int x2, int y2, TColor fill, TColor pen = clBlack) {
        Set(fill, pen);
        C.Ellipse(Ox + x1, Oy + y1, Ox + x2 + 1, Oy + y2 + 1);
    }
    // The corners are shifted by the offset but get no + 1, since a polygon's outline runs through
    // its corner points themselves.
    void Poly(std::initializer_list<TPoint> pts, TColor fill, TColor pen = clBlack) {
        Set(fill, pen);
        std::vector<TPoint> v;
        for (TPoint p : pts) v.push_back(Point(Ox + p.X, Oy + p.Y));
        C.Polygon(v);
    }
    // Both ends drawn.
    void Line(int x1, int y1, int x2, int y2, TColor c) { Path({{x1, y1}, {x2, y2}}, c); }
    // Needs at least one point, because the first is read before the loop. LineTo stops short of
    // its end point, so the last pixel is set separately. After the loop q is one past the end,
    // which makes q - 1 the last point, and it is passed unshifted because Dot adds the offset
    // itself.
    void Path(std::initializer_list<TPoint> pts, TColor c) {
        C.Pen = TPen();
        C.Pen.Color = c;
        const TPoint* q = pts.begin();
        C.MoveTo(Ox + q->X, Oy + q->Y);
        for (++q; q != pts.end(); ++q) C.LineTo(Ox + q->X, Oy + q->Y);
        Dot((q - 1)->X, (q - 1)->Y, c);
    }
    void Dot(int x, int y, TColor c) { C.SetPixel(Ox + x, Oy + y, c); }
    // Arc of the ellipse in the inclusive box, counter-clockwise from the radial through (sx, sy)
    // to the radial through (ex, ey).
    void Arc(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey, TColor c) {
        C.Pen = TPen();
        C.Pen.Color = c;
        // The bounding box alone gets the + 1. The two radial points just give directions from the
        // ellipse's centre, so they need not lie on the curve.
        C.Arc(Ox + x1, Oy + y1, Ox + x2 + 1, Oy + y2 + 1, Ox + sx, Oy + sy, Ox + ex, Oy + ey);
    }
    void Text(int x, int y, const std::string& s, int height, TColor c) {
        // The clear brush keeps the picture visible between the strokes of the letters. A negative
        // font height asks for the height of the characters rather than of the whole text cell.
        C.Brush.Style = bsClear;
        C.Font.Name = "Arial";
        C.Font.SetHeight(-height);
        C.Font.Style = fsBold;
        C.Font.Color = c;
        C.TextOut(Ox + x, Oy + y, s);
    }

private:
    // Starts from a fresh pen so that no width or style from an earlier shape carries over. clNone
    // is not a colour to draw with, so it is turned into a clear pen or brush style. For a filled
    // shape, SetColor is relied on to end an earlier bsClear.
    void Set(TColor fill, TColor pen) {
        C.Pen = TPen();
        C.Pen.Style = pen == clNone ? psClear : psSolid;
        if (pen != clNone) C.Pen.Color = pen;
        if (fill == clNone)
            C.Brush.Style = bsClear;
        else
            C.Brush.SetColor(fill);
    }
    TCanvas& C;
    int Ox, Oy;
};

// The weights add up to 100, so the result stays within 0 to 255. Pure lime gives 255 * 59 / 100 =
// 150 and aqua gives 178, both rounded down.
int Luminance(TColor c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; }

}  // namespace

// Reads the left cell and writes the right one, so the glyph must be drawn before this is called
// and the bitmap must be at least twice cellWidth wide. As the left cell is not altered, the ink
// test gives the same answer in both later passes.
void EmbossDisabled(TBitmap& b, int cellWidth) {
    TCanvas& c = *b.Canvas();
    const int h = b.Height();
    // Dark pixels count as ink and light ones are dropped: lime at 150 stays in the embossed
    // shape, while silver at 192, aqua at 178 and white vanish from it. The background is ruled
    // out by its exact colour, whatever its brightness.
    auto ink = [&](int x, int y) {
        TColor p = c.Pixel(x, y);
        return p != kGlyphBackground && Luminance(p) < 170;
    };
    // The right cell is wiped first, so whatever it held before cannot show through the embossing.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < cellWidth; ++x) c.SetPixel(cellWidth + x, y, kGlyphBackground);
    // The highlight is the ink moved one pixel right and down. The bounds tests drop the pixels
    // that would leave the cell on the right or the bitmap at the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < cellWidth; ++x)
            if (ink(x, y) && x + 1 < cellWidth && y + 1 < h) c.SetPixel(cellWidth + x + 1, y + 1, clWhite);
    // Grey must come after white, so that the highlight survives just where no ink covers it. A
    // lone ink pixel at (3, 3) gives grey at (3, 3) and white at (4, 4) of the right cell; if (4,
    // 4) is ink too, it ends up grey.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < cellWidth; ++x)
            if (ink(x, y)) c.SetPixel(cellWidth + x, y, clGray);
}

namespace {

// Shared pictures -----------------------------------------------------------------------------

void Printer(TBitmap& b) {
    // Painted back to front: the body hides the foot of the paper going in, and the printed sheet
    // then covers the lower front of the body. The toolbar and the menu share this picture, so a
    // change here shows in both.
    TPixels p(b);
    p.Box(4, 1, 11, 7, clWhite);                // paper going in
    p.Line(6, 3, 9, 3, clGray);
    p.Line(6, 5, 9, 5, clGray);
    p.Box(1, 6, 14, 12, clSilver);              // body
    p.Line(2, 7, 13, 7, clWhite);
    p.Bar(2, 11, 13, 11, clGray);
    p.Dot(12, 9, clLime);
    p.Box(3, 10, 12, 15, clWhite);              // the printed sheet
    p.Line(5, 12, 10, 12, clBlack);
    p.Line(5, 14, 9, 14, clBlack);
}

// Pixel art too small for figures to draw well: one row of characters per row of pixels,
// '.' left as it is.
void PixelMap(TBitmap& b, std::initializer_list<const char*> rows,
              std::initializer_list<std::pair<char, TColor>> legend) {
    // A row ends at its terminating zero, so rows may differ in length, and an empty string still
    // moves down one line. Characters that the legend lacks leave the pixel alone, which lets a
    // map be laid over a finished drawing.
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            for (auto [ch, colour] : legend)
                if (row[x] == ch) b.Canvas()->SetPixel(x, y, colour);
        ++y;
    }
}

// The a pixels form a light edge at the upper left of the knob and the body. The toolbar and the
// menu both use this map.
void Jigsaw(TBitmap& b) {
    PixelMap(b,
             {
                 "......kkkk......",
                 ".....kaabbk.....",
                 ".....kabbbk.....",
                 "......kbbk......",
                 "..kkkkkbbkkkkk..",
                 "..kaaaabbbbbbkk.",
                 "..kabbbbbbbbbbbk",
                 "..kabbbbbbbbbbbk",
                 "..kabbbbbbbbbbbk",
                 "..kabbbbbbbbbbbk",
                 "..kabbbbbbbbbkk.",
                 "..kabbbbbbbbbk..",
                 "..kabbkkkkbbbk..",
                 "..kabk....kbbk..",
                 "..kkkk....kkkk..",
                 "................",
             },
             {{'k', clBlack}, {'b', clBlue}, {'a', clAqua}});
}

// Two overlapping pages, 15 x 13.
void CopyPages(TBitmap& b, int ox, int oy) {
    // The second page is filled white and drawn later, so it hides the lower right part of the
    // first page, including the ends of its text lines.
    TPixels p(b, ox, oy);
    p.Box(0, 0, 8, 9, clWhite);
    for (int y = 2; y <= 6; y += 2) p.Line(2, y, 6, y, clNavy);
    p.Poly({{5, 3}, {11, 3}, {14, 6}, {14, 12}, {5, 12}}, clWhite);
    p.Poly({{11, 3}, {11, 6}, {14, 6}}, clSilver);
    for (int y = 7; y <= 10; y += 3) p.Line(7, y, 12, y, clNavy);
    p.Line(7, 5, 9, 5, clNavy);
}

// A sheet of answers on a clipboard: two ticked, one crossed.
void TestSheet(TBitmap& b) {
    TPixels p(b);
    p.Box(1, 1, 14, 15, clOlive);
    p.Box(3, 3, 12, 14, clWhite, clNone);
    p.Box(5, 0, 10, 3, clSilver);
    for (int y : {6, 9, 12}) {
        // The rows at 6 and 9 get ticks and the one at 12 gets the cross. For y = 6 the tick runs
        // (4, 5), (5, 6), (7, 4), beside an answer line at row 5.
        if (y < 12) {
            p.Path({{4, y - 1}, {5, y}, {7, y - 2}}, clGreen);
        } else {
            p.Line(4, y - 1, 6, y + 1, clRed);
            p.Line(6, y - 1, 4, y + 1, clRed);
        }
        p.Line(8, y - 1, 11, y - 1, clGray);
    }
}

void Arrow(TBitmap& b, bool right) {
    TPixels p(b);
    // Mirrors within a cell 16 pixels wide: the tip at 14 lands on 1 for the left arrow, and the
    // tail at 1 lands on 14.
    auto X = [&](int x) { return right ? x : 15 - x; };
    p.Poly({{X(1), 5}, {X(7), 5}, {X(7), 1}, {X(14), 8}, {X(7), 15}, {X(7), 11}, {X(1), 11}}, clLime, clGreen);
    // The same outline again in black with no fill, which replaces the green edge and leaves the
    // lime inside alone.
    p.Poly({{X(1), 5}, {X(7), 5}, {X(7), 1}, {X(14), 8}, {X(7), 15}, {X(7), 11}, {X(1), 11}}, clNone, clBlack);
    // The shading comes after both polygons and lies one pixel inside the lower edges: row 10
    // above the shaft's edge at 11, and a diagonal beside the head's lower slope.
    p.Line(X(2), 10, X(7), 10, clGreen);
    p.Line(X(8), 13, X(12), 9, clGreen);
}

}  // namespace

// Toolbar --------------------------------------------------------------------------------------

void DrawTestGlyph(TBitmap& b) {
    TestSheet(b);
}

void DrawPuzzleGlyph(TBitmap& b) { Jigsaw(b); }

void DrawPrintGlyph(TBitmap& b) { Printer(b); }

void DrawForwardGlyph(TBitmap& b) {
    Arrow(b, true);
}

void DrawBackGlyph(TBitmap& b) {
    Arrow(b, false);
}

void DrawFontGlyph(TBitmap& b) {
    // A large and a small letter A.
    PixelMap(b,
             {
                 "................",
                 "................",
                 "....kkk.........",
                 "....kkk.........",
                 "...kk.kk........",
                 "...kk.kk........",
                 "..kk...kk.......",
                 "..kk...kk....n..",
                 "..kkkkkkk...n.n.",
                 ".kkkkkkkkk..n.n.",
                 ".kk.....kk.n...n",
                 ".kk.....kk.nnnnn",
                 "kk.......kkn...n",
                 "kk.......kkn...n",
             },
             {{'k', clBlack}, {'n', clNavy}});
}

void DrawCopyGlyph(TBitmap& b) { CopyPages(b, 0, 0); }

void DrawPropertiesGlyph(TBitmap& b) {
    // A beaker of coloured granules: the material whose properties the page describes.
    TPixels p(b);
    p.Box(4, 2, 15, 17, clWhite);
    p.Line(2, 1, 4, 2, clBlack);
    p.Line(15, 2, 17, 1, clBlack);
    p.Line(12, 4, 14, 4, clGray);
    p.Line(12, 6, 14, 6, clGray);
    p.Bar(5, 9, 14, 16, clAqua);
    const TColor grains[] = {clRed, clBlue, clYellow, clGreen, clPurple, clRed, clNavy, clYellow, clGreen};
    int i = 0;
    // Rows 9, 11, 13 and 15 start at x 5, 6, 5 and 6, which staggers the grains. A row holds three
    // grains, twelve together, so the index wraps after nine and the first three colours come
    // round again. The x < 14 limit keeps the two-pixel grains inside the beaker's outline.
    for (int y = 9; y <= 15; y += 2)
        for (int x = 5 + (y / 2) % 2; x < 14; x += 3) p.Bar(x, y, x + 1, y + 1, grains[i++ % 9]);
}

// Picture puzzle ------------------------------------------------------------------------------

namespace {

// A little landscape, 23 x 23, that the puzzle buttons cut into 3 x 3 tiles of 7 with gaps of 1;
// each tile holds something of its own so that a tile out of place shows.
void Landscape(TBitmap& out) {
    out.SetSize(23, 23);
    TPixels p(out);
    // Sky and ground together cover rows 0 to 22 in full, so no pixel of the new bitmap is left
    // unset. The features go on top and must follow them.
    p.Bar(0, 0, 22, 13, clAqua);
    p.Bar(0, 14, 22, 22, clGreen);
    p.Oval(1, 1, 5, 5, clYellow, clOlive);              // sun
    p.Oval(9, 2, 13, 4, clWhite, clNone);               // cloud
    p.Bar(11, 1, 12, 1, clWhite);
    p.Poly({{16, 14}, {19, 10}, {22, 14}}, clGray);     // far hill
    p.Poly({{8, 11}, {11, 8}, {14, 11}}, clRed);        // house
    p.Box(9, 11, 13, 14, clWhite);
    p.Bar(11, 13, 11, 14, clMaroon);
    p.Oval(1, 9, 5, 13, clLime, clGreen);               // tree
    p.Bar(3, 14, 3, 15, clMaroon);
    p.Bar(0, 17, 22, 17, clLime);                       // path
    p.Bar(17, 18, 21, 20, clBlue);                      // pond
}

// The landscape's tiles laid at (ox, oy); tile i of the glyph shows tile order[i] of the picture.
void Tiles(TBitmap& b, int ox, int oy, const int (&order)[9]) {
    TBitmap pic;
    Landscape(pic);
    // The entries of order must lie in 0 to 8, and each tile appears once only if they are a
    // permutation; nothing checks this. With order[0] = 8, column 8 % 3 = 2 and row 8 / 3 = 2 give
    // the source square at (16, 16), which is copied to (ox, oy). The gaps are not written and
    // keep the glyph's background.
    for (int i = 0; i < 9; ++i) {
        int from = order[i];
        TRect src = Bounds((from % 3) * 8, (from / 3) * 8, 7, 7);
        b.Canvas()->CopyRect(Bounds(ox + (i % 3) * 8, oy + (i / 3) * 8, 7, 7), *pic.Canvas(), src);
    }
}

}  // namespace

// No entry equals its own index, so not one tile sits in its right place.
void DrawScrambleGlyph(TBitmap& b) { Tiles(b, 0, 0, {8, 3, 5, 1, 6, 0, 4, 2, 7}); }

void DrawUnscrambleGlyph(TBitmap& b) {
    // The picture whole again, and a tick for the solved puzzle.
    Tiles(b, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    // The tick fills columns 24 to 31, clear of the picture's 0 to 22, so the bitmap must be at
    // least 32 pixels wide. The seven empty rows just bring the map down to row 7.
    PixelMap(b,
             {
                 "",
                 "",
                 "",
                 "",
                 "",
                 "",
                 "",
                 "..............................gg",
                 ".............................ggg",
                 "............................ggg.",
                 "...........................ggg..",
                 "..........................ggg...",
                 "........................g.gg....",
                 "........................gggg....",
                 ".........................gg.....",
                 ".........................g......",
             },
             {{'g', clGreen}});
}

void DrawGridGlyph(TBitmap& b) {
    TBitmap pic;
    Landscape(pic);
    b.Canvas()->Draw(0, 0, pic);
    TPixels p(b);
    for (int at : {0, 7, 15, 22}) {
        p.Line(0, at, 22, at, clBlack);
        p.Line(at, 0, at, 22, clBlack);
    }
}

void DrawCloseGlyph(TBitmap& b) {
    // A door standing open on the light outside, and the way out through it.
    TPixels p(b);
    p.Box(3, 1, 15, 22, clSilver);
    // Reaches row 22 and so paints over the frame's bottom line, leaving the doorway open down to
    // the floor.
    p.Bar(5, 3, 13, 22, clWhite);
    // The door leaf must follow the white opening, as it covers the left part of it. The arrow
    // comes last and crosses the frame on its way out.
    p.Poly({{5, 3}, {9, 1}, {9, 23}, {5, 22}}, clOlive);
    p.Dot(8, 12, clYellow);
    p.Poly({{11, 9}, {17, 9}, {17, 5}, {23, 12}, {17, 19}, {17, 15}, {11, 15}}, clRed);
}

// Menus ---------------------------------------------------------------------------------------

void DrawOpenTestMenu(TBitmap& b) {
    TPixels p(b);
    p.Poly({{0, 3}, {5, 3}, {6, 5}, {13, 5}, {13, 14}, {0, 14}}, clOlive);
    p.Box(4, 1, 12, 10, clWhite);
    p.Path({{6, 4}, {7, 5}, {10, 2}}, clGreen);
    p.Line(6, 7, 10, 7, clGray);
    // The folder's front goes on last and hides the sheet from row 8 down, so the tick and the
    // text line are kept above that.
    p.Poly({{3, 8}, {15, 8}, {12, 14}, {0, 14}}, clYellow);
}

void DrawPrintMenu(TBitmap& b) { Printer(b); }

void DrawFindMenu(TBitmap& b) {
    TPixels p(b);
    p.Poly({{9, 10}, {11, 8}, {15, 12}, {15, 13}, {13, 15}, {12, 15}}, clMaroon);
    // Three discs, one inside the other, leave a black rim and an aqua ring around the white
    // glass.
    p.Oval(0, 0, 10, 10, clBlack, clNone);
    p.Oval(1, 1, 9, 9, clAqua, clNone);
    p.Oval(2, 2, 8, 8, clWhite, clNone);
    p.Bar(3, 3, 4, 4, clAqua);
}

void DrawCopyMenu(TBitmap& b) { CopyPages(b, 0, 1); }

void DrawExtrusionMenu(TBitmap& b) {
    TPixels p(b);
    p.Box(0, 7, 11, 12, clSilver);
    p.Line(1, 8, 10, 8, clWhite);
    // The red bars span rows 6 to 13, one more than the silver box at top and bottom, so they
    // stand out from it.
    p.Bar(6, 6, 7, 13, clRed);
    p.Bar(9, 6, 10, 13, clRed);
    p.Poly({{0, 1}, {7, 1}, {5, 7}, {2, 7}}, clYellow);
    p.Poly({{11, 6}, {13, 8}, {13, 11}, {11, 13}}, clGray);
    p.Box(13, 8, 15, 11, clBlue, clNavy);
}

void DrawInjectionMenu(TBitmap& b) {
    TPixels p(b);
    p.Box(0, 2, 6, 14, clTeal);
    p.Line(3, 3, 3, 13, clBlack);
    p.Box(2, 6, 4, 10, clRed);
    p.Poly({{6, 8}, {8, 7}, {8, 9}}, clGray);
    p.Box(8, 6, 15, 10, clSilver);
    p.Bar(10, 5, 10, 11, clRed);
    p.Poly({{10, 0}, {15, 0}, {14, 6}, {12, 6}}, clYellow);
}

void DrawBlowMenu(TBitmap& b) {
    TPixels p(b);
    p.Box(0, 1, 2, 14, clTeal);
    p.Box(13, 1, 15, 14, clTeal);
    p.Box(6, 1, 9, 4, clBlue);
    // Shares row 4 with the box above, so the two outlines fall on one another as a single line.
    p.Poly({{6, 4}, {9, 4}, {11, 6}, {11, 14}, {4, 14}, {4, 6}}, clBlue);
    p.Line(6, 6, 6, 12, clAqua);
}

void DrawVacuumMenu(TBitmap& b) {
    TPixels p(b);
    p.Box(1, 0, 14, 2, clGray);
    // x takes the values 2, 6 and 10. A pass draws one stroke down and one up, ending where the
    // next begins, so the zigzag is unbroken from 2 to 14.
    for (int x = 2; x < 14; x += 4) {
        p.Line(x, 3, x + 2, 5, clRed);
        p.Line(x + 2, 5, x + 4, 3, clRed);
    }
    p.Box(5, 9, 10, 13, clOlive);
    p.Box(1, 14, 15, 15, clSilver);
    // The sheet drawn down over the mould.
    p.Path({{0, 12}, {3, 12}, {3, 8}, {12, 8}, {12, 12}, {15, 12}}, clBlue);
    // Thickens the top of the sheet to two rows, 7 and 8.
    p.Line(4, 7, 11, 7, clBlue);
}

void DrawCompressionMenu(TBitmap& b) {
    TPixels p(b);
    p.Box(1, 0, 14, 3, clGray);
    p.Box(5, 3, 10, 6, clSilver);
    p.Box(1, 9, 14, 15, clSilver);
    p.Box(4, 9, 11, 12, clNavy);
    // Fills the inside of the box before it exactly, columns 5 to 10 and rows 10 to 11, so that
    // box shows just as a black outline.
    p.Bar(5, 10, 10, 11, clRed);
    p.Line(7, 6, 7, 8, clRed);
    p.Line(8, 6, 8, 8, clRed);
}

void DrawCalenderMenu(TBitmap& b) {
    // Two rolls with the bank of melt over their nip and the sheet drawn out below.
    TPixels p(b);
    p.Oval(0, 3, 7, 10, clSilver);
    p.Oval(8, 3, 15, 10, clSilver);
    p.Dot(2, 5, clWhite);
    p.Dot(10, 5, clWhite);
    p.Dot(3, 6, clGray);
    p.Dot(12, 6, clGray);
    // Drawn after the rolls because it overlaps both: they meet between columns 7 and 8, and this
    // oval spans 5 to 10.
    p.Oval(5, 0, 10, 4, clRed, clMaroon);
    p.Bar(7, 9, 8, 15, clRed);
}

void DrawLineBendingMenu(TBitmap& b) {
    TPixels p(b);
    p.Poly({{0, 14}, {8, 14}, {13, 9}, {5, 9}}, clAqua, clNavy);
    p.Poly({{8, 14}, {13, 9}, {13, 1}, {8, 6}}, clBlue, clNavy);
    // Runs along the edge the two polygons share, so it has to follow them or their navy outlines
    // would cover it.
    p.Line(8, 14, 13, 9, clRed);
    p.Line(6, 15, 15, 10, clRed);
}

void DrawRotationalMenu(TBitmap& b) {
    TPixels p(b);
    // Arcs run counter-clockwise, so going from the right side to the left passes over the top,
    // and the next call passes under the bottom. Swapping the start and end points would draw the
    // opposite part of the circle. The arrowheads sit where the arcs end, pointing down on the
    // left and up on the right.
    p.Arc(0, 0, 15, 15, 15, 6, 0, 6, clBlue);
    p.Arc(0, 0, 15, 15, 0, 9, 15, 9, clBlue);
    p.Poly({{0, 7}, {4, 7}, {2, 10}}, clBlue, clNone);
    p.Poly({{11, 8}, {15, 8}, {13, 5}}, clBlue, clNone);
    p.Box(4, 4, 11, 11, clGray);
    p.Box(5, 5, 10, 10, clRed, clNone);
    p.Box(6, 6, 9, 9, clBlack, clNone);
}

void DrawPuzzleMenu(TBitmap& b) { Jigsaw(b); }

void DrawContentsMenu(TBitmap& b) {
    TPixels p(b);
    p.Box(4, 2, 14, 15, clWhite);
    // The cover overlaps the white page and is set two pixels up and to the left, so the page
    // shows as a strip on the right and below.
    p.Box(2, 0, 12, 13, clNavy);
    p.Line(3, 1, 3, 12, clBlue);
    p.Text(5, 0, "?", 12, clYellow);
}

}  // namespace art

namespace art {

// The test window's marks: drawn opaque on white into the answer strip's boxes.
void DrawTickMark(TBitmap& b) {
    // Just the g pixels are written, so the white ground must already be in the bitmap.
    PixelMap(b,
             {
                 "...............",
                 "...............",
                 "............gg.",
                 "...........ggg.",
                 "..........ggg..",
                 ".........ggg...",
                 "........ggg....",
                 ".g.....ggg.....",
                 ".gg...ggg......",
                 ".ggg.ggg.......",
                 "..ggggg........",
                 "...ggg.........",
                 "....g..........",
                 "...............",
                 "...............",
             },
             {{'g', clGreen}});
}

void DrawCrossMark(TBitmap& b) {
    PixelMap(b,
             {
                 "...............",
                 "...............",
                 "..rr.......rr..",
                 "..rrr.....rrr..",
                 "...rrr...rrr...",
                 "....rrr.rrr....",
                 ".....rrrrr.....",
                 "......rrr......",
                 ".....rrrrr.....",
                 "....rrr.rrr....",
                 "...rrr...rrr...",
                 "..rrr.....rrr..",
                 "..rr.......rr..",
                 "...............",
                 "...............",
             },
             {{'r', clRed}});
}

// A question sheet with a tick on it.
void DrawCheckAnswerGlyph(TBitmap& b) {
    TPixels p(b);
    p.Box(2, 1, 12, 14, clWhite);
    p.Line(4, 3, 10, 3, clGray);
    p.Line(4, 5, 8, 5, clGray);
    // The tick goes on after the sheet and its lines because it crosses them, running out to
    // column 15 past the sheet's right edge at 12.
    PixelMap(b,
             {
                 "................",
                 "................",
                 "................",
                 "...............g",
                 "..............gg",
                 ".............gg.",
                 "............gg..",
                 "...g.......gg...",
                 "...gg.....gg....",
                 "....gg...gg.....",
                 ".....gg.gg......",
                 "......ggg.......",
                 ".......g........",
             },
             {{'g', clGreen}});
}

}  // namespace art
