// The rotational-moulding drawings: a machine view (the mould turning on its arm frame, the oven and
// the cooling chamber) and a sectional view (the powder charge and the coating inside the mould).
// Each view is drawn into an off-screen bitmap of its own, which keeps its pen and brush from one
// frame to the next, and then copied to the canvas it is shown on in one Draw.
#pragma once

#include "Graphics.h"

extern TBitmap* RotMachineBuffer;  // 200 x 181
extern TBitmap* RotSectionBuffer;  // 135 x 145

void InitRotMould();
void DoneRotMould();

// The angles are used from frame 265 on: ArmAngle about the axle, CubeAngle about the pins.
void DrawRotMachineFrame(TCanvas& Canvas, int Frame, int ArmAngle, int CubeAngle, int AZ, int X, int Y);
void DrawRotSectionFrame(TCanvas& Canvas, int Frame, int X, int Y);

// Machine view, into RotMachineBuffer.
void ClearRotMachineBuffer();
// The C-shaped enclosure of oven and cooler: 150 x 180, walls 24 thick, open on the right, its
// right edge at X.
void OvenOutline(int X, int Y, TPointArray& Points);
void DrawOven(int X, int Y, int Hot);
void DrawCooler(int X);
void DrawOpenMould(int Open, int X, int Y);
void DrawOpenWithProduct(int Open, int Out, int X, int Y);
void DrawMouldCube(int AX, int AY, int AZ, int X, int Y);
void DrawRotArmLower(int AX, int AY, int AZ, int X, int Y);
void DrawRotArmUpper(int AX, int AY, int AZ, int X, int Y);
void DrawRotArmSide(int AX, int AY, int AZ, int X, int Y);
void DrawRotArmAxle(int AX, int AY, int AZ, int X, int Y);
// Side 1 the lower pin, -1 the upper one.
void DrawArmPin(int Angle, int X, int Y, int Side);

// Sectional view, into RotSectionBuffer.
void ClearRotSectionBuffer();
// A positive Angle turns the square counter-clockwise on the screen.
void SectionSquareOutline(int Angle, int CX, int CY, TPointArray& Points);
// A point on the cavity wall that moves clockwise on the screen as Angle grows.
TPoint ChargeSurfacePoint(int Angle, int X, int Y, int Depth);
void DrawSectionMould(int Angle, int X, int Y, int Heat);
// Kind -1 the powder pool alone, 1..4 the pool and the layers of coating so far, any other value
// the complete coating.
void DrawSectionCharge(int Angle, int X, int Y, int Kind, int Depth);
void DrawSectionOpen(int X, int Y, int Open);
void DrawSectionProduct(int Open, int Out, int X, int Y);

// Both views: falling powder and the heap it forms, on the canvas of the view being drawn.
void DrawPowderStream(TCanvas& Canvas, int Top, int Bottom, int Heap, int X, int Y);
