/*
 * Drives the puzzle window with simulated mouse events and checks the pixels it shows, the tile
 * list and the state of its controls. The fixture opens one window at a time and keeps an
 * untouched copy of the picture resource, from which Arrange builds the image that the list calls
 * for; comparing the two shows whether list and canvas still agree. Grid, list and random state
 * are globals shared with the code under test, so each test starts by resetting the drag flag and
 * the seed, and frees its window at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Random.h"
#include "Resources.h"
#include "puzzle.h"

extern const TResourceTable PuzzleResources;

namespace {

using namespace puzzle;

void LoadResource(TBitmap& b, const char* name) { b.LoadFromResourceName(name); }

// "" when the top-left w x h of a and b hold the same pixels; otherwise where they first differ.
std::string Differences(const TBitmap& a, const TBitmap& b, int w, int h) {
    // Checked before any pixel is read, since the loops index the scan lines of both bitmaps up to
    // w and h.
    if (a.Width() < w || a.Height() < h || b.Width() < w || b.Height() < h) return "a bitmap is too small";
    int count = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) {
                if (!count) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                ++count;
            }
    return count ? std::to_string(count) + " pixels differ, the first at " + first : "";
}

std::string Differences(const TBitmap& a, const TBitmap& b) {
    // Equal sizes are required here, so this form also compares the margin outside the whole
    // tiles.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
    return Differences(a, b, a.Width(), a.Height());
}

// The grid as drawing it with xor should leave it: each cell's left column and top row changed,
// its top-left pixel changed twice.
void XorGridOver(TBitmap& b) {
    const uint32_t silver = ColorToPixel(clSilver) & 0xFFFFFFu;  // the colour bits only
    for (int y = 0; y < PuzzleRows * TileHeight; ++y)
        for (int x = 0; x < PuzzleCols * TileWidth; ++x) {
            // With 30 x 33 tiles, (30, 5) is on a vertical line only and gets silver, while (30,
            // 0) is on two lines, where silver ^ silver is 0 and the pixel stays as it was.
            uint32_t m = (x % TileWidth == 0 ? silver : 0) ^ (y % TileHeight == 0 ? silver : 0);
            b.ScanLine(y)[x] ^= m;
        }
}

struct PuzzleWindow : ::testing::Test {
    static void SetUpTestSuite() { RegisterResources(PuzzleResources); }
    static void TearDownTestSuite() { UnregisterResources(PuzzleResources); }
    void SetUp() override {
        InitPuzzle();
        // Without this a test's scramble would depend on the tests run before it.
        RandSeed = RandStartSeed;
    }
    void TearDown() override {
        // Freed before the checks, so that the cursor is judged after FormDestroy has ended any
        // drag still running.
        Free(Frm);
        // The message text is read only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }

    TPuzFrm* Open(int puzzleNo) {
        // The old window goes first: its FormDestroy deletes the global Tiles, which would by then
        // be the new window's list if the order were reversed.
        Free(Frm);
        // Set before the window is built, because LoadPuzzlePicture reads it to choose the
        // picture.
        PuzzleNo = TProcess(puzzleNo);
        Frm = new TPuzFrm(Application);
        LoadResource(Original, PuzzlePicture(puzzleNo).Resource);
        return Frm;
    }
    // The whole bitmap behind pic, including pixel rows and columns the control is too small to
    // show.
    const TBitmap& Shown() const { return *Frm->pic->Picture()->Bitmap(); }
    int PW() const { return PuzzleCols * TileWidth; }
    int PH() const { return PuzzleRows * TileHeight; }
    int N() const { return PuzzleCols * PuzzleRows; }
    int TileIn(int cell) const { return std::stoi(Tiles->Strings(cell)); }
    TPoint Middle(int cell) const {
        TRect r = Frm->CellRect(cell);
        return Point(r.Left + TileWidth / 2, r.Top + TileHeight / 2);
    }

    // What the picture must show: each cell holding, from source, the tile the list names.
    void Arrange(const TBitmap& source, TBitmap& out) const {
        // Starting from a full copy keeps the margin, and taking each cell from source rather than
        // out keeps cells already written from feeding later ones.
        out.Assign(source);
        for (int p = 0; p < N(); ++p)
            out.Canvas()->CopyRect(Frm->CellRect(p), *source.Canvas(), Frm->CellRect(TileIn(p)));
    }
    std::string ShownArrangedFrom(const TBitmap& source) const {
        TBitmap expected;
        Arrange(source, expected);
        return Differences(Shown(), expected, PW(), PH());
    }

    // What the user does.
    static void Press(TSpeedButton* b) {
        b->MouseDown(mbLeft, ssLeft, 5, 5);
        b->MouseUp(mbLeft, 0, 5, 5);
    }
    // The release may come at a point no move reported, as with the mouse events of a quick drag.
    void Drag(TPoint from, std::initializer_list<TPoint> through, TPoint to) {
        Frm->pic->MouseDown(mbLeft, ssLeft, from.X, from.Y);
        for (TPoint p : through) Frm->pic->MouseMove(ssLeft, p.X, p.Y);
        Frm->pic->MouseUp(mbLeft, 0, to.X, to.Y);
    }
    // With no moves between, picMouseUp alone has to bring the tile to its target.
    void DragCellToCell(int from, int to) { Drag(Middle(from), {}, Middle(to)); }

    void ExpectState(bool scrambled, const char* why) {
        SCOPED_TRACE(why);
        TBitmap glyph;
        LoadResource(glyph, scrambled ? "UNSCRAMBTN" : "SCRAMBTN");
        EXPECT_EQ(Frm->ScrambleBtn->Down, scrambled);
        EXPECT_EQ(Frm->ScrambleBtn->Caption(), scrambled ? "solve" : "scramble");
        EXPECT_EQ(Differences(Frm->ScrambleBtn->Glyph(), glyph), "");
    }
    void ExpectComplete(const char* why) {
        ExpectState(false, why);
        EXPECT_TRUE(Frm->CompletePnl->Visible()) << why;
        EXPECT_EQ(Frm->ProgBar->Position(), N()) << why;
        EXPECT_EQ(Frm->ProgBar->Max(), N()) << why;
    }

    TPuzFrm* Frm = nullptr;
    TBitmap Original;
    TScriptedResponder Dialogs;
};

TEST_F(PuzzleWindow, EachPuzzleCutsItsPictureAndSizesTheWindowToIt) {
    const struct {
        int PuzzleNo;
        const char* Resource;
        int Cols, Rows, TileW, TileH, OuterWidth;
    } cases[] = {
        {0, "EXTRUDEBMP", 10, 4, 35, 40, 380},  {1, "EXTRUDEBMP", 10, 4, 35, 40, 380},
        {2, "INJECTBMP", 10, 3, 35, 50, 380},   {3, "BLOWBMP", 3, 4, 50, 50, 310},
        {4, "VACFORMBMP", 4, 3, 75, 60, 330},   {5, "COMPMOLDBMP", 4, 4, 50, 50, 310},
        {6, "CALENDERBMP", 4, 4, 80, 40, 350},  {7, "STRIPBNDBMP", 6, 5, 50, 50, 330},
        {8, "ROTMOLDBMP", 7, 6, 30, 33, 310},   {9, "EXTRUDEBMP", 10, 4, 35, 40, 380},
        {255, "EXTRUDEBMP", 10, 4, 35, 40, 380},
    };
    // Numbers 0, 9 and 255 lie outside the table and must give the same window as 1.
    for (auto c : cases) {
        SCOPED_TRACE("PuzzleNo " + std::to_string(c.PuzzleNo));
        TPuzFrm* f = Open(c.PuzzleNo);
        EXPECT_STREQ(PuzzlePicture(c.PuzzleNo).Resource, c.Resource);
        EXPECT_EQ(PuzzleCols, c.Cols);
        EXPECT_EQ(PuzzleRows, c.Rows);
        EXPECT_EQ(TileWidth, c.TileW);
        EXPECT_EQ(TileHeight, c.TileH);
        EXPECT_EQ(Differences(Shown(), Original), "") << "the picture is the resource";
        EXPECT_EQ(f->pic->Width(), c.Cols * c.TileW);
        EXPECT_EQ(f->pic->Height(), c.Rows * c.TileH);

        EXPECT_EQ(f->Width(), c.OuterWidth);
        // 58 and 21 are the heights of Panel1 and the progress bar, and 30 is what LayoutForm
        // adds. The 63 below is Panel1's 58 plus a gap of 5.
        EXPECT_EQ(f->Height(), GetSystemMetrics(SM_CYCAPTION) + PH() + 58 + 21 + 30);
        EXPECT_EQ(f->ProgBar->Height(), 21);
        EXPECT_EQ(f->PicPnl->BoundsRect(), Bounds((f->ClientWidth() - (PW() + 10)) / 2, 63, PW() + 10, PH() + 10));
        // The panel is 10 larger than the picture each way, so centring leaves 5 on every side.
        EXPECT_EQ(f->pic->BoundsRect(), Bounds(5, 5, PW(), PH()));

        ASSERT_EQ(Tiles->Count(), N());
        for (int p = 0; p < N(); ++p) EXPECT_EQ(TileIn(p), p);
        ExpectState(false, "a new window");
        EXPECT_FALSE(f->CompletePnl->Visible());
        EXPECT_EQ(f->ProgBar->Position(), N());
        EXPECT_EQ(f->ProgBar->Max(), N());
    }
    EXPECT_EQ(Frm->Caption(), "picture puzzle");
    EXPECT_EQ(Frm->GridBtn->Hint, "show grid");
    EXPECT_EQ(Frm->CompletePnl->Caption(), "Complete");
}

TEST_F(PuzzleWindow, NoTwoTilesOfAPictureLookAlike) {
    // Otherwise a picture could look whole with tiles still away from home.
    for (int no = 1; no <= 8; ++no) {
        SCOPED_TRACE("PuzzleNo " + std::to_string(no));
        Open(no);
        std::vector<std::vector<uint32_t>> seen;
        for (int p = 0; p < N(); ++p) {
            TRect r = Frm->CellRect(p);
            std::vector<uint32_t> tile;
            // Appends the tile's rows one after another; the tiles of a picture are equal in size,
            // so equal vectors mean equal pixels.
            for (int y = r.Top; y < r.Bottom; ++y) tile.insert(tile.end(), Original.ScanLine(y) + r.Left, Original.ScanLine(y) + r.Right);
            for (size_t q = 0; q < seen.size(); ++q) EXPECT_NE(seen[q], tile) << "cells " << q << " and " << p;
            seen.push_back(std::move(tile));
        }
    }
}

TEST_F(PuzzleWindow, ScrambleLeavesNoTileHomeAndSolvePutsBackEveryPixel) {
    for (int no = 1; no <= 8; ++no) {
        SCOPED_TRACE("PuzzleNo " + std::to_string(no));
        TPuzFrm* f = Open(no);
        Press(f->ScrambleBtn);
        ExpectState(true, "scrambled");
        std::vector<int> seen;
        for (int p = 0; p < N(); ++p) {
            EXPECT_NE(TileIn(p), p) << "cell " << p;
            seen.push_back(TileIn(p));
        }
        // Sorted, the list must read 0, 1, 2 and so on, which rules out a lost or doubled tile.
        // Solve depends on that to come to an end.
        std::sort(seen.begin(), seen.end());
        for (int t = 0; t < N(); ++t) ASSERT_EQ(seen[size_t(t)], t) << "every tile once";
        EXPECT_EQ(f->ProgBar->Position(), 0);
        EXPECT_FALSE(f->CompletePnl->Visible());
        EXPECT_EQ(ShownArrangedFrom(Original), "") << "the cells show the tiles the list names";

        Press(f->ScrambleBtn);
        ExpectComplete("solved");
        for (int p = 0; p < N(); ++p) EXPECT_EQ(TileIn(p), p);
        // Compares the full bitmap: swaps copy whole cells only and must leave the margin alone.
        EXPECT_EQ(Differences(Shown(), Original), "") << "every pixel back, the unseen margin too";
    }
}

TEST_F(PuzzleWindow, EveryRunScramblesTheSameUntilATestSeedsTheGenerator) {
    // Each call opens a new window, so the scramble starts from the ordered list and its result
    // depends on the seed alone.
    auto scrambled = [&] {
        Open(pcRotMold);
        Press(Frm->ScrambleBtn);
        return Tiles->Text();
    };
    std::string first = scrambled();
    std::string next = scrambled();
    EXPECT_NE(first, next) << "the sequence goes on from one scramble to the next";
    // Puts the generator back where SetUp had it for the first scramble.
    RandSeed = RandStartSeed;
    EXPECT_EQ(scrambled(), first) << "a run starts from the same seed";

    // A test's start seeds the generator from the clock: from then on the scrambles are new.
    uint64_t (*clock)() = RandomizeSource;
    // A fixed source replaces the clock, so the outcome is the same on every run; the real one is
    // put back before the check.
    RandomizeSource = [] { return uint64_t(19700101); };
    RandSeed = RandStartSeed;
    Randomize();
    RandomizeSource = clock;
    EXPECT_NE(scrambled(), first);
}

TEST_F(PuzzleWindow, DraggingSwapsTwoTilesAndSwappingBackCompletes) {
    TPuzFrm* f = Open(pcExtrude);
    // With 35 x 40 tiles, (12, 17) lies in cell 0, and the release at (190, 20) in column 190 / 35
    // = 5 of row 0.
    Drag(Point(12, 17), {{30, 20}, {90, 25}, {150, 22}}, Point(190, 20));
    EXPECT_EQ(TileIn(0), 5);
    EXPECT_EQ(TileIn(5), 0);
    EXPECT_EQ(ShownArrangedFrom(Original), "") << "cell 5 shows tile 0, cell 0 tile 5";
    // Two tiles are away from home, so 38 of 40 count.
    EXPECT_EQ(f->ProgBar->Position(), N() - 2);
    EXPECT_FALSE(f->CompletePnl->Visible());
    ExpectState(true, "a swap on a complete picture");
    EXPECT_FALSE(Dragging);

    DragCellToCell(5, 0);
    EXPECT_EQ(Differences(Shown(), Original), "");
    ExpectComplete("swapped back");

    // Once scrambled, a drop that leaves tiles away keeps the button down and the panel hidden.
    Press(f->ScrambleBtn);
    // Read before the drag, because the scramble decides which tiles lie there. One swap can bring
    // home two tiles at most, so the picture stays unsolved.
    int a = TileIn(3), b = TileIn(7);
    DragCellToCell(3, 7);
    EXPECT_EQ(TileIn(3), b);
    EXPECT_EQ(TileIn(7), a);
    EXPECT_EQ(ShownArrangedFrom(Original), "");
    ExpectState(true, "still scrambled");
    EXPECT_FALSE(f->CompletePnl->Visible());
}

TEST_F(PuzzleWindow, PressAndReleaseInOneCellChangesNothingAndCompletes) {
    Open(pcExtrude);
    // Both ends lie in column 1, row 1, that is cell 11, which spans 35..70 by 40..80. The list
    // exchanges the cell with itself, yet the count still runs and shows the panel that a new
    // window keeps hidden.
    Drag(Point(40, 45), {{52, 60}, {45, 50}}, Point(60, 70));
    EXPECT_EQ(Differences(Shown(), Original), "");
    ExpectComplete("dropped where it started");
}

TEST_F(PuzzleWindow, ALongZigZagDragLeavesNoTraceBehindTheTile) {
    TPuzFrm* f = Open(pcRotMold);
    const TPoint from = Point(12, 20);  // in cell 0
    const TRect start = f->CellRect(0);
    // The expected picture is built without the window's own drag bitmaps: the original with a
    // black start cell, and the tile cut from the original.
    TBitmap tile(TileWidth, TileHeight), background;
    tile.Canvas()->CopyRect(Rect(0, 0, TileWidth, TileHeight), *Original.Canvas(), start);
    background.Assign(Original);
    background.Canvas()->Brush.SetColor(clBlack);
    background.Canvas()->FillRect(start);

    f->pic->MouseDown(mbLeft, ssLeft, from.X, from.Y);
    EXPECT_EQ(Differences(Shown(), Original), "") << "nothing changes before the first move";
    // Reversals on both axes exercise each branch of the dirty rectangle. Two points lie outside:
    // (-40, 90) counts as (2, 90), which puts the tile's left edge at -10, and (300, 300) counts
    // as (207, 195).
    const TPoint path[] = {{40, 30},  {80, 35},   {60, 90},  {150, 40},  {140, 150}, {20, 180}, {200, 100},
                           {100, 10}, {101, 11},  {99, 150}, {205, 195}, {5, 5},     {-40, 90}, {300, 300},
                           {170, 60}, {120, 120}, {30, 160}, {160, 20}};
    for (TPoint p : path) {
        f->pic->MouseMove(ssLeft, p.X, p.Y);
        // Where the tile must be: the pointer kept inside the picture less 2 pixels.
        int x = std::clamp(p.X, 2, PW() - 3), y = std::clamp(p.Y, 2, PH() - 3);
        TBitmap expected;
        expected.Assign(background);
        // The tile keeps its distance from the pointer, here 12 across and 20 down from its
        // corner.
        expected.Canvas()->Draw(x - (from.X - start.Left), y - (from.Y - start.Top), tile);
        // Checked after every move, since a later step could paint over a trace. It stops at the
        // first mismatch, as the following pictures would carry the same error.
        ASSERT_EQ(Differences(Shown(), expected, PW(), PH()), "") << "after the move to " << p.X << ", " << p.Y;
    }
    f->pic->MouseUp(mbLeft, 0, Middle(5).X, Middle(5).Y);
    EXPECT_EQ(TileIn(0), 5);
    EXPECT_EQ(TileIn(5), 0);
    EXPECT_EQ(ShownArrangedFrom(Original), "");
}

TEST_F(PuzzleWindow, TheGridDrawnTwiceRestoresThePictureAcrossScrambleDragAndSolve) {
    TPuzFrm* f = Open(pcRotMold);
    TBitmap gridded;
    gridded.Assign(Original);
    // Every cell carries the same marks, so rearranging this bitmap gives what the window must
    // show once its tiles have moved under the grid.
    XorGridOver(gridded);

    Press(f->GridBtn);
    EXPECT_TRUE(f->GridBtn->Down);
    EXPECT_EQ(f->GridBtn->Hint, "hide grid");
    EXPECT_EQ(Differences(Shown(), gridded, PW(), PH()), "");

    Press(f->ScrambleBtn);
    EXPECT_TRUE(f->GridBtn->Down) << "the buttons toggle on their own";
    EXPECT_EQ(ShownArrangedFrom(gridded), "") << "every cell keeps the same grid marks";
    DragCellToCell(10, 30);
    EXPECT_EQ(ShownArrangedFrom(gridded), "");
    Press(f->ScrambleBtn);
    // Limited to the whole tiles, because the window also draws its last horizontal line at y 198,
    // in the margin that XorGridOver leaves out.
    EXPECT_EQ(Differences(Shown(), gridded, PW(), PH()), "") << "solved, with the grid in place";

    Press(f->GridBtn);
    EXPECT_FALSE(f->GridBtn->Down);
    EXPECT_FALSE(f->ScrambleBtn->Down);
    EXPECT_EQ(f->GridBtn->Hint, "show grid");
    // The full comparison shows that the second drawing removed the line in the margin too.
    EXPECT_EQ(Differences(Shown(), Original), "") << "exactly the picture without the grid";
}

TEST_F(PuzzleWindow, TheRightButtonNeitherStartsNorEndsADrag) {
    TPuzFrm* f = Open(pcBlow);
    TRect clip;
    f->pic->MouseDown(mbRight, ssRight, 20, 20);
    EXPECT_FALSE(Dragging);
    EXPECT_FALSE(CursorClipRect(clip));
    f->pic->MouseMove(ssRight, 120, 120);
    f->pic->MouseUp(mbRight, 0, 120, 120);
    // A left release without a drag must stop at the Dragging check; going on would count the
    // tiles and show the panel, which the last check here would notice.
    f->pic->MouseUp(mbLeft, 0, 120, 120);
    EXPECT_EQ(Differences(Shown(), Original), "");
    EXPECT_FALSE(f->CompletePnl->Visible()) << "a release with no drag does nothing";

    f->pic->MouseDown(mbLeft, ssLeft, 20, 20);
    f->pic->MouseMove(ssLeft, 120, 120);
    // The right button comes up during a left drag, which has to keep both the drag and the
    // confined pointer.
    f->pic->MouseUp(mbRight, ssLeft, 120, 120);
    EXPECT_TRUE(Dragging);
    EXPECT_TRUE(CursorClipRect(clip));
    f->pic->MouseUp(mbLeft, 0, 120, 120);
    EXPECT_FALSE(Dragging);
    // At 50 x 50 per tile, (120, 120) is column 2, row 2 of 3 columns: cell 2 * 3 + 2 = 8.
    EXPECT_EQ(TileIn(0), 8);
}

TEST_F(PuzzleWindow, ADragConfinesThePointerToThePictureLessTwoPixels) {
    TPuzFrm* f = Open(pcVac);
    f->Show();
    f->pic->MouseDown(mbLeft, ssLeft, 100, 70);
    TRect clip;
    ASSERT_TRUE(CursorClipRect(clip));
    // Built from the picture's size rather than read from the drag, so an edge off by one shows
    // up.
    TPoint tl = f->pic->ClientToScreen(Point(2, 2)), br = f->pic->ClientToScreen(Point(PW() - 2, PH() - 2));
    EXPECT_EQ(clip, Rect(tl.X, tl.Y, br.X, br.Y));
    EXPECT_EQ(Screen->Cursor(), crDrag);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor) << "the drag cursor, not the arrow";
    f->pic->MouseUp(mbLeft, 0, 100, 70);
    EXPECT_FALSE(CursorClipRect(clip));
    EXPECT_EQ(Screen->Cursor(), crDefault);

    // Closed in the middle of a drag, the window lets the pointer go.
    f->pic->MouseDown(mbLeft, ssLeft, 100, 70);
    // FormDestroy finds the drag running and ends it, which releases the pointer and the two
    // bitmaps.
    Free(Frm);
    // Cleared so that TearDown does not free the window a second time.
    Frm = nullptr;
    EXPECT_FALSE(Dragging);
    EXPECT_FALSE(CursorClipRect(clip));
}

TEST_F(PuzzleWindow, TheCloseButtonEndsTheModalShowing) {
    TPuzFrm* f = Open(pcCalender);
    // ShowModal does not return until the window is closed, so the press is queued beforehand and
    // runs once the modal event loop takes events.
    QTimer::singleShot(0, [f] { Press(f->CloseBtn); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_FALSE(f->Visible());
}

}  // namespace
