#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "Calender.h"
#include "PageFixture.h"

namespace {

constexpr int kLast = 1372;
constexpr TColor kSheet = clBlue;
constexpr TColor kFeed = 0x0080FFFF, kNip = 0x0080FF80, kEmboss = 0x00FF00FF, kTension = clRed;

// The rollers as the line lays them out from (15, 50): centre, radius, fill, sense of turning.
const struct {
    TPoint Centre;
    int Radius;
    TColor Fill;
    bool Clockwise;
} kRollers[15] = {
    {{15, 50}, 15, kFeed, true},      {{50, 50}, 15, kFeed, false},    {{50, 82}, 15, kNip, true},
    {{82, 82}, 15, kNip, false},      {{101, 106}, 15, kNip, true},    {{84, 145}, 15, kNip, true},
    {{115, 145}, 15, kNip, false},    {{141, 129}, 15, kNip, true},    {{225, 150}, 15, kEmboss, false},
    {{256, 150}, 15, kEmboss, true},  {{295, 120}, 5, clSilver, true}, {{165, 125}, 5, kTension, false},
    {{185, 95}, 5, kTension, true},   {{185, 125}, 5, kTension, false}, {{235, 95}, 5, kTension, true},
};

using TPixelSet = std::set<std::pair<int, int>>;

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * size_t(a.Height()), b.Bits());
}

TPixelSet PixelsOf(const TBitmap& b, TColor colour) {
    TPixelSet s;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas()->Pixel(x, y) == colour) s.insert({x, y});
    return s;
}

// The pixels of the line from a to b as the canvas draws it: the end pixel left out.
TPixelSet LinePixels(TPoint a, TPoint b) {
    TBitmap scratch(320, 167);
    scratch.Canvas()->Pen.Color = clBlack;
    scratch.Canvas()->MoveTo(a.X, a.Y);
    scratch.Canvas()->LineTo(b.X, b.Y);
    return PixelsOf(scratch, clBlack);
}

struct CalenderPage : ProcessPage {
    CalenderPage() : ProcessPage(5, &TMainFrm::CalenderHsb) {}

    // The roller discs, which every frame draws over the sheet.
    const TPixelSet& Rollers() {
        if (FRollers.empty()) {
            TBitmap discs(320, 167);
            discs.Canvas()->Brush.SetColor(clBlack);
            for (const auto& r : kRollers)
                discs.Canvas()->Ellipse(r.Centre.X - r.Radius, r.Centre.Y - r.Radius, r.Centre.X + r.Radius, r.Centre.Y + r.Radius);
            FRollers = PixelsOf(discs, clBlack);
        }
        return FRollers;
    }
    // Draws any frame the way the bar's change handler does, also outside the bar's range.
    void Draw(int f) { DrawCalenderFrame(*F->CalPic->Canvas(), f); }
    // Shows frame f through the bar.
    void Show(int f) {
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    static TColor At(int x, int y) { return CalenderBuffer->Canvas()->Pixel(x, y); }
    TColor KeyAt(int x, int y) const { return PixelOf(F->KeyPic, x, y); }
    TPixelSet Sheet() const { return PixelsOf(*CalenderBuffer, kSheet); }
    // The sheet less the rollers' rims, which a small roller's spoke may reach a pixel beyond.
    static TPixelSet SheetAwayFromRollers() {
        TPixelSet s;
        for (auto [x, y] : PixelsOf(*CalenderBuffer, kSheet)) {
            bool rim = std::any_of(std::begin(kRollers), std::end(kRollers), [&](const auto& r) {
                return std::hypot(x + 0.5 - r.Centre.X, y + 0.5 - r.Centre.Y) < r.Radius + 1.5;
            });
            if (!rim) s.insert({x, y});
        }
        return s;
    }
    // Every pixel of the line is sheet, where no roller covers it, and its end pixel is not.
    void ExpectLine(TPoint from, TPoint to) {
        for (auto [x, y] : LinePixels(from, to)) {
            if (!Rollers().count({x, y})) {
                ASSERT_EQ(At(x, y), kSheet) << x << "," << y;
            }
        }
        EXPECT_NE(At(to.X, to.Y), kSheet) << "the end pixel " << to.X << "," << to.Y;
    }
    // Starts the drawing module afresh, as the program's start does.
    static void RestartModule() {
        DoneCalender();
        InitCalender();
    }

private:
    TPixelSet FRollers;
};

TEST_F(CalenderPage, ModuleStartMakesTheBufferAndTheRollerCentres) {
    ASSERT_NE(CalenderBuffer, nullptr);
    EXPECT_EQ(CalenderBuffer->Width(), 320);
    EXPECT_EQ(CalenderBuffer->Height(), 167);
    ASSERT_EQ(CalenderPoints.size(), 15u);
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(CalenderPoints[i], kRollers[i].Centre) << "roller " << i;
    BuildCalenderPoints(0, 0);
    EXPECT_EQ(CalenderPoints[9], Point(241, 100)) << "the offsets alone";
    EXPECT_EQ(CalenderPoints.size(), 15u);
    DoneCalender();
    EXPECT_EQ(CalenderBuffer, nullptr);
    EXPECT_TRUE(CalenderPoints.empty());
    InitCalender();
    EXPECT_EQ(CalenderPoints[14], Point(235, 95));
}

TEST_F(CalenderPage, RollerColourByKindAndTheDefaultForAnyOtherIndex) {
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(RollerColour(i, clBlack), kRollers[i].Fill) << i;
    for (int i : {-1, -360, 10, 14, 15, 1000}) EXPECT_EQ(RollerColour(i, clOlive), clOlive) << i;
}

TEST_F(CalenderPage, PostOutlineIsBlackOnTheFirstFrameAfterStartAndGreyAfterwards) {
    // The posts take the pen the previous frame left: the canvas's own black before any frame.
    for (int first : {0, 22, 700, kLast}) {
        SCOPED_TRACE("first frame " + std::to_string(first));
        RestartModule();
        Draw(first);
        for (int x : {15, 19, 45, 49}) EXPECT_EQ(At(x, 10), clBlack) << "post side at x " << x;
        EXPECT_EQ(At(17, 0), clBlack);
        EXPECT_EQ(At(47, 19), clBlack);
        for (int f : {first, -1, 0, first}) {
            Draw(f);
            if (f < 0) continue;  // no posts without the sheet
            for (int x : {15, 19, 45, 49}) EXPECT_EQ(At(x, 10), clGray) << "frame " << f << ", post side at x " << x;
            EXPECT_EQ(At(17, 0), clGray);
            EXPECT_EQ(At(47, 19), clGray);
        }
    }
}

TEST_F(CalenderPage, FrameZeroShowsThePostsAndLevelSpokesButNoSheet) {
    Draw(0);
    for (int y = 1; y < 19; ++y)
        for (int x : {16, 17, 18, 46, 47, 48}) ASSERT_EQ(At(x, y), clSilver) << "post interior " << x << "," << y;
    EXPECT_EQ(At(32, 0), clWhite) << "no column between the posts";
    EXPECT_EQ(At(17, 20), clWhite) << "the posts end at row 19";
    EXPECT_TRUE(Sheet().empty());
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("roller " + std::to_string(i));
        const auto& r = kRollers[i];
        const int cx = r.Centre.X, cy = r.Centre.Y, half = r.Radius == 15 ? 10 : 4;
        EXPECT_EQ(At(cx - r.Radius, cy), clGray) << "outline";
        EXPECT_EQ(At(cx, cy - 2), r.Fill) << "fill off the spoke";
        for (int x = cx - half; x < cx + half; ++x) EXPECT_EQ(At(x, cy), clGray) << "spoke at x " << x;
        if (r.Radius == 15) {
            EXPECT_EQ(At(cx + half, cy), r.Fill) << "the spoke's end pixel is left out";
        }
    }
}

TEST_F(CalenderPage, Frame22TurnsTheSpokesEachWayTheirRollerTurns) {
    Draw(22);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("roller " + std::to_string(i));
        const auto& r = kRollers[i];
        const int cx = r.Centre.X, cy = r.Centre.Y;
        if (r.Radius == 15) {
            // 44 degrees: (-7, -7) to (7, 7) clockwise, mirrored counter-clockwise.
            const int s = r.Clockwise ? 1 : -1;
            for (int k = 0; k < 14; ++k) EXPECT_EQ(At(cx - 7 + k, cy + s * (-7 + k)), clGray) << "spoke step " << k;
            EXPECT_EQ(At(cx + 5, cy - s * 5), r.Fill) << "the other diagonal is clear";
            EXPECT_EQ(At(cx + 5, cy), r.Fill) << "no level spoke";
        } else {
            // 88 degrees: the small spokes stand upright.
            for (int y = cy - 3; y <= cy + 3; ++y) EXPECT_EQ(At(cx, y), clGray) << "spoke at y " << y;
            EXPECT_EQ(At(cx + 2, cy), r.Fill);
        }
    }
}

TEST_F(CalenderPage, FramesOutsideTheRunShowTheRollersOnly) {
    Draw(0);
    TBitmap zero(320, 167);
    zero.Assign(*CalenderBuffer);
    for (int f : {-1, kLast + 1, -400, 100000}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Draw(f);
        EXPECT_TRUE(Sheet().empty());
        for (int x : {17, 47}) EXPECT_EQ(At(x, 10), clWhite) << "no post";
        TPixelSet inked;
        for (int y = 0; y < 167; ++y)
            for (int x = 0; x < 320; ++x)
                if (At(x, y) != clWhite) inked.insert({x, y});
        EXPECT_EQ(inked, Rollers()) << "the same discs as frame -1, nothing else";
    }
    // Frame -1 turns the spokes by -2 degrees, which rounds to level: frame 0 less its posts.
    Draw(-1);
    for (int y = 0; y < 167; ++y)
        for (int x = 0; x < 320; ++x) {
            bool post = y < 20 && ((x >= 15 && x < 20) || (x >= 45 && x < 50));
            ASSERT_EQ(At(x, y), post ? clWhite : zero.Canvas()->Pixel(x, y)) << x << "," << y;
        }
}

// A pixel in the middle of each segment's path, the frames of the segment's growing form and the
// frame its growing form first covers the pixel.
const struct {
    int Segment, First, Last, Reached, X, Y;
} kSegmentProbes[] = {
    {1, 0, 51, 26, 32, 25},      // the feed column, row 25 at a height of 26
    {2, 52, 96, 73, 37, 62},     // round feed roller 1, counter-clockwise from 179 to 225 at sweep 46
    {3, 97, 142, 118, 61, 70},   // over roller 2, clockwise from 90
    {4, 143, 201, 172, 73, 96},  // under roller 3
    {5, 202, 292, 245, 111, 94}, // over roller 4
    {6, 293, 314, 304, 107, 126},  // a growing line's pixels shift as its end moves: one that stays
    {7, 315, 450, 381, 114, 160},  // under roller 6
    {8, 451, 541, 497, 130, 117},  // over roller 7
    {9, 542, 553, 547, 156, 123},
    {10, 554, 554, 554, 162, 129},  // under tension roller 11, complete at once
    {11, 554, 574, 565, 175, 130},  // x 175 at a length of 11
    {12, 575, 610, 592, 190, 126},  // up round roller 13
    {13, 611, 634, 624, 184, 108},
    {14, 635, 668, 652, 180, 92},  // over roller 12
    {15, 669, 719, 695, 209, 89},
    {16, 720, 753, 737, 240, 93},  // down round roller 14
    {17, 754, 799, 776, 225, 120},
    {18, 800, 912, 856, 220, 164},  // under roller 8
    {19, 913, 952, 933, 244, 139},  // over roller 9; the take-up's own arc covers it from 972
};

TEST_F(CalenderPage, EverySegmentAppearsOnTime) {
    for (const auto& p : kSegmentProbes) ASSERT_TRUE(p.First <= p.Reached && p.Reached <= p.Last) << p.Segment;
    for (int f = -1; f <= kLast + 1; ++f) {
        Draw(f);
        for (const auto& p : kSegmentProbes) {
            // No sheet there before the segment grows to it, sheet from then to the last frame.
            bool sheet = f >= p.Reached && f <= kLast;
            ASSERT_EQ(At(p.X, p.Y) == kSheet, sheet) << "segment " << p.Segment << " at frame " << f;
        }
    }
}

TEST_F(CalenderPage, LinesEndWhereTheirFramesSay) {
    const struct {
        int Frame;
        TPoint From, To;
    } lines[] = {
        {314, {112, 116}, {101, 137}},  // down to roller 6, complete
        {553, {153, 119}, {161, 130}},  // down to tension roller 11
        {799, {239, 99}, {209, 144}},   // down to roller 8
        {634, {188, 120}, {180, 96}},   // up to roller 12: its last growing frame goes one further
        {635, {188, 120}, {180, 97}},   // than the complete line
        {956, {252, 134}, {259, 131}},  // 6.5 rounds away from zero to 7
        {971, {252, 134}, {291, 116}},  // the same line as the take-up's first row
    };
    for (const auto& l : lines) {
        SCOPED_TRACE("frame " + std::to_string(l.Frame));
        Draw(l.Frame);
        ExpectLine(l.From, l.To);
    }
    Draw(634);
    EXPECT_EQ(At(180, 97), kSheet);
    Draw(635);
    EXPECT_EQ(At(180, 97), clWhite);
    Draw(956);
    EXPECT_EQ(At(258, 131), kSheet) << "7 across, not 6";
    // Segment 20 starts with length 0: frame 953 adds nothing to 952.
    Draw(952);
    TPixelSet before = SheetAwayFromRollers();
    Draw(953);
    EXPECT_EQ(SheetAwayFromRollers(), before);
    EXPECT_GT(before.size(), 1000u);
}

TEST_F(CalenderPage, TakeUpRowsChangeEvery20Frames) {
    const TPoint roll = kRollers[10].Centre;
    // Row 0 from 972 to 991: the line of 971, arc sweep 80, a roll hidden under roller 10.
    Draw(972);
    TPixelSet row0 = SheetAwayFromRollers();
    ExpectLine({252, 134}, {291, 116});
    EXPECT_EQ(At(250, 135), kSheet) << "the arc round roller 9 reaches 105 degrees";
    for (TPoint p : {Point(roll.X - 6, roll.Y), Point(roll.X + 5, roll.Y), Point(roll.X, roll.Y - 6)})
        EXPECT_EQ(At(p.X, p.Y), clWhite) << "no ring yet at " << p.X << "," << p.Y;
    Draw(991);
    EXPECT_EQ(SheetAwayFromRollers(), row0) << "991 still draws row 0";
    TPixelSet row1Line = LinePixels({251, 135}, {290, 115});
    EXPECT_FALSE(std::includes(row0.begin(), row0.end(), row1Line.begin(), row1Line.end()));
    // Row 1 from 992: a new line and a roll of radius 6 with its first silver ring.
    Draw(992);
    ExpectLine({251, 135}, {290, 115});
    for (TPoint p : {Point(roll.X - 6, roll.Y), Point(roll.X + 5, roll.Y), Point(roll.X, roll.Y - 6)})
        EXPECT_EQ(At(p.X, p.Y), clSilver) << "ring of radius 6 at " << p.X << "," << p.Y;
    EXPECT_NE(SheetAwayFromRollers(), row0);
}

TEST_F(CalenderPage, TheLastFrameShowsTheWoundRollWithItsRings) {
    Draw(kLast);
    // Row 120 through the roll's centre: sheet to radius 25 with silver rings at 6, 9, .. 24.
    const std::set<int> rings = {6, 9, 12, 15, 18, 21, 24};
    EXPECT_EQ(At(269, 120), clWhite) << "outside the roll";
    for (int r = 6; r <= 25; ++r) {
        TColor want = rings.count(r) ? clSilver : kSheet;
        EXPECT_EQ(At(295 - r, 120), want) << "left, radius " << r;
        EXPECT_EQ(At(294 + r, 120), want) << "right, radius " << r;
    }
    EXPECT_EQ(At(290, 120), clGray) << "roller 10 over the roll's core";
    // Row 20: arc sweep 70 and the line (247, 136) to (276, 103), which ends inside the roll.
    EXPECT_EQ(At(250, 135), clWhite) << "the arc stops at 115 degrees";
    for (auto [x, y] : LinePixels({247, 136}, {276, 103})) {
        if (Rollers().count({x, y}) || std::hypot(x + 0.5 - 295, y + 0.5 - 120) < 26) continue;
        ASSERT_EQ(At(x, y), kSheet) << x << "," << y;
    }
}

TEST_F(CalenderPage, EveryFrameRendersAndReachesThePicture) {
    for (int f = -1; f <= kLast + 1; ++f) {
        Draw(f);
        ASSERT_TRUE(SamePixels(F->CalPic->Buffer(), *CalenderBuffer)) << "frame " << f << " copied whole";
        for (const auto& r : kRollers)
            ASSERT_EQ(At(r.Centre.X - r.Radius, r.Centre.Y), clGray) << "frame " << f << ": rollers over the sheet";
        const bool sheet = f >= 1 && f <= kLast;
        ASSERT_EQ(At(32, 0) == kSheet, sheet) << "frame " << f;
    }
}

TEST_F(CalenderPage, KeyShowsEachSwatchWithItsText) {
    F->KeyPicPaint(F->KeyPic);
    const struct {
        TColor Fill;
        int X, Y;
        const char* Text;
        int TextX;
    } entries[] = {
        {kFeed, 0, 3, "feed rollers", 12},
        {kNip, 90, 3, "nip rollers", 102},
        {kEmboss, 0, 18, "embossing/cooling rollers", 12},
        {kTension, 165, 3, "tension control", 180},
        {clSilver, 165, 18, "take-up roller", 180},
    };
    // Each text as an 8-point Arial at the screen's resolution prints it alone on white.
    for (const auto& e : entries) {
        SCOPED_TRACE(e.Text);
        for (int y = e.Y; y < e.Y + 10; ++y)
            for (int x = e.X; x < e.X + 10; ++x) {
                bool edge = x == e.X || x == e.X + 9 || y == e.Y || y == e.Y + 9;
                ASSERT_EQ(KeyAt(x, y), edge ? clBlack : e.Fill) << x << "," << y;
            }
        TBitmap alone(315, 30);
        TCanvas& c = *alone.Canvas();
        c.Brush.Style = bsClear;
        c.Font.Name = "Arial";
        c.Font.SetHeight(-MulDiv(8, 96, 72));
        c.TextOut(e.TextX, e.Y - 3, e.Text);
        const int w = c.TextWidth(e.Text), h = c.TextHeight(e.Text);
        int ink = 0;
        for (int y = e.Y - 3; y < std::min(30, e.Y - 3 + h); ++y)
            for (int x = e.TextX - 1; x <= e.TextX + w; ++x) {
                ASSERT_EQ(KeyAt(x, y), alone.Canvas()->Pixel(x, y)) << x << "," << y;
                ink += KeyAt(x, y) == clBlack;
            }
        EXPECT_GT(ink, 4 * int(std::string(e.Text).size())) << "black lettering";
    }
}

TEST_F(CalenderPage, KeyTextFollowsTheResolutionOfTheCanvas) {
    struct Resolution {
        Resolution(int ppi) { SetScreenPixelsPerInch(ppi); }
        ~Resolution() { SetScreenPixelsPerInch(96); }
    } high(144);
    TBitmap key(315, 30);
    DrawCalenderKey(*key.Canvas());
    // 8 points at 144 pixels per inch: a character height of 16.
    TBitmap alone(315, 30);
    alone.Canvas()->Brush.Style = bsClear;
    alone.Canvas()->Font.Name = "Arial";
    alone.Canvas()->Font.SetHeight(-16);
    alone.Canvas()->TextOut(12, 0, "feed rollers");
    for (int y = 0; y < 15; ++y)
        for (int x = 12; x < 88; ++x) ASSERT_EQ(key.Canvas()->Pixel(x, y), alone.Canvas()->Pixel(x, y)) << x << "," << y;
}

TEST_F(CalenderPage, StartPlaysToTheLastFrameWhateverTheStep) {
    struct Case {
        int From, Step;
        std::vector<int> Shown;
    } cases[] = {
        {kLast, 1, Frames(0, kLast)},      // on the last frame: again from the first
        {600, 1, Frames(601, kLast)},      // on from the frame on view
        {0, 5, Frames(5, 1370, 5)},        // 1372 shown last after 1370
        {kLast, 5, Frames(0, 1370, 5)},
    };
    cases[2].Shown.push_back(kLast);
    cases[3].Shown.push_back(kLast);
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.From) + " step " + std::to_string(c.Step));
        Park(c.From);
        FrameStep = c.Step;
        Press(F->CalStartBtn);
        EXPECT_EQ(Shown, c.Shown);
        EXPECT_EQ(Bar->Position(), kLast);
        EXPECT_EQ(StopAnimation, True32);
        EXPECT_TRUE(SamePixels(F->CalPic->Buffer(), *CalenderBuffer));
    }
}

TEST_F(CalenderPage, StopKeepsTheFrameAndResetShowsFrameZero) {
    Park(0);
    Script = {{100, [&] { Press(F->CalStopBtn); }}};
    Press(F->CalStartBtn);
    EXPECT_EQ(Bar->Position(), 99);
    EXPECT_EQ(Shown.back(), 99);
    EXPECT_EQ(StopAnimation, True32);

    Park(0);
    Script = {{700, [&] { Press(F->CalRestBtn); }}};
    Press(F->CalStartBtn);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(Shown.back(), 0);
    EXPECT_EQ(Pumps, 700) << "the run ended with the reset";
    EXPECT_TRUE(Sheet().empty()) << "frame 0 on view";
    EXPECT_EQ(PixelOf(F->CalPic, 17, 10), clSilver) << "its posts";
    EXPECT_EQ(PixelOf(F->CalPic, 32, 25), clWhite);
}

TEST_F(CalenderPage, RepaintsDrawTheLineOnlyWhileNoRunPlaysButTheKeyAlways) {
    auto mark = [&] {
        for (TPaintBox* b : {F->CalPic, F->KeyPic}) {
            b->Buffer().Canvas()->Brush.SetColor(clFuchsia);
            b->Buffer().Canvas()->FillRect(0, 0, b->Width(), b->Height());
        }
    };
    // Covering and uncovering the page.
    auto uncover = [&] {
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[6]);
        F->Tabs[6]->Widget()->grab();
    };
    Park(300);
    TColor duringLine = clNone, duringKey = clNone;
    Script = {{5, [&] {
        mark();
        uncover();
        duringLine = PixelOf(F->CalPic, 100, 20);
        duringKey = PixelOf(F->KeyPic, 5, 8);
        Press(F->CalStopBtn);
    }}};
    Press(F->CalStartBtn);
    EXPECT_EQ(duringLine, clFuchsia) << "the line waits for the run's next frame";
    EXPECT_EQ(duringKey, kFeed) << "the key always redraws";
    mark();
    uncover();
    EXPECT_EQ(PixelOf(F->CalPic, 100, 20), clWhite);
    EXPECT_EQ(PixelOf(F->CalPic, 111, 94), kSheet) << "frame 304 on view again";
    EXPECT_EQ(PixelOf(F->KeyPic, 5, 8), kFeed);
}

TEST_F(CalenderPage, DraggingToAFrameShowsWhatPlayingReachesThere) {
    // Every frame after the first outlines the posts grey, so one frame comes first.
    Draw(0);
    const std::vector<int> frames = {1, 22, 51, 52, 142, 143, 314, 554, 634, 635, 953, 971, 972, 991, 992, 1371};
    std::map<int, std::vector<uint32_t>> played;
    auto picture = [&] {
        const TBitmap& b = F->CalPic->Buffer();
        return std::vector<uint32_t>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
    };
    Park(0);
    Application->ProcessMessagesHook = [&] {
        if (std::find(frames.begin(), frames.end(), Bar->Position()) != frames.end()) played[Bar->Position()] = picture();
    };
    Press(F->CalStartBtn);
    ASSERT_EQ(played.size(), frames.size());
    played[kLast] = picture();
    for (auto& [f, shown] : played) {
        Bar->Bar()->setValue(f == 700 ? 0 : 700);  // as a user drags the thumb
        Bar->Bar()->setValue(f);
        ASSERT_EQ(Bar->Position(), f);
        EXPECT_TRUE(picture() == shown) << "frame " << f;
    }
}

TEST_F(CalenderPage, PageIsLaidOutWithItsControls) {
    TTabSheet* page = F->Tabs[6];
    EXPECT_EQ(page->Caption(), "Calendering");
    EXPECT_FALSE(page->TabVisible);
    EXPECT_FALSE(page->Enabled()) << "disabled in this edition";
    const std::vector<TPlace> places = {
        {F->CalRestBtn, page, Bounds(4, 258, 50, 45), "reset", "reset|Reset to the start of the animation."},
        {F->CalStartBtn, page, Bounds(55, 258, 50, 45), "start", "start|Start the animation from the current position;"},
        {F->CalStopBtn, page, Bounds(106, 258, 50, 45), "stop", "stop|Stop the animation"},
        {F->CalenderPnl, page, Bounds(4, -2, 339, 224), "CalenderPnl", ""},
        {F->CalPic, F->CalenderPnl, Bounds(6, 6, 320, 167), "", ""},
        {F->KeyPic, F->CalenderPnl, Bounds(10, 184, 315, 30), "", ""},
        {F->CalenderHsb, page, Bounds(11, 228, 328, 15), "",
         "scroll frames|Use the scroll bar to scroll through the animation a frame at a time"},
    };
    ExpectPlaces(places);
    const struct {
        TSpeedButton* Button;
        int GlyphWidth, Glyphs;
    } buttons[] = {{F->CalRestBtn, 20, 1}, {F->CalStartBtn, 16, 1}, {F->CalStopBtn, 32, 2}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Button->Name);
        EXPECT_EQ(b.Button->Glyph().Width(), b.GlyphWidth);
        EXPECT_EQ(b.Button->NumGlyphs, b.Glyphs);
        EXPECT_EQ(b.Button->Layout, blGlyphTop);
        EXPECT_EQ(b.Button->Spacing, 0);
        EXPECT_TRUE(b.Button->ShowHint()) << "tooltips on";
    }
    EXPECT_FALSE(Bar->ShowHint()) << "inherited off";
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), kLast);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(Bar->SmallChange(), 1);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    EXPECT_EQ(Bar->TabOrder, 1);
    EXPECT_EQ(F->CalenderPnl->TabOrder, 0);
    EXPECT_EQ(F->CalenderPnl->Color(), clWhite);
    EXPECT_EQ(F->CalenderPnl->BevelInner, bvLowered);
    EXPECT_EQ(F->CalenderPnl->BevelOuter, bvNone);
    EXPECT_EQ(F->CalenderPnl->BorderStyle, bsSingle);
}

// The page as the program shows it: chosen through the tab strip, clicked with the mouse.
struct CalenderPageOnScreen : CalenderPage {
    CalenderPageOnScreen() { ChooseTopic = false; }
    void ChooseCalendering() {
        ClickTopicTab(5);
    }
};

TEST_F(CalenderPageOnScreen, ChoosingTheTopicShowsFrameZeroAndTheKey) {
    ChooseCalendering();
    EXPECT_EQ(CurrentProcess, pcCalender);
    ASSERT_EQ(F->MainPC->ActivePage(), F->Tabs[6]);
    EXPECT_GT(F->CalPic->PaintCount(), 0) << "the picture was painted";
    EXPECT_GT(F->KeyPic->PaintCount(), 0) << "the key was painted";
    // The first frame drawn after start: the posts in the canvas's first pen.
    EXPECT_EQ(PixelOf(F->CalPic, 15, 10), clBlack);
    EXPECT_EQ(PixelOf(F->CalPic, 17, 10), clSilver);
    EXPECT_EQ(PixelOf(F->CalPic, 32, 10), clWhite) << "no sheet at frame 0";
    EXPECT_EQ(PixelOf(F->CalPic, 15, 40), kFeed);
    EXPECT_EQ(PixelOf(F->KeyPic, 5, 8), kFeed);
    EXPECT_EQ(PixelOf(F->KeyPic, 0, 3), clBlack);
}

TEST_F(CalenderPageOnScreen, AClickOnTheDisabledPageChangesNothing) {
    ChooseCalendering();
    Park(0);
    ClickThroughTheWindow(F->CalStartBtn, 25, 20);
    ClickThroughTheWindow(F->CalenderHsb, 320, 7);  // the bar's right arrow
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Pumps, 0) << "no run started";
    EXPECT_EQ(StopAnimation, True32);
    // The same click reaches the button once the page takes input.
    F->Tabs[6]->SetEnabled(true);
    ClickThroughTheWindow(F->CalStartBtn, 25, 20);
    EXPECT_EQ(Shown, Frames(1, kLast));
    EXPECT_EQ(Bar->Position(), kLast);
}

}  // namespace
