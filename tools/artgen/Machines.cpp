#include "Machines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {
constexpr TColor kPelletColours[] = {Cube(5, 0, 0), Cube(0, 3, 5), Cube(5, 4, 0), Cube(0, 4, 1),
                                     clWhite,       Cube(5, 2, 0), c256::Rose};
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void Pellets(TSketch& s, double x1, double y1, double x2, double y2, int count, double r, uint32_t seed) {
    TRandom rnd(seed);
    for (int i = 0; i < count; ++i) {
        double cx = x1 + r + rnd.Unit() * std::max(0.0, x2 - x1 - 2 * r);
        double cy = y1 + r + rnd.Unit() * std::max(0.0, y2 - y1 - 2 * r);
        TColor c = kPelletColours[rnd.Below(int(std::size(kPelletColours)))];
        s.Oval(cx, cy, r, r * 0.8, c, ink::Outline);
    }
}

void PelletHeap(TSketch& s, double cx, double bottom, double halfWidth, double height, double r, uint32_t seed) {
    TRandom rnd(seed);
    // Filled from the back row forward so that nearer granules overlap farther ones.
    int count = std::max(3, int(halfWidth * height / (r * r * 1.6)));
    std::vector<P> at;
    while (int(at.size()) < count) {
        double u = rnd.Unit() * 2 - 1, v = rnd.Unit();
        if (u * u + v * v > 1) continue;
        at.push_back({cx + u * (halfWidth - r), bottom - r - v * (height - 2 * r)});
    }
    std::sort(at.begin(), at.end(), [](P a, P b) { return a.Y < b.Y; });
    for (P p : at) s.Oval(p.X, p.Y, r, r * 0.8, kPelletColours[rnd.Below(int(std::size(kPelletColours)))], ink::Outline);
}

void Hopper(TSketch& s, double cx, double top, double bottom, double topHalf, double throatHalf) {
    double neck = bottom - (bottom - top) * 0.3;
    s.Poly({{cx - topHalf, top}, {cx + topHalf, top}, {cx + throatHalf, neck}, {cx + throatHalf, bottom},
            {cx - throatHalf, bottom}, {cx - throatHalf, neck}},
           ink::Hopper);
    // Shade the right-hand wall so the funnel reads as a solid.
    s.Poly({{cx + topHalf * 0.45, top}, {cx + topHalf, top}, {cx + throatHalf, neck}, {cx + throatHalf * 0.3, neck}},
           ink::HopperShade, clNone);
    s.Box(cx - topHalf - 1, top - 1.5, cx + topHalf + 1, top + 1, ink::HopperShade);
    // Granules heaped in the bowl; as many as fill it at any size.
    double y1 = top + (neck - top) * 0.12, y2 = top + (neck - top) * 0.62;
    double x1 = cx - topHalf * 0.7, x2 = cx + topHalf * 0.7;
    double pr = std::max(1.4 / s.Scale(), 1.2);
    int count = std::clamp(int((x2 - x1) * (y2 - y1) / (pr * pr * 2.5)), 4, 80);
    Pellets(s, x1, y1, x2, y2, count, pr, 11);
}

void BarrelSection(TSketch& s, double x1, double x2, double y1, double y2, double pitch) {
    double h = y2 - y1, wall = h * 0.22;
    s.Box(x1, y1 + wall, x2, y2 - wall, ink::Cavity, clNone);
    // Melt fills more of the channel the further it has travelled.
    double mx = x1 + (x2 - x1) * 0.35;
    s.Poly({{mx, y2 - wall}, {x2, y1 + wall}, {x2, y2 - wall}}, ink::Melt, clNone);
    double shaft = h * 0.12, cy = (y1 + y2) / 2;
    s.Box(x1, cy - shaft, x2, cy + shaft, ink::SteelShade, clNone);
    for (double x = x1 + pitch * 0.5; x + pitch * 0.5 < x2; x += pitch)
        s.Line({x, y1 + wall}, {x + pitch * 0.5, y2 - wall}, ink::SteelDeep, h * 0.08);
    s.Box(x1, y1, x2, y1 + wall, ink::Steel);
    s.Box(x1, y2 - wall, x2, y2, ink::SteelShade);
}

void HeaterBands(TSketch& s, double x1, double x2, double y1, double y2, int n) {
    double step = (x2 - x1) / n, w = step * 0.6, lip = (y2 - y1) * 0.12;
    for (int i = 0; i < n; ++i) {
        double x = x1 + i * step + (step - w) / 2;
        s.Box(x, y1 - lip, x + w, y1 + lip * 1.2, ink::Heater);
        s.Box(x, y2 - lip * 1.2, x + w, y2 + lip, ink::Heater);
    }
}

void Plate(TSketch& s, double x1, double y1, double x2, double y2, TColor fill) {
    s.Box(x1, y1, x2, y2, fill);
    // A lit edge one pixel inside the outline, where the plate is thick enough to show it.
    const int left = s.X(x1) + 1, right = s.X(x2) - 1, y = s.Y(y1) + 1;
    if (s.Y(y2) - s.Y(y1) < 4 || right <= left) return;
    s.C.Pen = TPen();
    s.C.Pen.Color = ink::Highlight;
    s.C.MoveTo(left, y);
    s.C.LineTo(right - 1, y);
}

void Roll(TSketch& s, double cx, double cy, double r) {
    s.Oval(cx, cy, r, r, ink::Steel);
    // A lighter crescent towards the top left, as if lit from there.
    s.Oval(cx - r * 0.18, cy - r * 0.18, r * 0.62, r * 0.62, ink::Highlight, clNone);
    s.Oval(cx - r * 0.08, cy - r * 0.08, r * 0.62, r * 0.62, ink::Steel, clNone);
    s.Oval(cx, cy, r * 0.2, r * 0.2, ink::SteelDeep);
}

void RadiantHeater(TSketch& s, double x1, double y1, double x2, double y2) {
    s.Box(x1, y1, x2, y2, ink::SteelShade, ink::Outline);
    s.Line({x1 + 2, y1 + (y2 - y1) * 0.35}, {x2 - 2, y1 + (y2 - y1) * 0.35}, ink::SteelDeep);
    double y = y2 + 1.5, amp = 1.2;
    int teeth = std::max(4, int((x2 - x1) / 3));
    double step = (x2 - x1 - 4) / teeth;
    for (int i = 0; i < teeth; ++i) {
        double x = x1 + 2 + i * step;
        s.Line({x, y - amp}, {x + step / 2, y + amp}, c256::Glow, 0.9);
        s.Line({x + step / 2, y + amp}, {x + step, y - amp}, c256::Glow, 0.9);
    }
}

void TurnArrow(TSketch& s, double cx, double cy, double rx, double ry, double a0, double a1, TColor c) {
    s.ArcDeg(cx, cy, rx, ry, std::min(a0, a1), std::max(a0, a1), c, 1.2);
    double k = kPi / 180, dir = a1 > a0 ? 1 : -1;
    P tip{cx + rx * std::cos(a1 * k), cy - ry * std::sin(a1 * k)};
    P back{cx + rx * std::cos((a1 - dir * 12) * k), cy - ry * std::sin((a1 - dir * 12) * k)};
    s.ArrowHead(back, tip, 3.2, c);
}

void StraightArrow(TSketch& s, P from, P to, TColor c, double width) {
    double dx = to.X - from.X, dy = to.Y - from.Y, n = std::hypot(dx, dy), head = width * 2.2;
    P base{to.X - dx / n * head, to.Y - dy / n * head};
    s.Line(from, base, c, width);
    s.ArrowHead(from, to, head, c);
}

void Flame(TSketch& s, double cx, double bottom, double h) {
    double w = h * 0.35;
    s.Poly({{cx - w, bottom}, {cx - w * 0.8, bottom - h * 0.45}, {cx - w * 0.2, bottom - h * 0.7}, {cx, bottom - h},
            {cx + w * 0.3, bottom - h * 0.6}, {cx + w * 0.9, bottom - h * 0.4}, {cx + w, bottom}},
           Cube(5, 2, 0), Cube(4, 1, 0));
    s.Poly({{cx - w * 0.45, bottom}, {cx - w * 0.3, bottom - h * 0.35}, {cx, bottom - h * 0.55},
            {cx + w * 0.4, bottom - h * 0.3}, {cx + w * 0.45, bottom}},
           Cube(5, 4, 0), clNone);
}

// ---------------------------------------------------------------------------------------------

void DrawExtruder(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kExtruderArea.X, kExtruderArea.Y);
    // Floor frame and legs.
    s.Box(4, 46, 84, 51, ink::Frame);
    s.Box(10, 51, 15, 62, ink::FrameShade);
    s.Box(72, 51, 77, 62, ink::FrameShade);
    // Drive: motor and gearbox.
    s.RoundBox(0, 22, 13, 46, 2, ink::Motor);
    s.Line({2, 28}, {11, 28}, Cube(0, 2, 1));
    s.Line({2, 33}, {11, 33}, Cube(0, 2, 1));
    s.Line({2, 38}, {11, 38}, Cube(0, 2, 1));
    s.Box(13, 30, 16, 38, ink::SteelShade);
    // Barrel with the screw, heated along its length.
    BarrelSection(s, 16, 82, 27, 41, 7);
    HeaterBands(s, 36, 82, 27, 41, 4);
    for (double x = 20; x < 80; x += 20) s.Box(x, 41, x + 3, 46, ink::SteelShade);
    Hopper(s, 26, 4, 27, 11, 3.5);
    // Die and the product it shapes.
    s.Poly({{82, 23}, {89, 28}, {89, 40}, {82, 45}}, ink::SteelShade);
    s.Box(89, 30, 100, 38, ink::Product);
    s.Line({90, 31}, {99, 31}, Cube(2, 4, 5));
    s.Line({90, 37}, {99, 37}, ink::ProductShade);
}

void DrawInjectionMoulder(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kInjectionArea.X, kInjectionArea.Y);
    s.Box(0, 50, 100, 57, ink::Frame);
    s.Box(4, 57, 9, 64, ink::FrameShade);
    s.Box(90, 57, 95, 64, ink::FrameShade);
    // Clamp: rear platen, toggle ram, moving platen, tie bars, fixed platen.
    s.Line({6, 17}, {40, 17}, ink::SteelDeep, 1.4);
    s.Line({6, 45}, {40, 45}, ink::SteelDeep, 1.4);
    Plate(s, 2, 12, 7, 50);
    s.Box(7, 28, 17, 34, ink::Steel);
    Plate(s, 17, 14, 21, 48);
    // Mould halves, closed, with the moulding in the cavity.
    s.Box(21, 20, 29, 42, Cube(2, 3, 4));
    s.Box(29, 20, 37, 42, Cube(2, 3, 4));
    s.Poly({{25, 25}, {33, 25}, {33, 28}, {28, 28}, {28, 34}, {33, 34}, {33, 37}, {25, 37}}, ink::Melt, ink::Outline);
    s.Line({29, 20}, {29, 25}, ink::Outline);
    s.Line({29, 37}, {29, 42}, ink::Outline);
    Plate(s, 37, 12, 41, 50);
    // Injection unit: nozzle, barrel with heater bands and hopper, hydraulic cylinder.
    s.Poly({{41, 31}, {45, 28}, {45, 34}}, ink::SteelShade);
    BarrelSection(s, 45, 82, 25, 37, 6);
    HeaterBands(s, 45, 70, 25, 37, 3);
    Hopper(s, 75, 5, 25, 9, 3);
    s.RoundBox(82, 22, 97, 40, 3, ink::Motor);
    s.Line({84, 31}, {95, 31}, Cube(0, 2, 1));
    s.Box(45, 37, 47, 50, ink::SteelShade);
    s.Box(80, 37, 82, 50, ink::SteelShade);
}

void DrawBlowMoulder(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kBlowArea.X, kBlowArea.Y);
    // Extruder feeding the die head from the side.
    BarrelSection(s, 2, 33, 8, 18, 5);
    HeaterBands(s, 12, 33, 8, 18, 2);
    Hopper(s, 8, 0, 8, 5, 2);
    s.Box(33, 4, 47, 24, ink::SteelShade);
    s.Box(36, 24, 44, 28, ink::SteelDeep);
    // The parison: a hot tube hanging between the open mould halves.
    s.Box(37, 28, 43, 80, ink::Melt, ink::MeltDeep);
    s.Box(39, 29, 41, 79, Cube(5, 4, 1), clNone);
    // Mould halves, each with half a bottle cut in its face.
    auto half = [&](double face, double dir) {
        double back = face - dir * 22;
        s.Box(std::min(face, back), 38, std::max(face, back), 88, Cube(2, 3, 4));
        s.Poly({{face, 42}, {face - dir * 3, 42}, {face - dir * 3, 50}, {face - dir * 10, 58}, {face - dir * 10, 80},
                {face - dir * 8, 83}, {face, 83}},
               ink::Cavity);
        s.Line({back, 38}, {face, 38}, c256::SkyPale);
    };
    half(30, 1);
    half(50, -1);
    StraightArrow(s, {4, 63}, {15, 63}, Cube(4, 0, 0), 1.6);
    StraightArrow(s, {76, 63}, {65, 63}, Cube(4, 0, 0), 1.6);
    // Blow pin under the parison.
    s.Box(38, 88, 42, 96, ink::Steel);
    s.Box(33, 96, 47, 99, ink::SteelShade);
}

void DrawVacuumFormer(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kVacuumArea.X, kVacuumArea.Y);
    RadiantHeater(s, 12, 2, 88, 14);
    // Vacuum box with its perforated table and the pipe to the pump.
    s.Box(14, 68, 86, 82, ink::Steel);
    for (double x = 18; x < 84; x += 6) s.Box(x, 70, x + 2, 72, ink::SteelDeep, clNone);
    s.Box(46, 82, 54, 92, ink::SteelShade);
    StraightArrow(s, {40, 81}, {40, 91}, Cube(0, 0, 4), 1.4);
    StraightArrow(s, {60, 81}, {60, 91}, Cube(0, 0, 4), 1.4);
    // The mould, and the softened sheet drawn down over it from the clamp frames.
    s.RoundBox(34, 46, 66, 69, 6, ink::Wood);
    s.Line({38, 50}, {62, 50}, Cube(5, 4, 2));
    s.Lines({{12, 39}, {22, 66}, {32, 66}, {32, 50}, {36, 44}, {64, 44}, {68, 50}, {68, 66}, {78, 66}, {88, 39}},
            Cube(0, 3, 4), 2);
    s.Box(2, 35, 16, 40, ink::Frame);
    s.Box(84, 35, 98, 40, ink::Frame);
}

void DrawCompressionPress(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kCompressionArea.X, kCompressionArea.Y);
    // Columns, crosshead and bed.
    s.Box(8, 10, 14, 90, ink::SteelShade);
    s.Box(66, 10, 72, 90, ink::SteelShade);
    s.Box(28, 0, 52, 7, ink::Motor);
    s.Box(2, 6, 78, 18, ink::Frame);
    s.Box(2, 86, 78, 98, ink::Frame);
    s.Box(34, 18, 46, 28, ink::Steel);
    // Upper platen with the force plug, heated.
    Plate(s, 14, 28, 66, 37);
    s.Box(28, 37, 52, 50, Cube(2, 3, 4));
    // Lower mould with the charge in its cavity, on the heated lower platen.
    s.Box(20, 58, 60, 76, Cube(2, 3, 4));
    s.Box(28, 58, 52, 68, ink::Cavity);
    s.Poly({{31, 68}, {31, 63}, {35, 61}, {45, 61}, {49, 63}, {49, 68}}, ink::Melt);
    Pellets(s, 32, 59, 48, 63, 4, 1.6, 5);
    Plate(s, 14, 76, 66, 86);
    for (double x = 18; x < 64; x += 8) {
        s.Oval(x + 2, 32.5, 1.2, 1.2, ink::Heater, clNone);
        s.Oval(x + 2, 81, 1.2, 1.2, ink::Heater, clNone);
    }
    StraightArrow(s, {40, 50}, {40, 57}, Cube(4, 0, 0), 1.4);
}

void DrawCalender(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kCalenderArea.X, kCalenderArea.Y);
    const double r = 11, t = 2.4;
    const P a{20, 18}, b{44, 18}, cc{44, 42}, d{44, 66};
    // Frame behind the rolls.
    s.Box(40, 10, 48, 84, ink::FrameShade);
    s.Box(0, 80, 100, 86, ink::Frame);
    // The sheet: out of the first nip, round each roll in turn, off to the haul-off.
    auto wrap = [&](P at, double a0, double a1) { s.ArcDeg(at.X, at.Y, r + t / 2, r + t / 2, a0, a1, ink::MeltDeep, t); };
    Roll(s, a.X, a.Y, r);
    Roll(s, b.X, b.Y, r);
    Roll(s, cc.X, cc.Y, r);
    Roll(s, d.X, d.Y, r);
    wrap(b, 180, 270);
    wrap(cc, -90, 90);
    wrap(d, 90, 270);
    s.Line({d.X, d.Y + r + t / 2}, {96, d.Y + r + t / 2}, ink::MeltDeep, t);
    Roll(s, 72, 66 + r + t + 3, 3);
    Roll(s, 86, 66 + r + t + 3, 3);
    // The bank of melt fed into the first nip.
    s.Oval(32, 6, 5, 3.5, ink::Melt, ink::MeltDeep);
    StraightArrow(s, {32, -1}, {32, 2}, Cube(4, 0, 0), 1);
    TurnArrow(s, a.X, a.Y, r + 4, r + 4, 150, 100, Cube(0, 0, 4));
    TurnArrow(s, b.X, b.Y, r + 4, r + 4, 30, 80, Cube(0, 0, 4));
}

void DrawLineBender(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kLineBenderArea.X, kLineBenderArea.Y);
    // Bench in an oblique view: top, front and legs.
    s.Poly({{4, 52}, {68, 52}, {96, 34}, {32, 34}}, ink::Wood);
    s.Poly({{4, 52}, {68, 52}, {68, 58}, {4, 58}}, ink::WoodShade);
    s.Poly({{68, 52}, {96, 34}, {96, 40}, {68, 58}}, Cube(4, 3, 1));
    s.Box(8, 58, 12, 76, ink::WoodShade);
    s.Box(62, 58, 66, 76, ink::WoodShade);
    s.Box(90, 40, 93, 68, ink::WoodShade);
    // The heated wire across the bench.
    s.Line({33, 53}, {63, 33}, c256::Glow, 2.2);
    s.Line({33, 53}, {63, 33}, Cube(5, 5, 2), 0.8);
    // A sheet lying over the wire, its far half already bent up along the heated line.
    s.Poly({{14, 49}, {38, 49}, {58, 36}, {34, 36}}, c256::SkyPale, Cube(0, 2, 4));
    s.Poly({{38, 49}, {58, 36}, {58, 14}, {38, 27}}, Cube(3, 4, 5), Cube(0, 2, 4));
    s.Line({38, 49}, {58, 36}, ink::Heater, 1);
    TurnArrow(s, 50, 42, 18, 18, 5, 60, Cube(4, 0, 0));
}

void DrawRotationalMoulder(TCanvas& c, const TRect& box) {
    TSketch s(c, box, kRotationalArea.X, kRotationalArea.Y);
    // Oven floor with burners.
    s.Box(20, 84, 100, 90, ink::SteelShade);
    for (double x = 44; x <= 82; x += 19) Flame(s, x, 84, 10);
    // Column and arm of the machine.
    s.Box(2, 86, 22, 92, ink::Frame);
    s.Box(8, 20, 16, 86, ink::Frame);
    s.Box(16, 40, 40, 46, ink::SteelShade);
    // The frame that turns the mould about the second axis.
    s.Oval(64, 43, 26, 26, clNone, ink::SteelDeep);
    s.Oval(64, 43, 25, 25, clNone, ink::SteelShade);
    s.Line({40, 43}, {50, 43}, ink::SteelDeep, 1.4);
    s.Line({78, 43}, {90, 43}, ink::SteelDeep, 1.4);
    // The mould cut open: a skin of plastic building up inside the hollow.
    s.RoundBox(48, 27, 80, 59, 8, ink::Steel);
    s.RoundBox(51, 30, 77, 56, 6, Cube(5, 3, 1), clNone);
    s.RoundBox(54, 33, 74, 53, 4, ink::Cavity, clNone);
    Pellets(s, 55, 47, 73, 53, 6, 1.2, 9);
    TurnArrow(s, 28, 43, 5, 12, 120, 420, Cube(4, 0, 0));
    TurnArrow(s, 64, 43, 33, 33, 60, 120, Cube(0, 0, 4));
}

const TMachine kMachines[kMachineCount] = {
    {"Extrusion", {"Extrusion", ""}, DrawExtruder, kExtruderArea},
    {"Injection moulding", {"Injection", "moulding"}, DrawInjectionMoulder, kInjectionArea},
    {"Blow moulding", {"Blow", "moulding"}, DrawBlowMoulder, kBlowArea},
    {"Vacuum forming", {"Vacuum", "forming"}, DrawVacuumFormer, kVacuumArea},
    {"Compression moulding", {"Compression", "moulding"}, DrawCompressionPress, kCompressionArea},
    {"Calendering", {"Calendering", ""}, DrawCalender, kCalenderArea},
    {"Line bending", {"Line", "bending"}, DrawLineBender, kLineBenderArea},
    {"Rotational moulding", {"Rotational", "moulding"}, DrawRotationalMoulder, kRotationalArea},
};

}  // namespace art
