// The injection moulding machine's drawing primitives: each draws one part of the machine, or the
// mould close-up, on the canvas it is given, with that canvas's pen and font unless it sets them,
// and leaves the brush and pen as its last step set them. The page composes them per frame.
#pragma once

#include "Graphics.h"

// The cylinder of the hydraulic system at the right of the machine picture.
extern TRect CylinderRect;

void InitInjection();

// The fixed machine with its labels; the melt in front of the screw from frame 136 on.
void DrawInjectionMachine(TCanvas& Canvas, int Frame);
// The screw's tip and the ram's rod, the tip at X.
void DrawInjectionRam(TCanvas& Canvas, int X);
// The screw at ScrewX, its flights shifted by Phase, the plastic along it from 136 - Fill on.
void DrawInjectionScrew(TCanvas& Canvas, int ScrewX, int Phase, int Fill);
// The piston head and the fluid behind it for the ram at X.
void DrawInjectionCylinder(TCanvas& Canvas, int X);
// The screw drive and the motor; the drive's stripes move with Phase.
void DrawInjectionMotor(TCanvas& Canvas, int Phase);
// Melt in the barrel's nozzle.
void DrawNozzleSpurt(TCanvas& Canvas);
// The close-up with the moving mould half at NozzleX and, when Melt is not 0, the moulding at SprueX.
void DrawNozzleView(TCanvas& Canvas, int NozzleX, int SprueX, int Melt);
// The close-up with the mould closed and the melt filling it up to Stage (0..38).
void DrawNozzleFill(TCanvas& Canvas, int Stage);

void InjectionBodyOutline(TPointArray& Points);
void DriveHousingOutline(TPointArray& Points);
void BarrelOutline(TPointArray& Points);
void BarrelMeltOutline(TPointArray& Points);
void InjectionHopperOutline(TPointArray& Points);
void RamOutline(int X, TPointArray& Points);
void ScrewFlightOutline(int X, TPointArray& Points);
void MouldedCupOutline(int X, TPointArray& Points);
void MouldCoreOutline(int X, TPointArray& Points);
// Leaves Points as they were for a Stage outside 0..38.
void NozzleMeltOutline(int Stage, TPointArray& Points);
