/*
 * Checks the rotational-moulding views pixel by pixel, and the page's caption, buttons, repainting
 * and layout. Pictures are reached in two ways: TFrame draws a frame directly onto bitmaps of its
 * own, while RotPage moves the window's scroll bar and reads back what the change handler left in
 * the paint boxes. Both go through the module's shared RotMachineBuffer and RotSectionBuffer, so a
 * test that composes pieces there must first have copied the picture it compares with. Expected
 * positions are worked out from the frame number, the mould's centre and ChordTop. The caption
 * also depends on LastRotStageFrame, which outlives a window.
 */
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <numbers>

#include "PageFixture.h"
#include "RotMould.h"

namespace {

// A TColor keeps blue in the high byte, then green, then red, so 0x80FFFF is red 255, green 255,
// blue 128. kBarDark has the same value as the VCL's clSilver.
constexpr TColor kPaleYellow = 0x80FFFF, kPalePink = 0xE1E1FF, kAqua = 0xFFFF00, kPaleAqua = 0xE4F18D,
                 kPaleBlue = 0xFFE1E1, kBarDark = 0xC0C0C0, kBarLight = 0xC1C1C1;

// The centre of the mould in both views.
constexpr int kX = 80, kY = 90;

// Must stay the same formula as the page's own, because TFrame passes the result to the drawing
// code and is compared with what the page drew. Frame 265 gives 90, 355 gives 180, 445 gives 270
// and 535 is back at 0. Below frame 175 the C++ remainder is negative: frame 0 gives -175.
int ArmAngle(int f) { return (f - 175) % 360; }

// A chord of the circle of radius 30 round the mould's centre, cut by the radials through
// (X - 30, Y + d) and (X + 30, Y + d): its straight edge meets the circle on those radials, so
// it lies at Y + 30 d / sqrt(30^2 + d^2), and the fill starts on the first row whose pixel centre
// is below it.
int ChordTop(int d) { return int(std::ceil(kY + 30.0 * d / std::sqrt(900.0 + d * d) - 0.5)); }

// Reads the bitmap row by row from the top, so two results compare equal only if width and rows
// agree. A negative height takes the whole bitmap; 181 cuts the 182-row machine box down to the
// height of its buffer.
std::vector<TColor> Pixels(const TBitmap& b, int height = -1) {
    std::vector<TColor> v;
    for (int y = 0; y < (height < 0 ? b.Height() : height); ++y)
        for (int x = 0; x < b.Width(); ++x) v.push_back(b.Canvas()->Pixel(x, y));
    return v;
}

// One frame of each view drawn by the module on bitmaps of the views' sizes.
struct TFrame {
    // The sizes equal those of the module's buffers. The bitmaps belong to this object, so its
    // pictures stay as they are when a later frame or a hand-made composition overwrites the
    // buffers.
    TBitmap Machine{200, 181}, Section{135, 145};
    explicit TFrame(int f) {
        DrawRotMachineFrame(*Machine.Canvas(), f, ArmAngle(f), ArmAngle(f), 0, kX, kY);
        DrawRotSectionFrame(*Section.Canvas(), f, kX, kY);
    }
};

// Topic 7 of the window is the page in Tabs[8]; the two indices differ by one, so don't use one
// for the other.
struct RotPage : ProcessPage {
    RotPage() : ProcessPage(7, &TMainFrm::RotHsb) {}
    // Shows frame f the way the bar does.
    void Show(int f) {
        // The bar is moved off f first, so that the second call is a real change and runs the
        // change handler even if f was already on view. Frame 0 is therefore reached from 1 and
        // any other frame from 0. The detour also changes LastRotStageFrame, without which
        // ShowRotStage would skip a repeated frame.
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    // Reads the paint box in the window, not the module's buffer, so a picture that was drawn but
    // never reached the box fails the test.
    TColor M(int x, int y) const { return PixelOf(F->RotPic, x, y); }
    TColor S(int x, int y) const { return PixelOf(F->RotSectPic, x, y); }
    std::string Caption() const { return F->RotStatLabel->Caption(); }
};

// One expected pixel: the frame to show, the place in the view's own coordinates, its colour, and
// the words a failure prints.
struct Probe {
    int Frame, X, Y;
    TColor Colour;
    const char* What;
};

// Shows the frame again for each probe, so a table may mix frames in any order. EXPECT rather than
// ASSERT lets the remaining probes run after a miss, which gives a fuller picture of what moved.
void ExpectProbes(RotPage& t, const std::vector<Probe>& probes, bool section) {
    for (const Probe& p : probes) {
        t.Show(p.Frame);
        TColor got = section ? t.S(p.X, p.Y) : t.M(p.X, p.Y);
        EXPECT_EQ(got, p.Colour) << (section ? "section" : "machine") << " frame " << p.Frame << " at " << p.X << ","
                                 << p.Y << ": " << p.What;
    }
}

TEST_F(RotPage, BuffersAreMadeAtStartAndFreedAtTheEnd) {
    ASSERT_NE(RotMachineBuffer, nullptr);
    ASSERT_NE(RotSectionBuffer, nullptr);
    EXPECT_EQ(RotMachineBuffer->Width(), 200);
    EXPECT_EQ(RotMachineBuffer->Height(), 181);
    EXPECT_EQ(RotSectionBuffer->Width(), 135);
    EXPECT_EQ(RotSectionBuffer->Height(), 145);
    // The buffers are globals, so freeing them here takes them from the whole program.
    // InitRotMould at the end makes them again for whatever draws next.
    DoneRotMould();
    EXPECT_EQ(RotMachineBuffer, nullptr);
    EXPECT_EQ(RotSectionBuffer, nullptr);
    InitRotMould();
}

TEST_F(RotPage, CaptionNamesTheStageAtEveryBoundary) {
    EXPECT_EQ(Caption(), "") << "the layout's placeholder is gone after the window's creation";
    // Zero here shows that creating the window already handled frame 0, which is how the layout's
    // text was replaced by the empty caption.
    EXPECT_EQ(LastRotStageFrame, 0);
    const std::string fill = "Open mould is filled with plastic powder", close = "Mould is closed and begins to rotate",
                      heat = "Mould is heated and the plastic melts, coating the inside",
                      cool = "Mould is cooled to set the plastic", open = "Mould is opened and the product removed";
    // Both ends of each caption range and the frames next to them. Neighbouring rows must differ
    // in frame, since ShowRotStage returns early on a frame it has just handled and would leave
    // the old caption. Frames 2893 to 3055 have no caption although the cool button plays through
    // them.
    const std::pair<int, std::string> cases[] = {
        {-1, ""},    {0, ""},      {1, fill},    {264, fill},  {265, close}, {548, close}, {549, heat},
        {2155, heat}, {2156, cool}, {2892, cool}, {2893, ""},   {3055, ""},   {3056, open}, {3125, open},
        {3126, ""},  {100000, ""},
    };
    for (const auto& [frame, caption] : cases) {
        F->ShowRotStage(frame);
        EXPECT_EQ(Caption(), caption) << "frame " << frame;
        EXPECT_EQ(LastRotStageFrame, frame);
    }
    // The bar's change sets it too.
    Show(700);
    EXPECT_EQ(Caption(), heat);
    // The frame already handled leaves the caption alone.
    F->RotStatLabel->SetCaption("kept");
    F->ShowRotStage(700);
    EXPECT_EQ(Caption(), "kept");
    // The early return compares frames, not stages: 701 belongs to the same stage as 700, yet the
    // caption is written again and "kept" disappears.
    F->ShowRotStage(701);
    EXPECT_EQ(Caption(), heat);
}

TEST_F(RotPage, ASecondWindowStartsWithItsCaptionCleared) {
    // The first window ends with frame 0 handled, as after a reset.
    F->ShowRotStage(5);
    // Two calls are needed: the window starts with 0 already handled, and after 5 this one sets
    // LastRotStageFrame to 0 again, the value that would make a new window skip its first caption.
    F->ShowRotStage(0);
    ASSERT_EQ(LastRotStageFrame, 0);
    Free(F);
    MainFrm = nullptr;
    DoneModules();
    InitModules();
    // With -1 the new window's frame 0 counts as a change and clears the caption. Had the 0 of the
    // first window survived, ShowRotStage(0) would return at once and the layout's placeholder
    // would stay.
    EXPECT_EQ(LastRotStageFrame, -1);
    EXPECT_EQ(LastStripStageFrame, -1);
    F = new TMainFrm(Application);
    EXPECT_EQ(F->RotStatLabel->Caption(), "") << "not the layout's placeholder";
}

TEST_F(RotPage, FrameZeroShowsTheClosedMouldInBothViews) {
    // In the machine view the closed mould reaches 37 pixels from the centre each way, columns 43
    // to 117 and rows 53 to 127. Probes in pairs one pixel apart, such as 53 black and 52 white,
    // pin the edge exactly.
    ExpectProbes(*this,
                 {
                     {0, 60, 70, kPaleYellow, "the lid, not moved"},
                     {0, 60, 110, kPaleYellow, "the lower half"},
                     {0, 43, 70, clBlack, "the lid's left edge over the lower half's"},
                     {0, 117, 110, clBlack, "the right edge"},
                     {0, 60, 53, clBlack, "the lid's top"},
                     {0, 60, 52, clWhite, "above the lid"},
                     {0, 60, 90, clBlack, "where lid and lower half meet"},
                     {0, 42, 70, clWhite, "left of the mould"},
                     {0, 69, 90, clBlack, "the bars seen edge-on start at x 69"},
                     {0, 100, 90, clSilver, "the bars over the mould"},
                     {0, 100, 84, kPaleYellow, "above the bars"},
                     {0, 145, 90, clSilver, "the side bar"},
                     {0, 170, 90, clSilver, "the axle"},
                     {0, 197, 90, clBlack, "the axle's end"},
                     {0, 198, 90, clWhite, "beyond the axle"},
                     {0, 79, 20, clWhite, "no powder yet"},
                 },
                 false);
    // The section's mould reaches only 36 pixels from the centre, so its left edge is at 44
    // instead of 43. The cavity has radius 30 with its outline just outside: row 59 is black and
    // the inside begins at row 60.
    ExpectProbes(*this,
                 {
                     {0, 80, 90, clWhite, "the cavity"},
                     {0, 80, 65, clWhite, "the lid's half of the cavity"},
                     {0, 80, 115, clWhite, "the lower half of the cavity"},
                     {0, 80, 59, clBlack, "the cavity's outline"},
                     {0, 80, 56, kPaleYellow, "the lid above the cavity"},
                     {0, 46, 70, kPaleYellow, "the lid"},
                     {0, 46, 110, kPaleYellow, "the lower half"},
                     {0, 44, 70, clBlack, "the lid's left edge"},
                     {0, 47, 89, clBlack, "the lid's lower edge beside the cavity"},
                     {0, 80, 89, clWhite, "the lid's lower edge taken out across the cavity"},
                     {0, 47, 90, clWhite, "the gap between the halves"},
                     {0, 47, 91, clBlack, "the lower half's top edge"},
                     {0, 20, 20, clWhite, "the background"},
                 },
                 true);
    EXPECT_EQ(Caption(), "");
}

TEST_F(RotPage, LidSlidesOpenAndClosesAgain) {
    // The lid moves left by min(F, 44) until frame 219 and back from 220 to 264.
    const std::pair<int, int> cases[] = {{0, 0}, {10, 10}, {44, 44}, {100, 44}, {219, 44}, {220, 44}, {240, 24}, {264, 0}};
    for (const auto& [frame, open] : cases) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Show(frame);
        // With the lid fully open by 44 its left edge would be at 80 - 37 - 44 = -1, off the
        // picture, so only the right edge can be tested. At frame 240 the lid is 24 open and the
        // edge is at column 19.
        if (kX - 38 - open >= 0) {
            EXPECT_EQ(M(kX - 37 - open, 60), clBlack) << "machine: the lid's left edge";
            EXPECT_EQ(M(kX - 38 - open, 60), clWhite);
        }
        // The right edge stays in the picture throughout: column 117 when closed, 73 when fully
        // open. Row 60 lies inside the lid and well above the bars, which begin at row 85.
        EXPECT_EQ(M(kX + 37 - open, 60), clBlack) << "machine: the lid's right edge";
        EXPECT_EQ(M(kX + 38 - open, 60), clWhite);
        EXPECT_EQ(M(kX + 36 - open, 60), kPaleYellow) << "machine: inside the lid";
        // Row 57 runs through the lid above the cavity's outline at row 59, so the colour is that
        // of the lid from edge to edge and the cavity can't interrupt it.
        EXPECT_EQ(S(kX - 35 - open, 57), kPaleYellow) << "section: inside the lid";
        EXPECT_EQ(S(kX + 36 - open, 57), clBlack) << "section: the lid's right edge";
        EXPECT_EQ(S(kX + 37 - open, 57), clWhite);
    }
}

TEST_F(RotPage, PowderStreamFallsGrowsAHeapAndItsTailFalls) {
    // The machine view's column of the stream above the bars; the mould covers the rest.
    auto machineStream = [](int f) -> std::pair<int, int> {
        // The head falls one row a frame: frame 56 shows one row, frame 175 shows 120. For 45 to
        // 55 the bottom is zero or negative, which makes an empty range and needs no case of its
        // own.
        if (f >= 45 && f <= 175) return {0, f - 55};
        if (f >= 176 && f <= 191) return {0, 120};
        // The tail falls four rows a frame. Until frame 201 the top is zero or negative, so the
        // stream is still whole; 202 starts it at row 4 and 219 at row 72. From 220 the stream is
        // gone.
        if (f >= 192 && f <= 219) return {4 * (f - 201), 120};
        return {0, 0};
    };
    for (int f : {44, 45, 55, 56, 57, 100, 139, 140, 175, 176, 191, 192, 200, 201, 202, 210, 219, 220, 240}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Show(f);
        auto [top, bottom] = machineStream(f);
        // From frame 220 the closing lid covers the column from row 53, before that the bars from 85.
        for (int y = 0; y < (f >= 220 ? 53 : 85); ++y) {
            const TColor want = y >= top && y < bottom ? kPaleBlue : clWhite;
            // The stream fills columns 78 to 81. The white columns 77 and 82 on either side prove
            // the width.
            for (int x = kX - 2; x < kX + 2; ++x) ASSERT_EQ(M(x, y), want) << "machine " << x << "," << y;
            ASSERT_EQ(M(kX - 3, y), clWhite) << "four pixels wide";
            ASSERT_EQ(M(kX + 2, y), clWhite) << "four pixels wide";
        }
        // The section: the same stream down to row 120 but not in 220..264; the heap in column 84.
        const int stop = f >= 176 && f <= 219 ? 120 : f <= 175 ? f - 55 : 0;
        // The same fall as in the machine view, as start and stop rows. From frame 220 stop is 0,
        // so the loop expects white down to row 53, just above the lid that has come back.
        const int start = f >= 192 && f <= 219 ? 4 * (f - 201) : 0;
        for (int y = 0; y < (f >= 220 ? 54 : 91); ++y) {
            const TColor want = y >= start && y < stop ? kPaleBlue : clWhite;
            ASSERT_EQ(S(kX - 1, y), want) << "section stream, row " << y;
        }
        // The heap's chord is cut at Heap above the disc's bottom, on the radials.
        const int heap = f >= 186 && f <= 191 ? f - 185 : f >= 192 ? 16 : 0;
        // Column 84 lies beside the stream, so pale blue counted there can only come from the
        // heap. The count begins below the halves' parting line and takes in row 120, where the
        // cavity's outline already is.
        int rows = 0;
        for (int y = 92; y < 121; ++y) rows += S(84, y) == kPaleBlue;
        // The visible depth is not the heap value, because the chord is cut on radials. Heap 1 at
        // frame 186 gives ChordTop(29) = 111 and so 9 rows; heap 16 gives ChordTop(14) = 103 and
        // 17 rows.
        EXPECT_EQ(rows, heap == 0 ? 0 : 120 - ChordTop(30 - heap)) << "heap " << heap;
        if (heap > 0) {
            EXPECT_EQ(S(84, ChordTop(30 - heap)), kPaleBlue) << "the heap's top row";
            EXPECT_EQ(S(84, ChordTop(30 - heap) - 1), clWhite) << "above the heap";
            EXPECT_EQ(S(84, 119), kPaleBlue) << "down to the cavity's bottom";
        }
    }
}

TEST_F(RotPage, Frame264To265TheFlatMouldBecomesTheTurningCube) {
    // Left of the bars the closed flat mould and face 5 of the cube with its parting line look alike.
    Show(264);
    // Columns 30 to 68 stop just short of the bars, which start at 69 and do change their shade of
    // drawing at this switch. Everything to the left must not jump when the drawing method
    // changes.
    std::vector<TColor> flat;
    for (int y = 40; y < 140; ++y)
        for (int x = 30; x < 69; ++x) flat.push_back(M(x, y));
    Show(265);
    std::vector<TColor> cube;
    for (int y = 40; y < 140; ++y)
        for (int x = 30; x < 69; ++x) cube.push_back(M(x, y));
    EXPECT_TRUE(flat == cube);
    ExpectProbes(*this,
                 {
                     {265, 60, 70, kPaleYellow, "face 5 towards the viewer"},
                     {265, 60, 110, kPaleYellow, "face 5"},
                     {265, 60, 90, clBlack, "its horizontal parting line"},
                     {265, 43, 70, clBlack, "its left edge"},
                     {265, 117, 110, clBlack, "its right edge"},
                     {265, 60, 127, clBlack, "its lower edge"},
                     {265, 60, 128, clWhite, "below the cube"},
                     {265, 100, 90, kBarDark, "the near bar over the cube"},
                     {265, 170, 90, kBarDark, "the axle edge-on"},
                 },
                 false);
    // The two frames use different cuts, 14 for the heap and 15 for the pool, but both surfaces
    // land on row 103: 90 + 12.69 - 0.5 = 102.19 and 90 + 13.42 - 0.5 = 102.92, each rounded up.
    // The level therefore stays put, while the gap at row 90 gives way to a parting line.
    ExpectProbes(*this,
                 {
                     {264, 47, 90, clWhite, "the closed lid: a gap between the halves"},
                     {265, 47, 90, clBlack, "the square's parting line"},
                     {264, 47, 89, clBlack, "the lid's lower edge"},
                     {265, 47, 89, kPaleYellow, "the square"},
                     {264, 80, ChordTop(14), kPaleBlue, "the heap"},
                     {264, 80, ChordTop(14) - 1, clWhite, "above the heap"},
                     {265, 80, ChordTop(15), kPaleBlue, "the pool, cut 15 below the centre"},
                     {265, 80, ChordTop(15) - 1, clWhite, "above the pool"},
                     {265, 80, 119, kPaleBlue, "the pool to the cavity's bottom"},
                     {265, 44, 90, clBlack, "the square's left edge"},
                     {265, 116, 126, clBlack, "the square's corner"},
                     {265, 80, 100, clWhite, "the cavity above the pool"},
                 },
                 true);
}

// The machine view composed from its pieces in a given order of the rotating assembly.
std::vector<TColor> Assembly(int f, bool lowerFirst) {
    // Builds the picture in the module's own buffer, where each piece paints over those before it,
    // so the call order is the depth order. The buffer must be cleared first, and whatever it held
    // before is lost.
    const int a = ArmAngle(f);
    ClearRotMachineBuffer();
    const std::function<void()> far = [&] {
        if (lowerFirst) {
            // The pin's last argument goes with the bar, not with its depth: 1 beside the lower
            // bar, -1 beside the upper. On the far side the pin follows its bar; on the near side
            // it comes before it, so that it always sits between bar and cube.
            DrawRotArmLower(a, 0, 0, kX, kY);
            DrawArmPin(a, kX, kY, 1);
        } else {
            DrawRotArmUpper(a, 0, 0, kX, kY);
            DrawArmPin(a, kX, kY, -1);
        }
    };
    const std::function<void()> near = [&] {
        if (lowerFirst) {
            DrawArmPin(a, kX, kY, -1);
            DrawRotArmUpper(a, 0, 0, kX, kY);
        } else {
            DrawArmPin(a, kX, kY, 1);
            DrawRotArmLower(a, 0, 0, kX, kY);
        }
    };
    far();
    DrawMouldCube(a, a, 0, kX, kY);
    DrawRotArmAxle(a, 0, 0, kX, kY);
    DrawRotArmSide(a, 0, 0, kX, kY);
    near();
    return Pixels(*RotMachineBuffer);
}

TEST_F(RotPage, TheFarBarIsDrawnFirstAndTheOrderSwitchesAfter180AndAfter359) {
    // LowerFirst holds for arm angles 0 to 180. Frame 355 is 180 and 356 is 181, where the order
    // turns; 534 is 359 and 535 is 0, where it turns back. Frame 2900 gives 2725 % 360 = 205, and
    // 3055 gives 0.
    struct Case {
        int Frame;
        bool LowerFirst;  // the lower bar is behind the mould
        bool OrderShows;  // the other order gives another picture
    } cases[] = {{265, true, true},   {300, true, false},  {355, true, false}, {356, false, false},
                 {445, false, true},  {534, false, false}, {535, true, false}, {2900, false, false},
                 {3055, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        TFrame frame(c.Frame);
        // Taken from the frame's own bitmap, so the comparison still has the drawn picture after
        // Assembly has cleared and refilled the shared buffer.
        const std::vector<TColor> drawn = Pixels(frame.Machine);
        EXPECT_TRUE(drawn == Assembly(c.Frame, c.LowerFirst)) << "far bar, pin, cube, axle, side bar, pin, near bar";
        // Where OrderShows is false the reversed order isn't compared at all. The rows with true
        // prove that the equality above can fail when the order is wrong.
        if (c.OrderShows) {
            EXPECT_FALSE(drawn == Assembly(c.Frame, !c.LowerFirst)) << "the order is visible";
        }
    }
    // Where the bar in front crosses the cube, the bar shows: the upper bar at arm angle 90
    // (frame 265), the lower one at 270 (frame 445).
    struct Near {
        int Frame;
        void (*Bar)(int, int, int, int, int);
    } nears[] = {{265, DrawRotArmUpper}, {445, DrawRotArmLower}};
    for (const Near& n : nears) {
        SCOPED_TRACE("frame " + std::to_string(n.Frame));
        const int a = ArmAngle(n.Frame);
        // Cube and bar are first drawn alone to learn the colour each gives at (100, 90). The
        // ASSERTs make sure the point lies on the cube and that the two colours differ; otherwise
        // the final check would prove nothing.
        ClearRotMachineBuffer();
        DrawMouldCube(a, a, 0, kX, kY);
        const TColor cube = RotMachineBuffer->Canvas()->Pixel(100, 90);
        ClearRotMachineBuffer();
        n.Bar(a, 0, 0, kX, kY);
        const TColor bar = RotMachineBuffer->Canvas()->Pixel(100, 90);
        ASSERT_NE(cube, clWhite);
        ASSERT_NE(cube, bar);
        Show(n.Frame);
        EXPECT_EQ(M(100, 90), bar);
    }
}

TEST_F(RotPage, OvenArrivesGlowsAndLeavesThenTheCoolerComesAndGoes) {
    // Right edge of the oven, or of the cooler, at x = X.
    struct Case {
        // The oven moves two pixels a frame: X is 2 * (f - 549) up to 150, so 560 gives 22, and
        // from 2156 it is 150 - 2 * (f - 2155), so 2200 gives 60. The cooler does the same from
        // 2232 and from 2817. A negative X means nothing is in view.
        int Frame, X;
        TColor Wall, Inside;  // the walls at the top left, the inside at (30, 30)
    } cases[] = {
        {548, -1, clWhite, clWhite},  {549, 0, clWhite, clWhite},     {560, 22, clRed, clWhite},
        {600, 102, clRed, clWhite},   {624, 150, clRed, clWhite},     {625, 150, clRed, kPalePink},
        {1000, 150, clRed, kPalePink}, {2155, 150, clRed, kPalePink}, {2156, 148, clRed, clWhite},
        {2200, 60, clRed, clWhite},   {2231, -2, clWhite, clWhite},   {2232, 0, clWhite, clWhite},
        {2270, 76, kAqua, kPaleAqua}, {2307, 150, kAqua, kPaleAqua},  {2308, 150, kAqua, kPaleAqua},
        {2816, 150, kAqua, kPaleAqua}, {2817, 148, kAqua, kPaleAqua}, {2892, -2, clWhite, clWhite},
        {2893, -1, clWhite, clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        Show(c.Frame);
        if (c.X >= 12) {
            EXPECT_EQ(M(10, 10), c.Wall) << "top wall";
            EXPECT_EQ(M(10, 170), c.Wall) << "bottom wall";
            // The back wall is 24 wide and its inner edge is at X - 126. Only from X = 137, with
            // that edge at column 11, does column 10 lie inside the wall's fill; one pixel less
            // and the probe would hit the black outline.
            if (c.X >= 137) {
                EXPECT_EQ(M(10, 100), c.Wall) << "back wall";
            }
            EXPECT_EQ(M(c.X - 3, 10), c.Wall) << "top wall near its end";
        }
        if (c.X >= 30) {
            EXPECT_EQ(M(30, 30), c.Inside) << "inside";
            EXPECT_EQ(M(30, 150), c.Inside) << "inside";
        }
        if (c.X >= 0) {
            EXPECT_EQ(M(c.X, 10), clBlack) << "the right end's outline";
        }
        // At X = -2 the column to the right would be -1, outside the picture, so those rows rely
        // on the checks of column 0 below.
        if (c.X >= -1) {
            EXPECT_EQ(M(c.X + 1, 10), clWhite) << "right of the enclosure";
        }
        if (c.X < 0) {
            EXPECT_EQ(M(0, 10), clWhite) << "nothing yet or any more";
            EXPECT_EQ(M(0, 100), clWhite);
        }
    }
    // The hot oven's inside runs to its open side; the cooler's fill stops at x 137.
    Show(1000);
    EXPECT_EQ(M(140, 30), kPalePink);
    EXPECT_EQ(M(149, 150), kPalePink);
    Show(2308);
    EXPECT_EQ(M(136, 30), kPaleAqua);
    EXPECT_EQ(M(137, 30), clWhite);
    EXPECT_EQ(M(145, 10), kAqua);
    EXPECT_EQ(M(30, 24), clBlack) << "the inner outline of the top wall";
}

TEST_F(RotPage, SectionSquareTakesTheHeatColour) {
    // Heat 0 pale yellow .. 255 red.
    auto colour = [](int heat) { return RGB(255, 255 - heat, MulDiv(128, 255 - heat, 255)); };
    EXPECT_EQ(colour(0), kPaleYellow);
    EXPECT_EQ(colour(62), TColor(0x61C1FF));
    EXPECT_EQ(colour(250), TColor(0x0305FF));
    EXPECT_EQ(colour(255), clRed);
    std::vector<std::pair<int, int>> cases;  // frame, heat
    for (int f = 265; f <= 624; ++f) cases.push_back({f, 0});
    // The rising rows fit (f - 625) / 6 rounded down: 630 gives 0, 631 gives 1, 1000 gives 62 and
    // 2155 gives 255. The heat stays at 255 while the oven leaves, drops to 250 when the cooler
    // appears at 2232, and is 0 at 2815.
    cases.insert(cases.end(), {{625, 0}, {630, 0}, {631, 1}, {1000, 62}, {2154, 254}, {2155, 255}, {2156, 255},
                               {2157, 255}, {2231, 255}, {2232, 250}, {2233, 250}, {2234, 249}, {2500, 135}, {2815, 0}});
    for (int f = 2816; f <= 3055; ++f) cases.push_back({f, 0});
    for (const auto& [f, heat] : cases) {
        Show(f);
        // Two points inside the square, across from each other and off its parting line, which
        // turns clockwise one degree a frame.
        const double t = (f - 265) * std::numbers::pi / 180;
        for (int side : {1, -1}) {
            // Radius 34 lies in the wall between the cavity's outline at about 31 and the square's
            // side at 36. At frame 265 the points are (80, 124) and (80, 56); at 355, a quarter
            // turn on, they are (46, 90) and (114, 90). They turn with the square and so stay at
            // the middle of its sides.
            const int x = kX - side * Round(34 * std::sin(t)), y = kY + side * Round(34 * std::cos(t));
            ASSERT_EQ(S(x, y), colour(heat)) << "frame " << f << " at " << x << "," << y;
        }
    }
}

// Each layer is one pixel thick and grows inwards from row 60 at the top, so rows 60, 61 and 62
// there stand for layers 1, 2 and 3. The pool shrinks meanwhile: at 1704 its cut is 23 instead of
// 15, which puts the surface at row 108 instead of 103.
TEST_F(RotPage, CoatingGrowsLayerByLayerAndIsCompleteFrom2065) {
    ExpectProbes(*this,
                 {
                     {1000, 80, 60, clBlue, "turn 1: the first layer in progress, at the top"},
                     {1000, 80, 61, clWhite, "no second layer yet"},
                     {1525, 80, 60, clBlue, "turn 3: layer 1 complete"},
                     {1525, 80, 61, clBlue, "layer 2 complete"},
                     {1525, 80, 62, clBlue, "layer 3 in progress over the top"},
                     {1525, 52, 90, clBlue, "and on the left"},
                     {1525, 107, 90, clWhite, "but not yet on the right"},
                     {1704, 80, 59, clBlack, "the cavity's outline"},
                     {1704, 80, 60, clBlue, "layer 1"},
                     {1704, 80, 61, clBlue, "layer 2"},
                     {1704, 80, 119, clBlue, "layer 1 at the bottom"},
                     {1704, 80, ChordTop(23), kPaleBlue, "the pool, cut 8 lower"},
                     {1704, 80, ChordTop(23) - 1, clWhite, "above the pool"},
                     {2065, 80, 59, clBlack, "the ring's outline"},
                     {2065, 80, 60, clBlue, "the complete ring"},
                     {2065, 80, 63, clBlue, "to radius 27"},
                     {2065, 80, 64, clWhite, "inside the ring"},
                     {2065, 80, 115, clWhite, "the pool is gone"},
                     {2065, 80, 117, clBlue, "the ring at the bottom"},
                     {2065, 80, 90, clWhite, "the hollow"},
                     {3000, 80, 61, clBlue, "the ring while cooling"},
                 },
                 true);
}

TEST_F(RotPage, Frame3055To3056TheCubeGivesWayToTheOpeningMouldAndProduct) {
    // From 3056 the left half is f - 3055 pixels away and the product half of that, rounded down:
    // 1 and 0 at frame 3056, 70 and 35 at 3125. Its right edge accordingly goes from column 78 to
    // column 9, while the right half stays at column 80.
    ExpectProbes(*this,
                 {
                     {3055, 79, 90, kPaleYellow, "face 0 of the cube"},
                     {3055, 80, 70, clBlack, "its vertical parting line"},
                     {3055, 100, 40, kBarDark, "the upper bar, upright"},
                     {3055, 100, 140, kBarDark, "the lower bar"},
                     {3055, 80, 50, clBlack, "the upper pin"},
                     {3055, 80, 131, clBlack, "the lower pin"},
                     {3056, 79, 90, clBlue, "the product in the gap"},
                     {3056, 78, 90, clBlack, "the left half's edge"},
                     {3056, 80, 90, clBlack, "the right half's edge"},
                     {3056, 100, 40, clSilver, "the upper bar, flat"},
                     {3056, 79, 48, clBlack, "the upper pin, 3 wide"},
                     {3056, 81, 48, clBlack, "the upper pin, 3 wide"},
                     {3125, 5, 90, kPaleYellow, "the left half, 70 away"},
                     {3125, 9, 90, clBlack, "its right edge"},
                     {3125, 12, 90, clWhite, "the gap before the product"},
                     {3125, 46, 91, clBlue, "the product, 35 to the left"},
                     {3125, 78, 90, clWhite, "right of the product"},
                     {3125, 80, 90, clBlack, "the right half"},
                     {3125, 100, 90, kPaleYellow, "the right half"},
                 },
                 false);
    ExpectProbes(*this,
                 {
                     {3055, 79, 56, kPaleYellow, "the square, parting line vertical"},
                     {3055, 80, 56, clBlack, "the parting line"},
                     {3056, 79, 56, clWhite, "the gap between the halves"},
                     {3056, 78, 56, clBlack, "the left half's edge"},
                     {3056, 80, 61, clBlue, "the product's wall"},
                     {3056, 80, 90, clWhite, "the hollow product"},
                     {3125, 5, 56, kPaleYellow, "the left half, 70 away"},
                     {3125, 45, 61, clBlue, "the product's wall, 35 to the left"},
                     {3125, 45, 90, clWhite, "the hollow product"},
                     {3125, 100, 57, kPaleYellow, "the right half"},
                     {3125, 100, 90, clWhite, "the opened cavity"},
                     {3125, 79, 60, clWhite, "no outline across the gap"},
                 },
                 true);
}

TEST_F(RotPage, OutlinesAndWallPoints) {
    TPointArray p;
    OvenOutline(150, 0, p);
    // Eight corners of a shape open to the right: walls 24 thick, 150 long and 180 high overall.
    // The rows 10 and 170 probed in the oven test lie within its top and bottom walls.
    EXPECT_EQ(p, (TPointArray{{0, 0}, {150, 0}, {150, 24}, {24, 24}, {24, 156}, {150, 156}, {150, 180}, {0, 180}}));
    SectionSquareOutline(0, kX, kY, p);
    EXPECT_EQ(p, (TPointArray{{44, 126}, {116, 126}, {116, 54}, {44, 54}}));
    // A positive angle turns counter-clockwise on the screen: the lower-left corner goes lower right.
    SectionSquareOutline(90, 0, 0, p);
    EXPECT_EQ(p, (TPointArray{{36, 36}, {36, -36}, {-36, -36}, {-36, 36}}));
    // At 45 degrees each corner lies on an axis at 36 * sqrt(2) = 50.9, rounded to 51. The order
    // of the points starts at the same corner of the square, which is now the lowest.
    SectionSquareOutline(45, 0, 0, p);
    EXPECT_EQ(p, (TPointArray{{0, 51}, {51, 0}, {0, -51}, {-51, 0}}));
    // The wall point starts lower left and moves clockwise: up the left side.
    EXPECT_EQ(ChargeSurfacePoint(0, kX, kY, 0), Point(55, 108));
    // From angle 0 to 90 the offset from the centre goes from (-25, 18) to (-18, -25): the same
    // distance of about 31, a quarter turn clockwise on the screen.
    EXPECT_EQ(ChargeSurfacePoint(90, kX, kY, 0), Point(62, 65));
    EXPECT_EQ(ChargeSurfacePoint(360, kX, kY, 4), ChargeSurfacePoint(0, kX, kY, 4));
}

TEST_F(RotPage, AFrameDrawnAfterAnyOtherIsTheSameAsAfterFrameZero) {
    const int frames[] = {0,    30,   100,  186,  200,  240,  264,  265,  300,  356,  549,  600,  625,
                          1000, 1525, 1704, 2065, 2156, 2232, 2308, 2900, 3055, 3056, 3100, 3125, -1};
    for (int f : frames) {
        // The buffers persist between frames, so anything a frame fails to wipe would show in the
        // next. Frame 0 gives every reference picture the same starting point, and the inner loop
        // then puts each listed frame, including this one, before it.
        TFrame{0};
        TFrame clean(f);
        const std::vector<TColor> machine = Pixels(clean.Machine), section = Pixels(clean.Section);
        for (int before : frames) {
            // The braces matter: written with parentheses, the statement would declare a variable
            // called before instead of drawing that frame.
            TFrame{before};
            TFrame again(f);
            ASSERT_TRUE(Pixels(again.Machine) == machine) << "machine " << f << " after " << before;
            ASSERT_TRUE(Pixels(again.Section) == section) << "section " << f << " after " << before;
        }
    }
}

TEST_F(RotPage, EveryFrameRendersWithThePensPutBack) {
    for (int f = -1; f <= 3126; ++f) {
        TFrame frame(f);
        for (TBitmap* b : {RotMachineBuffer, RotSectionBuffer}) {
            // The pens live on with the buffers. A colour, dash style or width left behind by one
            // frame would carry over into the outlines of the next one, so each frame has to end
            // on a solid black pen of width 1.
            const TPen& pen = b->Canvas()->Pen;
            ASSERT_TRUE(pen.Color == clBlack && pen.Style == psSolid && pen.Width == 1) << "frame " << f;
        }
    }
    // Outside the page's range: the white machine view and the turning mould with its coating.
    for (int f : {-1, 3126, 5000}) {
        TFrame frame(f);
        EXPECT_TRUE(Pixels(frame.Machine) == std::vector<TColor>(200 * 181, clWhite)) << f;
        EXPECT_EQ(frame.Section.Canvas()->Pixel(kX, kY - 30), clBlue) << f;
        EXPECT_EQ(frame.Section.Canvas()->Pixel(kX, kY), clWhite) << f;
        F->ShowRotStage(f);
        EXPECT_EQ(Caption(), "") << f;
    }
    EXPECT_TRUE(Pixels(TFrame(-1).Section) != Pixels(TFrame(2900).Section)) << "the square turns on";
    // The bar clamps to 0..3125, so the out-of-range frames above can't come to the drawing code
    // through it.
    Bar->SetPosition(-1);
    EXPECT_EQ(Bar->Position(), 0);
    Bar->SetPosition(3126);
    EXPECT_EQ(Bar->Position(), 3125);
}

TEST_F(RotPage, TheBoxesShowTheBuffersAndTheMachineBoxsLastRowIsNeverDrawn) {
    TBitmap& box = F->RotPic->Buffer();
    ASSERT_EQ(box.Height(), 182);
    // The box is one row higher than the buffer copied into it. The marker colour in row 181 must
    // survive every frame, which is why other comparisons of this box stop after 181 rows.
    box.Canvas()->Brush.SetColor(clFuchsia);
    box.Canvas()->FillRect(0, 181, 200, 182);
    for (int f : {0, 700, 3100}) {
        Show(f);
        EXPECT_TRUE(Pixels(box, 181) == Pixels(*RotMachineBuffer)) << f;
        EXPECT_TRUE(Pixels(F->RotSectPic->Buffer()) == Pixels(*RotSectionBuffer)) << f;
        for (int x = 0; x < 200; ++x) ASSERT_EQ(M(x, 181), clFuchsia) << f;
    }
}

TEST_F(RotPage, ButtonsPlayTheirStagesAndTheStagesStayOnTheLastFrameTheySet) {
    // Each row gives the starting position, the step, the frames the bar reports, the final
    // position and a count. The count fits one per frame played, including a starting frame the
    // bar already holds: from 264 there are 2861 new frames but 2862 counted. A stage stops at the
    // last step inside its range, so fill at step 5 ends on 260, not 264.
    std::vector<TButtonRun> cases = {
        {"fill, step 5", &TMainFrm::RotStep1Btn, 1000, 5, Frames(0, 260, 5), 260, 53},
        {"fill", &TMainFrm::RotStep1Btn, 1000, 1, Frames(0, 264, 1), 264, 265},
        {"heat after fill skips 265..548", &TMainFrm::RotStep2Btn, 264, 1, Frames(549, 2155, 1), 2155, 1607},
        {"heat, step 3", &TMainFrm::RotStep2Btn, 0, 3, Frames(549, 2154, 3), 2154, 536},
        {"heat, step 4", &TMainFrm::RotStep2Btn, 0, 4, Frames(549, 2153, 4), 2153, 402},
        {"cool, step 4", &TMainFrm::RotStep3Btn, 0, 4, Frames(2156, 3052, 4), 3052, 225},
        {"open", &TMainFrm::RotStep4Btn, 0, 1, Frames(3056, 3125, 1), 3125, 70},
        {"open, step 4", &TMainFrm::RotStep4Btn, 0, 4, Frames(3056, 3125, 4), 3124, 18},
        {"start on the last frame replays from 0", &TMainFrm::RotAllBtn, 3125, 1, Frames(0, 3125, 1), 3125, 3126},
        {"start at 264 goes on to the end", &TMainFrm::RotAllBtn, 264, 1, Frames(265, 3125, 1), 3125, 2862},
        {"start, step 4, ends on the last frame", &TMainFrm::RotAllBtn, 0, 4, Frames(4, 3124, 4), 3125, 782},
    };
    // Steps of 4 from 0 reach 3124, and the start button then sets 3125 as its final position.
    // That extra frame doesn't fit the regular series and is added by hand. The index means the
    // last row of the table, so it must follow if rows are inserted or moved.
    cases[10].Shown.push_back(3125);
    ExpectRuns(cases);
}

TEST_F(RotPage, StopAndResetEndAStage) {
    Park(1000);
    // The key counts the turns of the run's message loop. The fill stage starts at frame 0, so the
    // tenth turn has frame 9 on view, and the stop must keep it there.
    Script = {{10, [&] { Press(F->RotStopBtn); }}};
    Press(F->RotStep1Btn);
    EXPECT_EQ(Bar->Position(), 9) << "the frame on view when the stop came";
    EXPECT_EQ(StopAnimation, True32);
    Park(0);
    Script = {{5, [&] { Press(F->RotResetBtn); }}};
    Press(F->RotStep2Btn);
    EXPECT_EQ(Bar->Position(), 0);
    // The reset comes on the fifth frame, 553. The 0 must be the last entry: a run that took
    // another step after it would add 554 and undo the reset.
    EXPECT_EQ(Shown, (std::vector<int>{549, 550, 551, 552, 553, 0}));
    EXPECT_EQ(Caption(), "");
}

TEST_F(RotPage, DraggingToAFrameShowsWhatPlayingReachesThere) {
    const std::vector<int> frames = {1,    44,   45,   56,   186,  192,  220,  264,  265,  355,  356,  548, 549,
                                     625,  1525, 1704, 2065, 2155, 2156, 2232, 2308, 2817, 2893, 3055, 3056, 3091, 3124};
    struct Seen {
        std::vector<TColor> Machine, Section;
        std::string Caption;
    };
    // Copies the pixels out of the boxes, because the next frame overwrites them. A stored picture
    // can thus be compared long after the run has moved on.
    auto seen = [&] { return Seen{Pixels(F->RotPic->Buffer()), Pixels(F->RotSectPic->Buffer()), Caption()}; };
    std::map<int, Seen> played;
    Park(0);
    Application->ProcessMessagesHook = [&] {
        int f = Bar->Position();
        if (std::find(frames.begin(), frames.end(), f) != frames.end()) played[f] = seen();
    };
    Press(F->RotAllBtn);
    // Every listed frame has to have been met during the run. Without this check a skipped frame
    // would simply be missing from the comparison below.
    ASSERT_EQ(played.size(), frames.size());
    // Added after the run, when the bar rests on the last frame, so this picture is the one the
    // user is left with.
    played[3125] = seen();
    for (auto& [f, pictures] : played) {
        // Qt's setValue emits nothing for an unchanged value, so the bar goes elsewhere before it
        // comes to f. The other branch keeps that true should 1000 be added to the list.
        Bar->Bar()->setValue(f == 1000 ? 0 : 1000);  // as a user drags the thumb
        Bar->Bar()->setValue(f);
        ASSERT_EQ(Bar->Position(), f);
        Seen now = seen();
        EXPECT_TRUE(now.Machine == pictures.Machine) << "machine at frame " << f;
        EXPECT_TRUE(now.Section == pictures.Section) << "section at frame " << f;
        EXPECT_EQ(now.Caption, pictures.Caption) << "caption at frame " << f;
    }
}

TEST_F(RotPage, RepaintsDrawOnlyWhileNoRunPlaysAndLeaveTheCaption) {
    // Paints both boxes in a colour the views don't use. Where it is still there afterwards, no
    // drawing took place.
    auto mark = [&] {
        for (TPaintBox* b : {F->RotPic, F->RotSectPic}) {
            b->Buffer().Canvas()->Brush.SetColor(clFuchsia);
            b->Buffer().Canvas()->FillRect(0, 0, b->Width(), b->Height());
        }
    };
    // Leaving the page and coming back makes it due for painting, and grab renders it at once, so
    // the paint handlers have run by the time this returns.
    auto uncover = [&] {
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[8]);
        F->Tabs[8]->Widget()->grab();
    };
    Park(3000);
    // Starting from clNone makes the checks after the run fail if the script never ran.
    TColor duringMachine = clNone, duringSection = clNone;
    Script[5] = [&] {
        mark();
        uncover();
        duringMachine = M(0, 0);
        duringSection = S(0, 0);
        // The stop comes after the pixels are read: once StopAnimation is no longer False32 the
        // paint handlers draw again, and the marker would be gone. The fifth turn of a run from
        // 3000 has frame 3004 on view.
        Press(F->RotStopBtn);
    };
    Press(F->RotAllBtn);
    EXPECT_EQ(duringMachine, clFuchsia) << "the machine waits for the run's next frame";
    EXPECT_EQ(duringSection, clFuchsia) << "so does the section";
    ASSERT_EQ(Bar->Position(), 3004);
    mark();
    // The paint handlers don't call ShowRotStage, so this text must outlast the repaint, even
    // though frame 3004 has an empty caption of its own.
    F->RotStatLabel->SetCaption("kept");
    uncover();
    TFrame want(3004);
    EXPECT_TRUE(Pixels(F->RotPic->Buffer(), 181) == Pixels(want.Machine));
    EXPECT_TRUE(Pixels(F->RotSectPic->Buffer()) == Pixels(want.Section));
    EXPECT_EQ(Caption(), "kept") << "painting leaves the caption alone";
}

TEST_F(RotPage, PageIsLaidOutWithItsControls) {
    TTabSheet* page = F->Tabs[8];
    EXPECT_EQ(page->Caption(), "Rotation moulding");
    // The page is both disabled and without a visible tab. The other tests still work because they
    // move the bar and press the buttons from code.
    EXPECT_FALSE(page->Enabled()) << "disabled in this edition";
    EXPECT_FALSE(page->TabVisible);
    struct Place {
        TControl* Control;
        TWinControl* Parent;
        int Width, Height;
    } places[] = {
        {F->RotPnl, page, 397, 200},         {F->Panel13, F->RotPnl, 208, 188}, {F->RotPic, F->Panel13, 200, 182},
        {F->Panel14, F->RotPnl, 169, 188},   {F->RotSectPic, F->Panel14, 135, 145},
        {F->RotStatLabel, page, 391, 16},    {F->RotHsb, page, 385, 15},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.Control->Name);
        EXPECT_EQ(p.Control->Parent(), p.Parent);
        EXPECT_EQ(p.Control->Width(), p.Width);
        EXPECT_EQ(p.Control->Height(), p.Height);
    }
    for (TPanel* p : {F->Panel13, F->Panel14}) {
        EXPECT_EQ(p->Color(), clWhite) << p->Name;
        EXPECT_EQ(p->BevelInner, bvLowered) << p->Name;
    }
    // The machine and section views side by side; the caption, the bar and the buttons below.
    EXPECT_LT(F->Panel13->BoundsRect().Right, F->Panel14->BoundsRect().Left);
    EXPECT_GT(F->Label19->BoundsRect().Top, F->RotSectPic->BoundsRect().Bottom);
    EXPECT_EQ(F->Label19->Parent(), F->Panel14);
    EXPECT_EQ(F->Label19->Caption(), "sectional view");
    EXPECT_EQ(F->Label19->Font.Name, "Arial");
    EXPECT_EQ(F->Label19->Font.Height, -11);
    EXPECT_EQ(F->Label19->Font.Color, clBlack);
    EXPECT_GE(F->RotStatLabel->BoundsRect().Top, F->RotPnl->BoundsRect().Bottom);
    EXPECT_GT(F->RotHsb->BoundsRect().Top, F->RotStatLabel->BoundsRect().Top);
    EXPECT_EQ(F->RotStatLabel->Alignment, taCenter);
    EXPECT_FALSE(F->RotStatLabel->AutoSize);
    EXPECT_EQ(F->RotStatLabel->Font.Name, "Arial");
    EXPECT_EQ(F->RotStatLabel->Font.Height, -13);
    EXPECT_EQ(F->RotStatLabel->Font.Style, fsBold);
    EXPECT_EQ(F->RotStatLabel->Font.Color, clWindowText);
    EXPECT_EQ(Bar->Min(), 0);
    // Must match the last frame of the open stage, both in its button's range and in ShowRotStage;
    // a shorter bar would clamp the end of the animation away.
    EXPECT_EQ(Bar->Max(), 3125);
    EXPECT_EQ(Bar->SmallChange(), 1);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    // In VCL hints the part before the vertical bar is the short text for the tooltip and the part
    // after it the long one, so both are checked in a single string.
    EXPECT_EQ(Bar->Hint, "scroll frames|Use the scroll bar to scroll through the animation a frame at a time");
    struct Button {
        TSpeedButton* Control;
        const char* Caption;
        const char* Hint;
    } buttons[] = {
        {F->RotResetBtn, "reset", "reset|Reset to the start of the animation."},
        {F->RotStep1Btn, "fill", "fill mould|Fill the mould with powdered plastic."},
        {F->RotStep2Btn, "heat", "heat mould|Heat and rotate the mould."},
        {F->RotStep3Btn, "cool", "cool mould|Cool the mold to set the plastic."},
        {F->RotStep4Btn, "open", "open mould|Open the mould and remove the finished product."},
        {F->RotAllBtn, "start", "start|Start the animation from the current position;"},
        {F->RotStopBtn, "stop", "stop|Stop the animation"},
    };
    // One button width left of the scroll bar, so that the first pass, which asks for at least
    // left + 55, requires the reset button to start no further left than the bar. After that each
    // button, 55 wide, must start at or beyond the end of the one before.
    int left = F->RotHsb->BoundsRect().Left - 55;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.Caption);
        EXPECT_EQ(b.Control->Parent(), page);
        EXPECT_EQ(b.Control->Caption(), b.Caption);
        EXPECT_EQ(b.Control->Hint, b.Hint);
        EXPECT_TRUE(b.Control->ShowHint());
        EXPECT_EQ(b.Control->Width(), 55);
        EXPECT_EQ(b.Control->Height(), 50);
        EXPECT_EQ(b.Control->Layout, blGlyphTop);
        // The stop button's glyph holds two images side by side, so its bitmap is 32 wide where
        // the others are 16.
        EXPECT_EQ(b.Control->NumGlyphs, b.Control == F->RotStopBtn ? 2 : 1);
        EXPECT_EQ(b.Control->Glyph().Width(), 16 * b.Control->NumGlyphs);
        // One row under the scroll bar, left to right in this order.
        EXPECT_GE(b.Control->BoundsRect().Top, F->RotHsb->BoundsRect().Bottom);
        EXPECT_EQ(b.Control->BoundsRect().Top, F->RotResetBtn->BoundsRect().Top);
        EXPECT_GE(b.Control->BoundsRect().Left, left + 55);
        left = b.Control->BoundsRect().Left;
    }
}

// The window as a user meets it: no topic chosen yet.
struct RotPageFirstVisit : RotPage {
    // Set in the constructor, which gtest runs before SetUp and the test body.
    RotPageFirstVisit() { ChooseTopic = false; }
};

TEST_F(RotPageFirstVisit, ChoosingTheTopicShowsFrameZeroAndItsButtonsTakeNoClick) {
    ClickTopicTab(7);
    QApplication::processEvents();
    ASSERT_EQ(CurrentProcess, pcRotMold);
    ASSERT_EQ(F->MainPC->ActivePage(), F->Tabs[8]);
    // Renders the page so that the paint handlers draw frame 0. The bar hasn't moved since the
    // page was chosen, so a picture that depended on its change handler would not be there.
    F->Tabs[8]->Widget()->grab();
    TFrame zero(0);
    EXPECT_TRUE(Pixels(F->RotPic->Buffer(), 181) == Pixels(zero.Machine)) << "the machine at frame 0";
    EXPECT_TRUE(Pixels(F->RotSectPic->Buffer()) == Pixels(zero.Section)) << "the section at frame 0";
    EXPECT_EQ(Caption(), "");

    // The page is disabled: a click on start reaches no button.
    ClickThroughTheWindow(F->RotAllBtn);
    EXPECT_TRUE(Shown.empty());
    // No turn of the message loop means that no run was even begun; an empty Shown alone could
    // also come from a run stopped on its starting frame.
    EXPECT_EQ(Pumps, 0);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(StopAnimation, True32);
    EXPECT_EQ(Caption(), "");
    // The same click on an enabled page starts the run (and a stop ends it at once).
    F->Tabs[8]->SetEnabled(true);
    // The first turn has the starting frame 0 on view, which is no change of the bar, and the
    // second has frame 1. Stopping there leaves exactly one entry in Shown, enough to prove that
    // the click arrived.
    Script = {{2, [&] { StopAnimation = True32; }}};
    ClickThroughTheWindow(F->RotAllBtn);
    EXPECT_EQ(Shown, (std::vector<int>{1}));
}

}  // namespace
