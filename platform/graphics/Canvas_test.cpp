#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics.h"

namespace {

constexpr TColor kPen = clBlack;
constexpr TColor kFill = clRed;

struct Canvas {
    explicit Canvas(int w = 50, int h = 50) : B(w, h), C(*B.Canvas()) {
        C.Pen.Color = kPen;
        C.Brush.SetColor(kFill);
    }
    TColor At(int x, int y) const { return C.Pixel(x, y); }
    int Count(TColor c) const {
        int n = 0;
        for (int y = 0; y < B.Height(); ++y)
            for (int x = 0; x < B.Width(); ++x) n += C.Pixel(x, y) == c;
        return n;
    }
    std::vector<uint32_t> Snapshot() const { return std::vector<uint32_t>(B.Bits(), B.Bits() + B.Width() * B.Height()); }
    TBitmap B;
    TCanvas& C;
};

struct Probe {
    int X, Y;
    TColor Expected;
};

void ExpectPixels(const Canvas& c, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes)
        EXPECT_EQ(c.At(p.X, p.Y), p.Expected) << what << " at (" << p.X << ", " << p.Y << ")";
}

TEST(CanvasHelpers, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int A, B, C, Expected;
    } cases[] = {
        {8, 96, 72, 11},  {8, 120, 72, 13}, {13, 1, 2, 7},     {-13, 1, 2, -7}, {13, -1, 2, -7},
        {-13, -1, 2, 7},  {12, 1, 2, 6},    {1, 1, 0, -1},     {2000000000, 3, 4, 1500000000},
        {-8, 96, 72, -11}, {5, 1, 3, 2},    {7, 1, -3, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << "*" << c.B << "/" << c.C;
}

TEST(CanvasHelpers, RoundTakesHalvesToEven) {
    struct Case {
        double V;
        int Expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.6, -8}};
    for (const Case& c : cases) EXPECT_EQ(Round(c.V), c.Expected) << c.V;
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(-7 / 2, -3);  // integer div truncates towards zero
    EXPECT_EQ(-7 % 360, -7);
}

TEST(CanvasHelpers, InflateAndIntersect) {
    TRect r = Rect(10, 10, 20, 20);
    InflateRect(r, 2, -3);
    EXPECT_EQ(r, Rect(8, 13, 22, 17));
    TRect o;
    EXPECT_TRUE(IntersectRect(o, Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)));
    EXPECT_EQ(o, Rect(5, 5, 10, 10));
    EXPECT_FALSE(IntersectRect(o, Rect(0, 0, 10, 10), Rect(10, 0, 15, 15)));
}

TEST(CanvasBitmap, NewIsWhiteAndResizeKeepsPixels) {
    TBitmap b(4, 3);
    EXPECT_EQ(b.Canvas()->Pixel(3, 2), clWhite);
    b.Canvas()->SetPixel(1, 1, clBlue);
    b.SetSize(6, 5);
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(5, 4), clWhite);
    EXPECT_EQ(b.Canvas()->Pixel(6, 0), clNone);
    EXPECT_EQ(b.Canvas()->Pixel(-1, 0), clNone);
    EXPECT_EQ(b.Canvas()->ClipRect(), Rect(0, 0, 6, 5));
    TBitmap copy;
    copy.Assign(b);
    EXPECT_EQ(copy.Canvas()->Pixel(1, 1), clBlue);
    b.Canvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(copy.Canvas()->Pixel(1, 1), clBlue);
    EXPECT_THROW(b.SetSize(1 << 14, 1 << 14), EOutOfResources);
}

TEST(CanvasShapes, BoxesCoverLeftTopButNotRightBottom) {
    {
        Canvas c;
        c.C.FillRect(2, 3, 6, 5);
        ExpectPixels(c, {{2, 3, kFill}, {5, 4, kFill}, {6, 3, clWhite}, {2, 5, clWhite}, {1, 3, clWhite}, {2, 2, clWhite}},
                     "FillRect");
        EXPECT_EQ(c.Count(kFill), 8);
    }
    {
        Canvas c;
        c.C.Rectangle(2, 3, 8, 9);
        ExpectPixels(c, {{2, 3, kPen}, {7, 8, kPen}, {7, 3, kPen}, {2, 8, kPen}, {3, 4, kFill}, {6, 7, kFill},
                         {8, 5, clWhite}, {5, 9, clWhite}},
                     "Rectangle");
        EXPECT_EQ(c.Count(kPen), 20);
        EXPECT_EQ(c.Count(kFill), 16);
    }
    {
        Canvas c;
        c.C.Pen.Style = psClear;
        c.C.Rectangle(2, 3, 8, 9);
        EXPECT_EQ(c.Count(kFill), 36) << "a clear pen fills the whole box";
    }
    {
        Canvas c;
        c.C.Brush.Style = bsClear;
        c.C.Rectangle(2, 3, 8, 9);
        EXPECT_EQ(c.At(4, 5), clWhite);
        EXPECT_EQ(c.Count(kPen), 20);
        c.C.FillRect(0, 0, 10, 10);
        EXPECT_EQ(c.Count(kFill), 0) << "a clear brush fills nothing";
    }
}

TEST(CanvasShapes, LineLeavesOutItsEndPixel) {
    struct Case {
        int X0, Y0, X1, Y1;
    } cases[] = {{5, 5, 15, 5}, {15, 5, 5, 5}, {5, 5, 5, 20}, {5, 20, 5, 5}, {5, 5, 15, 15}, {20, 5, 2, 12}, {3, 3, 7, 30}};
    for (const Case& k : cases) {
        Canvas c;
        c.C.MoveTo(k.X0, k.Y0);
        c.C.LineTo(k.X1, k.Y1);
        std::string what = "line " + std::to_string(k.X0) + "," + std::to_string(k.Y0) + " to " +
                           std::to_string(k.X1) + "," + std::to_string(k.Y1);
        EXPECT_EQ(c.At(k.X0, k.Y0), kPen) << what;
        EXPECT_EQ(c.At(k.X1, k.Y1), clWhite) << what;
        EXPECT_EQ(c.Count(kPen), std::max(std::abs(k.X1 - k.X0), std::abs(k.Y1 - k.Y0))) << what;
        EXPECT_EQ(c.C.PenPos(), Point(k.X1, k.Y1));
    }
    Canvas c;
    c.C.MoveTo(7, 7);
    c.C.LineTo(7, 7);
    EXPECT_EQ(c.Count(kPen), 0) << "a zero-length line draws nothing";
}

TEST(CanvasShapes, WideLineIsThreePixelsWithRoundCaps) {
    Canvas c;
    c.C.Pen.Width = 3;
    c.C.MoveTo(10, 10);
    c.C.LineTo(10, 20);
    ExpectPixels(c, {{9, 15, kPen}, {10, 15, kPen}, {11, 15, kPen}, {8, 15, clWhite}, {12, 15, clWhite},
                     {10, 9, kPen}, {10, 21, kPen}, {10, 8, clWhite}, {10, 22, clWhite}},
                 "width 3");
    c.C.Pen.Width = 1;
    c.C.MoveTo(30, 10);
    c.C.Polyline(std::vector<TPoint>{{30, 30}, {40, 30}, {40, 40}});
    ExpectPixels(c, {{30, 30, kPen}, {40, 30, kPen}, {40, 40, clWhite}}, "polyline");
}

TEST(CanvasShapes, PolygonFillsAlternateAndOutlinesClosed) {
    {
        Canvas c;
        c.C.Polygon(std::vector<TPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        ExpectPixels(c, {{10, 10, kPen}, {10, 0, kPen}, {0, 10, kPen}, {5, 5, kFill}, {11, 5, clWhite}}, "square");
    }
    {
        Canvas c;
        c.C.Pen.Style = psClear;
        c.C.Polygon(std::vector<TPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        EXPECT_EQ(c.Count(kFill), 100) << "fill alone covers 0..9";
        EXPECT_EQ(c.At(10, 5), clWhite);
    }
    {
        // A five-pointed star drawn in one stroke: its centre is enclosed twice and stays unfilled.
        Canvas c(60, 60);
        c.C.Pen.Style = psClear;
        std::vector<TPoint> star;
        for (int i = 0; i < 5; ++i) {
            double a = (90 + i * 144) * M_PI / 180;
            star.push_back(Point(30 + Round(25 * std::cos(a)), 30 - Round(25 * std::sin(a))));
        }
        c.C.Polygon(star);
        EXPECT_EQ(c.At(30, 30), clWhite) << "centre";
        EXPECT_EQ(c.At(30, 10), kFill) << "top point";
        EXPECT_EQ(c.At(10, 23), kFill) << "left point";
    }
    {
        // Two outlines in one polygon, the inner one a hole (as the extruder body is drawn).
        Canvas c;
        std::vector<TPoint> pts{{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
        c.C.Pen.Style = psClear;
        c.C.Polygon(pts);
        ExpectPixels(c, {{5, 5, kFill}, {15, 15, clWhite}, {25, 25, kFill}}, "hole");
    }
}

TEST(CanvasShapes, AnOutlineOfManyPointsFillsByTheAlternateRule) {
    // A jagged outline of thousands of points: every row crosses thousands of edges in no order. The
    // fill must agree with counting crossings left of each pixel centre.
    Canvas c(64, 64);
    c.C.Pen.Style = psClear;
    std::vector<TPoint> pts;
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (int i = 0; i < 4000; ++i) pts.push_back(Point(next(80) - 8, next(80) - 8));
    c.C.Polygon(pts);
    int wrong = 0, filled = 0;
    for (int y = 0; y < 64; ++y) {
        const double yc = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            TPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.Y == b.Y || std::min(a.Y, b.Y) > yc || std::max(a.Y, b.Y) <= yc) continue;
            xs.push_back(a.X + (yc - a.Y) * (double(b.X - a.X) / double(b.Y - a.Y)));
        }
        for (int x = 0; x < 64; ++x) {
            int left = 0;
            for (double v : xs) left += v <= x + 0.5;
            const bool inside = left % 2 == 1;
            filled += inside;
            wrong += inside != (c.At(x, y) == kFill);
        }
    }
    EXPECT_GT(filled, 500);
    EXPECT_EQ(wrong, 0);
}

TEST(CanvasShapes, EllipseIsSymmetricAndTouchesItsBox) {
    Canvas c(40, 40);
    c.C.Ellipse(0, 0, 30, 30);
    ExpectPixels(c, {{0, 14, kPen}, {29, 15, kPen}, {14, 0, kPen}, {15, 29, kPen}, {15, 15, kFill}, {30, 15, clWhite},
                     {15, 30, clWhite}, {0, 0, clWhite}, {29, 29, clWhite}},
                 "30 x 30");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(c.At(x, y), c.At(29 - x, y)) << x << "," << y;
            ASSERT_EQ(c.At(x, y), c.At(x, 29 - y)) << x << "," << y;
            ASSERT_EQ(c.At(x, y), c.At(y, x)) << x << "," << y;
        }
    // The outline is closed: no fill pixel touches the outside.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (c.At(x, y) == kFill) {
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    ASSERT_NE(c.At(x + dx, y + dy), clWhite) << x << "," << y;
            }
}

// Angles on the screen: 0 right, 90 up. Whether the pen drew on the ray at angle a of the 40 x 40 circle.
bool InkOnRay(const Canvas& c, double degrees) {
    double a = degrees * M_PI / 180;
    // A diagonal ray can pass between two pixels that touch at a corner, so look beside it too.
    for (double r = 17; r <= 21; r += 0.25) {
        int x = int(std::floor(20 + r * std::cos(a))), y = int(std::floor(20 - r * std::sin(a)));
        if (c.At(x, y) == kPen || c.At(x + 1, y) == kPen || c.At(x, y + 1) == kPen) return true;
    }
    return false;
}

TPoint RadialPoint(double degrees) {
    double a = degrees * M_PI / 180;
    return Point(20 + Round(20 * std::cos(a)), 20 - Round(20 * std::sin(a)));
}

TEST(CanvasShapes, ArcRunsCounterClockwiseFromStartToEnd) {
    struct Case {
        int Start, End;
        std::vector<int> Inside, Outside;
    } cases[] = {
        {0, 90, {10, 45, 80}, {100, 180, 270, 350}},
        {90, 180, {100, 135, 170}, {10, 200, 300}},
        {180, 270, {190, 225, 260}, {170, 280, 45}},
        {270, 360, {280, 315, 350}, {260, 10, 135}},
        {315, 45, {330, 0, 30}, {60, 180, 300}},    // across 0 degrees
        {45, 315, {60, 180, 300}, {330, 0, 30}},    // the long way round
        {90, 270, {100, 180, 260}, {280, 0, 80}},   // half turn
    };
    for (const Case& k : cases) {
        Canvas c;
        TPoint s = RadialPoint(k.Start), e = RadialPoint(k.End);
        c.C.Arc(0, 0, 40, 40, s.X, s.Y, e.X, e.Y);
        for (int a : k.Inside) EXPECT_TRUE(InkOnRay(c, a)) << "arc " << k.Start << ".." << k.End << " at " << a;
        for (int a : k.Outside) EXPECT_FALSE(InkOnRay(c, a)) << "arc " << k.Start << ".." << k.End << " at " << a;
        EXPECT_EQ(c.At(20, 20), clWhite);
    }
    Canvas full;
    full.C.Arc(0, 0, 40, 40, 40, 20, 40, 20);
    EXPECT_EQ(full.Count(kPen), [] {
        Canvas e;
        e.C.Brush.Style = bsClear;
        e.C.Ellipse(0, 0, 40, 40);
        return e.Count(kPen);
    }()) << "start and end on one radial draw the whole ellipse";
}

TEST(CanvasShapes, PieFillsTheSectorAndChordTheSegment) {
    TPoint s = RadialPoint(0), e = RadialPoint(90);
    Canvas pie;
    pie.C.Pie(0, 0, 40, 40, s.X, s.Y, e.X, e.Y);
    ExpectPixels(pie, {{28, 12, kFill}, {33, 6, kFill}, {12, 12, clWhite}, {28, 28, clWhite}, {12, 28, clWhite},
                       {30, 20, kPen}, {20, 8, kPen}, {30, 21, clWhite}},
                 "pie");
    Canvas chord;
    chord.C.Chord(0, 0, 40, 40, s.X, s.Y, e.X, e.Y);
    ExpectPixels(chord, {{33, 6, kFill}, {26, 14, clWhite}, {12, 12, clWhite}, {28, 28, clWhite}}, "chord");
    // The lower half by a chord through the centre.
    Canvas half;
    half.C.Pen.Style = psClear;
    half.C.Chord(0, 0, 40, 40, 0, 21, 40, 21);
    ExpectPixels(half, {{20, 30, kFill}, {20, 10, clWhite}, {5, 25, kFill}}, "lower half");
}

TEST(CanvasShapes, RoundRectRoundsItsCorners) {
    Canvas c;
    c.C.RoundRect(0, 0, 20, 20, 8, 8);
    ExpectPixels(c, {{0, 0, clWhite}, {19, 19, clWhite}, {10, 0, kPen}, {0, 10, kPen}, {19, 10, kPen}, {10, 19, kPen},
                     {10, 10, kFill}, {20, 10, clWhite}},
                 "roundrect");
}

TEST(CanvasBrush, PatternIsAlignedToTheCanvasOrigin) {
    TBitmap pat(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pat.Canvas()->SetPixel(x, y, RGB(x * 30, y * 30, 7));
    Canvas c;
    c.C.Brush.SetBitmap(&pat);
    c.C.FillRect(3, 5, 30, 30);
    c.C.Pen.Style = psClear;
    c.C.Polygon(std::vector<TPoint>{{33, 1}, {49, 1}, {49, 49}, {33, 49}});
    for (auto [x, y] : {std::pair{3, 5}, {4, 5}, {11, 13}, {29, 29}, {17, 22}, {33, 1}, {40, 40}, {48, 48}})
        EXPECT_EQ(c.At(x, y), RGB((x % 8) * 30, (y % 8) * 30, 7)) << x << "," << y;
    c.C.Brush.SetBitmap(nullptr);
    c.C.FillRect(0, 0, 2, 2);
    EXPECT_EQ(c.At(1, 1), kFill) << "removing the bitmap returns to the colour";
}

TEST(CanvasBrush, AssigningAColourMakesAClearBrushSolid) {
    Canvas c;
    c.C.Brush.Style = bsClear;
    c.C.Brush.SetColor(clBlue);
    EXPECT_EQ(c.C.Brush.Style, bsSolid);
    c.C.FillRect(0, 0, 3, 3);
    EXPECT_EQ(c.At(1, 1), clBlue);
}

TEST(CanvasPen, XorTwiceRestoresEveryPixel) {
    Canvas c;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) c.C.SetPixel(x, y, RGB(x * 5, y * 5, (x * y) & 255));
    auto before = c.Snapshot();
    c.C.Pen.Mode = pmXor;
    c.C.Pen.Color = clSilver;
    c.C.Brush.Style = bsClear;
    auto drawAll = [&] {
        for (int r = 0; r <= 5; ++r) {
            c.C.MoveTo(0, r * 9);
            c.C.LineTo(49, r * 9);
        }
        for (int k = 0; k <= 5; ++k) {
            c.C.MoveTo(k * 9, 0);
            c.C.LineTo(k * 9, 49);
        }
        c.C.Polyline(std::vector<TPoint>{{3, 40}, {20, 3}, {45, 44}, {3, 40}});
        c.C.Ellipse(5, 5, 40, 30);
        c.C.Arc(0, 0, 40, 40, 40, 20, 20, 0);
    };
    drawAll();
    EXPECT_NE(c.Snapshot(), before);
    drawAll();
    EXPECT_EQ(c.Snapshot(), before);
}

TEST(CanvasBlit, StretchAndCopy) {
    TBitmap src(2, 2);
    src.Canvas()->SetPixel(0, 0, clRed);
    src.Canvas()->SetPixel(1, 0, clLime);
    src.Canvas()->SetPixel(0, 1, clBlue);
    src.Canvas()->SetPixel(1, 1, clBlack);
    Canvas c(10, 10);
    c.C.StretchDraw(Rect(2, 2, 6, 6), src);
    ExpectPixels(c, {{2, 2, clRed}, {3, 3, clRed}, {4, 2, clLime}, {5, 3, clLime}, {2, 5, clBlue}, {5, 5, clBlack},
                     {6, 6, clWhite}, {1, 1, clWhite}},
                 "stretch");
    c.C.Draw(8, 8, src);
    ExpectPixels(c, {{8, 8, clRed}, {9, 9, clBlack}}, "draw clipped at the edge");
    c.C.CopyRect(Rect(0, 0, 2, 2), c.C, Rect(4, 4, 6, 6));
    ExpectPixels(c, {{0, 0, clBlack}, {1, 1, clBlack}}, "copy within one canvas");
    src.Transparent = true;  // bottom-left pixel (blue) is the transparent colour
    Canvas t(4, 4);
    t.C.Draw(0, 0, src);
    ExpectPixels(t, {{0, 0, clRed}, {0, 1, clWhite}, {1, 1, clBlack}}, "transparent");
}

TEST(CanvasText, FontHeightAndSizeFollowPixelsPerInch) {
    TFont f;
    f.PixelsPerInch = 96;
    f.SetSize(8);
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    f.PixelsPerInch = 120;
    f.SetSize(8);
    EXPECT_EQ(f.Height(), -13);

    Canvas c;
    c.C.Font.Name = "arial";
    c.C.Font.SetHeight(-11);
    TTextMetrics m = c.C.TextMetrics();
    EXPECT_EQ(c.C.TextHeight("Xg"), m.Ascent + m.Descent);
    EXPECT_GT(c.C.TextHeight("Xg"), 11) << "the cell includes the internal leading";
    EXPECT_EQ(m.InternalLeading, m.Height - 11);
    c.C.Font.SetHeight(13);
    EXPECT_EQ(c.C.TextHeight("Xg"), 13) << "a positive height is the cell height";
    TBitmap fresh(1, 1);
    EXPECT_EQ(fresh.Canvas()->Font.Size(), 8) << "a new canvas has an 8-point font";
}

TEST(CanvasText, TextIsCrispTransparentUnderAClearBrush) {
    auto render = [](TBrushStyle style) {
        auto c = std::make_unique<Canvas>(80, 20);
        c->C.FillRect(0, 0, 80, 20);  // red background
        c->C.Font.Name = "arial";
        c->C.Font.SetSize(8);
        c->C.Font.Color = clBlue;
        c->C.Brush.SetColor(clYellow);
        c->C.Brush.Style = style;
        c->C.TextOut(5, 3, "heater");
        return c;
    };
    auto clear = render(bsClear);
    int w = clear->C.TextWidth("heater"), h = clear->C.TextHeight("heater");
    EXPECT_GT(w, 20);
    int inkInCell = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            TColor p = clear->At(x, y);
            ASSERT_TRUE(p == clBlue || p == kFill) << "only font and background colours: no antialiasing";
            bool inCell = x >= 5 && x < 5 + w && y >= 3 && y < 3 + h;
            if (p == clBlue) {
                EXPECT_TRUE(inCell) << x << "," << y;
                ++inkInCell;
            }
        }
    EXPECT_GT(inkInCell, 30);
    EXPECT_EQ(clear->C.PenPos(), Point(5 + w, 3));

    auto opaque = render(bsSolid);
    EXPECT_EQ(opaque->At(5, 3), clYellow) << "the cell takes the brush colour";
    EXPECT_EQ(opaque->At(4, 3), kFill);
    int ink = opaque->Count(clBlue);
    EXPECT_EQ(ink, inkInCell) << "the same glyph pixels either way";
    // Adding the widths of the characters gives the width of the text: no kerning.
    int sum = 0;
    for (char ch : std::string("heater")) sum += clear->C.TextWidth(std::string(1, ch));
    EXPECT_EQ(sum, w);
}

TEST(CanvasText, TextRectClipsToItsRectangle) {
    Canvas c(80, 20);
    c.C.Font.Color = clBlue;
    c.C.Brush.SetColor(clYellow);
    c.C.TextRect(Rect(10, 0, 20, 20), 5, 2, "WWWWWW");
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(c.At(9, y), clWhite);
        EXPECT_EQ(c.At(20, y), clWhite);
    }
    EXPECT_GT(c.Count(clBlue), 0);
}

}  // namespace

namespace {
TEST(CanvasShapes, HugeFiguresCostOnlyTheBitmap) {
    Canvas c(20, 20);
    c.C.Ellipse(-100000000, -100000000, 100000000, 100000000);
    EXPECT_EQ(c.Count(kFill), 400) << "the bitmap lies deep inside the ellipse";
    Canvas a(20, 20);
    a.C.Pie(-100000000, -100000000, 100000000, 100000000, 0, 100000000, 100000000, 0);
    EXPECT_EQ(a.At(15, 5), kFill);
    Canvas l(20, 20);
    l.C.MoveTo(-2000000000, 5);
    l.C.LineTo(2000000000, 5);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(l.At(x, 5), kPen) << x;
    EXPECT_EQ(l.Count(kPen), 20);
}
}  // namespace
