// The calendering line: a blue sheet fed down between two posts, led round a train of rollers and
// wound onto a take-up roll, frames 0..1372, drawn into one long-lived buffer; and its colour key.
#pragma once

#include "Graphics.h"

// Every frame is composed here and then copied out in one piece. Its canvas keeps pen and brush
// from one frame to the next.
extern TBitmap* CalenderBuffer;
// The centres of the 15 rollers.
extern TPointArray CalenderPoints;

void InitCalender();
void DoneCalender();

// Fills CalenderPoints with (X, Y) plus each roller's offset.
void BuildCalenderPoints(int X, int Y);
// The fill of roller Index: feed, nip or embossing/cooling; Default for any other index.
TColor RollerColour(int Index, TColor Default);

// Draws frame Frame into CalenderBuffer and copies it to Canvas at (0, 0). A frame outside
// 0..1372 shows the rollers only.
void DrawCalenderFrame(TCanvas& Canvas, int Frame);
// The colour key, 315 x 30, at (0, 0) of Canvas.
void DrawCalenderKey(TCanvas& Canvas);
