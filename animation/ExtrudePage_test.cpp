/*
 * Checks the extrusion page pixel by pixel while driving it through its scroll bar, its start and
 * stop buttons and the page control. ExtrusionFrames puts a frame on view and reads the machine
 * and pipe buffers. The tests then compare single pixels with expected colours, or whole regions
 * of two frames with each other. Many expected numbers repeat coordinates of the drawing code,
 * such as the strip's place at (36, 78), so moving a part there means changing them here too.
 */
#include <QWidget>

#include "PageFixture.h"

namespace {

// The pellet tiles' rows: O the caps, E the shoulders, M the middle of the pellet.
const char* const kCycle[7] = {"WWKKKKWW", "WKBBBBKW", "KBBBBBBK", "KBBBBBBK", "KBBBBBBK", "KBBBBBBK", "WKBBBBKW"};

// Any letter other than W and K counts as blue, so a mistyped letter in a tile row passes as
// pellet.
TColor Ink(char c) { return c == 'W' ? clWhite : c == 'K' ? clBlack : clBlue; }

// The colour of pellet tile 10 + k at (x, y) of a canvas it is laid on from the origin.
TColor TileColour(int k, int x, int y) { return Ink(kCycle[((y % 8 - k) % 7 + 7) % 7][x % 8]); }

// The barrel strip lies at (36, 78) in the frame.
constexpr int kStripX = 36, kStripY = 78;

// The frame's pixels in a rectangle, to compare two frames.
std::vector<TColor> Region(const TBitmap& b, int x1, int y1, int x2, int y2) {
    // The right and bottom bounds are exclusive and pixels go in row by row, so two results can be
    // compared only for regions of the same shape.
    std::vector<TColor> v;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) v.push_back(b.Canvas()->Pixel(x, y));
    return v;
}

std::vector<TColor> Pixels(const TBitmap& b) { return Region(b, 0, 0, b.Width(), b.Height()); }

struct ExtrusionFrames : ExtrusionPage {
    const TBitmap& Machine() const { return F->ExPic->Buffer(); }
    // Shows frame f the way the bar does.
    void Show(int f) {
        // Goes to another position first, so that setting f is a real change and redraws even when
        // the bar already stood at f.
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    TColor Strip(int x, int y) const { return MachinePixel(kStripX + x, kStripY + y); }
    // The hopper holds the pellets of tile k up to the surface at row level (centre columns).
    void ExpectHopper(int frame, int level, int k) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Show(frame);
        // Columns 218 to 227 lie inside the throat, which runs from x 216 to 230, so they hold
        // pellets at every level tested. The rows stop at 78, where the barrel strip begins.
        for (int x = 218; x < 228; ++x) {
            if (level > 0) {
                EXPECT_EQ(MachinePixel(x, level - 1), clWhite) << "above the surface, x " << x;
            }
            for (int y = level; y < std::min(level + 8, 78); ++y)
                ASSERT_EQ(MachinePixel(x, y), TileColour(k, x, y)) << x << "," << y;
        }
    }
};

TEST_F(ExtrusionFrames, PelletTilesAreTheSevenRowCycleOneRowLowerEachTile) {
    // Tiles 10 and 11 are spelled out so that they do not depend on TileColour. The later tiles
    // are checked against its formula, which the hopper test uses too.
    const char* tile10[8] = {"WWKKKKWW", "WKBBBBKW", "KBBBBBBK", "KBBBBBBK", "KBBBBBBK", "KBBBBBBK", "WKBBBBKW", "WWKKKKWW"};
    const char* tile11[8] = {"WKBBBBKW", "WWKKKKWW", "WKBBBBKW", "KBBBBBBK", "KBBBBBBK", "KBBBBBBK", "KBBBBBBK", "WKBBBBKW"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("tile " + std::to_string(10 + k));
        TBitmap tile;
        tile.LoadFromResourceID(10 + k);
        ASSERT_EQ(tile.Width(), 8);
        ASSERT_EQ(tile.Height(), 8);
        EXPECT_EQ(tile.PixelFormat, pf4bit);
        EXPECT_EQ(tile.Palette.size(), 16u);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                TColor want = k == 0 ? Ink(tile10[y][x]) : k == 1 ? Ink(tile11[y][x]) : TileColour(k, x, y);
                ASSERT_EQ(tile.Canvas()->Pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(ExtrusionFrames, EdgeFramesShowTheirStage) {
    // A stage is the N given to DrawExtrudate, the frame less 179. At frame 213 N is 34, so the
    // melt ends in a black outline at x 2. One frame later the end is at x 1 and x 2 has turned
    // blue. The strip probes use rows above and below the screw's root and keep clear of the
    // flights, so they show the pellets, cover or melt behind.
    struct Probe {
        int Frame, X, Y;
        TColor Colour;
        const char* What;
    } probes[] = {
        {0, 24, 95, clWhite, "empty die"},
        {0, kStripX + 165, kStripY + 2, clWhite, "cover over the barrel"},
        {0, kStripX + 178, kStripY + 32, clWhite, "cover up to strip x 178"},
        {0, kStripX + 179, kStripY + 32, clBlue, "pellets from strip x 179"},
        {0, kStripX + 185, kStripY + 3, clBlue, "pellets under the throat"},
        {178, kStripX + 0, kStripY + 2, clWhite, "melt not yet at the die end"},
        {179, kStripX + 0, kStripY + 2, clBlue, "melt from strip x 0"},
        {179, kStripX + 14, kStripY + 2, clBlue, "melt in the barrel"},
        {179, kStripX + 95, kStripY + 2, clBlue, "melt up to strip x 100"},
        {179, 24, 95, clWhite, "die still empty"},
        {179, 35, 80, clWhite, "nothing in the die yet"},
        {180, 35, 80, clBlack, "stage 1: a wedge one pixel into the die"},
        {180, 34, 80, clWhite, "only one pixel"},
        {180, 24, 95, clWhite, "die still empty"},
        {213, 2, 84, clBlack, "stage 34 ends at x 2"},
        {214, 2, 84, clBlue, "stage 35: the upper arm near the mouth"},
        {214, 4, 107, clBlue, "stage 35: the lower arm near the mouth"},
        {214, 1, 84, clBlack, "the arm's end"},
        {215, 24, 95, clBlue, "the die full of melt"},
        {215, 5, 85, clBlue, "the lips full of melt"},
        {1413, 24, 95, clBlue, "the die full of melt"},
    };
    for (const Probe& p : probes) {
        Show(p.Frame);
        EXPECT_EQ(MachinePixel(p.X, p.Y), p.Colour) << "frame " << p.Frame << " at " << p.X << "," << p.Y << ": " << p.What;
    }
}

TEST_F(ExtrusionFrames, PipeGrowsFromTheDieAndRestartsEvery150Frames) {
    struct Case {
        int Frame, Length;
    } cases[] = {{0, 0}, {214, 0}, {215, 1}, {217, 3}, {265, 51}, {363, 149}, {364, 0}, {365, 1}, {1413, 149}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        Show(c.Frame);
        // The strip is 120 wide, the box 118: the pipe's left end is at 120 - length.
        const int left = 120 - c.Length;
        // Lengths 1 and 2 lie in the two hidden columns, so frame 217 with length 3 is the first
        // to show an edge, at x 117. At length 149 the left end is at -29, off the strip, and the
        // walls show no end line.
        for (int x = 0; x < 118; ++x) {
            TColor wall = x < left ? clWhite : x == left ? clBlack : clBlue;
            ASSERT_EQ(PipePixel(x, 1), wall) << "upper wall, x " << x;
            ASSERT_EQ(PipePixel(x, 26), wall) << "lower wall, x " << x;
            ASSERT_EQ(PipePixel(x, 12), clWhite) << "the bore, x " << x;
            ASSERT_EQ(PipePixel(x, 0), x < left ? clWhite : clBlack) << "outline, x " << x;
        }
    }
}

TEST_F(ExtrusionFrames, HopperSinksOnePixelAndTakesTheNextTileEvery20Frames) {
    // Frame 0: full, surface at row 0 across the whole hopper, tile 10.
    Show(0);
    // Columns 193 to 252 keep clear of the body's black outline at both walls of the hopper.
    for (int y = 0; y < 8; ++y)
        for (int x = 193; x < 253; ++x) ASSERT_EQ(MachinePixel(x, y), TileColour(0, x, y)) << x << "," << y;
    // Levels in each of the three shapes of the fill and across their borders.
    for (int k : {0, 5, 40, 41, 65, 66, 69}) {
        ExpectHopper(20 * k, k, k % 6);
        ExpectHopper(20 * k + 19, k, k % 6);
        ExpectHopper(20 * k + 20, k + 1, (k + 1) % 6);
        Show(20 * k);
        // The region stops short of column 250 and row 78, because the drive's teeth and the
        // barrel strip change within the 20 frames.
        std::vector<TColor> first = Region(Machine(), 186, 0, 245, 78);
        Show(20 * k + 19);
        EXPECT_EQ(Region(Machine(), 186, 0, 245, 78), first) << "frames " << 20 * k << " and " << 20 * k + 19;
    }
    // The last frame: level 70 in the throat, tile 14.
    ExpectHopper(1413, 70, 4);
    EXPECT_EQ(MachinePixel(222, 69), clWhite);
}

TEST_F(ExtrusionFrames, RotationMarkClimbsTheFlightsWhileTheyTurnOnePitch) {
    // Frames 20 and 21: phase 20 and phase 0 put the flights in the same places.
    Show(20);
    // Rows 7 to 29 leave out the mark, which is at row 0 or 35 in these frames, and the cover's
    // edge, which moves by one column between them.
    std::vector<TColor> screw = Region(Machine(), kStripX, kStripY + 7, kStripX + 200, kStripY + 30);
    Show(21);
    EXPECT_EQ(Region(Machine(), kStripX, kStripY + 7, kStripX + 200, kStripY + 30), screw);
    // For the flight standing at strip x 40 in both: the mark at its top (phase 20) or its foot
    // (phase 0), and none half way up.
    for (int frame : {20, 21}) {
        Show(frame);
        for (int dx = 0; dx < 4; ++dx) {
            // The foot is 3 and the top 13 columns right of the flight's X. LineTo leaves out its
            // end point, so the mark is four pixels long.
            int y = frame == 20 ? 0 : 35, x = 40 + (frame == 20 ? 13 : 3) + dx;
            EXPECT_EQ(Strip(x, y), clBlack) << frame << ": mark at " << x << "," << y;
        }
        // The mark would begin at x 50 in row 10 and at x 47 in row 22. Both checks start one
        // column further in, since the flight's own black outline passes through that first
        // column.
        for (int x = 51; x <= 53; ++x) EXPECT_EQ(Strip(x, 10), clYellow) << frame << ": no mark at row 10";
        for (int x = 48; x <= 50; ++x) EXPECT_EQ(Strip(x, 22), clYellow) << frame << ": no mark at row 22";
    }
    // Phase 10 (frame 10) puts it at offset 7, height 10; phase 5 (frame 215) at offset 4, height 22.
    struct Case {
        int Frame, FlightX, Offset, Height;
    } cases[] = {{10, 50, 7, 10}, {215, 55, 4, 22}};
    // Frame 215 has phase 215 % 21 = 5, so the flight is at 60 - 5 = 55. The height is 35 - 13.4,
    // rounded to 22, and the offset 10 * 13 / 35, rounded to 4.
    for (const Case& c : cases) {
        Show(c.Frame);
        for (int dx = 0; dx < 4; ++dx) {
            int x = c.FlightX + 3 + c.Offset + dx;
            EXPECT_EQ(Strip(x, c.Height), clBlack) << "frame " << c.Frame << " x " << x;
        }
    }
}

TEST_F(ExtrusionFrames, DraggingToAFrameShowsWhatPlayingReachesThere) {
    // The list takes both sides of each change: the phase wrap at 21, the melt at 180, the full
    // die at 215 and the pipe's restart at 364.
    const std::vector<int> frames = {1, 20, 21, 179, 180, 214, 215, 363, 364, 700, 1412};
    std::map<int, std::pair<std::vector<TColor>, std::vector<TColor>>> played;
    Park(0);
    // Copies both pictures while the run is under way, at the moment the bar stands on a listed
    // frame.
    Application->ProcessMessagesHook = [&] {
        int f = Bar->Position();
        if (std::find(frames.begin(), frames.end(), f) != frames.end())
            played[f] = {Pixels(F->ExPic->Buffer()), Pixels(F->PipePic->Buffer())};
    };
    Press(F->ExStartBtn);
    // Stops here if the run skipped a listed frame, since the loop below compares only what was
    // recorded.
    ASSERT_EQ(played.size(), frames.size());
    // The last frame is taken from the buffers once the run has ended, so it is not in the list.
    played[1413] = {Pixels(F->ExPic->Buffer()), Pixels(F->PipePic->Buffer())};
    for (auto& [f, pictures] : played) {
        // A Qt slider signals only a changed value, so the thumb first goes elsewhere: to 700, or
        // to 0 when 700 is the frame under test.
        Bar->Bar()->setValue(f == 700 ? 0 : 700);  // as a user drags the thumb
        Bar->Bar()->setValue(f);
        ASSERT_EQ(Bar->Position(), f);
        // Comparing inside EXPECT_TRUE keeps the pixel lists out of the failure message, which
        // names the frame instead.
        EXPECT_TRUE(Pixels(F->ExPic->Buffer()) == pictures.first) << "machine at frame " << f;
        EXPECT_TRUE(Pixels(F->PipePic->Buffer()) == pictures.second) << "pipe at frame " << f;
    }
}

TEST_F(ExtrusionFrames, RepaintsDrawTheMachineOnlyWhileNoRunPlays) {
    // Floods both buffers with a colour the page does not draw with, so a pixel that still has it
    // was not repainted.
    auto mark = [&] {
        for (TPaintBox* b : {F->ExPic, F->PipePic}) {
            b->Buffer().Canvas()->Brush.SetColor(clFuchsia);
            b->Buffer().Canvas()->FillRect(0, 0, b->Width(), b->Height());
        }
    };
    // Covering and uncovering the page: the page control shows another page and comes back.
    auto uncover = [&] {
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[1]);
        // Rendering the tab with grab runs the pending paint handlers at once, without waiting for
        // the event loop.
        F->Tabs[1]->Widget()->grab();
    };
    Park(300);
    // The start values differ from both expected colours, so the test fails if the script does not
    // run.
    TColor duringMachine = clNone, duringPipe = clNone;
    Script[5] = [&] {
        mark();
        uncover();
        duringMachine = MachinePixel(0, 0);
        duringPipe = PipePixel(0, 12);
        // Stopping from inside the run lets Press return. ExPicPaint draws again once
        // StopAnimation is set.
        F->ExStopBtnClick(F->ExStopBtn);
    };
    Press(F->ExStartBtn);
    EXPECT_EQ(duringMachine, clFuchsia) << "the machine waits for the run's next frame";
    EXPECT_EQ(duringPipe, clWhite) << "the pipe strip always redraws";
    mark();
    uncover();
    EXPECT_EQ(MachinePixel(0, 0), clWhite);
    EXPECT_EQ(MachinePixel(24, 95), clBlue) << "frame 304 on view again";
    EXPECT_EQ(PipePixel(0, 12), clWhite);
    // At frame 304 the pipe is 90 long and starts at x 30, so column 117 is inside its wall.
    EXPECT_EQ(PipePixel(117, 1), clBlue);
}

TEST_F(ExtrusionFrames, PageIsLaidOutWithItsControls) {
    // PipePic ends at x 120, where ExPic begins, and its top lies 81 rows below that of ExPic. The
    // pipe's walls, at rows 0 and 25 of the strip, so meet the die's openings at machine rows 81
    // and 106. Moving one box without the other would break the join.
    const std::vector<TPlace> places = {
        {F->ExResetBtn, F->Tabs[1], Bounds(4, 264, 55, 45), "reset", "Reset to start of process"},
        {F->ExStartBtn, F->Tabs[1], Bounds(60, 264, 55, 45), "start", "start|Start extrusion process"},
        {F->ExStopBtn, F->Tabs[1], Bounds(116, 264, 55, 45), "stop", "stop|Stop the animation"},
        {F->ExtrudePnl, F->Tabs[1], Bounds(4, 3, 418, 219), "ExtrudePnl", ""},
        {F->ExPic, F->ExtrudePnl, Bounds(120, 32, 260, 140), "", ""},
        {F->PipePic, F->ExtrudePnl, Bounds(2, 113, 118, 30), "", ""},
        {F->Image1, F->ExtrudePnl, Bounds(381, 144, 30, 40), "", ""},
        {F->Image2, F->ExtrudePnl, Bounds(65, 42, 53, 69), "", ""},
        {F->Image4, F->ExtrudePnl, Bounds(74, 145, 44, 38), "", ""},
        {F->ExtrudeHsb, F->Tabs[1], Bounds(6, 234, 172, 15), "",
         "scroll frames|Use the scroll bar to scroll through the animation a frame at a time"},
    };
    ExpectPlaces(places);
    EXPECT_EQ(F->Label11->Caption(), "heater");
    EXPECT_EQ(F->Label11->BoundsRect().Left, 189);
    EXPECT_EQ(F->Label18->Caption(), "hopper");
    EXPECT_EQ(F->Label18->BoundsRect().Top, 14);
    EXPECT_EQ(F->Tabs[1]->Caption(), "Extrusion");
    EXPECT_EQ(Bar->Min(), 0);
    // The other tests rely on 1413 as the last frame, with hopper level 70 and pipe length 149.
    EXPECT_EQ(Bar->Max(), 1413);
    EXPECT_EQ(Bar->SmallChange(), 1);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    EXPECT_EQ(F->ExtrudePnl->Color(), clWhite);
    EXPECT_EQ(F->ExStopBtn->NumGlyphs, 2);
    for (TSpeedButton* b : {F->ExResetBtn, F->ExStartBtn, F->ExStopBtn}) EXPECT_GT(b->Glyph().Width(), 0) << b->Name;
    // Equal widths mean each picture is loaded and shown without sideways scaling or cropping.
    for (TImage* i : {F->Image1, F->Image2, F->Image4})
        EXPECT_EQ(i->Picture()->Graphic()->Width(), i->Width()) << i->Name;
}

}  // namespace
