/*
 * Keeps a picture puzzle in two forms that have to change together: the list Tiles, which names
 * the tile in each cell, and the pixels on pic's canvas. Creating the form takes grid and tile
 * size from the picture table first, because the layout, the list and the progress bar are worked
 * out from them. Scrambling and solving swap cells in both forms step by step, while a drag runs
 * from picMouseDown through DragTo to picMouseUp and changes the list only at the drop. Grid and
 * drag state are globals that the handlers share.
 */
#include "puzzle.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Layout.h"
#include "Random.h"

namespace puzzle {
int PuzzleCols = 0, PuzzleRows = 0;
int TileWidth = 0, TileHeight = 0;
TStringList* Tiles = nullptr;
// Set at the end of picMouseDown and cleared by EndDrag; between the two, DragBackground and
// DragTile hold bitmaps, which the move and release handlers rely on.
int32_t Dragging = False32;
TRect DragCell;
int DragOffsetX = 0, DragOffsetY = 0;
// The pointer position of the previous step, from which Reach tells the direction; DragTo advances
// it together with LastRect.
int LastX = 0, LastY = 0;
TRect LastRect;
TBitmap* DragBackground = nullptr;
TBitmap* DragTile = nullptr;

namespace {
// One axis of the dirty rectangle: from the previous rectangle's edge behind the movement to the
// tile's edge ahead of it.
void Reach(int lastLow, int lastHigh, int v, int lastV, int offset, int size, int& low, int& high) {
    // With tile width 35, offset 12 and a previous span of 0..35 at x 12, a move to 30 gives 0..53
    // and one on to 90 gives 0..113. Turning back to 20 gives 8..113, which still covers the place
    // the tile just left.
    if (v >= lastV) {
        low = lastLow;
        high = v - offset + size;
    } else {
        low = v - offset;
        high = lastHigh;
    }
}
}  // namespace

// Last must be the rectangle drawn for LastX and LastY: the result covers the tile's old place
// only because Last did.
TRect DirtyRect(TRect Last, int X, int Y) {
    TRect d;
    Reach(Last.Left, Last.Right, X, LastX, DragOffsetX, TileWidth, d.Left, d.Right);
    Reach(Last.Top, Last.Bottom, Y, LastY, DragOffsetY, TileHeight, d.Top, d.Bottom);
    return d;
}

// Pointer less grab offset is the tile's corner in the picture, and taking off D's corner moves it
// into D. For a move from x 12 to 30 with offset 12, D starts at 0 and the tile at 18.
TRect TileRectInDirty(TRect D, int X, int Y) {
    return Bounds(X - D.Left - DragOffsetX, Y - D.Top - DragOffsetY, TileWidth, TileHeight);
}
}  // namespace puzzle

using namespace puzzle;

void InitPuzzle() { Dragging = False32; }

const TPuzzlePicture& PuzzlePicture(int puzzleNo) {
    // W and H are the table's, not the loaded bitmap's: the tile size follows from them.
    static const TPuzzlePicture kPictures[] = {
        {"EXTRUDEBMP", 351, 161, 10, 4}, {"INJECTBMP", 351, 151, 10, 3},  {"BLOWBMP", 151, 201, 3, 4},
        {"VACFORMBMP", 301, 181, 4, 3},  {"COMPMOLDBMP", 201, 201, 4, 4}, {"CALENDERBMP", 320, 160, 4, 4},
        {"STRIPBNDBMP", 300, 250, 6, 5}, {"ROTMOLDBMP", 210, 200, 7, 6},
    };
    // Puzzle numbers start at 1 and the table at 0, so the range is settled before the
    // subtraction: 9 becomes 1 and reads entry 0.
    if (puzzleNo < pcExtrude || puzzleNo > pcRotMold) puzzleNo = pcExtrude;
    return kPictures[puzzleNo - 1];
}

namespace {

// The hourglass while a long step runs; the default cursor after it, also when it fails.
struct THourGlass {
    THourGlass() { Screen->SetCursor(crHourGlass); }
    ~THourGlass() { Screen->SetCursor(crDefault); }
};

int TileCount() { return PuzzleCols * PuzzleRows; }
int TileIn(int cell) { return std::atoi(Tiles->Strings(cell).c_str()); }

}  // namespace

TPuzFrm::TPuzFrm(TComponent* owner) : TForm(owner) {
    LoadLayoutResource(this,
                       "LAYOUT_PuzFrm",
                       {{"FormCreate", Bind(this, &TPuzFrm::FormCreate)},
                        {"FormDestroy", Bind(this, &TPuzFrm::FormDestroy)},
                        {"picMouseDown", Bind(this, &TPuzFrm::picMouseDown)},
                        {"picMouseMove", Bind(this, &TPuzFrm::picMouseMove)},
                        {"picMouseUp", Bind(this, &TPuzFrm::picMouseUp)},
                        {"ScrambleBtnClick", Bind(this, &TPuzFrm::ScrambleBtnClick)},
                        {"GridBtnClick", Bind(this, &TPuzFrm::GridBtnClick)},
                        {"CloseBtnClick", Bind(this, &TPuzFrm::CloseBtnClick)}},
                       [this] {
                           // These fields have to be filled before FormCreate runs, since it works
                           // on pic, the panels and the progress bar.
                           Panel1 = ComponentOf<TPanel>(this, "Panel1");
                           ScrambleBtn = ComponentOf<TSpeedButton>(this, "ScrambleBtn");
                           GridBtn = ComponentOf<TSpeedButton>(this, "GridBtn");
                           CloseBtn = ComponentOf<TSpeedButton>(this, "CloseBtn");
                           CompletePnl = ComponentOf<TPanel>(this, "CompletePnl");
                           Panel2 = ComponentOf<TPanel>(this, "Panel2");
                           ProgBar = ComponentOf<TProgressBar>(this, "ProgBar");
                           PicPnl = ComponentOf<TPanel>(this, "PicPnl");
                           pic = ComponentOf<TImage>(this, "pic");
                       });
}

void TPuzFrm::FormCreate(TObject*) {
    Tiles = new TStringList;
    LoadPuzzlePicture();
    LayoutForm();
    InitTiles();
    SetProgress(TileCount());
    SetScrambleGlyph("SCRAMBTN", nullptr);
}

void TPuzFrm::FormDestroy(TObject*) {
    // A window closed in the middle of a drag must not keep the pointer confined.
    if (Dragging) EndDrag();
    delete Tiles;
    Tiles = nullptr;
}

void TPuzFrm::LoadPuzzlePicture() {
    const TPuzzlePicture& p = PuzzlePicture(PuzzleNo);
    PuzzleCols = p.Cols;
    PuzzleRows = p.Rows;
    // Integer division drops the remainder: 210 x 200 pixels in 7 x 6 tiles gives tiles of 30 x
    // 33, and the bottom 2 rows belong to no tile.
    TileWidth = p.Width / PuzzleCols;
    TileHeight = p.Height / PuzzleRows;
    TBitmap loaded;
    loaded.LoadFromResourceName(p.Resource);
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(loaded);
    pic->Picture()->SetGraphic(std::move(copy));
    pic->PictureChanged();
    // The control covers whole tiles only, so a pointer position clamped to it falls in a cell of
    // the grid.
    pic->SetWidth(PuzzleCols * TileWidth);
    pic->SetHeight(PuzzleRows * TileHeight);
}

void TPuzFrm::LayoutForm() {
    const int pw = PuzzleCols * TileWidth, ph = PuzzleRows * TileHeight;
    // Three tiles of 50 would need just 180, so that picture gets the minimum of 310. The width is
    // set before ClientWidth is read to centre the panel.
    SetWidth(std::max(pw + 30, 310));
    SetHeight(GetSystemMetrics(SM_CYCAPTION) + ph + Panel1->Height() + ProgBar->Height() + 30);
    PicPnl->SetBounds((ClientWidth() - (pw + 10)) / 2, Panel1->Height() + 5, pw + 10, ph + 10);
    pic->SetBounds((PicPnl->Width() - pic->Width()) / 2, (PicPnl->Height() - pic->Height()) / 2, pic->Width(),
                   pic->Height());
}

void TPuzFrm::InitTiles() {
    Tiles->Clear();
    for (int i = 0; i < TileCount(); ++i) Tiles->Add(IntToStr(i));
}

void TPuzFrm::SetProgress(int Value) {
    ProgBar->SetMax(TileCount());
    ProgBar->SetPosition(Value);
}

// Cells count row by row: with 7 columns of 30 x 33 tiles, index 12 is column 5, row 1, at (150,
// 33).
TRect TPuzFrm::CellRect(int Index) const {
    const int c = Index % PuzzleCols, r = Index / PuzzleCols;
    return Rect(c * TileWidth, r * TileHeight, c * TileWidth + TileWidth, r * TileHeight + TileHeight);
}

// The division rounds down to the cell's corner: with 35 x 40 tiles, (190, 20) gives (175, 0).
// Callers clamp first, as x equal to the picture's width would name a column past the last.
TRect TPuzFrm::CellRectAt(int X, int Y) const {
    return Bounds((X / TileWidth) * TileWidth, (Y / TileHeight) * TileHeight, TileWidth, TileHeight);
}

void TPuzFrm::SwapCells(TRect A, TRect B) {
    TCanvas& c = *pic->Canvas();
    const TRect tile = Rect(0, 0, TileWidth, TileHeight);
    TBitmap held(TileWidth, TileHeight);
    // A is saved before B overwrites it. With A equal to B the pixels end as they began, which
    // Scramble needs when it draws j equal to i.
    held.Canvas()->CopyRect(tile, c, A);
    c.CopyRect(A, c, B);
    c.CopyRect(B, *held.Canvas(), tile);
}

void TPuzFrm::SwapTiles(TRect A, TRect B) {
    // The inverse of CellRect, so both rectangles must lie on cell corners.
    auto cell = [](TRect r) { return r.Left / TileWidth + (r.Top / TileHeight) * PuzzleCols; };
    Tiles->Exchange(cell(A), cell(B));
}

// Also moves the progress bar to the number of tiles at home, so a drop updates it through this
// call.
bool TPuzFrm::IsSolved() {
    int home = 0;
    for (int p = 0; p < Tiles->Count(); ++p)
        if (TileIn(p) == p) ++home;
    SetProgress(home);
    return home == TileCount();
}

void TPuzFrm::Scramble() {
    THourGlass busy;
    const int n = TileCount();
    int home;
    // A pass that leaves a tile at home is followed by another from the arrangement reached so
    // far. One tile alone would loop for ever; the smallest grid in the table has 12.
    do {
        for (int i = 0; i < n; ++i) {
            const int j = Random(n);
            Tiles->Exchange(i, j);
            SwapCells(CellRect(j), CellRect(i));
        }
        home = 0;
        for (int p = 0; p < n; ++p)
            if (TileIn(p) == p) ++home;
    } while (home != 0);
    SetProgress(0);
}

void TPuzFrm::Solve() {
    THourGlass busy;
    for (int i = 0; i < TileCount(); ++i)
        while (TileIn(i) != i) {
            // Swapping cells i and t sends tile t home, so each swap settles at least one tile and
            // the loop ends as long as the list holds every tile once. From 2, 0, 1 cell 0 goes
            // through 1, 0, 2 to 0, 1, 2.
            const int t = TileIn(i);
            SwapCells(CellRect(i), CellRect(t));
            Tiles->Exchange(t, i);
        }
}

void TPuzFrm::SetScrambleGlyph(const char* resource, const char* caption) {
    TBitmap glyph;
    glyph.LoadFromResourceName(resource);
    ScrambleBtn->SetGlyph(&glyph);
    if (caption) ScrambleBtn->SetCaption(caption);
}

void TPuzFrm::ScrambleBtnClick(TObject*) {
    // Down already has its new state here: pressed means the picture is to be scrambled.
    if (ScrambleBtn->Down) {
        Scramble();
        SetScrambleGlyph("UNSCRAMBTN", "solve");
    } else {
        Solve();
        SetProgress(TileCount());
        SetScrambleGlyph("SCRAMBTN", "scramble");
    }
    CompletePnl->SetVisible(!ScrambleBtn->Down);
}

void TPuzFrm::DrawGrid() {
    const int pw = PuzzleCols * TileWidth, ph = PuzzleRows * TileHeight;
    TCanvas& c = *pic->Canvas();
    // Xor makes a second drawing undo the first. Each cell gets the same marks on its left column
    // and top row, so swapped tiles still fit the grid.
    c.Pen.Mode = pmXor;
    c.Pen.Color = clSilver;
    c.Pen.Width = 1;
    c.Pen.Style = psSolid;
    for (int r = 0; r <= PuzzleRows; ++r) {
        c.MoveTo(0, r * TileHeight);
        c.LineTo(pw, r * TileHeight);
    }
    for (int col = 0; col <= PuzzleCols; ++col) {
        c.MoveTo(col * TileWidth, 0);
        c.LineTo(col * TileWidth, ph);
    }
}

void TPuzFrm::GridBtnClick(TObject*) {
    DrawGrid();
    GridBtn->Hint = GridBtn->Down ? "hide grid" : "show grid";
}

void TPuzFrm::CloseBtnClick(TObject*) { SetModalResult(mrCancel); }

// Dragging a tile ------------------------------------------------------------------------------

namespace {

// The pointer stays within the picture less 2 pixels on each side while a drag runs; a desktop
// that cannot confine it still reports positions beyond, which count at that edge.
void Confine(const TImage* pic, int& X, int& Y) {
    X = std::clamp(X, 2, std::max(2, pic->ClientWidth() - 3));
    Y = std::clamp(Y, 2, std::max(2, pic->ClientHeight() - 3));
}

}  // namespace

void TPuzFrm::picMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // A press while a drag runs cannot come from the left button, which is already down.
    if (Button != mbLeft || Dragging) return;
    X = std::clamp(X, 0, pic->ClientWidth() - 1);
    Y = std::clamp(Y, 0, pic->ClientHeight() - 1);
    Screen->SetCursor(crDrag);
    LastX = X;
    LastY = Y;
    const TPoint tl = pic->ClientToScreen(Point(2, 2));
    // The right and bottom edges of a clip rectangle are exclusive, so the last position allowed
    // is ClientWidth - 3, the same limit Confine uses.
    const TPoint br = pic->ClientToScreen(Point(pic->ClientWidth() - 2, pic->ClientHeight() - 2));
    const TRect clip = Rect(tl.X, tl.Y, br.X, br.Y);
    DragCell = CellRectAt(X, Y);
    DragOffsetX = X - DragCell.Left;
    DragOffsetY = Y - DragCell.Top;
    DragBackground = new TBitmap(pic->Width(), pic->Height());
    DragTile = new TBitmap(TileWidth, TileHeight);
    TCanvas& shown = *pic->Canvas();
    // Tile and background are both copied before the cell is blackened, and only the off-screen
    // background gets the hole; the window shows it from the first move on.
    DragTile->Canvas()->CopyRect(Rect(0, 0, TileWidth, TileHeight), shown, DragCell);
    DragBackground->Canvas()->CopyRect(pic->ClientRect(), shown, pic->ClientRect());
    TCanvas& bg = *DragBackground->Canvas();
    bg.Brush.Style = bsSolid;
    bg.Brush.SetColor(clBlack);
    bg.FillRect(DragCell);
    LastRect = DragCell;
    Dragging = True32;
    ClipCursor(&clip);
}

void TPuzFrm::picMouseMove(TObject*, TShiftState, int X, int Y) {
    if (!Dragging) return;
    Confine(pic, X, Y);
    DragTo(X, Y);
}

void TPuzFrm::DragTo(int X, int Y) {
    const TRect d = DirtyRect(LastRect, X, Y);
    const TRect whole = Rect(0, 0, d.Width(), d.Height());
    // Background and tile meet off screen, so the picture never shows a half-drawn step.
    TBitmap step(d.Width(), d.Height());
    // The background wipes the tile's old place and fills in the hole, then the tile goes on top;
    // the reverse order would erase it.
    step.Canvas()->CopyRect(whole, *DragBackground->Canvas(), d);
    step.Canvas()->CopyRect(TileRectInDirty(d, X, Y), *DragTile->Canvas(), Rect(0, 0, TileWidth, TileHeight));
    pic->Canvas()->CopyRect(d, *step.Canvas(), whole);
    LastX = X;
    LastY = Y;
    LastRect = d;
}

void TPuzFrm::picMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft || !Dragging) return;
    Confine(pic, X, Y);
    const TRect target = CellRectAt(X, Y);
    // Adding the grab offset makes the tile land exactly on the target cell's corner.
    DragTo(target.Left + DragOffsetX, target.Top + DragOffsetY);
    TCanvas& shown = *pic->Canvas();
    // The tile now covers the target cell on screen, so that cell's former content comes from the
    // background copy. If the target is the start cell, the background is black there and the tile
    // itself is used.
    if (target != DragCell)
        shown.CopyRect(DragCell, *DragBackground->Canvas(), target);
    else
        shown.CopyRect(DragCell, *DragTile->Canvas(), Rect(0, 0, TileWidth, TileHeight));
    // Frees the bitmaps, so it has to follow the copies above; DragCell is a plain value and still
    // serves the swap.
    EndDrag();
    SwapTiles(DragCell, target);
    if (IsSolved()) {
        CompletePnl->Show();
        SetScrambleGlyph("SCRAMBTN", "scramble");
        ScrambleBtn->Down = false;
        ScrambleBtn->Invalidate();
    } else if (!ScrambleBtn->Down) {
        SetScrambleGlyph("UNSCRAMBTN", "solve");
        ScrambleBtn->Down = true;
        ScrambleBtn->Invalidate();
        CompletePnl->Hide();
    }
}

void TPuzFrm::EndDrag() {
    delete DragBackground;
    DragBackground = nullptr;
    delete DragTile;
    DragTile = nullptr;
    Dragging = False32;
    ClipCursor(nullptr);
    Screen->SetCursor(crDefault);
}
