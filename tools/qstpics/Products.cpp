/*
 * Paints sixteen small product pictures from flat shapes and lists them in a table with file name,
 * size and drawing function. A drawing starts with Backdrop, often adds Floor, and then lays
 * shapes over one another from back to front, so the order of the calls decides what stays
 * visible. The pen and brush set last apply to the shapes that follow. Product coordinates are
 * plain pixel numbers for a 200 x 150 or 150 x 200 canvas; w and h only size the background.
 */
#include "Products.h"

#include <cmath>

namespace {

constexpr int L = 200, S = 150;  // the long and the short side: 200 x 150 landscape, 150 x 200 portrait

// t = 0 gives a and t = 1 gives b, with each channel rounded by itself: 214 mixed towards black by
// 0.45 is 117.7, so 118. t is not clamped and has to stay between 0 and 1 to keep the channels
// within 0 to 255.
TColor Mix(TColor a, TColor b, double t) {
    auto m = [&](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)), m(GetBValue(a), GetBValue(b)));
}

// Points on an ellipse from angle a0 to a1 (degrees, counter-clockwise on the screen).
TPointArray Arc(double cx, double cy, double rx, double ry, double a0, double a1, int n = 24) {
    TPointArray p;
    // n steps make n + 1 points, so both end angles are included. With a1 below a0 the points run
    // clockwise, which lets a caller pick the direction that continues its outline.
    for (int i = 0; i <= n; ++i) {
        double a = (a0 + (a1 - a0) * i / n) * M_PI / 180;
        // y grows downwards on the screen, hence the minus: 90 degrees is the top of the ellipse,
        // and 180 to 360 is its lower half, the front of a round object.
        p.push_back(Point(int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy - ry * std::sin(a)))));
    }
    return p;
}

// a is taken by value, so the caller's array is left alone. The result serves as one outline for
// Polygon, so the last point of a has to lead on to the first point of b.
TPointArray Join(TPointArray a, const TPointArray& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A soft vertical gradient in a few flat bands.
void Backdrop(TSketch& s, int w, int h, TColor top, TColor bottom) {
    const int bands = 8;
    s.NoPen();
    for (int i = 0; i < bands; ++i) {
        // Dividing by bands - 1 lets the last band reach the bottom colour itself. The backdrop
        // adds at most eight colours, which counts for a picture given to EncodeGif, where 256 is
        // the limit.
        s.Brush(Mix(top, bottom, double(i) / (bands - 1)));
        // The integer edges fall at 0, 18, 37, 56 and so on up to 150 when h is 150. The extra
        // pixel laps into the next band, which is painted over it, so no gap shows between them.
        s.Rectangle(0, h * i / bands, w + 1, h * (i + 1) / bands + 1);
    }
}

// A floor or table line under the product.
void Floor(TSketch& s, int w, int h, int y, TColor c) {
    s.NoPen();
    s.Brush(c);
    s.Rectangle(0, y, w + 1, h + 1);
}

// A horizontal cylinder from x1 to x2 seen slightly from its open right end.
void Pipe(TSketch& s, int x1, int x2, int yc, int r, TColor body) {
    // e is half the width of the end ellipses and sets how far the pipe seems turned: r = 26 gives
    // e = 10.
    const int e = r * 2 / 5;
    const TColor dark = Mix(body, clBlack, 0.45), light = Mix(body, clWhite, 0.45);
    s.NoPen();
    s.Brush(body);
    s.Ellipse(x1 - e, yc - r, x1 + e, yc + r + 1);
    s.Rectangle(x1, yc - r, x2, yc + r + 1);
    s.Brush(light);
    // The light comes from above. For r = 26 the bright strip lies 15 to 6 pixels above the axis,
    // and the shade starts 13 below it.
    s.Rectangle(x1, yc - r * 3 / 5, x2, yc - r / 4);
    s.Brush(Mix(body, clBlack, 0.2));
    s.Rectangle(x1, yc + r / 2, x2, yc + r + 1);
    s.Pen(dark, 1);
    s.Polyline({Point(x1, yc - r), Point(x2, yc - r)});
    s.Polyline({Point(x1, yc + r), Point(x2, yc + r)});
    // Only the left half of the ellipse, as the right half would draw a curve across the body.
    s.Polyline(Arc(x1, yc, e, r, 90, 270));
    s.Brush(Mix(body, clWhite, 0.2));
    // The open end has to follow the body, because it covers the body's square right edge. For r =
    // 26 the dark bore painted into it has radii 7 and 20, against 10 and 26 for the end itself.
    s.Ellipse(x2 - e, yc - r, x2 + e, yc + r + 1);
    s.Brush(Mix(body, clBlack, 0.6));
    s.Ellipse(x2 - e * 3 / 4, yc - r * 4 / 5, x2 + e * 3 / 4, yc + r * 4 / 5 + 1);
}

void DrawPipes(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(214, 226, 240), RGB(250, 250, 252));
    Floor(s, w, h, 128, RGB(190, 186, 176));
    // The pipes overlap, so they go from back to front: the blue one spans y = 112 to 128, while
    // the grey one reaches down to 118.
    Pipe(s, 40, 160, 45, 14, RGB(214, 110, 40));   // an orange drain pipe behind
    Pipe(s, 28, 172, 92, 26, RGB(150, 152, 160));  // a grey pressure pipe
    Pipe(s, 60, 150, 120, 8, RGB(40, 110, 190));   // a thin blue water pipe in front
}

void DrawMilkBottle(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(226, 236, 246), RGB(246, 248, 250));
    Floor(s, w, h, 186, RGB(200, 196, 186));
    const TColor hdpe = RGB(238, 236, 226), edge = RGB(150, 148, 140);
    // The outline runs clockwise from the neck, and its foot lies at y = 186, where the floor
    // begins.
    TPointArray body = {Point(62, 40), Point(62, 30), Point(90, 30), Point(90, 40), Point(124, 70),
                        Point(126, 176), Point(118, 186), Point(32, 186), Point(24, 176), Point(24, 78),
                        Point(40, 56)};
    s.Pen(edge, 1);
    s.Brush(hdpe);
    s.Polygon(body);
    // Light through the thin walls: a brighter strip and the shadowed side.
    s.NoPen();
    s.Brush(RGB(250, 250, 244));
    s.Rectangle(34, 80, 46, 178);
    s.Brush(RGB(222, 220, 208));
    s.Rectangle(108, 96, 122, 178);
    // The hollow handle, moulded in one with the bottle.
    s.Pen(edge, 1);
    // The gap behind the handle is not cut out but painted in a colour close to the backdrop, so a
    // new backdrop needs a new colour here. The larger ellipse after it is an outline only and
    // hides nothing.
    s.Brush(RGB(236, 242, 248));
    s.Ellipse(94, 70, 114, 126);
    s.NoBrush();
    s.Ellipse(90, 64, 120, 132);
    // Cap with its ridges.
    s.Pen(RGB(20, 90, 40), 1);
    s.Brush(RGB(40, 150, 70));
    s.Rectangle(58, 16, 94, 32);
    for (int x = 62; x < 92; x += 5) s.Polyline({Point(x, 18), Point(x, 30)});
    // Label panel.
    s.Pen(RGB(40, 80, 160), 1);
    s.Brush(RGB(70, 120, 200));
    s.Rectangle(32, 128, 102, 164);
    s.Brush(RGB(240, 240, 240));
    s.NoPen();
    s.Rectangle(40, 138, 94, 146);
}

void DrawTank(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(200, 222, 236), RGB(240, 244, 236));
    Floor(s, w, h, 120, RGB(176, 180, 150));
    const TColor green = RGB(46, 96, 58), dark = RGB(24, 56, 32), light = RGB(90, 140, 96);
    // ry is the visible depth of the round top and base. The bands below use the same radii, so
    // their ends meet the walls at cx - 72 and cx + 72.
    const int cx = 100, rx = 72, ry = 14, top = 34, bottom = 122;
    s.NoPen();
    s.Brush(green);
    s.Ellipse(cx - rx, bottom - ry, cx + rx, bottom + ry);
    s.Rectangle(cx - rx, top, cx + rx, bottom);
    s.Brush(light);
    // The strip runs 10 rows past bottom to follow the round base, which is about 10.8 rows deep
    // at cx - 46, so it stays inside the curve.
    s.Rectangle(cx - 46, top, cx - 30, bottom + 10);
    s.Brush(dark);
    s.Rectangle(cx + 44, top, cx + rx, bottom + 6);
    s.Pen(dark, 1);
    s.NoBrush();
    for (int y : {58, 82, 104}) s.Polyline(Arc(cx, y, rx, ry, 180, 360));
    s.Polyline(Arc(cx, bottom, rx, ry, 180, 360));
    s.Polyline({Point(cx - rx, top), Point(cx - rx, bottom)});
    s.Polyline({Point(cx + rx - 1, top), Point(cx + rx - 1, bottom)});
    s.Brush(light);
    // Painted after the walls, because it hides their straight upper edge at y = 34.
    s.Ellipse(cx - rx, top - ry, cx + rx, top + ry);
    // Screw lid and an outlet fitting moulded into the wall.
    s.Brush(dark);
    s.Ellipse(cx - 20, top - 9, cx + 20, top + 7);
    s.Brush(green);
    // This ellipse sits a little higher than the dark one, which leaves a dark crescent below it
    // as the thickness of the lid.
    s.Ellipse(cx - 16, top - 12, cx + 16, top + 3);
    s.Brush(RGB(60, 60, 60));
    // The fitting starts 4 pixels inside the wall, so no gap opens between the two.
    s.Rectangle(cx + rx - 4, 96, cx + rx + 14, 106);
    s.Rectangle(cx + rx + 10, 92, cx + rx + 16, 110);
}

void DrawBowl(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(236, 228, 214), RGB(250, 246, 238));
    Floor(s, w, h, 118, RGB(170, 130, 96));
    const TColor glaze = RGB(236, 82, 60), inside = RGB(250, 244, 232);
    s.Pen(RGB(150, 40, 30), 1);
    s.Brush(glaze);
    // The arc goes from the left rim (26, 52) through (100, 72) to the right rim (174, 52). The
    // two added points then close the outline along the base.
    s.Polygon(Join(Arc(100, 52, 74, 20, 180, 360, 32), {Point(132, 118), Point(68, 118)}));
    // Printed decoration, moulded in under the glossy surface.
    s.NoPen();
    for (int i = 0; i < 6; ++i) {
        int x = 44 + i * 22, y = 82 + (i % 2) * 8;
        s.Brush(RGB(255, 214, 70));
        s.Ellipse(x - 6, y - 6, x + 7, y + 7);
        s.Brush(RGB(60, 140, 70));
        s.Ellipse(x + 4, y + 2, x + 12, y + 8);
    }
    s.Pen(RGB(150, 40, 30), 1);
    s.Brush(RGB(200, 60, 44));
    s.Rectangle(72, 112, 128, 122);
    s.Brush(inside);
    // Has the centre and radii of the arc above, so it covers the sagging upper edge of the body.
    // Change the two together, and keep this one after the body.
    s.Ellipse(26, 32, 175, 73);
    s.NoPen();
    s.Brush(RGB(236, 226, 208));
    s.Ellipse(44, 46, 156, 70);
}

void DrawDrinksBottle(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(232, 240, 236), RGB(252, 252, 250));
    Floor(s, w, h, 190, RGB(196, 200, 196));
    const TColor pet = RGB(176, 220, 196), edge = RGB(70, 130, 100), shine = RGB(226, 246, 236);
    // Clockwise from the neck. The step in to x = 108 and x = 42 at y = 104 is the waist, and the
    // foot points alternate between y = 188 and 180, which gives the base its lobes.
    TPointArray body = {Point(64, 30), Point(86, 30), Point(86, 44), Point(112, 78), Point(114, 96),
                        Point(108, 104), Point(114, 112), Point(114, 168), Point(110, 184), Point(98, 188),
                        Point(88, 180), Point(75, 188), Point(62, 180), Point(52, 188), Point(40, 184),
                        Point(36, 168), Point(36, 112), Point(42, 104), Point(36, 96), Point(38, 78),
                        Point(64, 44)};
    s.Pen(edge, 1);
    s.Brush(pet);
    s.Polygon(body);
    s.NoPen();
    s.Brush(shine);
    s.Rectangle(44, 112, 52, 166);
    s.Polygon({Point(66, 48), Point(72, 48), Point(50, 80), Point(46, 80)});
    // Label and cap with its neck ring.
    s.Pen(RGB(150, 20, 20), 1);
    s.Brush(RGB(220, 40, 40));
    // The label lies on the straight part of the body, x = 36 to 114, so a plain rectangle fits
    // without following a curve.
    s.Rectangle(36, 122, 115, 152);
    s.NoPen();
    s.Brush(RGB(255, 220, 60));
    s.Rectangle(36, 132, 115, 140);
    s.Pen(edge, 1);
    s.Brush(pet);
    s.Rectangle(58, 28, 92, 32);
    s.Pen(RGB(120, 10, 10), 1);
    s.Brush(RGB(200, 30, 30));
    s.Rectangle(62, 12, 88, 28);
    for (int x = 65; x < 86; x += 4) s.Polyline({Point(x, 14), Point(x, 26)});
}

void DrawKayak(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(120, 180, 220), RGB(60, 120, 170));  // water
    const TColor hull = RGB(250, 200, 30), edge = RGB(170, 110, 10);
    TPointArray outline;
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        // x runs evenly from 14 to 186. The power 0.8 fills out the ends of the hull: at t = 0.25
        // the sine 0.707 becomes 0.758, which puts the upper edge at y = 60.
        outline.push_back(Point(int(std::lround(14 + 172 * t)), int(std::lround(80 - 26 * std::pow(std::sin(M_PI * t), 0.8)))));
    }
    // Walking back from the right tip keeps the outline from crossing itself. At t = 1 the sine of
    // M_PI comes out as a tiny positive number, so pow stays defined and both halves meet at y =
    // 80.
    for (int i = 40; i >= 0; --i) {
        double t = i / 40.0;
        outline.push_back(Point(int(std::lround(14 + 172 * t)), int(std::lround(80 + 24 * std::pow(std::sin(M_PI * t), 0.8)))));
    }
    s.Pen(edge, 1);
    s.Brush(hull);
    s.Polygon(outline);
    s.Pen(RGB(255, 236, 140), 1);
    s.Polyline({Point(20, 79), Point(84, 76)});
    s.Polyline({Point(126, 76), Point(180, 79)});
    // Cockpit rim and seat.
    s.Pen(RGB(30, 30, 30), 1);
    s.Brush(RGB(40, 40, 44));
    s.Ellipse(82, 62, 130, 96);
    s.Brush(RGB(70, 70, 76));
    s.Ellipse(88, 67, 124, 91);
    // Paddle across the deck.
    s.Pen(RGB(40, 40, 40), 3);
    // The shaft crosses the cockpit and so comes after it. Its two ends lie inside the blades,
    // which are painted next and cover them.
    s.Polyline({Point(40, 128), Point(170, 28)});
    s.Pen(RGB(20, 60, 120), 1);
    s.Brush(RGB(40, 90, 180));
    s.Polygon({Point(24, 140), Point(36, 124), Point(48, 130), Point(34, 146)});
    s.Polygon({Point(162, 32), Point(174, 16), Point(186, 22), Point(176, 38)});
}

void DrawBookStand(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(240, 236, 228), RGB(252, 250, 246));
    Floor(s, w, h, 124, RGB(150, 110, 80));
    const TColor tint = RGB(206, 230, 242), edge = RGB(110, 160, 190), book = RGB(170, 40, 50);
    // The sloping back, then the book lying on it.
    s.Pen(edge, 1);
    s.Brush(tint);
    s.Polygon({Point(58, 14), Point(142, 14), Point(152, 108), Point(48, 108)});
    s.Pen(RGB(110, 20, 30), 1);
    s.Brush(book);
    s.Polygon({Point(66, 22), Point(134, 22), Point(142, 112), Point(58, 112)});
    s.NoPen();
    s.Brush(RGB(230, 200, 120));
    s.Polygon({Point(74, 40), Point(126, 40), Point(128, 56), Point(72, 56)});
    // The base and the front lip, bent up from the same sheet: the book shows through the lip.
    s.Pen(edge, 1);
    s.Brush(tint);
    s.Polygon({Point(40, 112), Point(160, 112), Point(170, 126), Point(30, 126)});
    s.Rectangle(30, 100, 171, 127);
    s.NoPen();
    // The lip is solid paint and hides the foot of the book. This patch brings it back across the
    // book's own width, x = 58 to 142, in a colour 55 percent of the way from book to tint.
    s.Brush(Mix(book, tint, 0.55));
    s.Rectangle(58, 101, 143, 113);
    s.Pen(clWhite, 1);
    s.Polyline({Point(34, 103), Point(166, 103)});
    s.Pen(edge, 2);
    s.Polyline({Point(30, 100), Point(171, 100)});
    s.Polyline({Point(30, 126), Point(171, 126)});
}

void DrawBucket(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(228, 232, 240), RGB(248, 248, 250));
    Floor(s, w, h, 184, RGB(180, 180, 176));
    const TColor blue = RGB(40, 110, 200), dark = RGB(20, 60, 120), light = RGB(110, 170, 236);
    s.Pen(dark, 1);
    s.Brush(blue);
    // The arc runs from 0 to -180 so that it starts at (112, 180), below the end of the top edge,
    // and passes (75, 188) on its way to (38, 180). In the other direction the outline would cross
    // itself.
    s.Polygon(Join({Point(20, 78), Point(130, 78)}, Arc(75, 180, 37, 8, 0, -180)));
    s.NoPen();
    s.Brush(light);
    s.Polygon({Point(36, 84), Point(50, 84), Point(58, 178), Point(48, 177)});
    s.Brush(dark);
    s.Polygon({Point(108, 84), Point(124, 84), Point(110, 180), Point(100, 182)});
    // Stiffening ribs and the rolled rim.
    s.Pen(dark, 1);
    s.NoBrush();
    // The ribs narrow with the bucket: radius 53 at y = 100 and 43 at y = 150.
    s.Polyline(Arc(75, 100, 53, 10, 180, 360));
    s.Polyline(Arc(75, 150, 43, 9, 180, 360));
    s.Brush(blue);
    // The rim is wider than the body and centred on y = 78, where it hides the flat upper edge of
    // the polygon.
    s.Ellipse(16, 64, 135, 92);
    s.Brush(RGB(16, 44, 90));
    s.Ellipse(24, 68, 127, 88);
    // Wire handle with its grip.
    s.Pen(RGB(90, 90, 96), 2);
    s.NoBrush();
    // Goes from the left over the top to the right. Its highest point, (75, 16), is the middle of
    // the grip painted over it.
    s.Polyline(Arc(75, 78, 57, 62, 180, 0));
    s.Pen(RGB(20, 20, 20), 1);
    s.Brush(RGB(40, 40, 40));
    s.RoundRect(60, 10, 91, 22, 8, 8);
}

void DrawChocolateTray(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(90, 50, 40), RGB(140, 90, 60));
    const TColor gold = RGB(214, 176, 80), dark = RGB(150, 110, 40), light = RGB(246, 222, 150);
    s.Pen(dark, 1);
    s.Brush(gold);
    s.RoundRect(14, 18, 187, 133, 16, 16);
    s.Brush(light);
    // A light plate between two gold ones leaves a bright ring, which looks like a raised rim.
    s.RoundRect(18, 22, 183, 129, 12, 12);
    s.Brush(gold);
    s.RoundRect(24, 28, 177, 123, 10, 10);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // The last hollow starts at (143, 94) and ends at (175, 120), just inside the inner
            // plate's corner at (177, 123). A new pitch or count has to keep within that.
            int x = 32 + col * 37, y = 34 + row * 30;
            s.Pen(dark, 1);
            s.Brush(dark);
            s.RoundRect(x, y, x + 32, y + 26, 12, 12);
            s.NoPen();
            s.Brush(light);
            s.RoundRect(x + 2, y + 2, x + 30, y + 8, 6, 6);
            // Counting the hollows row by row from 0 to 11, numbers 1, 4, 7 and 10 stay empty.
            if ((row * 4 + col) % 3 != 1) {  // some hollows hold a chocolate
                s.Pen(RGB(50, 24, 14), 1);
                s.Brush(RGB(96, 54, 30));
                s.Ellipse(x + 5, y + 4, x + 28, y + 24);
                s.NoPen();
                s.Brush(RGB(140, 90, 56));
                s.Ellipse(x + 9, y + 7, x + 18, y + 12);
            }
        }
}

void DrawCone(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(190, 210, 230), RGB(236, 240, 244));
    Floor(s, w, h, 176, RGB(110, 110, 116));  // road
    s.NoPen();
    s.Brush(RGB(240, 240, 240));
    s.Rectangle(0, 186, w + 1, 192);
    const TColor orange = RGB(250, 110, 20), dark = RGB(180, 60, 10);
    s.Pen(RGB(20, 20, 20), 1);
    s.Brush(RGB(40, 40, 44));
    s.Polygon({Point(16, 176), Point(134, 176), Point(126, 188), Point(24, 188)});
    s.Pen(dark, 1);
    s.Brush(orange);
    s.Polygon({Point(68, 18), Point(82, 18), Point(120, 174), Point(30, 174)});
    s.Brush(RGB(250, 250, 250));
    s.NoPen();
    // The corners of both bands lie on the slanted sides of the cone. The left side goes from x =
    // 68 at y = 18 to x = 30 at y = 174, so at y = 64 it is at 56.8, hence 57. A band that moves
    // needs new corners.
    s.Polygon({Point(57, 64), Point(93, 64), Point(99, 88), Point(51, 88)});
    s.Polygon({Point(46, 110), Point(104, 110), Point(110, 134), Point(40, 134)});
    // Comes after the white bands so that the streak of light runs across them too.
    s.Brush(RGB(255, 160, 90));
    s.Polygon({Point(70, 20), Point(74, 20), Point(58, 170), Point(48, 170)});
}

void DrawCard(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(230, 230, 236), RGB(250, 250, 252));
    s.NoPen();
    s.Brush(RGB(190, 190, 200));
    s.RoundRect(24, 40, 186, 140, 14, 14);  // shadow
    s.Pen(RGB(20, 40, 110), 1);
    s.Brush(RGB(40, 80, 180));
    s.RoundRect(18, 34, 180, 134, 14, 14);
    s.NoPen();
    s.Brush(RGB(70, 120, 220));
    // The angles fall from 180 to 90, so the arc climbs from (19, 120) at the left to (100, 90),
    // and the added points carry the lighter area on to the right and back along the bottom.
    s.Polygon(Join({Point(19, 110)}, Join(Arc(100, 120, 81, 30, 180, 90, 12), {Point(181, 90), Point(181, 133), Point(19, 133)})));
    // The chip, the embossed number and a hologram.
    s.Pen(RGB(150, 120, 40), 1);
    s.Brush(RGB(226, 190, 90));
    s.RoundRect(36, 62, 64, 84, 6, 6);
    s.Polyline({Point(36, 73), Point(64, 73)});
    s.Polyline({Point(50, 62), Point(50, 84)});
    s.NoPen();
    s.Brush(RGB(236, 236, 240));
    // The number is four groups of four blocks. Groups start at x = 34, 68, 102 and 136; blocks
    // are 5 wide on a pitch of 7, which leaves 2 pixels between blocks and 8 between groups.
    for (int g = 0; g < 4; ++g)
        for (int d = 0; d < 4; ++d) s.Rectangle(34 + g * 34 + d * 7, 98, 39 + g * 34 + d * 7, 107);
    s.Brush(RGB(200, 210, 220));
    s.Ellipse(140, 58, 166, 80);
    s.Brush(RGB(230, 200, 236));
    s.Ellipse(146, 62, 160, 76);
}

void DrawRoll(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(226, 230, 238), RGB(246, 246, 248));
    const TColor vinyl = RGB(120, 160, 120), dark = RGB(60, 100, 60), light = RGB(170, 206, 170);
    // The sheet unrolled over the floor, with its printed tile pattern.
    s.Pen(dark, 1);
    s.Brush(light);
    s.Polygon({Point(40, 76), Point(150, 76), Point(192, 140), Point(82, 140)});
    s.Pen(RGB(140, 180, 140), 1);
    for (int i = 1; i < 5; ++i) {
        int y = 76 + i * 64 / 5;
        // t is taken from the rounded y, so the line's ends stay on the slanted sides, which shift
        // 42 pixels over 64 rows. For i = 1, y is 88 and the line goes from x = 47 to 157.
        double t = (y - 76) / 64.0;
        s.Polyline({Point(int(40 + 42 * t), y), Point(int(150 + 42 * t), y)});
        // The sheet is 110 wide, so steps of 22 divide it into five columns.
        s.Polyline({Point(40 + i * 22, 76), Point(82 + i * 22, 140)});
    }
    // The roll: body, then its end showing the wound layers and the core.
    s.NoPen();
    s.Brush(vinyl);
    // The roll overlaps the sheet's upper edge at y = 76 and has to come after it, so that the
    // sheet seems to run out from underneath.
    s.Rectangle(30, 34, 150, 77);
    s.Brush(light);
    s.Rectangle(30, 40, 150, 48);
    s.Pen(dark, 1);
    s.Polyline({Point(30, 34), Point(150, 34)});
    s.Polyline({Point(30, 76), Point(150, 76)});
    s.Polyline(Arc(30, 55, 9, 21, 90, 270));
    s.Brush(vinyl);
    s.Ellipse(141, 34, 160, 77);
    s.NoBrush();
    // The rings are about half as wide as they are high, like the end face. The largest, r = 18,
    // spans 141 to 160 by 37 to 74 and so stays within the face.
    for (int r = 3; r < 19; r += 3) s.Ellipse(150 - r / 2, 55 - r, 151 + r / 2, 56 + r);
    s.Pen(RGB(120, 80, 40), 1);
    s.Brush(RGB(180, 130, 70));
    s.Ellipse(147, 50, 154, 61);
}

void DrawProfile(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(220, 226, 236), RGB(246, 247, 250));
    const TColor face = RGB(248, 248, 246), top = RGB(222, 224, 226), side = RGB(190, 192, 198);
    const TColor edge = RGB(120, 124, 130), hole = RGB(70, 74, 84);
    const int dx = 70, dy = -50;  // the length runs back to the upper right
    TPointArray front = {Point(20, 70), Point(100, 70), Point(100, 84), Point(112, 84), Point(112, 136),
                         Point(20, 136)};
    s.Pen(edge, 1);
    s.Brush(top);
    // A receding face is an edge of the front outline plus the same edge moved by dx and dy. The
    // corner numbers are repeated from front, so a change there has to be made here as well.
    s.Polygon({Point(20, 70), Point(20 + dx, 70 + dy), Point(100 + dx, 70 + dy), Point(100, 70)});
    s.Polygon({Point(100, 84), Point(100 + dx, 84 + dy), Point(112 + dx, 84 + dy), Point(112, 84)});
    s.Brush(side);
    s.Polygon({Point(100, 70), Point(100 + dx, 70 + dy), Point(100 + dx, 84 + dy), Point(100, 84)});
    s.Polygon({Point(112, 84), Point(112 + dx, 84 + dy), Point(112 + dx, 136 + dy), Point(112, 136)});
    s.Brush(face);
    // The front goes over the receding faces, so the edges they share are drawn cleanly by its
    // outline.
    s.Polygon(front);
    // The hollow chambers that make the profile stiff and insulating.
    s.Brush(hole);
    // The chambers keep walls of 6 pixels: the front starts at x = 20 and the first chamber at 26,
    // the next one begins 6 after it ends, and the lower row starts at y = 106 after 100.
    s.Rectangle(26, 76, 56, 100);
    s.Rectangle(62, 76, 94, 100);
    s.Rectangle(26, 106, 66, 130);
    s.Rectangle(72, 106, 106, 130);
    s.Brush(RGB(40, 40, 44));  // the glazing gasket
    s.Rectangle(100, 74, 104, 82);
}

void DrawSocket(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(236, 226, 196), RGB(242, 234, 210));  // painted wall
    s.NoPen();
    s.Brush(RGB(200, 190, 160));
    s.RoundRect(20, 44, 140, 164, 12, 12);  // shadow
    s.Pen(RGB(176, 176, 170), 1);
    s.Brush(RGB(250, 250, 248));
    s.RoundRect(14, 38, 136, 160, 12, 12);
    s.Brush(RGB(240, 240, 236));
    s.RoundRect(24, 48, 126, 150, 8, 8);
    // Earth pin hole above, live and neutral below; the switch with its red mark.
    s.Pen(RGB(60, 60, 60), 1);
    s.Brush(RGB(30, 30, 30));
    s.Rectangle(56, 62, 66, 84);
    s.Rectangle(34, 110, 54, 118);
    s.Rectangle(70, 110, 90, 118);
    s.Pen(RGB(170, 170, 166), 1);
    s.Brush(RGB(252, 252, 250));
    s.Rectangle(100, 60, 118, 92);
    s.NoPen();
    s.Brush(RGB(220, 40, 30));
    s.Rectangle(104, 64, 114, 70);
    s.Pen(RGB(140, 140, 136), 1);
    s.Brush(RGB(226, 226, 222));
    // Two screw heads with a slot, on the plate's centre line at x = 75, one above and one below
    // the openings.
    for (int y : {52, 140}) {
        s.Ellipse(71, y - 4, 80, y + 5);
        s.Polyline({Point(72, y), Point(79, y)});
    }
}

void DrawPhoneStand(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(234, 236, 240), RGB(250, 250, 252));
    Floor(s, w, h, 176, RGB(160, 124, 90));
    const TColor tint = RGB(200, 226, 242), edge = RGB(100, 150, 186);
    // Side view of one strip bent three times: base, sloping back, and the lip that holds the phone.
    TPointArray strip = {Point(16, 177), Point(134, 177), Point(141, 170), Point(90, 34), Point(80, 34),
                         Point(126, 169), Point(44, 169), Point(44, 146), Point(35, 146), Point(35, 169),
                         Point(16, 169)};
    s.Pen(RGB(30, 30, 36), 1);
    s.Brush(RGB(40, 40, 48));
    // The phone comes before the stand, because the lip, x = 35 to 44, has to cover its lower
    // corner at (40, 148).
    s.Polygon({Point(40, 148), Point(78, 32), Point(90, 36), Point(52, 152)});  // the phone
    s.Brush(RGB(60, 90, 140));
    s.Polygon({Point(46, 140), Point(79, 40), Point(85, 42), Point(52, 143)});
    s.Pen(edge, 1);
    s.Brush(tint);
    // One closed outline around the strip's thickness: along the underside, up the outer face of
    // the back to (90, 34), down its inner face to (126, 169), then left along the base and around
    // the lip.
    s.Polygon(strip);
    s.Pen(clWhite, 1);
    s.Polyline({Point(22, 173), Point(128, 173)});
    s.Polyline({Point(86, 40), Point(132, 166)});
}

void DrawExtrusionLine(TSketch& s, int w, int h) {
    Backdrop(s, w, h, RGB(222, 228, 236), RGB(244, 246, 248));
    Floor(s, w, h, 118, RGB(170, 170, 168));
    const TColor steel = RGB(150, 156, 166), dark = RGB(70, 76, 86);
    // Hopper, barrel with heater bands, motor and gearbox.
    s.Pen(dark, 1);
    s.Brush(RGB(200, 200, 60));
    s.Polygon({Point(26, 22), Point(50, 22), Point(42, 44), Point(34, 44)});
    s.Brush(steel);
    s.Rectangle(8, 44, 30, 80);
    s.Rectangle(30, 50, 84, 64);
    s.Brush(RGB(200, 90, 50));
    // Four bands at x = 46, 56, 66 and 76, standing out 2 pixels above and below the barrel.
    for (int x = 46; x < 80; x += 10) s.Rectangle(x, 48, x + 6, 66);
    s.Brush(dark);
    s.Rectangle(84, 47, 90, 67);  // die
    s.Brush(steel);
    s.Rectangle(10, 80, 28, 118);
    s.Rectangle(40, 64, 48, 118);
    // The pipe through the cooling bath, the haul-off and the saw.
    s.Pen(RGB(30, 30, 30), 1);
    s.Brush(RGB(60, 60, 64));
    // The pipe is drawn in one piece from the die onwards, and the bath painted next hides it from
    // x = 96 to 132. The haul-off's two tracks end at y = 52 and start at 63, which leaves the
    // pipe, 54 to 61, free between them.
    s.Rectangle(90, 54, 196, 61);
    s.Pen(RGB(40, 90, 150), 1);
    s.Brush(RGB(120, 180, 230));
    s.Rectangle(96, 48, 132, 76);
    s.Rectangle(102, 76, 106, 118);
    s.Rectangle(122, 76, 126, 118);
    s.Pen(dark, 1);
    s.Brush(RGB(40, 40, 40));
    s.RoundRect(140, 40, 168, 52, 10, 10);
    s.RoundRect(140, 63, 168, 75, 10, 10);
    s.Brush(steel);
    s.Rectangle(150, 75, 158, 118);
    s.Brush(RGB(210, 210, 216));
    s.Ellipse(176, 38, 192, 54);
    s.Brush(RGB(60, 60, 64));
    // Cut lengths in a stack: each is 6 high and lies 7 rows above the one before, starting 3
    // pixels further right, so the tops are at y = 110, 103 and 96.
    for (int i = 0; i < 3; ++i) s.Rectangle(150 + i * 3, 110 - i * 7, 196, 116 - i * 7);
}

}  // namespace

const std::vector<TProduct>& Products() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Width comes before height, and the pair has to suit the drawing: swapped, the
    // background would still fill the canvas but the product's fixed coordinates would not fit it.
    static const std::vector<TProduct> products = {
        {"pipes.bmp", L, S, DrawPipes},          {"milkbottle.bmp", S, L, DrawMilkBottle},
        {"tank.bmp", L, S, DrawTank},            {"extrusionline.bmp", L, S, DrawExtrusionLine},
        {"bowl.jpg", L, S, DrawBowl},            {"drinksbottle.jpg", S, L, DrawDrinksBottle},
        {"kayak.jpg", L, S, DrawKayak},          {"bookstand.jpg", L, S, DrawBookStand},
        {"bucket.gif", S, L, DrawBucket},        {"chocolatetray.gif", L, S, DrawChocolateTray},
        {"cone.gif", S, L, DrawCone},            {"card.gif", L, S, DrawCard},
        {"roll.emf", L, S, DrawRoll},            {"profile.emf", L, S, DrawProfile},
        {"socket.emf", S, L, DrawSocket},        {"phonestand.emf", S, L, DrawPhoneStand},
    };
    return products;
}
