// The eight machines as small diagrams, and the parts they are built from. Each diagram fits
// itself into the box it is given, so the same drawing serves a collage card or a whole picture.
#pragma once

#include <cstdint>

#include "Palettes.h"
#include "Sketch.h"

namespace art {

// Colours of the diagrams (entries of Pal256).
namespace ink {
constexpr TColor Outline = Cube(1, 1, 1);
constexpr TColor Steel = c256::SteelLight;
constexpr TColor SteelShade = c256::SteelMid;
constexpr TColor SteelDeep = c256::SteelDark;
constexpr TColor Frame = Cube(0, 2, 3);      // machine paint
constexpr TColor FrameShade = Cube(0, 1, 2);
constexpr TColor Motor = Cube(1, 3, 2);
constexpr TColor Heater = Cube(4, 1, 0);
constexpr TColor Melt = Cube(5, 3, 0);
constexpr TColor MeltDeep = Cube(5, 2, 0);
constexpr TColor Product = Cube(0, 3, 5);
constexpr TColor ProductShade = Cube(0, 2, 4);
constexpr TColor Wood = c256::Brass;
constexpr TColor WoodShade = Cube(3, 2, 0);
constexpr TColor Hopper = Cube(5, 4, 0);
constexpr TColor HopperShade = Cube(4, 3, 0);
constexpr TColor Cavity = Cube(1, 1, 2);
constexpr TColor Highlight = clWhite;
}  // namespace ink

// Parts, in the sketch's design units.
void Pellets(TSketch& s, double x1, double y1, double x2, double y2, int count, double r, uint32_t seed);
// Granules heaped on the floor: a half-ellipse of them centred on cx.
void PelletHeap(TSketch& s, double cx, double bottom, double halfWidth, double height, double r, uint32_t seed);
// A feed hopper from the top rim (width 2 * topHalf) down to a throat (2 * throatHalf) at bottom.
void Hopper(TSketch& s, double cx, double top, double bottom, double topHalf, double throatHalf);
// A horizontal barrel cut open along its length: walls, screw and melt that grows towards x2.
void BarrelSection(TSketch& s, double x1, double x2, double y1, double y2, double pitch);
void HeaterBands(TSketch& s, double x1, double x2, double y1, double y2, int n);
// A plate of steel with a light top edge.
void Plate(TSketch& s, double x1, double y1, double x2, double y2, TColor fill = ink::Steel);
void Roll(TSketch& s, double cx, double cy, double r);
// Radiant heater: a housing with glowing elements along its lower face.
void RadiantHeater(TSketch& s, double x1, double y1, double x2, double y2);
// A curved arrow along an ellipse, counter-clockwise from a0 to a1 degrees (a1 < a0 turns clockwise).
void TurnArrow(TSketch& s, double cx, double cy, double rx, double ry, double a0, double a1, TColor c);
void StraightArrow(TSketch& s, P from, P to, TColor c, double width);
void Flame(TSketch& s, double cx, double bottom, double h);

// The design area each machine is laid out in: a picture that labels a machine's parts points at
// them in these units.
constexpr P kExtruderArea{100, 66};
constexpr P kInjectionArea{100, 66};
constexpr P kBlowArea{80, 100};
constexpr P kVacuumArea{100, 92};
constexpr P kCompressionArea{80, 100};
constexpr P kCalenderArea{100, 88};
constexpr P kLineBenderArea{100, 80};
constexpr P kRotationalArea{100, 92};

// The machines, in the program's process order.
void DrawExtruder(TCanvas& c, const TRect& box);
void DrawInjectionMoulder(TCanvas& c, const TRect& box);
void DrawBlowMoulder(TCanvas& c, const TRect& box);
void DrawVacuumFormer(TCanvas& c, const TRect& box);
void DrawCompressionPress(TCanvas& c, const TRect& box);
void DrawCalender(TCanvas& c, const TRect& box);
void DrawLineBender(TCanvas& c, const TRect& box);
void DrawRotationalMoulder(TCanvas& c, const TRect& box);

struct TMachine {
    const char* Name;      // as the topic is called
    const char* Lines[2];  // the name broken for a narrow label
    void (*Draw)(TCanvas&, const TRect&);
    P Area;
};
constexpr int kMachineCount = 8;
extern const TMachine kMachines[kMachineCount];

}  // namespace art
