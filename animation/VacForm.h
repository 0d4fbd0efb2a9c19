// The vacuum former's drawing primitives: each draws one part of the machine on the canvas it is
// given and leaves the pen and brush as its last step set them. The page composes them per frame.
// The module keeps no state: every point table is built and freed within the call that uses it.
#pragma once

#include "Graphics.h"

// The clamps that hold the sheet's edges, in the 301 x 190 picture.
void RightClampOutline(TPointArray& Points);
void LeftClampOutline(TPointArray& Points);
// The stepped top of the mould, 131 points from x 20 to 280, Top at its lowest steps.
void VacMouldProfile(int Top, TPointArray& Points);

// The two clamps and the upper jaws.
void DrawVacMachine(TCanvas& Canvas);
// The sheet, Sag pixels up in the middle (down when negative) but never below the mould's top at
// MouldTop; with Fill not 0 also the air under it.
void DrawVacSheet(TCanvas& Canvas, int Sag, int MouldTop, int Fill);
// The mould with its vents on the platen; its base line lies 2 pixels below Top.
void DrawVacMould(TCanvas& Canvas, int Top);
// Red with heat arrows when On is not 0, grey when it is.
void DrawVacHeater(TCanvas& Canvas, int On);
// Six arrows under the chamber: up for Dir 1, down for Dir 2, none otherwise.
void DrawVacAirArrows(TCanvas& Canvas, int Dir);
