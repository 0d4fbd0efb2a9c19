// The extruder's drawing primitives: each draws one part of the machine on the canvas it is
// given, with that canvas's pen and font unless it sets them. The page composes them per frame.
#pragma once

#include "Graphics.h"

// The root of the screw inside the barrel strip.
extern TRect ScrewRect;

void InitExtrude();

// Pellets in the hopper up to Level (0 = full), in pellet tile N + 10 (N 0..5).
void DrawHopper(TCanvas& Canvas, int Level, int N);
void DrawExtruderBody(TCanvas& Canvas);
// White for an empty die, blue for one full of melt.
void DrawDie(TCanvas& Canvas, TColor Colour);
// The melt N frames after it reached the die.
void DrawExtrudate(TCanvas& Canvas, int N);
// The barrel's contents drawn at (X, Y): pellets, cover or melt, the screw and its flights.
void DrawExtruderBarrel(TCanvas& Canvas, int X, int Y, int Phase, int Frame);
void DrawExtruderDrive(TCanvas& Canvas, int Phase);

void FlightOutline(TPointArray& Points, int X);
void ExtruderBodyOutline(TPointArray& Points);
void DieOutline(TPointArray& Points);
void ExtrudateOutline(TPointArray& Points, int N);
void HopperFillOutline(TPointArray& Points, int X, int Y, int Level);
