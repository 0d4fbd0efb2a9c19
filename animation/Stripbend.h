// The line-bending bench: a plastic sheet, drawn in perspective with the 3D shapes, marked, heated
// on a strip heater and bent over a wooden former. Every frame is composed in one long-lived bitmap
// and then copied out. Its canvas keeps pen and brush from one frame to the next; each step sets
// what it draws with.
#pragma once

#include "Graphics.h"

// 310 x 231, and the two pictures the bench is drawn with, from InitStripbend to DoneStripbend.
extern TBitmap* StripBuffer;
extern TBitmap* WoodBitmap;       // WOOD2, 141 x 94: the former
extern TBitmap* GrayBrushBitmap;  // GRAYBRUSH, 8 x 8: the heater body's pattern

void InitStripbend();
void DoneStripbend();
void LoadStripBitmaps();

// The outlines, about (X, Y): the heater's parts from its origin, the pencil from its tip (points
// 0, 1 and 4 are the tip); the ruler is built at (0, 0) in picture coordinates. The caller owns the
// list.
void HeaterEndOutline(int X, int Y, TPointArray& Points);
void HeaterLeftTopOutline(int X, int Y, TPointArray& Points);
void HeaterRightTopOutline(int X, int Y, TPointArray& Points);
void HeaterSideOutline(int X, int Y, TPointArray& Points);
void HeaterSlotWallOutline(int X, int Y, TPointArray& Points);
void HeaterSlotFloorOutline(int X, int Y, TPointArray& Points);
void HeaterLeftRodOutline(int X, int Y, TPointArray& Points);
void HeaterElementOutline(int X, int Y, TPointArray& Points);
void HeaterRightRodOutline(int X, int Y, TPointArray& Points);
void PencilOutline(int X, int Y, TPointArray& Points);
void RulerOutline(int X, int Y, TPointArray& Points);

// Faces 0, 1 and 3 dark blue, 2, 4 and 5 blue.
TColor SheetFaceColour(int Face);

void ClearStripBuffer();
// The heater with its origin at (DX + 35, DY + 90); its element red when On is 1.
void DrawStripHeater(int DX, int DY, int On);
// The flat sheet turned by (AX, AY, AZ) degrees and lowered by Drop; its bend line unless Line is -1.
void DrawSheet(int AX, int AY, int AZ, int Drop, int Line);
// The sheet in two halves, the right one bent down by Bend degrees about the middle.
void DrawBentSheet(int AX, int AY, int AZ, int Bend, int Drop);
// Ruler, pencil line and pencil, the pencil N (1..80) pixels along the ruler.
void DrawPencilMarking(int N);
// The former with its right edge at X and its top at Y.
void DrawFormer(int X, int Y);

// Frame (0..1461; any other is white) into the buffer, then the buffer onto Canvas at (0, 0).
void DrawStripBendFrame(TCanvas& Canvas, int Frame);
