#include <QWidget>
#include <algorithm>
#include <cmath>
#include <set>

#include "PageFixture.h"
#include "Stripbend.h"
#include "ThreeD.h"

namespace {

constexpr TColor kSheetDark = 0xC10000, kSheetLight = 0xFF0000, kYellow = 0x00FFFF, kRed = 0x0000FF,
                 kAqua = 0xFFFF00, kSilver = 0xC0C0C0, kGrey = 0x808080, kPencil = 0x80FFFF;
constexpr int kW = 310, kH = 231, kLast = 1461;

const char* const kMarked = "Bend line is drawn on the plastic sheet";
const char* const kTurned = "Sheet is turned over";
const char* const kSecondLine = "Second line is drawn";
const char* const kFirstHeated = "First side is heated";
const char* const kSecondHeated = "Second side is heated";
const char* const kFormed = "When soft enough the sheet around a former";
const char* const kCooled = "Plastic is cooled and allowed to harden";
const char* const kRemoved = "Former is removed";

// A picture, pixel by pixel, row after row.
struct TShot {
    int W = 0, H = 0;
    std::vector<TColor> Px;
    TColor At(int x, int y) const { return x < 0 || y < 0 || x >= W || y >= H ? clNone : Px[size_t(y * W + x)]; }
    bool operator==(const TShot&) const = default;
};

TShot Shot(const TBitmap& b) {
    TShot s{b.Width(), b.Height(), {}};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) s.Px.push_back(b.Canvas()->Pixel(x, y));
    return s;
}

// Frame f as the renderer leaves it in its buffer (drawn onto a bitmap of its own).
TShot Frame(int f) {
    TBitmap target(kW, kH);
    DrawStripBendFrame(*target.Canvas(), f);
    return Shot(*StripBuffer);
}

// The buffer after the given steps on a cleared canvas.
template <class Steps>
TShot Drawn(Steps steps) {
    ClearStripBuffer();
    steps();
    return Shot(*StripBuffer);
}

int Count(const TShot& s, TColor c) { return int(std::count(s.Px.begin(), s.Px.end(), c)); }

// How a pixel lies to a polygon: inside by the alternate rule, and its distance from the outline.
std::pair<bool, double> Whereabouts(const TPointArray& p, int x, int y) {
    bool in = false;
    double nearest = 1e9;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double x1 = p[i].X, y1 = p[i].Y, x2 = p[j].X, y2 = p[j].Y;
        if ((y1 > y) != (y2 > y) && x < (x2 - x1) * (y - y1) / (y2 - y1) + x1) in = !in;
        const double dx = x2 - x1, dy = y2 - y1, len = dx * dx + dy * dy;
        const double t = std::clamp(len == 0 ? 0 : ((x - x1) * dx + (y - y1) * dy) / len, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)));
    }
    return {in, nearest};
}

// Well inside: clear of the outline by more than margin.
bool Deep(const TPointArray& p, int x, int y, double margin = 1.5) {
    auto [in, d] = Whereabouts(p, x, y);
    return in && d > margin;
}

// Inside or on the outline, give or take margin.
bool Touches(const TPointArray& p, int x, int y, double margin = 1.5) {
    auto [in, d] = Whereabouts(p, x, y);
    return in || d <= margin;
}

// The middles of the near and far edges of the sheet's upper face, turned by AX about x.
std::pair<TPoint, TPoint> BendLineEnds(int AX, int Drop) {
    TCuboid sheet(-80, Drop + 3, 80, 70, Drop - 3, -80);
    sheet.OriginX = 125;
    sheet.OriginY = 80;
    sheet.RotateXYZ(AX, 30, 9);
    TPtArray p;
    sheet.GetFacePoints(5, p);
    return {{(p[0].X + p[3].X) / 2, (p[0].Y + p[3].Y) / 2}, {(p[1].X + p[2].X) / 2, (p[1].Y + p[2].Y) / 2}};
}

// The pencil's tip for a marking N pixels along the ruler.
TPoint PencilTip(int N) { return {81 + N, 96 - MulDiv(N, 36, 79)}; }

struct StripPage : ProcessPage {
    StripPage() : ProcessPage(6, &TMainFrm::StripBendHsb) {}
    std::string Caption() const { return F->StripStatLabel->Caption(); }
    TShot Picture() const { return Shot(F->StripPic->Buffer()); }
    // Shows frame f the way the bar does.
    void Show(int f) {
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    // The picture shows frame f (the paint box is a column wider than the frame).
    bool ShowsFrame(int f) const {
        const TShot shown = Picture(), want = Frame(f);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (shown.At(x, y) != want.At(x, y)) return false;
        return true;
    }
    void Mark() {
        TCanvas& c = *F->StripPic->Buffer().Canvas();
        c.Brush.SetColor(clFuchsia);
        c.FillRect(0, 0, 311, 231);
    }
    // Covering and uncovering the page: the page control shows another page and comes back.
    void Uncover() {
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[7]);
        F->Tabs[7]->Widget()->grab();
    }
};

// The module --------------------------------------------------------------------------------------

TEST_F(StripPage, ModuleStartsAndEndsAgainAndAgainWithItsBufferAndPictures) {
    DoneStripbend();
    for (int i = 0; i < 3; ++i) {
        InitStripbend();
        ASSERT_NE(StripBuffer, nullptr);
        EXPECT_EQ(StripBuffer->Width(), kW);
        EXPECT_EQ(StripBuffer->Height(), kH);
        ASSERT_NE(WoodBitmap, nullptr);
        EXPECT_EQ(WoodBitmap->Width(), 141);
        EXPECT_EQ(WoodBitmap->Height(), 94);
        ASSERT_NE(GrayBrushBitmap, nullptr);
        EXPECT_EQ(GrayBrushBitmap->Width(), 8);
        EXPECT_EQ(GrayBrushBitmap->Height(), 8);
        TBitmap target(kW, kH);
        DrawStripBendFrame(*target.Canvas(), 929);
        EXPECT_EQ(target.Canvas()->Pixel(0, 60), WoodBitmap->Canvas()->Pixel(138, 30));
        DoneStripbend();
        EXPECT_EQ(StripBuffer, nullptr);
        EXPECT_EQ(WoodBitmap, nullptr);
        EXPECT_EQ(GrayBrushBitmap, nullptr);
    }
    InitStripbend();
}

TEST_F(StripPage, PicturesAreWoodInSixteenColoursAndANearCheckerboardOfWhiteAndSilver) {
    EXPECT_EQ(WoodBitmap->PixelFormat, pf4bit);
    EXPECT_EQ(WoodBitmap->Palette.size(), 16u);
    std::map<TColor, int> wood;
    for (int y = 0; y < 94; ++y)
        for (int x = 0; x < 141; ++x) ++wood[WoodBitmap->Canvas()->Pixel(x, y)];
    // Mostly olive with darker grain: brown in sixteen colours.
    EXPECT_GT(wood[clOlive], 141 * 94 / 2);
    EXPECT_GT(wood[clMaroon], 141 * 94 / 10);
    int offBeat = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            TColor c = GrayBrushBitmap->Canvas()->Pixel(x, y);
            ASSERT_TRUE(c == clWhite || c == clSilver) << x << "," << y;
            offBeat += c != ((x + y) % 2 == 0 ? clSilver : clWhite);
        }
    EXPECT_GT(offBeat, 0);
    EXPECT_LE(offBeat, 4);
}

TEST(StripbendTables, PointTablesFillTheCallersListToTheirOwnLength) {
    struct Case {
        void (*Build)(int, int, TPointArray&);
        size_t Count;
        TPoint First;
    } cases[] = {
        {HeaterEndOutline, 8, {0, 152}},      {HeaterLeftTopOutline, 4, {11, 121}}, {HeaterRightTopOutline, 4, {39, 127}},
        {HeaterSideOutline, 4, {56, 131}},    {HeaterSlotWallOutline, 4, {25, 124}}, {HeaterSlotFloorOutline, 4, {39, 135}},
        {HeaterLeftRodOutline, 6, {32, 113}}, {HeaterElementOutline, 6, {35, 130}}, {HeaterRightRodOutline, 6, {60, 122}},
        {PencilOutline, 5, {2, 0}},           {RulerOutline, 4, {157, 51}},
    };
    for (const Case& c : cases) {
        TPointArray p(12, TPoint{-1, -1});
        c.Build(100, -7, p);
        ASSERT_EQ(p.size(), c.Count);
        EXPECT_EQ(p[0], (TPoint{100 + c.First.X, -7 + c.First.Y}));
        TPointArray q;
        c.Build(0, 0, q);
        for (size_t i = 0; i < q.size(); ++i) EXPECT_EQ(p[i], (TPoint{q[i].X + 100, q[i].Y - 7}));
    }
    EXPECT_EQ(SheetFaceColour(0), kSheetDark);
    EXPECT_EQ(SheetFaceColour(1), kSheetDark);
    EXPECT_EQ(SheetFaceColour(3), kSheetDark);
    EXPECT_EQ(SheetFaceColour(2), kSheetLight);
    EXPECT_EQ(SheetFaceColour(4), kSheetLight);
    EXPECT_EQ(SheetFaceColour(5), kSheetLight);
}

// The picture at the edges of the script -----------------------------------------------------------

// The heater's parts drawn over a part of it, at heater origin (x, y).
std::vector<TPointArray> PartsAbove(int part, int x, int y) {
    void (*const order[])(int, int, TPointArray&) = {HeaterSlotWallOutline, HeaterSlotFloorOutline, HeaterElementOutline,
                                                    HeaterEndOutline,      HeaterLeftTopOutline,  HeaterRightTopOutline,
                                                    HeaterSideOutline,     HeaterLeftRodOutline,  HeaterRightRodOutline};
    std::vector<TPointArray> above;
    for (size_t i = size_t(part) + 1; i < std::size(order); ++i) {
        above.emplace_back();
        order[i](x, y, above.back());
    }
    return above;
}

// Every pixel well inside the heater's part (in drawing order: slot wall, floor, element, end,
// left top, right top, side, left rod, right rod) and clear of what is drawn over it and of the
// sheet has the colour; and there are some.
void ExpectHeaterPart(const TShot& s, int part, int dx, int dy, TColor colour, const char* what, int least = 20) {
    SCOPED_TRACE(what);
    const int x0 = dx + 35, y0 = dy + 90;
    TPointArray poly;
    void (*const build[])(int, int, TPointArray&) = {HeaterSlotWallOutline, HeaterSlotFloorOutline, HeaterElementOutline,
                                                    HeaterEndOutline,      HeaterLeftTopOutline,  HeaterRightTopOutline,
                                                    HeaterSideOutline,     HeaterLeftRodOutline,  HeaterRightRodOutline};
    build[part](x0, y0, poly);
    std::vector<TPointArray> above = PartsAbove(part, x0, y0);
    // The element and the rods end in a line drawn over their near end.
    if (poly.size() == 6) above.push_back({poly[2], {poly[0].X, poly[2].Y + 1}, poly[0]});
    int seen = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!Deep(poly, x, y, 1.0)) continue;
            if (std::any_of(above.begin(), above.end(), [&](const TPointArray& a) { return Touches(a, x, y); })) continue;
            const TColor c = s.At(x, y);
            if (c == kSheetDark || c == kSheetLight) continue;
            ASSERT_EQ(c, colour) << x << "," << y;
            ++seen;
        }
    EXPECT_GE(seen, least);
}

TEST_F(StripPage, HeaterElementIsAquaWhenColdAndRedWhenHeating) {
    struct Case {
        int Frame, Dx, Dy;
        TColor Colour;
    } cases[] = {{0, 0, 0, kAqua},     {250, 0, 0, kAqua},   {347, 0, 0, kAqua},  {348, 0, 0, kRed},
                 {545, 0, 0, kRed},    {832, 0, 0, kRed},    {833, 1, 0, kAqua},  {928, 96, 17, kAqua},
                 {929, 96, 16, kAqua}, {kLast, 96, 16, kAqua}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        const TShot s = Frame(c.Frame);
        ExpectHeaterPart(s, 2, c.Dx, c.Dy, c.Colour, "the element");
        // The rest of the heater keeps its colours.
        // Slid away, the slot lies outside the picture.
        if (c.Dx < 96) {
            ExpectHeaterPart(s, 0, c.Dx, c.Dy, kSilver, "the slot's wall", 5);
            ExpectHeaterPart(s, 1, c.Dx, c.Dy, kGrey, "the slot's floor", 5);
        }
        ExpectHeaterPart(s, 6, c.Dx, c.Dy, kSilver, "the side");
        ExpectHeaterPart(s, 7, c.Dx, c.Dy, kYellow, "the left rod");
        ExpectHeaterPart(s, 8, c.Dx, c.Dy, kYellow, "the right rod");
    }
    // The element's and the rods' near ends are closed by a line from point 2 a row down to point 0's
    // column, then down to point 0.
    struct End {
        void (*Build)(int, int, TPointArray&);
        TColor Colour;
    } ends[] = {{HeaterElementOutline, kAqua}, {HeaterLeftRodOutline, kYellow}, {HeaterRightRodOutline, kYellow}};
    const TShot f0 = Frame(0);
    for (const End& e : ends) {
        TPointArray p;
        e.Build(35, 90, p);
        EXPECT_EQ(f0.At(p[0].X, p[2].Y), e.Colour) << "above the line's corner";
        for (int y = p[2].Y + 1; y < p[0].Y; ++y) EXPECT_EQ(f0.At(p[0].X, y), clBlack) << "at " << p[0].X << "," << y;
        EXPECT_EQ(f0.At(p[2].X, p[2].Y), clBlack);
    }
}

TEST_F(StripPage, HeaterBodyPatternLiesOnTheCanvasGrid) {
    for (auto [frame, dx, dy] : {std::tuple{0, 0, 0}, {929, 96, 16}, {1461, 96, 16}}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const TShot s = Frame(frame);
        const int x0 = dx + 35, y0 = dy + 90;
        TPointArray end, left, right, rodL, rodR;
        HeaterEndOutline(x0, y0, end);
        HeaterLeftTopOutline(x0, y0, left);
        HeaterRightTopOutline(x0, y0, right);
        HeaterLeftRodOutline(x0, y0, rodL);
        HeaterRightRodOutline(x0, y0, rodR);
        int matched = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!Deep(end, x, y) && !Deep(left, x, y) && !Deep(right, x, y)) continue;
                if (Touches(rodL, x, y) || Touches(rodR, x, y)) continue;
                TColor c = s.At(x, y);
                if (c == kSheetDark || c == kSheetLight) continue;  // the sheet passes over the heater
                ASSERT_EQ(c, GrayBrushBitmap->Canvas()->Pixel(x % 8, y % 8)) << x << "," << y;
                ++matched;
            }
        EXPECT_GT(matched, 300);
    }
}

TEST_F(StripPage, Frame171TurnedTo198LooksLikeFrame0) {
    const TShot f0 = Frame(0), f171 = Frame(171);
    // Where two faces of different colours meet, the drawing order differs: compare the inside of
    // each patch of one colour.
    int compared = 0, sheet = 0;
    for (int y = 1; y < kH - 1; ++y)
        for (int x = 1; x < kW - 1; ++x) {
            const TColor c = f0.At(x, y);
            bool uniform = true;
            for (int v = -1; v <= 1 && uniform; ++v)
                for (int u = -1; u <= 1; ++u) uniform = uniform && f0.At(x + u, y + v) == c;
            if (!uniform) continue;
            ASSERT_EQ(f171.At(x, y), c) << x << "," << y;
            ++compared;
            sheet += c == kSheetDark || c == kSheetLight;
        }
    EXPECT_GT(compared, kW * kH * 3 / 4);
    EXPECT_GT(sheet, 5000);
    EXPECT_EQ(Count(f0, kSheetDark) + Count(f0, kSheetLight) - (Count(f171, kSheetDark) + Count(f171, kSheetLight)), 0)
        << "the same area of sheet";
    // Frame 172 goes on from there with the pencil.
    EXPECT_NE(Frame(172), f0);
}

// Checks that frame f is the sheet turned by AX with its bend line, lifted or not, over the heater.
void ExpectBendLine(int f, int AX, int drop, bool lifted, int heaterOn, int dx = 0, int dy = 0) {
    SCOPED_TRACE("frame " + std::to_string(f) + ", angle " + std::to_string(AX));
    const TShot shown = Frame(f);
    const TShot bare = Drawn([&] {
        DrawStripHeater(dx, dy, heaterOn);
        DrawSheet(AX, 30, 9, drop, -1);
    });
    auto [a, b] = BendLineEnds(AX, drop);
    const int lift = lifted ? 5 : 0;
    TBitmap line(kW, kH);
    line.Canvas()->Pen.Color = clBlack;
    line.Canvas()->MoveTo(a.X, a.Y - lift);
    line.Canvas()->LineTo(b.X, b.Y - lift);
    const TShot ref = Shot(line);
    int drawn = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool onLine = ref.At(x, y) == clBlack;
            if (onLine) {
                ASSERT_EQ(shown.At(x, y), kYellow) << x << "," << y;
                ++drawn;
            } else {
                ASSERT_EQ(shown.At(x, y), bare.At(x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(drawn, 10);
    EXPECT_NE(shown.At(b.X, b.Y - lift), kYellow) << "the line leaves out its end";
}

TEST_F(StripPage, BendLineJoinsTheMiddlesOfTheUpperFaceAndRisesWhenTheSheetIsOver) {
    ExpectBendLine(81, 18, 0, false, 0);
    ExpectBendLine(161, 178, 0, false, 0);
    ExpectBendLine(162, 180, 0, true, 0);
    ExpectBendLine(300, 18, 50, false, 0);
    ExpectBendLine(400, 18, 96, false, 1);
    ExpectBendLine(625, 178, 0, false, 1);
    for (int f = 626; f <= 635; ++f) ExpectBendLine(f, 18 + 2 * (f - 545), 0, true, 1);
    ExpectBendLine(636, 18, 1, false, 1);
    ExpectBendLine(900, 18, 28, false, 0, 68, MulDiv(68, 23, 133));  // Line 0 draws it too
}

TEST_F(StripPage, TheEndOfTheFirstTurnHidesTheLine) {
    // The line would lie on the sheet, above the heater's rods (which start at row 92).
    auto yellowAbove = [](const TShot& s) {
        int n = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < kW; ++x) n += s.At(x, y) == kYellow;
        return n;
    };
    EXPECT_GT(yellowAbove(Frame(162)), 0);
    for (int f = 163; f <= 171; ++f) EXPECT_EQ(yellowAbove(Frame(f)), 0) << "frame " << f;
    for (int f = 163; f <= 171; ++f)
        EXPECT_EQ(Frame(f), Drawn([&] {
                      DrawStripHeater(0, 0, 0);
                      DrawSheet(18 + 2 * (f - 81), 30, 9, 0, -1);
                  }))
            << "frame " << f;
}

TEST_F(StripPage, PencilRunsAlongTheRulerDrawingTheLine) {
    const TShot sheetOnly = Drawn([] {
        DrawStripHeater(0, 0, 0);
        DrawSheet(18, 30, 9, 0, -1);
    });
    for (int n = 1; n <= 80; ++n) {
        SCOPED_TRACE("marking " + std::to_string(n));
        const TShot s = Frame(n);
        const TPoint tip = PencilTip(n);
        EXPECT_EQ(s.At(tip.X, tip.Y), clBlack) << "the tip's point";
        EXPECT_EQ(s.At(tip.X, tip.Y + 1), sheetOnly.At(tip.X, tip.Y + 1)) << "nothing below the tip";
        EXPECT_EQ(s.At(tip.X, tip.Y - 3), kSilver) << "the sharpened end";
        EXPECT_EQ(s.At(tip.X, tip.Y - 15), kPencil) << "the pencil";
        EXPECT_EQ(s.At(tip.X - 2, tip.Y - 31), sheetOnly.At(tip.X - 2, tip.Y - 31)) << "the pencil ends 30 up";
        EXPECT_EQ(s.At(79, 96), kYellow) << "the line starts under the ruler's end";
        EXPECT_EQ(s.At(60, 98), clWhite) << "the ruler";
        EXPECT_EQ(s.At(31, 108), clBlack) << "the ruler's corner";
        // The line is drawn up to the pencil's point.
        TBitmap line(kW, kH);
        line.Canvas()->Pen.Color = clBlack;
        line.Canvas()->MoveTo(79, 96);
        line.Canvas()->LineTo(tip.X - 2, tip.Y);
        const TShot ref = Shot(line);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (ref.At(x, y) == clBlack) {
                    ASSERT_EQ(s.At(x, y), kYellow) << x << "," << y;
                }
        // The second line is drawn the same way.
        if (n <= 79) {
            EXPECT_EQ(Frame(171 + n), s);
        }
    }
    // At frame 80 the line reaches (159, 60); its end pixel is left out.
    const TShot f80 = Frame(80);
    EXPECT_EQ(PencilTip(80), (TPoint{161, 60}));
    EXPECT_EQ(f80.At(158, 60), kYellow);
    EXPECT_NE(f80.At(159, 60), kYellow);
    EXPECT_NE(Frame(250), f80) << "the second line stops one short";
    EXPECT_EQ(Count(Frame(81), kPencil), 0) << "the pencil goes with the turn";
    EXPECT_EQ(Count(Frame(251), kPencil), 0);
}

TEST_F(StripPage, HeaterSlidesAwayAndStopsOneRowHigherThanItsLastSlidingFrame) {
    // Outlines, rods, element and slot floor: the heater's own colours, which the white-and-silver
    // pattern does not move with.
    auto inked = [](const TShot& s, int x, int y) {
        TColor c = s.At(x, y);
        return c == clBlack || c == kYellow || c == kAqua || c == kGrey;
    };
    // The heater at frame 929 stands at (96, 16); the others where they stand against it.
    const TShot ref = Frame(929);
    struct Case {
        int Frame, Dx, Dy;
    } cases[] = {{900, 68, MulDiv(68, 23, 133)}, {927, 95, 16}, {928, 96, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        const TShot s = Frame(c.Frame);
        int compared = 0;
        // Below the sheet, which has nearly risen, and right of the former.
        for (int y = 150; y < kH; ++y)
            for (int x = 4; x < kW; ++x) {
                const int u = x + c.Dx - 96, v = y + c.Dy - 16;
                if (u < 4 || u >= kW || v < 150 || v >= kH) continue;
                ASSERT_EQ(inked(s, u, v), inked(ref, x, y)) << x << "," << y;
                compared += inked(ref, x, y);
            }
        EXPECT_GT(compared, 1000);
    }
    // At 928 the heater is at (96, 17): its left rod's end line starts at (159, 216).
    EXPECT_EQ(Frame(928).At(159, 216), clBlack);
    EXPECT_EQ(ref.At(159, 215), clBlack);
}

TEST_F(StripPage, FormerSlidesInBendsTheSheetAndSlidesOut) {
    const TCanvas& wood = *WoodBitmap->Canvas();
    // The former's visible columns at its first and its last frames on view.
    struct Case {
        int Frame, Right, Top;
    } cases[] = {{929, 3, 30}, {1292, 168, 58}, {1360, 100, 47}, {1459, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        const TShot s = Frame(c.Frame);
        int wooden = 0;
        const int left = std::max(0, c.Right - 141);
        for (int y = c.Top; y < c.Top + 94; ++y)
            for (int x = left; x < c.Right; ++x) {
                TColor p = s.At(x, y);
                if (p == kSheetDark || p == kSheetLight) continue;
                ASSERT_EQ(p, wood.Pixel(x - (c.Right - 141), y - c.Top)) << x << "," << y;
                ++wooden;
            }
        EXPECT_GT(wooden, (c.Right - left) * 94 / 4) << "what the sheet in front leaves in view";
        // 94 rows high: white or sheet above and below it.
        auto notWood = [](TColor p) { return p == clWhite || p == kSheetDark || p == kSheetLight; };
        for (int x = left; x < c.Right; ++x) {
            EXPECT_TRUE(notWood(s.At(x, c.Top - 1))) << "above the former at x " << x;
            EXPECT_TRUE(notWood(s.At(x, c.Top + 94))) << "below the former at x " << x;
        }
    }
    EXPECT_EQ(Frame(929).At(3, 60), clWhite) << "right of the former";
    // At the bend the former stands at (171, 59): its lower rows below the sheet.
    const TShot f1098 = Frame(1098);
    for (int x = 30; x <= 100; ++x) EXPECT_EQ(f1098.At(x, 152), wood.Pixel(x - 30, 93)) << x;
    EXPECT_EQ(f1098.At(29, 140), clWhite);
    EXPECT_EQ(f1098.At(40, 153), clWhite);
    // Gone at the end: nothing of the wood's olive and maroon is left.
    for (int f : {1460, kLast}) {
        const TShot s = Frame(f);
        EXPECT_EQ(Count(s, clOlive) + Count(s, clMaroon), 0) << "frame " << f;
    }
}

TEST_F(StripPage, RightHalfBendsDownToEightyNineDegreesAndStays) {
    const TShot f1097 = Frame(1097), f1098 = Frame(1098), f1187 = Frame(1187);
    // Bend 0: the halves cover what the flat sheet did, to within the seam.
    auto sheet = [](const TShot& s) { return Count(s, kSheetDark) + Count(s, kSheetLight); };
    EXPECT_NEAR(sheet(f1098), sheet(f1097), sheet(f1097) / 20);
    EXPECT_GT(sheet(f1097), 7000);
    // No bend line on the bent sheet: yellow only where the heater's rods and the wood have it.
    const TShot under = Drawn([] {
        DrawStripHeater(96, 16, 0);
        DrawFormer(171, 59);
    });
    for (size_t i = 0; i < f1098.Px.size(); ++i)
        if (f1098.Px[i] == kYellow) {
            ASSERT_EQ(under.Px[i], kYellow) << "pixel " << i;
        }
    EXPECT_EQ(Frame(1188), f1187);
    EXPECT_EQ(Frame(1288), f1187);
    EXPECT_NE(Frame(1150), f1187);
    // Bent down, the right half hangs over the former's edge: sheet well below where the flat
    // sheet ended.
    int low = 0;
    for (int y = 130; y < kH; ++y)
        for (int x = 60; x < 200; ++x) low += f1187.At(x, y) == kSheetDark || f1187.At(x, y) == kSheetLight;
    EXPECT_GT(low, 200);
    int lowFlat = 0;
    for (int y = 130; y < kH; ++y)
        for (int x = 60; x < 200; ++x) lowFlat += f1098.At(x, y) == kSheetDark || f1098.At(x, y) == kSheetLight;
    EXPECT_EQ(lowFlat, 0);
}

TEST_F(StripPage, LeftHalfsEndAtTheBendIsFilledLikeItsUpperFace) {
    // The left half's right end (face 1) is filled with the brush its upper face left: blue, where
    // the right half does not cover it.
    // Bent down, the right half leaves a strip of it in view along the top.
    for (int bend : {45, 89}) {
        SCOPED_TRACE("bend " + std::to_string(bend));
        const TShot s = Frame(1098 + bend);
        TCuboid left(-80, 3, 80, 0, -3, -80), right(0, 3, 80, 70, -3, -80);
        left.OriginX = right.OriginX = 125;
        left.OriginY = right.OriginY = 80;
        left.RotateXYZ(18, 30, 9);
        right.RotateZXY(13, 31, 9 + bend);
        TPtArray end;
        left.GetFacePoints(1, end);
        // The right half's faces on view, and beside its dark ones a margin for the rounding.
        std::vector<TPtArray> over, dark;
        for (int i = 0; i < 6; ++i) {
            TPtArray p;
            right.GetFacePoints(i, p);
            if (!FaceVisible(p)) continue;
            over.push_back(p);
            if (SheetFaceColour(i) == kSheetDark) dark.push_back(p);
        }
        int seen = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!Deep(end, x, y, 0)) continue;
                if (std::any_of(over.begin(), over.end(), [&](const TPtArray& p) { return Deep(p, x, y, 0); })) continue;
                if (std::any_of(dark.begin(), dark.end(), [&](const TPtArray& p) { return Touches(p, x, y); })) continue;
                ASSERT_EQ(s.At(x, y), kSheetLight) << x << "," << y;
                ++seen;
            }
        EXPECT_GT(seen, 50);
    }
}

TEST_F(StripPage, FramesOutsideTheScriptAreWhiteAndEveryFrameIsCopiedWhole) {
    for (int f : {-1, kLast + 1, 100000}) EXPECT_EQ(Count(Frame(f), clWhite), kW * kH) << "frame " << f;
    TBitmap target(kW + 1, kH);
    for (int f = -1; f <= kLast + 1; ++f) {
        target.Canvas()->Brush.SetColor(clFuchsia);
        target.Canvas()->FillRect(0, 0, kW + 1, kH);
        DrawStripBendFrame(*target.Canvas(), f);
        TShot t = Shot(target), b = Shot(*StripBuffer);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) ASSERT_EQ(t.At(x, y), b.At(x, y)) << "frame " << f << " at " << x << "," << y;
            ASSERT_EQ(t.At(kW, y), clFuchsia) << "frame " << f;
        }
    }
}

TEST_F(StripPage, AFrameIsTheSameWhateverFrameCameBefore) {
    // The buffer keeps its canvas from frame to frame: no pen or brush may leak into the next.
    const int frames[] = {-1,  0,   1,   80,  81,  162, 163, 171, 172,  250,  251,  347,  348,  448,  449,  545, 546,
                          635, 636, 731, 732, 832, 833, 928, 929, 1097, 1098, 1187, 1188, 1288, 1289, 1360, kLast, kLast + 1};
    std::map<int, TShot> afterZero;
    for (int f : frames) {
        Frame(0);
        afterZero[f] = Frame(f);
    }
    for (int before : frames)
        for (int f : frames) {
            Frame(before);
            ASSERT_TRUE(Frame(f) == afterZero[f]) << "frame " << f << " after frame " << before;
            const TCanvas& c = *StripBuffer->Canvas();
            ASSERT_EQ(c.Pen.Style, psSolid) << "after frame " << f;
            ASSERT_EQ(c.Pen.Width, 1);
            ASSERT_FALSE(c.Brush.HasPattern()) << "after frame " << f;
        }
}

// The caption --------------------------------------------------------------------------------------

TEST_F(StripPage, CaptionNamesTheStageOfTheFrameOnView) {
    struct Case {
        int Frame;
        const char* Caption;
    } cases[] = {{0, ""},          {1, kMarked},       {80, kMarked},       {81, kTurned},       {171, kTurned},
                 {172, kSecondLine}, {250, kSecondLine}, {251, kFirstHeated}, {448, kFirstHeated}, {449, kTurned},
                 {635, kTurned},     {636, kSecondHeated}, {832, kSecondHeated}, {833, ""},        {928, ""},
                 {929, kFormed},     {1187, kFormed},    {1188, kCooled},     {1288, kCooled},     {1289, kRemoved},
                 {kLast, kRemoved},  {0, ""}};
    for (const Case& c : cases) {
        Show(c.Frame);
        EXPECT_EQ(Caption(), c.Caption) << "frame " << c.Frame;
        EXPECT_EQ(LastStripStageFrame, c.Frame);
    }
    // Beyond the bar's range, as only a direct call can ask.
    struct Direct {
        int Frame;
        const char* Caption;
    } direct[] = {{1471, kRemoved}, {1472, ""}, {1462, kRemoved}, {-5, ""}, {100000, ""}};
    for (const Direct& d : direct) {
        F->StripStatLabel->SetCaption("marker");
        F->ShowStripStage(d.Frame);
        EXPECT_EQ(Caption(), d.Caption) << "frame " << d.Frame;
    }
}

TEST_F(StripPage, CaptionIsEmptyOnceTheWindowIsBuilt) {
    // The layout carries a placeholder the window clears.
    EXPECT_EQ(LayoutCaption("StripStatLabel"), "StripStatLabel");
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(LastStripStageFrame, 0);
}

TEST_F(StripPage, CaptionIsWrittenOnlyForAFrameOtherThanTheLastOneCaptioned) {
    // Frame 0 is captioned already by the window's creation.
    F->StripStatLabel->SetCaption("marker");
    F->ShowStripStage(0);
    EXPECT_EQ(Caption(), "marker");
    // The bar on the frame it shows already fires nothing.
    Bar->SetPosition(0);
    EXPECT_EQ(Caption(), "marker");
    // Another frame of the same stage writes the same caption again.
    Show(10);
    F->StripStatLabel->SetCaption("marker");
    Bar->SetPosition(11);
    EXPECT_EQ(Caption(), kMarked);
    EXPECT_EQ(LastStripStageFrame, 11);
    F->StripStatLabel->SetCaption("marker");
    F->ShowStripStage(11);
    EXPECT_EQ(Caption(), "marker");
    // A repaint draws the picture only.
    Uncover();
    EXPECT_EQ(Caption(), "marker");
    EXPECT_EQ(LastStripStageFrame, 11);
}

TEST_F(StripPage, StageFrameStartsUnsetWhenTheModuleStarts) {
    // The main window's module started afresh: -1 stands for no frame captioned yet (a call with -1
    // itself finds it done), and frame 0 is written.
    DoneMain();
    InitMain();
    EXPECT_EQ(LastStripStageFrame, -1);
    F->StripStatLabel->SetCaption("marker");
    F->ShowStripStage(-1);
    EXPECT_EQ(Caption(), "marker");
    F->ShowStripStage(0);
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(LastStripStageFrame, 0);
}

// The buttons --------------------------------------------------------------------------------------

TEST_F(StripPage, EachButtonPlaysItsRange) {
    std::vector<TButtonRun> cases = {
        {"mark from 0", &TMainFrm::StripMarkBtn, 0, 1, Frames(1, 250), 250},
        {"mark from the end", &TMainFrm::StripMarkBtn, kLast, 1, Frames(1, 250), 250},
        {"heat from the middle of the marking", &TMainFrm::SrtipHeatBtn, 100, 1, Frames(251, 928), 928},
        {"bend ends back on 1360", &TMainFrm::StripbendBtn, 0, 1, Frames(929, kLast), 1360},
        {"start from 1360 plays to the end", &TMainFrm::StripStartBtn, 1360, 1, Frames(1361, kLast), kLast},
        {"start at the end replays from 0", &TMainFrm::StripStartBtn, kLast, 1, Frames(0, kLast), kLast},
        {"mark with step 4 ends on 250", &TMainFrm::StripMarkBtn, 0, 4, Frames(1, 249, 4), 250},
        {"bend with step 2", &TMainFrm::StripbendBtn, 0, 2, Frames(929, kLast, 2), 1360},
    };
    cases[3].Shown.push_back(1360);
    cases[6].Shown.push_back(250);
    cases[7].Shown.push_back(1360);
    ExpectRuns(cases);
}

TEST_F(StripPage, BendStepEndsShowingTheFormerPartWayOut) {
    Park(0);
    Press(F->StripbendBtn);
    ASSERT_EQ(Bar->Position(), 1360);
    EXPECT_EQ(Caption(), kRemoved);
    EXPECT_TRUE(ShowsFrame(1360));
    // Start goes on from there.
    Shown.clear();
    Press(F->StripStartBtn);
    EXPECT_EQ(Shown, Frames(1361, kLast));
}

TEST_F(StripPage, StopAndResetEndARun) {
    struct Case {
        const char* Name;
        TSpeedButton* TMainFrm::*Button;
        int Final;
        const char* Caption;
    } cases[] = {{"stop during the heat keeps the frame", &TMainFrm::StripStopBtn, 350, kFirstHeated},
                 {"reset shows frame 0", &TMainFrm::StripResetBtn, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Park(0);
        Script = {{100, [&] { Press(F->*c.Button); }}};
        Press(F->SrtipHeatBtn);
        EXPECT_EQ(Bar->Position(), c.Final);
        EXPECT_EQ(Shown.back(), c.Final);
        EXPECT_EQ(Pumps, 100) << "no frame after the command";
        EXPECT_EQ(StopAnimation, True32);
        EXPECT_EQ(Caption(), c.Caption);
        EXPECT_TRUE(ShowsFrame(c.Final));
    }
    // Reset outside a run.
    Script.clear();
    Park(500);
    Press(F->StripResetBtn);
    EXPECT_EQ(Shown, std::vector<int>{0});
    EXPECT_EQ(Caption(), "");
}

TEST_F(StripPage, RepaintsDrawThePictureOnlyWhileNoRunPlaysAndLeaveTheCaption) {
    Park(400);
    TColor during = clNone;
    Script[5] = [&] {
        Mark();
        Uncover();
        during = PixelOf(F->StripPic, 250, 108);
        Press(F->StripStopBtn);
    };
    Press(F->StripStartBtn);
    EXPECT_EQ(during, clFuchsia) << "the picture waits for the run's next frame";
    ASSERT_EQ(Bar->Position(), 404);
    F->StripStatLabel->SetCaption("marker");
    Mark();
    Uncover();
    EXPECT_TRUE(ShowsFrame(404)) << "frame 404 on view again";
    EXPECT_EQ(PixelOf(F->StripPic, 0, 0), clWhite);
    EXPECT_EQ(Caption(), "marker") << "a repaint draws the picture only";
    EXPECT_EQ(LastStripStageFrame, 404);
}

TEST_F(StripPage, DraggingToAFrameShowsWhatPlayingReachesThere) {
    const std::vector<int> frames = {1,   80,  81,  162, 163, 171, 172, 250,  251,  347,  348,  448,  449,  545, 546,
                                     635, 636, 731, 732, 832, 833, 928, 929, 1097, 1098, 1187, 1188, 1288, 1289, 1360};
    ExpectDragLooksLikePlay(F->StripStartBtn, frames, 700, [this] { return TLook{Picture().Px, Caption()}; });
}

// The page as a user meets it ----------------------------------------------------------------------

TEST_F(StripPage, ChoosingTheTopicShowsFrameZeroWithAnEmptyCaption) {
    EXPECT_EQ(CurrentProcess, pcStripBend);
    EXPECT_EQ(F->MainPC->ActivePage(), F->Tabs[7]);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_GT(F->StripPic->PaintCount(), 0);
    EXPECT_TRUE(ShowsFrame(0));
    EXPECT_EQ(Caption(), "");
}

TEST_F(StripPage, AClickOnTheDisabledPageChangesNothing) {
    EXPECT_FALSE(F->Tabs[7]->Enabled());
    Park(0);
    const TShot before = Picture();
    for (TSpeedButton* b : {F->StripStartBtn, F->StripMarkBtn, F->SrtipHeatBtn, F->StripbendBtn}) {
        ClickThroughTheWindow(b);
        EXPECT_TRUE(Shown.empty()) << b->Name;
        EXPECT_EQ(Bar->Position(), 0) << b->Name;
    }
    EXPECT_EQ(StopAnimation, True32);
    EXPECT_EQ(Caption(), "");
    EXPECT_TRUE(Picture() == before);
    // The same click reaches the page once it is enabled: the run plays to the end.
    F->Tabs[7]->SetEnabled(true);
    ClickThroughTheWindow(F->StripStartBtn);
    EXPECT_EQ(Bar->Position(), kLast);
    EXPECT_EQ(Shown, Frames(1, kLast));
}

TEST_F(StripPage, PageIsLaidOutWithItsControls) {
    ExpectPlaces({
        {F->StripPnl, F->Tabs[7], Bounds(14, 2, 317, 234), "StripPnl", ""},
        {F->StripPic, F->StripPnl, Bounds(0, 1, 311, 231), "", ""},
        {F->StripStatLabel, F->Tabs[7], Bounds(14, 239, 315, 16), "", ""},
        {F->StripBendHsb, F->Tabs[7], Bounds(6, 260, 330, 15), "",
         "scroll frames|Use the scroll bar to scroll through the animation a frame at a time"},
        {F->StripResetBtn, F->Tabs[7], Bounds(2, 291, 55, 45), "reset", "rest|Reset to the start of the animation"},
        {F->StripMarkBtn, F->Tabs[7], Bounds(58, 291, 55, 45), "mark",
         "mark line|Mark a guide line on the plastic where it will be bent"},
        {F->SrtipHeatBtn, F->Tabs[7], Bounds(115, 291, 55, 45), "heat", "heat|Heat the plastic"},
        {F->StripbendBtn, F->Tabs[7], Bounds(171, 291, 55, 45), "bend", "bend plastic|Bend the heated plastic around a former"},
        {F->StripStartBtn, F->Tabs[7], Bounds(228, 291, 55, 45), "start", "start|Start the animation from the current position."},
        {F->StripStopBtn, F->Tabs[7], Bounds(284, 291, 55, 45), "stop", "stop|Stop the animation"},
    });
    EXPECT_EQ(F->StripStatLabel->Font.Name, "Arial");
    EXPECT_EQ(F->StripStatLabel->Font.Height, -13);
    EXPECT_EQ(F->StripStatLabel->Font.Style, fsBold);
    EXPECT_EQ(F->StripStatLabel->Font.Color, clWindowText);
    EXPECT_EQ(F->StripStatLabel->Alignment, taCenter);
    EXPECT_FALSE(F->StripStatLabel->AutoSize);
    EXPECT_EQ(F->StripPnl->Color(), clWhite);
    EXPECT_EQ(F->StripPnl->BevelInner, bvLowered);
    EXPECT_EQ(F->StripPnl->BevelOuter, bvNone);
    EXPECT_EQ(F->StripPnl->BorderStyle, bsSingleBorder);
    EXPECT_EQ(F->StripPnl->TabOrder, 0);
    EXPECT_EQ(F->Tabs[7]->Caption(), "Line bending");
    EXPECT_FALSE(F->Tabs[7]->TabVisible);
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), kLast);
    EXPECT_EQ(Bar->SmallChange(), 1);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    EXPECT_EQ(Bar->TabOrder, 1);
    EXPECT_TRUE(Bar->ShowHint());
    struct Glyph {
        TSpeedButton* Button;
        int Width, NumGlyphs;
    } glyphs[] = {{F->StripResetBtn, 20, 1}, {F->StripMarkBtn, 48, 2}, {F->SrtipHeatBtn, 24, 1},
                  {F->StripbendBtn, 24, 1},  {F->StripStartBtn, 16, 1}, {F->StripStopBtn, 0, 1}};
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(g.Button->Name);
        EXPECT_EQ(g.Button->Glyph().Width(), g.Width);
        EXPECT_EQ(g.Button->NumGlyphs, g.NumGlyphs);
        EXPECT_EQ(g.Button->Layout, blGlyphTop);
        EXPECT_EQ(g.Button->Spacing, 0);
        EXPECT_TRUE(g.Button->ShowHint());
    }
}

}  // namespace
