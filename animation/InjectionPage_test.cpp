/*
 * Drives the injection moulding page through its scroll bar, buttons and direct calls, then reads
 * back the pixels and captions that result. Most expected coordinates follow from the outlines in
 * Injection.cpp and the frame arithmetic in DrawInjectionFrame, so a change to either has to be
 * carried into the tables here. A fixture shows a frame and measures the ram from three separate
 * parts of the drawing, while a fuchsia fill reveals which pixels a call left untouched. Later
 * tests compare played runs with single frames and check the button runs, the page layout and the
 * bitmaps that the drawing code relies on.
 */
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "Injection.h"
#include "PageFixture.h"

namespace {

// Matches the exact colour over the whole bitmap, so a shade that is slightly off is not counted.
int Count(const TBitmap& b, TColor c) {
    const std::vector<TColor> v = AllPixels(b);
    return int(std::count(v.begin(), v.end(), c));
}

// Fuchsia is a colour the page's drawing code does not use. After a draw, a count of 0 means the
// whole picture was painted over, and a count of width times height means nothing was drawn.
void Mark(TPaintBox* box) {
    TCanvas& c = *box->Buffer().Canvas();
    c.Brush.SetColor(clFuchsia);
    c.FillRect(0, 0, box->Width(), box->Height());
}

struct InjectionPage : ProcessPage {
    InjectionPage() : ProcessPage(1, &TMainFrm::InjectProgHsb) {}
    TColor MachinePixel(int x, int y) const { return PixelOf(F->InjectPic, x, y); }
    TColor NozzlePixel(int x, int y) const { return PixelOf(F->Nozzlepic, x, y); }
    const TBitmap& Machine() const { return F->InjectPic->Buffer(); }
    const TBitmap& CloseUp() const { return F->Nozzlepic->Buffer(); }
    // Shows frame f the way the bar does.
    void Show(int f) {
        // Moves the bar off f first, so the second assignment is a real change and redraws the
        // frame even when f was already on view. Frame 0 goes by way of 1, the others by way of 0.
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    // Searches from left to right over from <= x < to and gives -1 when the colour does not occur.
    // Callers pick a start just past any fixed outline that would be hit first.
    int FirstOnRow(int y, int from, int to, TColor c) const {
        for (int x = from; x < to; ++x)
            if (MachinePixel(x, y) == c) return x;
        return -1;
    }
    // Where the picture puts the ram, read three ways: the screw's tip on the barrel's axis, the
    // top of the screw's first flight (when the flights stand at phase 0) and the piston head.
    struct Ram {
        // All three are given as the ram position X that DrawInjectionFrame hands to the drawing
        // routines, so they are equal when the parts move together.
        int Tip, Screw, Piston;
    };
    // Each reading subtracts the part's offset from X. The tip's blunt end is at X itself. The
    // screw strip is drawn at X + 12 and a flight's top starts 13 columns into it, hence 25; at X
    // = 12 the first black on row 61 is at 37. The piston head starts at X + 220. The searches
    // begin at 17 to pass the barrel's slanted edge and at 231 to pass the cylinder's left wall at
    // 230.
    Ram RamOnView() const {
        return {FirstOnRow(75, 9, 60, clBlack), FirstOnRow(61, 17, 100, clBlack) - 25,
                FirstOnRow(50, 231, 265, clBlack) - 220};
    }
    // Covering and uncovering the page: the page control shows another page and comes back.
    void Uncover() {
        // Going to another page and back makes the paint boxes due for painting, and grab()
        // renders the tab at once, so the paint handler has run by the time this returns.
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[2]);
        F->Tabs[2]->Widget()->grab();
    }
};

// The page before anyone has chosen a topic.
struct InjectionPageUnchosen : InjectionPage {
    // The base constructor has finished before this flag is cleared, so it can affect only what
    // runs afterwards, such as the fixture's SetUp.
    InjectionPageUnchosen() { ChooseTopic = false; }
};

// Frames -------------------------------------------------------------------------------------------

TEST_F(InjectionPage, EdgeFramesShowTheirStage) {
    // The machine rows follow from the strip: plastic starts at strip column 136 - Fill, and strip
    // column 0 is at canvas x 24 while the ram rests at 12. Frame 135 therefore starts at column
    // 1, x 25, and frame 136 at x 24. At frame 0 Fill is -12, which makes the part run from 148 to
    // 148, so nothing is copied. In the close-up, frame f of the injection shows stage 2 * (f -
    // 407): frame 418 is stage 22 and the melt reaches 88 - 22 = 66.
    struct Probe {
        int Frame;
        // Chooses the picture that X and Y refer to; both pictures have their own origin at the
        // top left.
        bool CloseUp;
        int X, Y;
        TColor Colour;
        const char* What;
    } probes[] = {
        {0, false, 11, 75, clWhite, "no melt in front of the screw"},
        {0, false, 20, 62, clWhite, "nor above the screw's tip"},
        {0, false, 32, 62, clWhite, "no plastic along the screw"},
        {0, false, 146, 87, clWhite, "nor below it"},
        {0, false, 12, 73, clBlack, "the screw's tip from row 73"},
        {0, false, 12, 77, clBlack, "to row 77"},
        {0, false, 12, 78, clWhite, "not below"},
        {135, false, 11, 75, clWhite, "no melt in front of the screw yet"},
        {135, false, 24, 62, clWhite, "the strip's left end still empty"},
        {135, false, 25, 62, clBlue, "plastic from strip column 1"},
        {136, false, 11, 75, clBlue, "melt in front of the screw"},
        {136, false, 20, 62, clBlue, "melt above the screw's tip"},
        {136, false, 24, 62, clBlue, "plastic from the strip's left end"},
        {136, false, 24, 87, clBlue, "below the screw as well"},
        {406, false, 29, 75, clBlue, "melt up to the tip at 30"},
        {406, false, 5, 75, clWhite, "the nozzle empty while feeding"},
        {407, false, 5, 75, clBlue, "melt in the nozzle while injecting"},
        {480, false, 5, 75, clBlue, "and while cooling"},
        {545, false, 5, 75, clBlue, "and to the end"},
        // The close-up: the melt runs along the sprue, up and down the back wall, along the side walls.
        {408, true, 86, 25, clBlue, "stage 2 reaches 86"},
        {408, true, 85, 25, clWhite, "not 85"},
        {418, true, 66, 25, clBlue, "stage 22 reaches 66"},
        {418, true, 65, 25, clWhite, "not the cavity yet"},
        {418, true, 89, 25, clWhite, "the sprue's last column stays empty"},
        {419, true, 64, 25, clBlue, "stage 24 at the back wall"},
        {419, true, 64, 20, clWhite, "the back wall still empty"},
        {420, true, 64, 10, clBlue, "stage 26: the back wall"},
        {420, true, 63, 40, clBlue, "down to the bottom corner"},
        {420, true, 62, 25, clWhite, "two pixels thick"},
        {420, true, 63, 41, clBlue, "to the corner's foot"},
        {423, true, 60, 44, clBlue, "stage 32 reaches the lower flange"},
        {423, true, 60, 6, clBlue, "and the upper one"},
        {420, true, 58, 7, clWhite, "no side walls yet"},
        {425, true, 54, 7, clBlue, "stage 36: the upper side wall at 54"},
        {425, true, 54, 43, clBlue, "and the lower one"},
        {425, true, 53, 7, clWhite, "not at 53"},
        {425, true, 54, 6, clBlue, "against the flange"},
        {425, true, 54, 44, clBlue, "against both flanges"},
        {425, true, 54, 5, clBlack, "the flange's edge"},
        {425, true, 53, 43, clWhite, "nor below"},
        {426, true, 52, 7, clBlue, "stage 38: the side walls reach 52"},
        {426, true, 52, 43, clBlue, "both of them"},
        {426, true, 62, 25, clBlue, "the back wall full"},
        {426, true, 56, 25, clSilver, "the core is in"},
        // The mould opens: the moving half from 41 to 0, then the moulding from 52 to 30.
        {481, true, 41, 3, clBlack, "the moving half still at 41"},
        {481, true, 40, 3, clWhite, "nothing left of it"},
        {481, true, 54, 8, clBlue, "the moulding"},
        {481, true, 66, 12, clLime, "the ejector bars at rest"},
        {481, true, 64, 12, clBlue, "the moulding against the bars"},
        {522, true, 0, 3, clBlack, "the moving half at 0"},
        {522, true, 5, 3, clSilver, "its body"},
        {522, true, 11, 3, clWhite, "and nothing right of it"},
        {522, true, 20, 25, clWhite, "its core out of the cavity"},
        {522, true, 54, 8, clBlue, "the moulding still in place"},
        {523, true, 64, 12, clBlue, "the moulding at 52"},
        {523, true, 65, 12, clBlack, "the bars at 65"},
        {526, true, 62, 12, clBlack, "the moulding at 49 pushed by the bars at 62"},
        {526, true, 63, 12, clLime, "their lime"},
        {529, true, 58, 12, clBlue, "the moulding at 46"},
        {529, true, 59, 12, clBlack, "the bars at 59"},
        {530, true, 58, 12, clBlack, "the bars at 58 from the moulding at 45 on"},
        {545, true, 31, 8, clBlue, "the moulding out at 30"},
        {545, true, 54, 8, clWhite, "the cavity empty"},
        {545, true, 58, 12, clBlack, "the bars at 58"},
        {545, true, 60, 12, clLime, "reaching into the cavity"},
        {545, true, 60, 37, clLime, "both of them"},
        {545, true, 60, 39, clBlack, "the lower bar's outline"},
        {545, true, 60, 40, clWhite, "and nothing below it"},
    };
    // Every probe shows its frame anew, so the order of the table does not matter. The check does
    // not stop the test, and one run lists all the wrong pixels.
    for (const Probe& p : probes) {
        Show(p.Frame);
        TColor got = p.CloseUp ? NozzlePixel(p.X, p.Y) : MachinePixel(p.X, p.Y);
        EXPECT_EQ(got, p.Colour) << "frame " << p.Frame << (p.CloseUp ? " close-up" : " machine") << " at " << p.X
                                 << "," << p.Y << ": " << p.What;
    }
}

// Frame 0 is a case of its own in DrawInjectionFrame, which passes Fill as -12 there to leave the
// strip empty. The search for stray blue leaves out the box x 127..205, y 0..65 around the hopper,
// because the granule pattern contains blue itself.
TEST_F(InjectionPage, FrameZeroShowsTheMouldClosedAndEmpty) {
    Show(0);
    EXPECT_EQ(Count(CloseUp(), clBlue), 0) << "no melt in the close-up";
    EXPECT_EQ(NozzlePixel(41, 3), clBlack) << "the moving half closed at 41";
    EXPECT_EQ(NozzlePixel(56, 25), clSilver) << "its core in the cavity";
    EXPECT_EQ(NozzlePixel(62, 25), clWhite) << "the cavity empty";
    EXPECT_EQ(F->InjStatLabel->Caption(), "");
    // The only blue in the machine is the hopper's granules: none along the screw or before it.
    for (int y = 0; y < 147; ++y)
        for (int x = 0; x < 301; ++x)
            if (y > 65 || x < 127 || x > 205) {
                // Stops at the first wrong pixel; a misplaced shape would otherwise report
                // thousands of them.
                ASSERT_NE(MachinePixel(x, y), clBlue) << x << "," << y;
            }
    // At stage 0 both points of the melt outline are (88, 25). This pins that such a shape of no
    // length leaves no blue behind, although its pen is blue.
    Show(407);
    EXPECT_EQ(Count(CloseUp(), clBlue), 0) << "stage 0 puts no melt in the sprue yet";
}

// The frames stand on both sides of each change of formula. While feeding, X is (f - 136) / 15 +
// 12 in whole numbers: frame 150 gives 14 / 15 = 0 and stays at 12, frame 151 gives 13, and frame
// 406 gives 270 / 15 = 18, so 30. While injecting, X is 437 - f, which passes the rest position by
// one pixel at frame 426 (11) before frame 427 returns to 12.
TEST_F(InjectionPage, RamPositionAtTheStrokeEnds) {
    struct Case {
        int Frame, X;
    } cases[] = {{0, 12}, {135, 12}, {150, 12}, {151, 13}, {406, 30}, {407, 30}, {416, 21}, {426, 11},
                 {427, 12}, {480, 12}, {545, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        Show(c.Frame);
        Ram r = RamOnView();
        EXPECT_EQ(r.Tip, c.X) << "the screw's tip";
        EXPECT_EQ(r.Piston, c.X) << "the piston head";
        // The flights stand at phase 0 on these frames but 150 and 151.
        if (c.Frame != 150 && c.Frame != 151) {
            // At frame 150 the flights are shifted by -14, which puts the first flight's top
            // partly left of the strip. Row 61 then gives 24 rather than 37, and subtracting 25
            // would not yield the ram's position. The test of the turning screw checks both of the
            // frames left out here.
            EXPECT_EQ(r.Screw, c.X) << "the screw";
        }
    }
}

// Comparing whole text boxes also shows that no other shape runs into a label. The place of
// "heater" depends on the font: its box ends at row 35, just above the upper heater band, so the
// expected Y is computed from the same text height.
TEST_F(InjectionPage, LabelsStandWhereTheMachineNamesThem) {
    // Each label as 8-point Arial draws it alone on white, at its place in the frame.
    TBitmap probe(1, 1);
    probe.Canvas()->Font.Name = "arial";
    probe.Canvas()->Font.SetSize(8);
    struct Label {
        const char* Text;
        int X, Y;
    } labels[] = {{"heater", 30, 35 - probe.Canvas()->TextHeight("heater")},
                  {"hydraulic", 220, 0},
                  {"system", 220, 15},
                  {"hopper", 80, 0},
                  {"motor", 255, 130}};
    // One frame from each of the three branches of DrawInjectionFrame, since each branch composes
    // the machine by its own calls.
    for (int frame : {0, 300, 545}) {
        Show(frame);
        for (const Label& l : labels) {
            SCOPED_TRACE(std::string(l.Text) + " at frame " + std::to_string(frame));
            TBitmap alone(probe.Canvas()->TextWidth(l.Text), probe.Canvas()->TextHeight(l.Text));
            // The bitmap starts with its own font, so the probe's must be copied before drawing or
            // the glyphs would not match the size measured above.
            alone.Canvas()->Font = probe.Canvas()->Font;
            alone.Canvas()->TextOut(0, 0, l.Text);
            // Guards the comparison below: if the font drew nothing, a blank label would match a
            // blank frame and the test would pass without checking anything.
            ASSERT_GT(Count(alone, clBlack), 20);
            // Columns from 301 on lie outside the machine picture, so a label that runs past its
            // right edge is compared up to the edge.
            for (int y = 0; y < alone.Height(); ++y)
                for (int x = 0; x < alone.Width() && l.X + x < 301; ++x)
                    ASSERT_EQ(MachinePixel(l.X + x, l.Y + y), alone.Canvas()->Pixel(x, y)) << x << "," << y;
        }
    }
}

// The three frames put the ram at rest (12), furthest back (30) and furthest forward (11). A
// rectangle's right and bottom bounds are exclusive: the head spans X + 220 to X + 228, so its
// black right edge is at X + 227, and the fluid, filled up to 265 by 110, ends at pixel (264,
// 109).
TEST_F(InjectionPage, ThePistonHeadAndTheFluidFollowTheRam) {
    for (int frame : {0, 406, 426}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Show(frame);
        // Taken from the picture rather than from the frame number, so this test checks the parts
        // against each other; the stroke test ties the position to the frame.
        const int x = RamOnView().Piston + 220;  // the piston head's left edge
        EXPECT_EQ(MachinePixel(x + 4, 60), clSilver) << "the piston head";
        EXPECT_EQ(MachinePixel(x + 7, 60), clBlack) << "its right edge";
        EXPECT_EQ(MachinePixel(x + 8, 60), clWhite) << "a gap before the fluid";
        EXPECT_EQ(MachinePixel(x + 9, 60), clAqua) << "the fluid behind the piston";
        EXPECT_EQ(MachinePixel(264, 109), clAqua) << "to the cylinder's corner";
        EXPECT_EQ(MachinePixel(280, 74), clAqua) << "and along the pipe";
        EXPECT_EQ(MachinePixel(280, 73), clBlack) << "the pipe's upper wall";
        EXPECT_EQ(MachinePixel(280, 76), clBlack) << "the pipe's lower wall";
    }
}

TEST_F(InjectionPage, TheScrewAndTheDriveTurnWithTheFrame) {
    // The flights creep left a pixel a frame and repeat every 15 frames; the drive's stripes move by
    // half that. At rest (from 407 on) neither moves.
    struct Case {
        // FlightTop is the first black x on row 61, or 24 where the strip's left end cuts the
        // flight off, as at frame 14. Stripe is the shift in rows, 0 to 2, because the stripes
        // repeat every 3 rows. Frame 5 has a flight shift of -5, a drive phase of 5 / 2 = 2 and so
        // a shift of 2; frame 7 has phase 3, which is back at 0.
        int Frame, FlightTop, Stripe;
    } cases[] = {{0, 37, 0},    {1, 36, 0},    {2, 35, 1},    {5, 32, 2},    {7, 30, 0},   {13, 24, 0},
                 {14, 24, 1},   {15, 37, 0},   {136, 37, 0},  {138, 35, 1},  {150, 24, 1}, {151, 38, 0},
                 {407, 55, 0},  {426, 36, 0},  {480, 37, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        Show(c.Frame);
        EXPECT_EQ(FirstOnRow(61, 17, 100, clBlack), c.FlightTop) << "the first flight's top";
        // The searches start one row below the top edges of the two drive rectangles, at 45 and
        // 105, which are black too. With no shift the first stripes are at 45 + 3 = 48 and 105 + 3
        // = 108. Column 215 runs through the middle of the drive.
        int upper = -1, lower = -1;
        for (int y = 46; y < 52 && upper < 0; ++y)
            if (MachinePixel(215, y) == clBlack) upper = y;
        for (int y = 106; y < 112 && lower < 0; ++y)
            if (MachinePixel(215, y) == clBlack) lower = y;
        EXPECT_EQ(upper, 48 - c.Stripe) << "the upper stripes move up";
        EXPECT_EQ(lower, 108 + c.Stripe) << "the lower ones down";
    }
}

// Frame 426 draws stage 2 * 19 = 38, the last one, and the cooling frames pass 38 as a constant.
// The two have to agree, or the melt would jump when injection ends.
TEST_F(InjectionPage, TheCoolingMouldIsTheFullMouldingOfFrame426) {
    Show(426);
    const std::vector<TColor> full = AllPixels(CloseUp());
    for (int f = 427; f <= 480; ++f) {
        Show(f);
        ASSERT_TRUE(AllPixels(CloseUp()) == full) << "frame " << f;
    }
}

TEST_F(InjectionPage, CaptionNamesTheStageAtEveryBoundary) {
    const char* feed = "Plastic granules are fed into the machine through a hopper";
    const char* back = "The piston is drawn back";
    const char* inject = "The piston moves forward forcing molten plastic into the mould";
    const char* cool = "The plastic cools and hardens in the mould";
    const char* open = "The mould is opened";
    const char* eject = "The moulding is ejected from the mould";
    // Holds the first and last frame of each stage, so a stage limit moved by one frame shows up
    // as a wrong caption.
    struct Case {
        int Frame;
        const char* Caption;
    } cases[] = {{0, ""},      {1, feed},    {135, feed},   {136, back},  {406, back},   {407, inject}, {426, inject},
                 {427, cool},  {480, cool},  {481, open},   {522, open},  {523, eject},  {545, eject}};
    for (const Case& c : cases) {
        Show(c.Frame);
        EXPECT_EQ(F->InjStatLabel->Caption(), c.Caption) << "frame " << c.Frame;
    }
    // Outside the frames the caption stays as it was.
    for (int f : {-1, 546, 10000}) {
        // Called directly because the bar's own range is 0..545. The last frame shown above was
        // 545, so its caption is the one that must remain.
        F->ShowInjectionStage(f);
        EXPECT_EQ(F->InjStatLabel->Caption(), eject) << "frame " << f;
    }
}

// DrawInjectionFrame returns before it touches either picture, so all 301 by 147 and 90 by 51
// marked pixels survive.
TEST_F(InjectionPage, FramesOutsideTheRangeDrawNothing) {
    Show(300);
    for (int f : {-1, 546}) {
        Mark(F->InjectPic);
        Mark(F->Nozzlepic);
        F->DrawInjectionFrame(f);
        EXPECT_EQ(Count(Machine(), clFuchsia), 301 * 147) << "machine at frame " << f;
        EXPECT_EQ(Count(CloseUp(), clFuchsia), 90 * 51) << "close-up at frame " << f;
    }
}

TEST_F(InjectionPage, EveryFrameCoversBothPictures) {
    // From -1 to 546, so that the sanitizer build sees every call the renderer makes.
    for (int f = -1; f <= 546; ++f) {
        // Both pictures are marked again for each frame; otherwise the pixels painted by the frame
        // before would hide a gap in this one.
        Mark(F->InjectPic);
        Mark(F->Nozzlepic);
        F->DrawInjectionFrame(f);
        F->ShowInjectionStage(f);
        // The two frames outside the range are called as well but draw nothing, so the marks are
        // still there and the counts below do not apply.
        if (f < 0 || f > 545) continue;
        ASSERT_EQ(Count(Machine(), clFuchsia), 0) << "machine at frame " << f;
        ASSERT_EQ(Count(CloseUp(), clFuchsia), 0) << "close-up at frame " << f;
    }
}

// Pins the order inside DrawInjectionFrame: the finished machine is copied to its paint box before
// the close-up loads its background. A failed load therefore leaves the new machine picture beside
// the old close-up.
TEST_F(InjectionPage, ABrokenPictureRaisesOutOfTheFrameAfterTheMachineIsShown) {
    // A close-up background that cannot be decoded, found before the program's own.
    static const uint8_t kBroken[] = {'B', 'M', 0, 0};
    // Static, like the bytes and the table that refer to each other, so the data stays in place
    // for as long as the table is registered.
    static const TResourceEntry kEntries[] = {{"NOZZLE", kBroken, sizeof kBroken}};
    static const TResourceTable kTable = {kEntries, 1};
    Show(300);
    Mark(F->InjectPic);
    Mark(F->Nozzlepic);
    RegisterResources(kTable);
    // A failed EXPECT_THROW lets the test go on, so the table is still unregistered below and the
    // broken picture does not stay in place for later tests.
    EXPECT_THROW(F->DrawInjectionFrame(301), EInvalidGraphic);
    UnregisterResources(kTable);
    EXPECT_EQ(Count(Machine(), clFuchsia), 0) << "the machine went on screen first";
    EXPECT_EQ(Count(CloseUp(), clFuchsia), 90 * 51) << "the close-up did not";
    // The background is loaded on each draw, so the same frame succeeds as soon as the broken
    // entry is gone.
    F->DrawInjectionFrame(301);
    EXPECT_EQ(Count(CloseUp(), clFuchsia), 0);
}

// Brushes ------------------------------------------------------------------------------------------

TEST_F(InjectionPage, PatternsFillOnlyTheirShapesAlignedToTheCanvasOrigin) {
    // The pattern repeats every 8 pixels counted from the canvas's corner, not from the shape's,
    // hence the index x % 8, y % 8. The hopper loop keeps 2 pixels inside the outline: the left
    // slope is at 127 + y, and the right one falls 35 columns in 33 rows, rounded up. Row 30 is
    // checked from x 159 to 170.
    TBitmap body, granules;
    body.LoadFromResourceName("LGBRUSH");
    granules.LoadFromResourceName("INJBRUSH");
    for (int frame : {0, 136, 426, 545}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Show(frame);
        // The machine body above and below the barrel.
        for (int y : {51, 55, 59, 91, 95, 99})
            for (int x = 1; x < 200; ++x)
                if (y > 90 || x < 160 || x > 170) {  // the hopper's throat stands in the upper part
                    ASSERT_EQ(MachinePixel(x, y), body.Canvas()->Pixel(x % 8, y % 8)) << "body at " << x << "," << y;
                }
        // The hopper's granules, inside its slopes and down its throat.
        for (int y = 2; y < 31; ++y)
            for (int x = 127 + y + 2; x < 205 - (35 * y + 32) / 33 - 2; ++x)
                ASSERT_EQ(MachinePixel(x, y), granules.Canvas()->Pixel(x % 8, y % 8)) << "hopper at " << x << "," << y;
        for (int y = 36; y < 58; ++y)
            for (int x = 161; x < 170; ++x)
                ASSERT_EQ(MachinePixel(x, y), granules.Canvas()->Pixel(x % 8, y % 8)) << "throat at " << x << "," << y;
        // Shapes drawn after a pattern carry none: the drive housing, the cylinder, the barrel and
        // the ram's rod.
        for (int y = 42; y < 108; ++y)
            for (int x = 206; x < 210; ++x)
                if (y < 70 || y > 80) {  // the rod passes through
                    // Columns 206 to 209 lie between the housing's left edge at 205 and the drive
                    // column, which is drawn from 210 on.
                    ASSERT_EQ(MachinePixel(x, y), clWhite) << "drive housing at " << x << "," << y;
                }
        // In the frames used here the screw strip ends at x 178 at the latest, so from 180 on the
        // barrel's own white is visible above and below the rod.
        for (int x = 180; x < 200; ++x) {
            ASSERT_EQ(MachinePixel(x, 63), clWhite) << "barrel at " << x;
            ASSERT_EQ(MachinePixel(x, 88), clWhite) << "barrel at " << x;
        }
        // The rod begins at X + 166 with a black edge, so its yellow starts one pixel later. The
        // check ends before 205 because the drive column is painted over the rod further right.
        const int rod = RamOnView().Tip + 167;
        for (int y = 71; y < 80; ++y)
            for (int x = rod; x < std::min(rod + 52, 205); ++x)
                ASSERT_EQ(MachinePixel(x, y), clYellow) << "rod at " << x << "," << y;
    }
}

// Buttons ------------------------------------------------------------------------------------------

TEST_F(InjectionPage, EachButtonPlaysItsStage) {
    // The last number counts the passes of the message queue, one for each frame played. Starting
    // at 300 takes 246 passes but shows 245 frames, because frame 300 is already on view and is
    // not drawn again.
    std::vector<TButtonRun> cases = {
        {"feed", &TMainFrm::FeedBtn, 500, 1, Frames(0, 406), 406, 407},
        {"inject", &TMainFrm::SpeedButton1, 0, 1, Frames(407, 426), 426, 20},
        {"open", &TMainFrm::InjOpenMoldBtn, 0, 1, Frames(481, 545), 545, 65},
        {"start in the middle", &TMainFrm::AllBtn, 300, 1, Frames(301, 545), 545, 246},  // 300 is on view
        {"start on the last frame", &TMainFrm::AllBtn, 545, 1, Frames(0, 545), 545, 546},
        {"feed by 5", &TMainFrm::FeedBtn, 500, 5, Frames(0, 405, 5), 406, 82},
        {"open by 5", &TMainFrm::InjOpenMoldBtn, 0, 5, Frames(481, 541, 5), 545, 13},
        {"inject by 5", &TMainFrm::SpeedButton1, 0, 5, Frames(407, 422, 5), 426, 4},
    };
    // With a step of 5 the run does not land on its last frame: 405 + 5 goes beyond 406, 541 + 5
    // beyond 545 and 422 + 5 beyond 426. The run then sets the final frame without a further pass,
    // so it appears in Shown but not in the count. The indexes refer to rows of the table above
    // and must follow any reordering.
    cases[5].Shown.push_back(406);
    cases[6].Shown.push_back(545);
    cases[7].Shown.push_back(426);
    ExpectRuns(cases);
}

TEST_F(InjectionPage, CommandsInsideARun) {
    // Each runs during the given pass of the queue of a run; the n-th frame the run plays is followed
    // by pass n (a start from the frame on view plays that frame first, without drawing it).
    struct Case {
        const char* Name;
        TSpeedButton* TMainFrm::*Button;
        // From is the frame the bar is parked on before the button is pressed, and Pass counts
        // from 1. In the stop case, pass 50 follows frame 49, because the run begins at frame 0.
        int From, Pass;
        std::function<void(InjectionPage&)> Command;
        int Final;
        std::vector<int> Shown;
    } cases[] = {
        {"stop during feed keeps the frame", &TMainFrm::FeedBtn, 500, 50,
         [](InjectionPage& t) { Press(t.F->InjectStopBtn); }, 49, Frames(0, 49)},
        {"reset during inject shows frame 0", &TMainFrm::SpeedButton1, 100, 5,
         [](InjectionPage& t) { Press(t.F->ResetBtn); }, 0, Frames(407, 411)},
        {"reset on frame 0 draws nothing but stops", &TMainFrm::FeedBtn, 500, 1,
         [](InjectionPage& t) { Press(t.F->ResetBtn); }, 0, {0}},
        {"feed inside start plays to 406 and ends both", &TMainFrm::AllBtn, 300, 5,
         [](InjectionPage& t) { Press(t.F->FeedBtn); }, 406, Frames(301, 304)},
        {"open inside inject ends both at 545", &TMainFrm::SpeedButton1, 0, 3,
         [](InjectionPage& t) { Press(t.F->InjOpenMoldBtn); }, 545, Frames(407, 409)},
    };
    // The frames a command adds come after those of the interrupted run. In the last two cases the
    // inner run plays to its end and the outer one does not resume, so no frames of the outer run
    // follow. These indexes depend on the table's order too.
    cases[1].Shown.push_back(0);
    for (int f : Frames(0, 406)) cases[3].Shown.push_back(f);
    for (int f : Frames(481, 545)) cases[4].Shown.push_back(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Park(c.From);
        FrameStep = 1;
        // The command holds references to this loop's case and to the fixture. That works because
        // it runs inside the Press below, while both still exist.
        Script = {{c.Pass, [&] { c.Command(*this); }}};
        Press(F->*c.Button);
        EXPECT_EQ(Shown, c.Shown);
        EXPECT_EQ(Bar->Position(), c.Final);
        // The flag must be back at True32 after any ending, since the paint handler redraws
        // nothing while it is False32.
        EXPECT_EQ(StopAnimation, True32);
    }
}

TEST_F(InjectionPage, RepaintsRedrawBothPicturesOnlyWhileNoRunPlays) {
    Park(300);
    int duringMachine = -1, duringCloseUp = -1;
    // In a run started from 300, pass 5 comes when frame 304 is on view. The marks are counted
    // inside the pass, before the run can draw another frame over them, and the stop button then
    // ends the run at 304.
    Script[5] = [&] {
        Mark(F->InjectPic);
        Mark(F->Nozzlepic);
        Uncover();
        duringMachine = Count(Machine(), clFuchsia);
        duringCloseUp = Count(CloseUp(), clFuchsia);
        Press(F->InjectStopBtn);
    };
    Press(F->AllBtn);
    EXPECT_EQ(duringMachine, 301 * 147) << "the machine waits for the run's next frame";
    EXPECT_EQ(duringCloseUp, 90 * 51) << "so does the close-up";
    // The pictures compared at the end are those of frame 304, so the test cannot go on if the run
    // stopped elsewhere.
    ASSERT_EQ(Bar->Position(), 304);
    Mark(F->InjectPic);
    Mark(F->Nozzlepic);
    Uncover();
    EXPECT_EQ(Count(Machine(), clFuchsia), 0);
    EXPECT_EQ(Count(CloseUp(), clFuchsia), 0);
    const std::vector<TColor> machine = AllPixels(Machine()), closeUp = AllPixels(CloseUp());
    // Draws the same frame through the bar. Equal pixels mean that the repaint used the bar's
    // position and not some other frame.
    Show(304);
    EXPECT_TRUE(AllPixels(Machine()) == machine) << "frame 304 on view again";
    EXPECT_TRUE(AllPixels(CloseUp()) == closeUp);
}

// Shows that a picture depends on the frame number alone and not on the frames drawn before it.
// The list takes the frames around each change of stage and around the 15-frame period of the
// screw.
TEST_F(InjectionPage, DraggingToAFrameShowsWhatPlayingReachesThere) {
    const std::vector<int> frames = {1, 14, 15, 135, 136, 150, 151, 300, 406, 407, 408, 419, 420, 425,
                                     426, 427, 480, 481, 500, 522, 523, 530, 544};
    std::map<int, std::pair<std::vector<TColor>, std::vector<TColor>>> played;
    Park(545);
    // Runs during the message passes of the run, when the frame at the bar's position has just
    // been drawn. Parked on the last frame, the start button plays from 0, so all the listed
    // frames go by.
    Application->ProcessMessagesHook = [&] {
        int f = Bar->Position();
        if (std::find(frames.begin(), frames.end(), f) != frames.end()) played[f] = {AllPixels(Machine()), AllPixels(CloseUp())};
    };
    Press(F->AllBtn);
    // Without this a frame that never came by would have no entry in the map and would go
    // unchecked in the loop below.
    ASSERT_EQ(played.size(), frames.size());
    played[545] = {AllPixels(Machine()), AllPixels(CloseUp())};
    for (auto& [f, pictures] : played) {
        // Setting a Qt scroll bar to the value it already has signals nothing, so the thumb goes
        // to a distant frame first: 300, or 0 when 300 itself is tested.
        Bar->Bar()->setValue(f == 300 ? 0 : 300);  // as a user drags the thumb
        Bar->Bar()->setValue(f);
        ASSERT_EQ(Bar->Position(), f);
        EXPECT_TRUE(AllPixels(Machine()) == pictures.first) << "machine at frame " << f;
        EXPECT_TRUE(AllPixels(CloseUp()) == pictures.second) << "close-up at frame " << f;
    }
}

// The page as a user meets it ---------------------------------------------------------------------

TEST_F(InjectionPageUnchosen, ChoosingTheTopicShowsFrameZeroAndAClickOnTheDisabledPageDoesNothing) {
    EXPECT_EQ(F->InjStatLabel->Caption(), "") << "cleared when the window was made";
    // The tab strip, clicked as a user does.
    ClickTopicTab(1);
    ASSERT_EQ(CurrentProcess, pcInject);
    ASSERT_EQ(F->MainPC->ActivePage(), F->Tabs[2]);
    F->Tabs[2]->Widget()->grab();
    const std::vector<TColor> machine = AllPixels(Machine()), closeUp = AllPixels(CloseUp());
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(F->InjStatLabel->Caption(), "");
    // Frame 0 is drawn directly and compared with what choosing the topic left on view, which
    // shows that the pictures were already there without the bar being moved.
    F->DrawInjectionFrame(0);
    EXPECT_TRUE(AllPixels(Machine()) == machine) << "the machine at frame 0";
    EXPECT_TRUE(AllPixels(CloseUp()) == closeUp) << "the close-up at frame 0";

    // The start button under the mouse: the page is disabled, so nothing plays.
    ASSERT_FALSE(F->Tabs[2]->Enabled());
    // Choosing the topic may have left entries in these records, so they are emptied to make the
    // checks below speak of the two clicks alone.
    Shown.clear();
    Pumps = 0;
    for (TSpeedButton* b : {F->AllBtn, F->FeedBtn}) {
        QWidget* w = b->Widget();
        QPointF in(b->Width() / 2, b->Height() / 2);
        // Real mouse events are sent instead of calling the click handler, because Qt drops them
        // for a widget whose parent is disabled, and that is the behaviour under test.
        QMouseEvent press(QEvent::MouseButtonPress, in, w->mapToGlobal(in), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        // On release the left button is the one that changed, but it is no longer among those held
        // down, hence NoButton as the second button argument.
        QMouseEvent release(QEvent::MouseButtonRelease, in, w->mapToGlobal(in), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Pumps, 0);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(StopAnimation, True32);
    EXPECT_EQ(F->InjStatLabel->Caption(), "");
}

TEST_F(InjectionPage, PageIsLaidOutWithItsControls) {
    // The picture sizes, 301 by 147 and 90 by 51, return as pixel counts in the tests that mark
    // the paint boxes, and the close-up's size equals that of the NOZZLE bitmap drawn into it.
    const std::vector<TPlace> places = {
        {F->InjectPnl, F->Tabs[2], Bounds(3, 3, 418, 197), nullptr, ""},
        {F->InjectPic, F->InjectPnl, Bounds(93, 36, 301, 147), nullptr, ""},
        {F->Nozzlepic, F->InjectPnl, Bounds(3, 86, 90, 51), nullptr, ""},
        {F->InjStatLabel, F->Tabs[2], Bounds(5, 205, 412, 16), "", ""},
        {F->InjectProgHsb, F->Tabs[2], Bounds(5, 242, 366, 15), "",
         "scroll frames|Use the scroll bar to scroll through the animation a frame at a time"},
        {F->ResetBtn, F->Tabs[2], Bounds(5, 268, 60, 45), "reset", "Reset to start of process"},
        {F->FeedBtn, F->Tabs[2], Bounds(67, 268, 60, 45), "feed", "Feed the plastic to the melt pool"},
        {F->SpeedButton1, F->Tabs[2], Bounds(128, 268, 60, 45), "inject", "Inject the molten plastic into the mould"},
        {F->InjOpenMoldBtn, F->Tabs[2], Bounds(190, 268, 60, 45), "open", ""},
        {F->AllBtn, F->Tabs[2], Bounds(251, 268, 60, 45), "start", "start|Start the animation from the current position."},
        {F->InjectStopBtn, F->Tabs[2], Bounds(313, 268, 60, 45), "stop", "stop|Stop the animation"},
    };
    ExpectPlaces(places);
    for (const TPlace& p : places) EXPECT_EQ(p.Control->Tag, 0) << p.Control->Name;
    for (TSpeedButton* b : {F->ResetBtn, F->FeedBtn, F->SpeedButton1, F->InjOpenMoldBtn, F->AllBtn, F->InjectStopBtn}) {
        EXPECT_TRUE(b->ShowHint()) << b->Name;
        EXPECT_EQ(b->Layout, blGlyphTop) << b->Name;
        // The stop button's bitmap holds two 16-pixel images side by side, so its width and
        // NumGlyphs belong together; the other buttons have a single image.
        EXPECT_EQ(b->Glyph().Width(), b == F->InjectStopBtn ? 32 : 16) << b->Name;
        EXPECT_EQ(b->NumGlyphs, b == F->InjectStopBtn ? 2 : 1) << b->Name;
    }
    EXPECT_EQ(F->Tabs[2]->Caption(), "Injection moulding");
    EXPECT_FALSE(F->Tabs[2]->Enabled());
    EXPECT_FALSE(F->Tabs[2]->TabVisible);
    EXPECT_EQ(F->InjectPnl->Color(), clWhite);
    EXPECT_EQ(F->InjectPnl->BevelInner, bvLowered);
    EXPECT_EQ(F->InjectPnl->BorderStyle, bsSingle);
    EXPECT_EQ(F->Label3->Parent(), F->InjectPnl);
    EXPECT_EQ(F->Label3->BoundsRect().Left, 46);
    EXPECT_EQ(F->Label3->BoundsRect().Top, 138);
    EXPECT_EQ(F->Label3->Caption(), "mould");
    EXPECT_EQ(F->Label3->Font.Height, -11);
    EXPECT_EQ(F->InjStatLabel->Alignment, taCenter);
    EXPECT_FALSE(F->InjStatLabel->AutoSize);
    EXPECT_EQ(F->InjStatLabel->Font.Height, -13);
    EXPECT_EQ(F->InjStatLabel->Font.Style, fsBold);
    EXPECT_EQ(F->InjStatLabel->Font.Name, "Arial");
    EXPECT_EQ(Bar->Min(), 0);
    // Equals the last frame that DrawInjectionFrame accepts. With a larger maximum the end of the
    // bar would leave the pictures unchanged.
    EXPECT_EQ(Bar->Max(), 545);
    EXPECT_EQ(Bar->SmallChange(), 1);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    EXPECT_TRUE(Bar->ShowHint());
    // The close-up touches the machine: its right edge on the machine's left, its sprue row level
    // with the machine's nozzle.
    EXPECT_EQ(F->Nozzlepic->Left() + F->Nozzlepic->Width(), F->InjectPic->Left());
    // The sprue is row 25 of the close-up and the nozzle's axis is row 75 of the machine: 86 + 25
    // and 36 + 75 both give 111.
    EXPECT_EQ(F->Nozzlepic->Top() + 25, F->InjectPic->Top() + 75);
}

// Artwork ------------------------------------------------------------------------------------------

TEST_F(InjectionPage, ArtworkHasItsSizesDepthAndThePixelsTheRendererUses) {
    // GRADFILL has to be as wide as the 154-pixel strip in DrawInjectionScrew, and its 4 rows are
    // the height of the plastic copied above and below the root. The brushes are 8 by 8, the
    // period the pattern test assumes.
    struct Size {
        const char* Name;
        int Width, Height;
    } sizes[] = {{"LGBRUSH", 8, 8}, {"INJBRUSH", 8, 8}, {"GRADFILL", 154, 4}, {"NOZZLE", 90, 51}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.Name);
        TBitmap b;
        b.LoadFromResourceName(s.Name);
        EXPECT_EQ(b.Width(), s.Width);
        EXPECT_EQ(b.Height(), s.Height);
        EXPECT_EQ(b.PixelFormat, pf4bit);
        EXPECT_EQ(b.Palette.size(), 16u);
    }
    TBitmap lg, inj, grad, nozzle;
    lg.LoadFromResourceName("LGBRUSH");
    inj.LoadFromResourceName("INJBRUSH");
    grad.LoadFromResourceName("GRADFILL");
    nozzle.LoadFromResourceName("NOZZLE");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(lg.Canvas()->Pixel(x, y), (x + y) % 2 ? clWhite : clSilver) << x << "," << y;
    EXPECT_EQ(Count(inj, clBlue), 24);
    EXPECT_EQ(Count(inj, clWhite), 40);
    // The strip: solid at the nozzle end, thinning towards the hopper, white at the far end.
    int previous = 4 * 16;
    // Counts blue in blocks of 16 columns, since single columns of a dotted pattern need not fall
    // evenly. The last block has 10 columns and at most 40 pixels, which still fits a count that
    // may only stay level or fall.
    for (int x0 = 0; x0 < 154; x0 += 16) {
        int blue = 0;
        for (int x = x0; x < std::min(x0 + 16, 154); ++x)
            for (int y = 0; y < 4; ++y) {
                TColor c = grad.Canvas()->Pixel(x, y);
                ASSERT_TRUE(c == clBlue || c == clWhite) << x << "," << y;
                blue += c == clBlue;
            }
        if (x0 == 0) {
            EXPECT_EQ(blue, 64) << "solid at the left end";
        }
        EXPECT_LE(blue, previous) << "columns " << x0;
        previous = blue;
    }
    for (int y = 0; y < 4; ++y) EXPECT_EQ(grad.Canvas()->Pixel(153, y), clWhite);
    // The close-up's background: the renderer's melt and moulding land on white, its ejector
    // bars on the picture's own.
    auto px = [&](int x, int y) { return nozzle.Canvas()->Pixel(x, y); };
    // The moving half travels between x 0 and 41, and its flange is 10 pixels wide. The background
    // has to be white there, because nothing else clears the place the half has left.
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 51; ++x) ASSERT_EQ(px(x, y), clWhite) << "room for the moving half at " << x << "," << y;
    // This area and the next hold the moulding at its place in the closed mould: x 52 to 64, with
    // the back wall in the last columns.
    for (int y = 6; y <= 44; ++y)
        for (int x = 52; x <= 60; ++x) ASSERT_EQ(px(x, y), clWhite) << "cavity at " << x << "," << y;
    for (int y = 10; y <= 40; ++y)
        for (int x = 61; x <= 64; ++x) ASSERT_EQ(px(x, y), clWhite) << "cavity's back at " << x << "," << y;
    for (int x = 61; x <= 89; ++x) ASSERT_EQ(px(x, 25), clWhite) << "sprue at " << x;
    // The melt runs along the sprue as a line one pixel high, on row 25, so the walls sit directly
    // above and below it.
    for (int x = 66; x <= 89; ++x) {
        EXPECT_EQ(px(x, 24), clBlack) << "sprue wall at " << x;
        EXPECT_EQ(px(x, 26), clBlack) << "sprue wall at " << x;
    }
    // The picture's own bars cover columns 65 to 75 and 4 rows each, just what DrawNozzleView
    // draws for a moulding at 52. DrawNozzleFill draws no bars, so the two have to match or the
    // bars would jump between injecting and opening.
    for (int top : {11, 36}) {
        for (int x = 65; x <= 75; ++x) {
            EXPECT_EQ(px(x, top), clBlack) << "bar outline at " << x;
            EXPECT_EQ(px(x, top + 3), clBlack) << "bar outline at " << x;
        }
        for (int x = 66; x <= 74; ++x)
            for (int y = top + 1; y <= top + 2; ++y) EXPECT_EQ(px(x, y), clLime) << "bar at " << x << "," << y;
        EXPECT_EQ(px(76, top + 1), clSilver) << "the bar ends at 75";
    }
    for (int y : {0, 50})
        for (int x = 51; x <= 89; ++x) EXPECT_EQ(px(x, y), clBlack) << "outline at " << x << "," << y;
    for (int y = 1; y <= 4; ++y) {
        EXPECT_EQ(px(51, y), clBlack) << "the upper flange's face";
        EXPECT_EQ(px(55, y), clSilver) << "the upper flange";
        // The mould is symmetrical about row 25, so row 50 - y mirrors row y.
        EXPECT_EQ(px(51, 50 - y), clBlack) << "the lower flange's face";
        EXPECT_EQ(px(55, 50 - y), clSilver) << "the lower flange";
    }
    for (int y = 11; y <= 39; ++y)
        if (y != 25) {
            // Row 25 is left out because the sprue enters the cavity there and has to stay white.
            EXPECT_EQ(px(65, y), clBlack) << "the cavity's back wall at row " << y;
        }
    for (int x = 81; x <= 89; ++x)
        for (int y = 1; y <= 49; ++y)
            if (y < 24 || y > 26) {
                EXPECT_TRUE(px(x, y) == clSilver || px(x, y) == clWhite) << "hatching at " << x << "," << y;
            }
}

}  // namespace
