// The extrusion line in labelled diagrams, a photograph-like stack of pipes and a handful of
// pellets. The diagrams are laid out in design units (art::TSketch), so the small and the
// full-size picture are one drawing; the full one carries the labels the small one has no room for.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Machines.h"
#include "PagePictures.h"

namespace pagepics {

using art::Cube;
using art::P;
using art::TSketch;
namespace ink = art::ink;
namespace c256 = art::c256;

namespace {

constexpr TColor kText = Cube(0, 0, 1);
constexpr TColor kLeader = Cube(1, 1, 2);
constexpr TColor kWater = Cube(1, 3, 5);
constexpr TColor kWaterDeep = Cube(0, 2, 4);
constexpr TColor kSolidBed = c256::Sand;  // pellets packed together, not yet molten
constexpr TColor kScreen = c256::Copper;
constexpr TColor kAir = Cube(0, 2, 5);
constexpr TColor kRubber = Cube(1, 1, 1);

class TFigure {
public:
    // textUnits: the height of a line of text in design units, kept between 10 and 15 pixels.
    TFigure(TBitmap& b, double w, double h, bool full, double textUnits)
        : S(*b.Canvas(), Rect(0, 0, b.Width(), b.Height()), w, h), Full(full) {
        Px = std::clamp(int(std::lround(textUnits * S.Scale())), 10, 15);
        S.C.Brush.SetColor(clWhite);
        S.C.FillRect(0, 0, b.Width(), b.Height());
    }

    TSketch S;
    const bool Full;
    int Px;

    // Lines of text (split at '\n') centred on y; align -1: starting at x, 0: centred, 1: ending at x.
    void Label(double x, double y, const std::string& text, int align = 0, bool bold = false) {
        TCanvas& c = S.C;
        UseFont(bold);
        std::vector<std::string> lines = Lines(text);
        const int lh = c.TextHeight("Ag");
        int top = S.Y(y) - lh * int(lines.size()) / 2;
        for (const std::string& line : lines) {
            const int w = c.TextWidth(line);
            const int left = S.X(x) - (align < 0 ? 0 : align > 0 ? w : w / 2);
            c.Brush.Style = bsClear;
            c.TextOut(left, top, line);
            top += lh;
        }
    }

    // A label joined by a thin line to the part it names; the line leaves the side of the text
    // that faces the part.
    void Callout(P part, double x, double y, const std::string& text, int align = 0) {
        UseFont(false);
        std::vector<std::string> lines = Lines(text);
        int widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, S.C.TextWidth(line));
        const double w = widest / S.Scale(), h = S.C.TextHeight("Ag") * double(lines.size()) / S.Scale();
        const double left = x - (align < 0 ? 0 : align > 0 ? w : w / 2), gap = 2 / S.Scale();
        P from{x, y};
        if (part.X > left + w)
            from = {left + w + gap, y};
        else if (part.X < left)
            from = {left - gap, y};
        else
            from = {std::clamp(part.X, left, left + w), part.Y < y ? y - h / 2 - gap : y + h / 2 + gap};
        S.Line(from, part, kLeader);
        S.Oval(part.X, part.Y, 1.2 / S.Scale() + 0.4, 1.2 / S.Scale() + 0.4, kLeader, clNone);
        Label(x, y, text, align);
    }

    // A bracket over [x1, x2] at y, its ends turned up, the text under it.
    void Span(double x1, double x2, double y, const std::string& text) {
        const double tick = 2;
        S.Lines({{x1, y - tick}, {x1, y}, {x2, y}, {x2, y - tick}}, kLeader);
        UseFont(Full);
        const double h = S.C.TextHeight("Ag") * double(Lines(text).size()) / S.Scale();
        Label((x1 + x2) / 2, y + 1 + h / 2, text, 0, Full);
    }

    // A polygon from a list built at run time.
    void Shape(const std::vector<P>& pts, TColor fill, TColor pen = ink::Outline) {
        TCanvas& c = S.C;
        if (fill == clNone)
            c.Brush.Style = bsClear;
        else
            c.Brush.SetColor(fill);
        c.Pen = TPen();
        c.Pen.Style = pen == clNone ? psClear : psSolid;
        if (pen != clNone) c.Pen.Color = pen;
        TPointArray v;
        for (P p : pts) v.push_back(S.Pt(p));
        c.Polygon(v);
    }

private:
    void UseFont(bool bold) {
        S.C.Font.Name = "Arial";
        S.C.Font.SetHeight(-Px);
        S.C.Font.Style = bold ? fsBold : 0;
        S.C.Font.Color = kText;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            out.push_back(text.substr(start, nl - start));
        out.push_back(text.substr(start));
        return out;
    }
};

// Loose granules in a box, natural with a few coloured ones, as they lie in a screw channel.
void LooseGranules(TSketch& s, double x1, double y1, double x2, double y2, double r, uint32_t seed) {
    art::TRandom rnd(seed);
    const int count = std::max(1, int((x2 - x1) * (y2 - y1) / (r * r * 3.2)));
    for (int i = 0; i < count; ++i) {
        const double cx = x1 + r + rnd.Unit() * std::max(0.0, x2 - x1 - 2 * r);
        const double cy = y1 + r + rnd.Unit() * std::max(0.0, y2 - y1 - 2 * r);
        s.Oval(cx, cy, r, r * 0.8, rnd.Below(6) ? c256::Cream : kWater, ink::Outline);
    }
}

// Colours as 8-bit channels, for the shaded picture.
struct TRgb {
    double R, G, B;
};
TRgb Of(TColor c) { return {double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))}; }
TRgb Scaled(TRgb c, double k) { return {c.R * k, c.G * k, c.B * k}; }
TRgb Mix(TRgb a, TRgb b, double t) { return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t}; }

}  // namespace

// ---------------------------------------------------------------------------------------------

void DrawExtruderSection(TBitmap& b, bool full) {
    TFigure f(b, 200, 100, full, 3.4);
    TSketch& s = f.S;
    const double cy = 58, bore = 8, wall = 4;
    const double screwStart = 42, feedEnd = 88, compEnd = 128, meterEnd = 160, tipEnd = 165;
    const double barrelStart = 44, barrelEnd = 168, top = cy - bore, bottom = cy + bore;
    // The root of the screw: deep channel, a taper, then a shallow channel and the tip.
    auto root = [&](double x) {
        if (x <= feedEnd) return 3.0;
        if (x <= compEnd) return 3.0 + 3.5 * (x - feedEnd) / (compEnd - feedEnd);
        if (x <= meterEnd) return 6.5;
        return 6.5 - 5.0 * std::min(1.0, (x - meterEnd) / (tipEnd - meterEnd));
    };

    // Drive.
    s.RoundBox(0, 46, 18, 70, 2, ink::Motor);
    for (double y = 51; y < 68; y += 5) s.Line({2, y}, {16, y}, Cube(0, 2, 1));
    s.Box(18, 42, 38, 74, ink::FrameShade);
    s.Box(38, cy - 3, barrelStart, cy + 3, ink::SteelShade);

    // Feed throat, cooled by water, under the hopper; the bore runs through it.
    s.Box(barrelStart, 42, 66, 74, ink::Steel);
    for (P w : {P{62.5, 45.5}, P{62.5, 70.5}, P{47.5, 70.5}}) s.Oval(w.X, w.Y, 1.8, 1.8, kWater, kWaterDeep);
    s.Box(48, 42, 60, top, ink::Cavity, clNone);
    LooseGranules(s, 48, 42, 60, top, 1.2, 9);

    // Barrel walls and bore.
    s.Box(66, top - wall, barrelEnd, top, ink::Steel);
    s.Box(66, bottom, barrelEnd, bottom + wall, ink::Steel);
    s.Box(barrelStart, top, barrelEnd, bottom, ink::Cavity, clNone);

    // What fills the channel: granules, then a solid bed melting from the hot wall, then melt.
    LooseGranules(s, screwStart + 3, top, feedEnd, cy - 3, 1.2, 7);
    LooseGranules(s, screwStart + 3, cy + 3, feedEnd, bottom, 1.2, 8);
    for (int side : {-1, 1}) {
        std::vector<P> bed, melt;
        const double wallY = cy + side * bore;
        const int steps = 10;
        for (int i = 0; i <= steps; ++i) {
            double x = feedEnd + (compEnd - feedEnd) * i / steps;
            bed.push_back({x, cy + side * root(x)});
        }
        bed.push_back({compEnd, wallY});
        bed.push_back({feedEnd, wallY});
        f.Shape(bed, kSolidBed, clNone);
        for (int i = 0; i <= steps; ++i) {
            double x = feedEnd + (compEnd - feedEnd) * i / steps, t = double(i) / steps;
            melt.push_back({x, wallY - side * t * (bore - root(x))});
        }
        melt.push_back({compEnd, wallY});
        melt.push_back({feedEnd, wallY});
        f.Shape(melt, ink::Melt, clNone);
    }
    s.Box(compEnd, top, barrelEnd, bottom, ink::Melt, clNone);

    // The screw: root, then its flights cut square; the lower ones half a turn further on.
    std::vector<P> body;
    for (double x = screwStart; x <= tipEnd + 1e-9; x += 1) body.push_back({x, cy - root(x)});
    for (double x = tipEnd; x >= screwStart - 1e-9; x -= 1) body.push_back({x, cy + root(x)});
    f.Shape(body, ink::SteelShade);
    const double pitch = 8, land = 1.6;
    for (double x = screwStart + 2; x + land < meterEnd; x += pitch) {
        s.Box(x, top, x + land, cy - root(x + land / 2) + 0.5, ink::SteelShade);
        const double xb = x + pitch / 2;
        if (xb + land < meterEnd) s.Box(xb, cy + root(xb + land / 2) - 0.5, xb + land, bottom, ink::SteelShade);
    }

    art::Hopper(s, 54, 8, 42, 16, 6);

    // Heating, sensing and cooling along the barrel.
    const double step = (166 - 68) / 5.0;
    for (int i = 0; i < 5; ++i) {
        const double x = 68 + i * step + 2;
        s.Box(x, top - wall - 2.5, x + step - 4, top - wall + 0.5, ink::Heater);
        s.Box(x, bottom + wall - 0.5, x + step - 4, bottom + wall + 2.5, ink::Heater);
    }
    for (int i = 1; i < 5; ++i) {
        const double x = 68 + i * step;
        s.Line({x, top - 1}, {x, 38}, ink::Outline, 0.7);
        s.Box(x - 1, 36, x + 1, 38, ink::Outline);
    }
    for (double x : {108.0, 129.0, 150.0}) {
        s.Box(x - 5, 77, x + 5, 82, ink::FrameShade);
        s.Oval(x, 79.5, 3.5, 1.6, ink::Steel);
        s.Line({x - 3, 79.5}, {x + 3, 79.5}, ink::SteelDeep);
    }

    // Screen pack against the breaker plate, then the die and the pipe it forms.
    s.Box(166.5, top, 168, bottom, kScreen);
    s.Box(168, 44, 171.5, 72, ink::Steel);
    for (double y = top + 1.5; y < bottom - 1; y += 2.6) s.Box(168.8, y, 170.7, y + 1.2, ink::MeltDeep, clNone);
    f.Shape({{171.5, 44}, {192, 49}, {192, 67}, {171.5, 72}}, ink::SteelShade);
    f.Shape({{171.5, top}, {178, 52}, {192, 52.5}, {192, 63.5}, {178, 64}, {171.5, bottom}}, ink::Melt, clNone);
    f.Shape({{176, cy}, {180, cy - 3.5}, {192, cy - 3.5}, {192, cy + 3.5}, {180, cy + 3.5}}, ink::Steel);
    s.Box(192, 52.5, 200, 54.5, ink::Product);
    s.Box(192, 61.5, 200, 63.5, ink::ProductShade);

    // The screw's zones.
    const double spanY = 87;
    f.Span(screwStart + 2, feedEnd, spanY, full ? "Feed zone" : "Feed");
    f.Span(feedEnd, compEnd, spanY, full ? "Compression zone" : "Compression");
    f.Span(compEnd, meterEnd, spanY, full ? "Metering zone" : "Metering");

    if (!full) {
        f.Callout({70, 12}, 76, 12, "Hopper", -1);
        f.Callout({98, 44}, 98, 30, "Heaters");
        f.Callout({185, 47}, 185, 33, "Die");
        return;
    }
    f.Label(198, 4, "Single-screw extruder, cut along the screw (not to scale)", 1, true);
    f.Callout({70, 12}, 76, 12, "Hopper", -1);
    f.Callout({46, 46}, 2, 30, "Feed throat\n(water-cooled)", -1);
    f.Callout({9, 70}, 9, 80, "Motor");
    f.Callout({28, 74}, 28, 80, "Gearbox");
    f.Callout({85, 47}, 80, 36, "Barrel");
    f.Callout({99, 44}, 99, 29, "Heater bands");
    f.Callout({68 + 3 * step, 36}, 140, 22, "Thermocouples");
    f.Callout({60, cy + 2.5}, 58, 80, "Screw");
    f.Callout({155, 79.5}, 172, 80, "Cooling fans", -1);
    f.Callout({169.5, 44}, 168, 30, "Breaker plate");
    f.Callout({167.2, 65}, 174, 90, "Screen pack", -1);
    f.Callout({186, 47.5}, 190, 38, "Die");
    f.Callout({197, 63.5}, 196, 72, "Pipe");
}

void DrawScrewZones(TBitmap& b, bool full) {
    TFigure f(b, 200, 70, full, 3.6);
    TSketch& s = f.S;
    const double cy = 34, R = 10, start = 22, feedEnd = 80, compEnd = 130, meterEnd = 184, tip = 194;
    const double rFeed = 4, rMeter = 7.6;
    auto root = [&](double x) {
        if (x <= feedEnd) return rFeed;
        if (x <= compEnd) return rFeed + (rMeter - rFeed) * (x - feedEnd) / (compEnd - feedEnd);
        if (x <= meterEnd) return rMeter;
        return rMeter - 6.5 * std::min(1.0, (x - meterEnd) / (tip - meterEnd));
    };
    // The barrel wall the flights run against, dashed.
    for (int side : {-1, 1})
        for (double x = start; x < meterEnd; x += 3) s.Line({x, cy + side * R}, {x + 1.6, cy + side * R}, kLeader);
    // Shank with its keyway, then the root along the flighted length and the tip.
    s.Box(2, cy - 6, start, cy + 6, ink::SteelShade);
    s.Box(5, cy - 6, 15, cy - 3.5, ink::SteelDeep);
    std::vector<P> body;
    for (double x = start; x <= tip + 1e-9; x += 1) body.push_back({x, cy - root(x)});
    for (double x = tip; x >= start - 1e-9; x -= 1) body.push_back({x, cy + root(x)});
    f.Shape(body, ink::SteelShade);
    s.Line({start, cy - 1.5}, {meterEnd, cy - 1.5}, ink::Steel, 1.2);  // a lit stripe along the root

    // Flights: one helix seen from the side, a slanted land every pitch.
    const double pitch = 20, land = 2.6, slant = pitch / 2;
    std::vector<double> flights;
    for (double x = start + 1; x + slant + land <= meterEnd + 1; x += pitch) {
        flights.push_back(x);
        f.Shape({{x, cy - R}, {x + land, cy - R}, {x + land + slant, cy + R}, {x + slant, cy + R}}, ink::Steel);
        s.Line({x + 0.6, cy - R + 0.6}, {x + 0.6 + slant, cy + R - 0.6}, ink::Highlight);
    }

    // Channel depths between barrel wall and root: deep under the hopper, shallow at the die end.
    auto depth = [&](double x, const std::string& text) {
        const double y0 = cy - R, y1 = cy - root(x), head = 1.4;
        s.Line({x, y0 + head}, {x, y1 - head}, kLeader);
        s.ArrowHead({x, y0 + head}, {x, y0}, head, kLeader);
        s.ArrowHead({x, y1 - head}, {x, y1}, head, kLeader);
        f.Label(x + 1.5, y0 - 4, text, -1);
        s.Line({x, y0 - 2}, {x, y0}, kLeader);
    };
    depth(55, full ? "h1, deep channel" : "deep");
    depth(155, full ? "h3, shallow channel" : "shallow");

    const double spanY = 50;
    f.Span(start, feedEnd, spanY, "Feed zone");
    f.Span(feedEnd, compEnd, spanY, full ? "Compression zone" : "Compression");
    f.Span(compEnd, meterEnd, spanY, "Metering zone");
    if (!full) return;

    f.Label(start - 1, cy - R, "barrel wall", 1);
    f.Callout({10, cy + 6}, 10, 50, "Shank");
    f.Callout({190, cy + 2}, 194, 50, "Tip");
    f.Callout({flights[3] + land / 2 + 1, cy - R + 2}, 96, 8, "Flight");
    f.Callout({flights[0] + land + 7, cy - rFeed + 1}, 22, 8, "Root");
    // The pitch, from one flight to the next along the top.
    const double a = flights[5] + land / 2, c = flights[6] + land / 2, y = cy - R - 4;
    art::StraightArrow(s, {(a + c) / 2, y}, {a, y}, kLeader, 0.5);
    art::StraightArrow(s, {(a + c) / 2, y}, {c, y}, kLeader, 0.5);
    f.Label((a + c) / 2, y - 4, "pitch", 0);
    f.Label(198, 64, "Compression ratio about h1 / h3; length 24 to 30 diameters", 1);
}

void DrawPipeDie(TBitmap& b, bool full) {
    TFigure f(b, 240, 110, full, 3.4);
    TSketch& s = f.S;
    const double cy = 52;
    // Parts of the die, outside in: adapter, body, die bush with its centring bolts.
    s.Box(4, cy - 26, 24, cy + 26, ink::SteelShade);
    s.Box(24, cy - 30, 140, cy + 30, ink::Steel);
    s.Box(140, cy - 26, 180, cy + 26, ink::Steel);
    for (int side : {-1, 1}) {
        for (double x : {30.0, 80.0}) s.Box(x, cy + side * 30 - 1.5, x + 40, cy + side * 30 + 1.5, ink::Heater);
        s.Box(146, cy + side * 26 - 1.5, 156, cy + side * 26 + 1.5, ink::Heater);
        s.Box(158, cy + side * 26 - (side < 0 ? 8 : 0), 163, cy + side * 26 + (side > 0 ? 8 : 0), ink::SteelDeep);
    }
    // The melt's path: round from the extruder, opened round the torpedo, then the annulus that
    // narrows into the land.
    const std::vector<std::pair<double, double>> outer = {{4, 7}, {24, 7}, {44, 20}, {120, 20}, {150, 14}, {180, 14}};
    std::vector<P> melt;
    for (auto [x, r] : outer) melt.push_back({x, cy - r});
    for (auto it = outer.rbegin(); it != outer.rend(); ++it) melt.push_back({it->first, cy + it->second});
    f.Shape(melt, ink::Melt, clNone);
    f.Shape({{30, cy}, {50, cy - 12}, {120, cy - 12}, {150, cy - 10}, {180, cy - 10}, {180, cy + 10}, {150, cy + 10},
             {120, cy + 12}, {50, cy + 12}},
            ink::Steel);
    // Spider legs, streamlined across the melt; the top one carries the air line.
    for (int side : {-1, 1})
        f.Shape({{56, cy + side * 16}, {60, cy + side * 20}, {70, cy + side * 20}, {74, cy + side * 16},
                 {70, cy + side * 12}, {60, cy + side * 12}},
                ink::SteelShade);
    s.Lines({{65, cy - 34}, {65, cy}, {180, cy}}, kAir, 1.2);
    for (P a : {P{10, cy}, P{88, cy - 16}, P{162, cy - 12}}) art::StraightArrow(s, {a.X - 6, a.Y}, {a.X + 4, a.Y}, ink::Outline, 0.7);
    // The pipe leaves the land and swells a little.
    f.Shape({{180, cy - 14}, {184, cy - 14.8}, {198, cy - 14.8}, {198, cy - 9.6}, {184, cy - 9.6}, {180, cy - 10}},
            ink::Product);
    f.Shape({{180, cy + 14}, {184, cy + 14.8}, {198, cy + 14.8}, {198, cy + 9.6}, {184, cy + 9.6}, {180, cy + 10}},
            ink::ProductShade);

    // The spider seen along the axis: ring, legs and mandrel.
    const double ex = 222, ey = 36, er = 14;
    s.Oval(ex, ey, er, er, ink::Steel);
    s.Oval(ex, ey, er * 0.72, er * 0.72, ink::Melt);
    const double k = 3.14159265358979323846 / 180;
    for (double a : {90.0, 180.0, 270.0, 360.0}) {
        const double c = std::cos(a * k), sn = std::sin(a * k), w = 1.6;
        f.Shape({{ex + c * 6 - sn * w, ey - sn * 6 - c * w}, {ex + c * er * 0.75 - sn * w, ey - sn * er * 0.75 - c * w},
                 {ex + c * er * 0.75 + sn * w, ey - sn * er * 0.75 + c * w}, {ex + c * 6 + sn * w, ey - sn * 6 + c * w}},
                ink::SteelShade);
    }
    s.Oval(ex, ey, 6, 6, ink::Steel);
    s.Oval(ex, ey, 1.5, 1.5, kAir, clNone);
    f.Label(ex, ey + er + 5, full ? "Spider, seen\nalong the axis" : "Spider", 0);

    if (!full) {
        f.Callout({65, cy + 20}, 65, 92, "Spider leg");
        f.Callout({110, cy + 12}, 110, 92, "Mandrel");
        f.Callout({165, cy + 12}, 165, 92, "Die land");
        f.Label(4, 16, "Melt in", -1, true);
        return;
    }
    f.Label(238, 4, "In-line pipe die with spider, cut along its axis", 1, true);
    f.Label(4, 16, "Melt from the extruder", -1, true);
    f.Callout({36, cy - 4}, 20, 92, "Torpedo");
    f.Callout({65, cy + 19}, 54, 102, "Spider leg");
    f.Callout({110, cy + 12}, 100, 92, "Mandrel");
    f.Callout({100, cy + 30}, 124, 102, "Die body");
    f.Callout({172, cy + 26}, 178, 92, "Die bush");
    f.Callout({160.5, cy + 33}, 152, 102, "Centring bolts", -1);
    f.Callout({50, cy - 31.5}, 42, 10, "Heater bands", -1);
    f.Callout({65, cy - 26}, 86, 16, "Air through a spider leg", -1);
    f.Callout({165, cy - 12}, 152, 10, "Die land", -1);
    f.Callout({192, cy - 14.8}, 196, 24, "Pipe", 0);
}

void DrawSizingLine(TBitmap& b, bool full) {
    TFigure f(b, 260, 76, full, 4.5);
    TSketch& s = f.S;
    const double cy = 30, r = 5, floor = 58;
    s.Box(0, floor, 260, floor + 2, ink::FrameShade, clNone);
    // The die at the end of the extruder.
    s.Box(0, cy - 10, 8, cy + 10, ink::SteelShade);
    f.Shape({{8, cy - 9}, {14, cy - 6}, {14, cy + 6}, {8, cy + 9}}, ink::SteelShade);
    s.Box(0, cy + 10, 6, floor, ink::FrameShade);

    // Tanks: the vacuum tank with its sizing sleeve, then the spray cooling tank.
    auto tank = [&](double x1, double x2) {
        s.Box(x1, cy - 12, x2, cy + 14, c256::SkyPale, ink::SteelDeep);
        s.Box(x1 + 0.5, cy + 8, x2 - 0.5, cy + 13.5, Cube(3, 4, 5), clNone);
        for (double x = x1 + 4; x < x2 - 2; x += 6) {
            s.Box(x - 0.8, cy - 12, x + 0.8, cy - 10.5, ink::SteelDeep);
            for (double y = cy - 9; y < cy - r - 0.5; y += 1.5) s.Line({x, y}, {x, y + 0.6}, kWaterDeep);
        }
        s.Box(x1 + 3, cy + 14, x1 + 5, floor, ink::FrameShade);
        s.Box(x2 - 5, cy + 14, x2 - 3, floor, ink::FrameShade);
    };
    tank(22, 82);
    tank(90, 150);
    s.Lines({{70, cy - 12}, {70, 6}, {84, 6}}, ink::SteelDeep, 1.2);
    art::StraightArrow(s, {84, 6}, {92, 6}, ink::SteelDeep, 0.8);

    s.Box(158, 6, 198, floor, ink::Frame);  // the haul-off's housing, behind the pipe

    // The pipe, still glowing as it leaves the die, cooling along the line; cut lengths at the end.
    s.Box(14, cy - r, 24, cy + r, ink::Melt, clNone);
    s.Box(24, cy - r, 230, cy + r, ink::Product, clNone);
    s.Box(24, cy + r * 0.3, 230, cy + r, ink::ProductShade, clNone);
    s.Box(24, cy - r * 0.7, 230, cy - r * 0.4, Cube(2, 4, 5), clNone);
    s.Box(233, cy - r, 258, cy + r, ink::Product, clNone);
    s.Box(233, cy + r * 0.3, 258, cy + r, ink::ProductShade, clNone);
    s.Box(24, cy - 7, 38, cy - r, c256::Brass);  // sizing sleeve, above and below the pipe
    s.Box(24, cy + r, 38, cy + 7, c256::Brass);

    // Caterpillar haul-off: two belts gripping the pipe.
    for (int side : {-1, 1}) {
        const double y = cy + side * (r + 3);
        s.RoundBox(162, y - 3, 194, y + 3, 3, kRubber);
        s.Oval(165, y, 2, 2, ink::Steel);
        s.Oval(191, y, 2, 2, ink::Steel);
    }
    // Printer, saw and the table the lengths fall on.
    s.Box(202, cy - 14, 212, cy - r - 1, ink::FrameShade);
    s.Box(205, cy - r - 1, 209, cy - r, kRubber);
    s.Oval(231.5, cy - 3, 8, 8, ink::Steel);
    s.Oval(231.5, cy - 3, 1.5, 1.5, ink::SteelDeep);
    s.Box(226, 4, 237, cy - 9, ink::FrameShade);
    s.Box(234, cy + r, 258, cy + r + 2, ink::Wood);
    s.Box(236, cy + r + 2, 238, floor, ink::WoodShade);
    s.Box(254, cy + r + 2, 256, floor, ink::WoodShade);

    if (!full) {
        const double y = 68;
        f.Label(52, y, "Vacuum sizing", 0);
        f.Label(120, y, "Cooling", 0);
        f.Label(178, y, "Haul-off", 0);
        f.Label(232, y, "Saw", 0);
        return;
    }
    f.Callout({11, cy - 8}, 2, 4, "Die", -1);
    f.Callout({31, cy + 7}, 34, 66, "Sizing sleeve", 1);
    f.Callout({50, cy + 14}, 42, 66, "Vacuum tank", -1);
    f.Callout({80, 6}, 98, 6, "To vacuum pump", -1);
    f.Callout({114, cy - 9}, 124, 2, "Water sprays", -1);
    f.Callout({130, cy + 14}, 104, 66, "Spray cooling tank", -1);
    f.Callout({178, floor}, 164, 66, "Haul-off", -1);
    f.Callout({207, cy - 14}, 198, 2, "Marking", 1);
    f.Callout({234, 6}, 240, 2, "Saw", -1);
    f.Callout({250, cy + r + 1}, 248, 66, "Lengths", 0);
    art::StraightArrow(s, {120, 52}, {140, 52}, ink::Outline, 0.6);
    f.Label(118, 52, "direction of travel", 1);
}

// A stack of pipe ends on a warehouse floor, lit from the upper left: shaded and softened like
// a photograph, so it is stored as JPEG.
void DrawPipeStack(TBitmap& b, bool) {
    const int w = b.Width(), h = b.Height();
    struct TPipe {
        double X, Y;
        TColor Colour;
        double Wall;  // fraction of the radius
        bool Stripes;
    };
    const double floorY = h * 0.86, R = std::min(w * 0.9 / 6, floorY * 0.96 / 5.46), cx = w / 2.0;
    const double rise = 2 * R * 0.866;
    const TPipe pipes[] = {
        {cx - 2 * R, floorY - R, RGB(40, 92, 172), 0.18, false},         // PE water pipe
        {cx, floorY - R, RGB(36, 36, 40), 0.18, true},                   // PE, black with blue stripes
        {cx + 2 * R, floorY - R, RGB(236, 184, 34), 0.12, false},        // PE gas pipe
        {cx - R, floorY - R - rise, RGB(150, 153, 158), 0.07, false},    // PVC-U soil pipe
        {cx + R, floorY - R - rise, RGB(186, 96, 52), 0.08, false},      // PVC-U drainage pipe
        {cx, floorY - R - 2 * rise, RGB(232, 232, 226), 0.07, false},    // PVC-U waste pipe
    };
    const TRgb stripe = Of(RGB(40, 92, 172));
    const double kPi = 3.14159265358979323846;

    auto scene = [&](double x, double y) -> TRgb {
        for (const TPipe& p : pipes) {
            const double dx = x - p.X, dy = y - p.Y, d = std::hypot(dx, dy);
            if (d > R) continue;
            const TRgb base = Of(p.Colour);
            const double inner = R * (1 - p.Wall);
            if (d >= inner) {
                // The cut face: brighter towards the light, a dark rim at the outer edge.
                const double lit = d > 0 ? (-dx - dy) / (1.414 * d) : 0;
                TRgb c = Scaled(base, 0.86 + 0.16 * lit);
                if (p.Stripes && R - d < R * p.Wall * 0.4) {
                    const double a = std::fmod(std::atan2(dy, dx) * 180 / kPi + 360, 90);
                    if (a > 40 && a < 50) c = Scaled(stripe, 0.9 + 0.1 * lit);
                }
                if (R - d < 1.0) c = Scaled(c, 0.7);
                return c;
            }
            // Inside the bore: the wall fades into the dark, its lower side catching some light, and
            // daylight shows through the far end.
            const double t = std::clamp((dy + inner) / (2 * inner), 0.0, 1.0), u = d / inner;
            TRgb c = Scaled(base, 0.06 + 0.6 * std::pow(u, 1.5) * (0.3 + 0.7 * t));
            const double far = std::clamp((0.17 - std::hypot(dx, dy + inner * 0.04) / inner) / 0.05, 0.0, 1.0);
            return Mix(c, Of(RGB(190, 186, 176)), far * 0.8);
        }
        if (y < floorY) return Mix(Of(RGB(206, 202, 192)), Of(RGB(168, 164, 154)), y / floorY);
        TRgb c = Mix(Of(RGB(150, 148, 140)), Of(RGB(112, 110, 104)), (y - floorY) / (h - floorY));
        for (int i = 0; i < 3; ++i) {
            const double sx = (x - pipes[i].X) / (1.1 * R), sy = (y - floorY) / (0.22 * R);
            c = Scaled(c, 1 - 0.45 * std::exp(-sx * sx - sy));
        }
        return c;
    };

    // Four samples a pixel smooth the edges; a little grain makes it read as a photograph.
    art::TRandom grain(2024);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            TRgb sum{0, 0, 0};
            for (double oy : {0.25, 0.75})
                for (double ox : {0.25, 0.75}) {
                    TRgb c = scene(x + ox, y + oy);
                    sum = {sum.R + c.R / 4, sum.G + c.G / 4, sum.B + c.B / 4};
                }
            const double n = double(grain.Below(9)) - 4;
            auto channel = [&](double v) { return std::clamp(int(std::lround(v + n)), 0, 255); };
            row[x] = ColorToPixel(RGB(channel(sum.R), channel(sum.G), channel(sum.B)));
        }
    }
}

// Granules as they come in the sack, natural with some black and blue compound, and a scale.
void DrawPellets(TBitmap& b, bool full) {
    TFigure f(b, 40, 26, full, 1.1);
    TSketch& s = f.S;  // one design unit is one millimetre
    s.Box(0, 0, 40, 26, c256::SteelDark, clNone);
    struct TKind {
        TColor Body, Shade, Light;
    };
    const TKind kinds[] = {
        {RGB(238, 234, 216), RGB(196, 190, 168), clWhite},
        {RGB(40, 40, 44), RGB(20, 20, 22), RGB(120, 120, 128)},
        {RGB(40, 92, 172), RGB(26, 60, 120), RGB(140, 176, 230)},
    };
    struct TPellet {
        double X, Y, Rx, Ry;
        int Kind;
    };
    art::TRandom rnd(42);
    std::vector<TPellet> pellets;
    for (int i = 0; i < 70; ++i) {
        const int roll = rnd.Below(10);
        const double d = 3.0 + rnd.Unit() * 1.2, squash = 0.6 + rnd.Unit() * 0.35;
        pellets.push_back({1 + rnd.Unit() * 38, 1 + rnd.Unit() * 20, d / 2, d / 2 * squash, roll < 7 ? 0 : roll < 9 ? 1 : 2});
    }
    std::sort(pellets.begin(), pellets.end(), [](const TPellet& a, const TPellet& b) { return a.Y < b.Y; });
    for (const TPellet& p : pellets) {
        const TKind& k = kinds[p.Kind];
        s.Oval(p.X, p.Y + p.Ry * 0.35, p.Rx, p.Ry, k.Shade, clNone);  // the cut side of the little cylinder
        s.Oval(p.X, p.Y, p.Rx, p.Ry, k.Body, k.Shade);
        s.Oval(p.X - p.Rx * 0.35, p.Y - p.Ry * 0.35, p.Rx * 0.3, p.Ry * 0.25, k.Light, clNone);
    }
    // A 5 mm scale bar in the clear strip at the bottom.
    s.Box(0, 22, 40, 26, c256::SteelDark, clNone);
    s.Box(2, 23.6, 7, 24.2, clWhite, clNone);
    s.Box(2, 23, 2.4, 24.8, clWhite, clNone);
    s.Box(6.6, 23, 7, 24.8, clWhite, clNone);
    s.C.Font.Name = "Arial";
    s.C.Font.SetHeight(-f.Px);
    s.C.Font.Style = 0;
    s.C.Font.Color = clWhite;
    s.C.Brush.Style = bsClear;
    s.C.TextOut(s.X(8), s.Y(23.9) - s.C.TextHeight("5") / 2, full ? "5 mm; pellets are about 3 to 4 mm across" : "5 mm");
}

}  // namespace pagepics
