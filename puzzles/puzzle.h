// The picture puzzle window: the picture of one process cut into a grid of tiles, which the user
// scrambles, swaps back by dragging one onto another, and sees counted home on a progress bar.
// The launcher sets PuzzleNo, creates the window, shows it modally and frees it.
#pragma once

#include <cstdint>

#include "Forms.h"
#include "GlobDecs.h"
#include "StdCtrls.h"
#include "SysUtils.h"

class TPuzFrm : public TForm {
public:
    explicit TPuzFrm(TComponent* owner);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void picMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void picMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void picMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScrambleBtnClick(TObject* Sender);
    void GridBtnClick(TObject* Sender);
    void CloseBtnClick(TObject* Sender);

    void LoadPuzzlePicture();
    void LayoutForm();
    void InitTiles();
    void SetProgress(int Value);
    TRect CellRect(int Index) const;
    TRect CellRectAt(int X, int Y) const;
    void SwapCells(TRect A, TRect B);
    void SwapTiles(TRect A, TRect B);
    void Scramble();
    void Solve();
    bool IsSolved();
    void DrawGrid();
    void DragTo(int X, int Y);

    TPanel* Panel1 = nullptr;
    TSpeedButton* ScrambleBtn = nullptr;
    TSpeedButton* GridBtn = nullptr;
    TSpeedButton* CloseBtn = nullptr;
    TPanel* CompletePnl = nullptr;
    TPanel* Panel2 = nullptr;
    TProgressBar* ProgBar = nullptr;
    TPanel* PicPnl = nullptr;
    TImage* pic = nullptr;

private:
    void SetScrambleGlyph(const char* resource, const char* caption);
    void EndDrag();
};

// One row of the picture table: the bitmap resource, its size W x H and the grid cut from it.
struct TPuzzlePicture {
    const char* Resource;
    int Width, Height;
    int Cols, Rows;
};
// The row for a PuzzleNo; 0 and anything above 8 take the extrusion picture.
const TPuzzlePicture& PuzzlePicture(int puzzleNo);

// The module's state: one puzzle window exists at a time.
namespace puzzle {
extern int PuzzleCols, PuzzleRows;
extern int TileWidth, TileHeight;
// Entry p is the number of the tile now in cell p; tile t's home is cell t.
extern TStringList* Tiles;
extern int32_t Dragging;
extern TRect DragCell;
extern int DragOffsetX, DragOffsetY;
extern int LastX, LastY;
extern TRect LastRect;
// During a drag: the picture as it was with DragCell filled black, and the dragged tile.
extern TBitmap* DragBackground;
extern TBitmap* DragTile;

// The rectangle a drag step to (X, Y) redraws: the previous one stretched to the tile's new place.
TRect DirtyRect(TRect Last, int X, int Y);
// Where the tile lies inside the dirty rectangle D for the mouse at (X, Y).
TRect TileRectInDirty(TRect D, int X, int Y);
}  // namespace puzzle

// Starts the module: no drag in progress.
void InitPuzzle();
