// Drawing in design units: a picture is laid out once in its own coordinates and drawn at any
// size, so the collage, the title screen and larger pictures share the same machine parts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "Graphics.h"

namespace art {

struct P {
    double X, Y;
};

class TSketch {
public:
    // Maps a design area of w x h units into box with one uniform scale, centred.
    TSketch(TCanvas& canvas, const TRect& box, double w, double h);

    TCanvas& C;
    double Scale() const { return S; }
    int X(double x) const;
    int Y(double y) const;
    TPoint Pt(P p) const { return Point(X(p.X), Y(p.Y)); }
    // A length, at least one pixel.
    int Len(double d) const;

    // Outline clNone leaves the outline out; fill clNone leaves the inside alone.
    void Box(double x1, double y1, double x2, double y2, TColor fill, TColor pen = clBlack);
    void RoundBox(double x1, double y1, double x2, double y2, double r, TColor fill, TColor pen = clBlack);
    void Oval(double cx, double cy, double rx, double ry, TColor fill, TColor pen = clBlack);
    void Poly(std::initializer_list<P> pts, TColor fill, TColor pen = clBlack);
    void Line(P a, P b, TColor pen, double width = 0);
    void Lines(std::initializer_list<P> pts, TColor pen, double width = 0);
    // An arc of the ellipse around (cx, cy), counter-clockwise from angle a0 to a1 in degrees
    // (0 = east, 90 = north, as on a map).
    void ArcDeg(double cx, double cy, double rx, double ry, double a0, double a1, TColor pen, double width = 0);
    // A filled arrow head at tip pointing from `from`.
    void ArrowHead(P from, P tip, double size, TColor fill);
    void Text(double x, double y, const std::string& s, TColor color, int height, bool bold = false,
              const char* font = "Arial");

private:
    void Use(TColor fill, TColor pen, double width = 0);
    double Ox, Oy, S;
};

// A bitmap drawn in its own pixels: one design unit is one pixel.
inline TSketch PixelSketch(TBitmap& b) {
    return TSketch(*b.Canvas(), Rect(0, 0, b.Width(), b.Height()), b.Width(), b.Height());
}

// Deterministic pseudo-random numbers, so scattered pellets come out the same on every build.
class TRandom {
public:
    explicit TRandom(uint32_t seed) : State(seed ? seed : 1) {}
    uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    // In [0, n).
    int Below(int n) { return int(Next() % uint32_t(n)); }
    double Unit() { return double(Next() % 1000000u) / 1000000.0; }

private:
    uint32_t State;
};

}  // namespace art
