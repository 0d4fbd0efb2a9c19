// The blow-moulding drawing primitives: the bottle and the mould halves as point tables built
// once, the placed outlines made from them, and the parts of the machine drawn on the canvas they
// are given. Each primitive sets the pen and brush it names and leaves them so.
#pragma once

#include <cstdint>

#include "Graphics.h"

// Relative to the bottle's axis (x 0) at the top of its body (y 0); the neck points down.
// BottleOutline: 40 points, the right-hand side (0..19) from the neck's mouth over the shoulder to
// the top, then its mirror image (point 39 - i mirrors point i).
extern TPointArray BottleOutline;
// A block 60 wide from y -8 to 120 with a half of the bottle cut out of its inner side (x 0).
extern TPointArray RightMouldHalf;
extern TPointArray LeftMouldHalf;

// Builds the three tables; the window calls it before anything of the page is drawn.
void InitBlowMouldShapes();
void BuildBottleOutline();
void BuildMouldHalves();
// Releases the tables at the program's end.
void DoneBlowMold();

// Points := BottleOutline placed at (X0, Y0), its body scaled and rounded (halves to even), the
// neck's four points unscaled.
void ParisonOutline(int X0, int Y0, TPointArray& Points, double XScale, double YScale);
void RightHalfOutline(int X, int Y, TPointArray& Points);
void LeftHalfOutline(int X, int Y, TPointArray& Points);
// One parison wall, pinched in by Pinch at the top: the left one (Right 0) at x 140, else the
// right one at x 160.
void PinchedWallOutline(int Pinch, int Right, TPointArray& Points);

// The parison or bottle with its axis at x 150 and its top at y 20, only its width scaled; filled
// with the air colour first when Fill is non-zero.
void DrawParison(TCanvas& Canvas, int32_t Fill, double XScale);
// The two mould halves, their inner edges at LeftX and RightX.
void DrawBlowMould(TCanvas& Canvas, int LeftX, int RightX);
// The two parison walls from the top down to Length, and the blow pin lowered by PinDrop.
void DrawParisonTube(TCanvas& Canvas, int Length, int PinDrop);
// The parison walls pinched at the top, and the blow pin at rest.
void DrawPinchedParison(TCanvas& Canvas, int Pinch);
// The red arrow under the blow pin and its words.
void DrawAirInArrow(TCanvas& Canvas);
