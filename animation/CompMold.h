// The compression-moulding press: every frame is composed in one long-lived bitmap and then
// copied out. Its canvas keeps pen and brush from one frame to the next; each step sets the brush
// it fills with, and the pen is never changed (black, 1 pixel).
#pragma once

#include "Graphics.h"

// 300 x 151, from InitCompMold to DoneCompMold.
extern TBitmap* CompMoldBuffer;

void InitCompMold();
void DoneCompMold();

// Twelve points about the origin (X, Y); the caller owns the list.
void PunchOutline(int X, int Y, TPointArray& Points);
void CavityOutline(int X, int Y, TPointArray& Points);
void MouldingOutline(int X, int Y, TPointArray& Points);

// Heat -2 is cold, -1 hot, 0..55 the way from pale yellow to red.
void DrawUpperMould(int X, int Y, int Heat);
void DrawLowerMould(int X, int Y, int Heat);
void DrawMoulding(int X, int Y);
void DrawCharge(int X, int Y);
// Step 0..13: the preform spreads, then fills the recess and rises.
void DrawSquashedCharge(int Step);
// Step 0..223: from the powder's light blue to the moulding's blue.
void DrawCuringCharge(int Step);
void ClearCompMoldBuffer();

// Frame (0..667; any other is white) into the buffer, then the buffer onto Canvas at (0, 0).
void DrawCompMoldFrame(TCanvas& Canvas, int Frame);
