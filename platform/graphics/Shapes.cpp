// Our own rasteriser for the canvas shapes: exact, deterministic, one write per pixel per fill.
//
// Geometry: pixel (x, y) is the unit square [x, x+1) x [y, y+1) and is covered when its centre is
// inside a figure. Bounding boxes (x1, y1, x2, y2) cover x1..x2-1 and y1..y2-1.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Fills n pixels with v; wide stores where the processor has them (the fill is the hot path of every frame).
#if defined(__x86_64__)
__attribute__((target("avx2"))) void Fill32Avx2(uint32_t* p, size_t n, uint32_t v) {
    __m256i w = _mm256_set1_epi32(int(v));
    size_t i = 0;
    // Aligned stores never split a cache line.
    for (; i < n && (reinterpret_cast<uintptr_t>(p + i) & 31) != 0; ++i) p[i] = v;
    for (; i + 32 <= n; i += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), w);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 8), w);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 16), w);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 24), w);
    }
    for (; i + 8 <= n; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), w);
    for (; i < n; ++i) p[i] = v;
}
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

inline void Fill32(uint32_t* p, size_t n, uint32_t v) {
#if defined(__x86_64__)
    if (n >= 16 && HasAvx2()) {
        Fill32Avx2(p, n, v);
        return;
    }
#endif
    std::fill_n(p, n, v);
}

struct Interval {
    int L = 0, R = -1;  // inclusive; empty when R < L
    bool Empty() const { return R < L; }
};

// Writes spans onto one bitmap with one pen or brush source and one raster mode.
class SpanWriter {
public:
    SpanWriter(TBitmap& b, TPenMode mode) : Bmp(b), Mode(mode), W(b.Width()), H(b.Height()) {}

    void UseColor(TColor c) {
        Pattern = nullptr;
        Pixel = ColorToPixel(c);
    }
    void UseBrush(const TBrush& brush) {
        if (brush.HasPattern())
            Pattern = brush.Pattern().data();
        else
            UseColor(brush.Color());
    }

    void Span(int y, int x0, int x1) {  // inclusive
        if (y < 0 || y >= H) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, W - 1);
        if (x0 > x1) return;
        uint32_t* row = Bmp.ScanLine(y);
        if (Pattern) {
            const uint32_t* prow = Pattern + (y & 7) * 8;
            switch (Mode) {
                case pmCopy:
                    for (int x = x0; x <= x1; ++x) row[x] = prow[x & 7];
                    break;
                case pmXor:
                    for (int x = x0; x <= x1; ++x) row[x] ^= prow[x & 7] & 0xFFFFFFu;
                    break;
                case pmNot:
                    for (int x = x0; x <= x1; ++x) row[x] ^= 0xFFFFFFu;
                    break;
            }
            return;
        }
        switch (Mode) {
            case pmCopy:
                Fill32(row + x0, size_t(x1 - x0 + 1), Pixel);
                break;
            case pmXor: {
                uint32_t v = Pixel & 0xFFFFFFu;
                for (int x = x0; x <= x1; ++x) row[x] ^= v;
                break;
            }
            case pmNot:
                for (int x = x0; x <= x1; ++x) row[x] ^= 0xFFFFFFu;
                break;
        }
    }
    void Dot(int x, int y) {
        if (unsigned(x) >= unsigned(W) || unsigned(y) >= unsigned(H)) return;
        uint32_t& p = Bmp.Bits()[size_t(y) * size_t(W) + size_t(x)];
        switch (Mode) {
            case pmCopy: p = Pixel; break;
            case pmXor: p ^= Pixel & 0xFFFFFFu; break;
            case pmNot: p ^= 0xFFFFFFu; break;
        }
    }
    int Height() const { return H; }

private:
    TBitmap& Bmp;
    TPenMode Mode;
    int W, H;
    const uint32_t* Pattern = nullptr;
    uint32_t Pixel = 0;
};

// A figure given as one interval per row, rows Top .. Top + Rows.size() - 1.
struct RowShape {
    int Top = 0;
    std::vector<Interval> Rows;
    Interval At(int y) const {
        int i = y - Top;
        if (i < 0 || i >= int(Rows.size())) return Interval{};
        return Rows[size_t(i)];
    }
};

// Pixel x is covered when its centre x + 0.5 lies in [a, b].
Interval CentresIn(double a, double b) {
    Interval r;
    r.L = int(std::ceil(a - 0.5 - 1e-9));
    r.R = int(std::floor(b - 0.5 + 1e-9));
    return r;
}

// Shapes are built only over the clip rows and columns (the bitmap plus a margin of one pixel, so
// outlines at the edges come out right): a huge figure costs no more than the bitmap.
Interval Clamp(Interval i, const TRect& clip) {
    i.L = std::max(i.L, clip.Left);
    i.R = std::min(i.R, clip.Right - 1);
    return i;
}

RowShape RectShape(int x1, int y1, int x2, int y2, const TRect& clip) {
    RowShape s;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    int top = std::max(y1, clip.Top), bottom = std::min(y2, clip.Bottom);
    s.Top = top;
    if (x2 > x1 && bottom > top) s.Rows.assign(size_t(bottom - top), Clamp(Interval{x1, x2 - 1}, clip));
    return s;
}

// Ellipse inscribed in the box [x1, x2] x [y1, y2] (edge coordinates).
RowShape EllipseShape(double x1, double y1, double x2, double y2, const TRect& clip) {
    RowShape s;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    if (rx <= 0 || ry <= 0) return s;
    int top = std::max(int(std::floor(y1)), clip.Top), bottom = std::min(int(std::ceil(y2)), clip.Bottom);
    s.Top = top;
    for (int y = top; y < bottom; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        double t = 1 - dy * dy;
        if (t < 0) {
            s.Rows.push_back(Interval{});
            continue;
        }
        double dx = rx * std::sqrt(t);
        s.Rows.push_back(Clamp(CentresIn(cx - dx, cx + dx), clip));
    }
    return s;
}

// Rectangle with elliptic corners of w x h.
RowShape RoundRectShape(double x1, double y1, double x2, double y2, double w, double h, const TRect& clip) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    w = std::min(std::fabs(w), x2 - x1);
    h = std::min(std::fabs(h), y2 - y1);
    RowShape s;
    int top = std::max(int(std::floor(y1)), clip.Top), bottom = std::min(int(std::ceil(y2)), clip.Bottom);
    s.Top = top;
    double rx = w / 2, ry = h / 2;
    for (int y = top; y < bottom; ++y) {
        double yc = y + 0.5;
        double inset = 0;
        if (ry > 0 && (yc < y1 + ry || yc > y2 - ry)) {
            double cy = yc < y1 + ry ? y1 + ry : y2 - ry;
            double dy = (yc - cy) / ry;
            double t = 1 - dy * dy;
            if (t < 0) {
                s.Rows.push_back(Interval{});
                continue;
            }
            inset = rx - rx * std::sqrt(t);
        }
        s.Rows.push_back(Clamp(CentresIn(x1 + inset, x2 - inset), clip));
    }
    return s;
}

// The pixels of a shape that touch the outside: a one-pixel, 8-connected outline.
template <class Emit>
void ForEachBoundarySpan(const RowShape& s, Emit emit) {
    for (size_t i = 0; i < s.Rows.size(); ++i) {
        Interval c = s.Rows[i];
        if (c.Empty()) continue;
        int y = s.Top + int(i);
        Interval up = i > 0 ? s.Rows[i - 1] : Interval{};
        Interval dn = i + 1 < s.Rows.size() ? s.Rows[i + 1] : Interval{};
        // Inner pixels are those whose four neighbours are all inside.
        int innerL = std::max({c.L + 1, up.Empty() ? c.R + 1 : up.L, dn.Empty() ? c.R + 1 : dn.L});
        int innerR = std::min({c.R - 1, up.Empty() ? c.L - 1 : up.R, dn.Empty() ? c.L - 1 : dn.R});
        if (innerL > innerR) {
            emit(y, c.L, c.R);
        } else {
            emit(y, c.L, innerL - 1);
            emit(y, innerR + 1, c.R);
        }
    }
}

template <class Emit>
void ForEachInteriorSpan(const RowShape& s, Emit emit) {
    for (size_t i = 0; i < s.Rows.size(); ++i) {
        Interval c = s.Rows[i];
        if (c.Empty()) continue;
        Interval up = i > 0 ? s.Rows[i - 1] : Interval{};
        Interval dn = i + 1 < s.Rows.size() ? s.Rows[i + 1] : Interval{};
        if (up.Empty() || dn.Empty()) continue;
        int innerL = std::max({c.L + 1, up.L, dn.L});
        int innerR = std::min({c.R - 1, up.R, dn.R});
        if (innerL <= innerR) emit(s.Top + int(i), innerL, innerR);
    }
}

// outer minus inner, row by row.
template <class Emit>
void ForEachRingSpan(const RowShape& outer, const RowShape& inner, Emit emit) {
    for (size_t i = 0; i < outer.Rows.size(); ++i) {
        Interval o = outer.Rows[i];
        if (o.Empty()) continue;
        int y = outer.Top + int(i);
        Interval n = inner.At(y);
        if (n.Empty() || n.L > o.R || n.R < o.L) {
            emit(y, o.L, o.R);
            continue;
        }
        if (n.L > o.L) emit(y, o.L, n.L - 1);
        if (n.R < o.R) emit(y, n.R + 1, o.R);
    }
}

TRect Margin(const TBitmap& b) { return Rect(-1, -1, b.Width() + 1, b.Height() + 1); }

// Thick outlines are centred on the one-pixel outline: (w - 1) / 2 outside, the rest inside.
int PenOutside(int w) { return (w - 1) / 2; }
int PenInside(int w) { return w - PenOutside(w); }

int PenWidth(const TPen& p) { return std::max(1, p.Width); }

// The direction sweep of Arc, Chord and Pie: counter-clockwise on the screen from s to e.
struct Sweep {
    double Sx, Sy, Ex, Ey;  // y up
    bool Full = false;
    bool Contains(double px, double py) const {  // y up, relative to the centre
        if (Full) return true;
        double se = Sx * Ey - Sy * Ex;
        double sp = Sx * py - Sy * px;
        double pe = px * Ey - py * Ex;
        if (se > 0) return sp >= 0 && pe >= 0;
        if (se < 0) return sp >= 0 || pe >= 0;
        return sp >= 0;  // half turn
    }
};

struct ArcGeometry {
    double Cx, Cy, Rx, Ry;
    Sweep Dir;
    // Where the radials meet the ellipse, edge coordinates.
    double SxE, SyE, ExE, EyE;
    bool Valid = false;
};

ArcGeometry MakeArc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcGeometry g{};
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    g.Cx = (x1 + x2) / 2.0;
    g.Cy = (y1 + y2) / 2.0;
    g.Rx = (x2 - x1) / 2.0;
    g.Ry = (y2 - y1) / 2.0;
    if (g.Rx <= 0 || g.Ry <= 0) return g;
    double sx = x3 - g.Cx, sy = g.Cy - y3, ex = x4 - g.Cx, ey = g.Cy - y4;
    if (sx == 0 && sy == 0) sx = 1;
    if (ex == 0 && ey == 0) ex = 1;
    g.Dir = Sweep{sx, sy, ex, ey};
    double cross = sx * ey - sy * ex, dot = sx * ex + sy * ey;
    g.Dir.Full = (std::fabs(cross) < 1e-12 && dot > 0);
    auto onEllipse = [&](double dx, double dy, double& ox, double& oy) {
        double t = 1 / std::sqrt((dx / g.Rx) * (dx / g.Rx) + (dy / g.Ry) * (dy / g.Ry));
        ox = g.Cx + dx * t;
        oy = g.Cy - dy * t;
    };
    onEllipse(sx, sy, g.SxE, g.SyE);
    onEllipse(ex, ey, g.ExE, g.EyE);
    g.Valid = true;
    return g;
}

// The pixel whose square holds an edge-coordinate point, kept inside the box.
TPoint PixelAt(double x, double y, const ArcGeometry& g) {
    int px = int(std::floor(x)), py = int(std::floor(y));
    int maxX = int(std::ceil(g.Cx + g.Rx)) - 1, maxY = int(std::ceil(g.Cy + g.Ry)) - 1;
    int minX = int(std::floor(g.Cx - g.Rx)), minY = int(std::floor(g.Cy - g.Ry));
    return TPoint{std::clamp(px, minX, maxX), std::clamp(py, minY, maxY)};
}

// Emits the parts of span (y, l..r) whose pixel centres pass keep(x + 0.5, y + 0.5).
template <class Keep, class Emit>
void FilterSpan(int y, int l, int r, Keep keep, Emit emit) {
    int start = l;
    bool in = false;
    for (int x = l; x <= r; ++x) {
        bool k = keep(x + 0.5, y + 0.5);
        if (k && !in) {
            start = x;
            in = true;
        } else if (!k && in) {
            emit(y, start, x - 1);
            in = false;
        }
    }
    if (in) emit(y, start, r);
}

// Bresenham from a to b without b.
template <class Plot>
void ThinLine(int x0, int y0, int x1, int y1, Plot plot) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    if (dx >= dy) {
        int err = dx / 2;
        int y = y0;
        for (int x = x0; x != x1; x += sx) {
            plot(x, y);
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        int x = x0;
        for (int y = y0; y != y1; y += sy) {
            plot(x, y);
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

// Intersects [lo, hi] with the x where a + b * x lies in [mn, mx]; inv is 1 / b.
void ClipLinear(double a, double b, double inv, double mn, double mx, double& lo, double& hi) {
    if (std::fabs(b) < 1e-12) {
        if (a < mn - 1e-9 || a > mx + 1e-9) hi = lo - 1;
        return;
    }
    double x0 = (mn - a) * inv, x1 = (mx - a) * inv;
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

// A line of width w as the pixels within w / 2 of the segment between the pixel centres (round caps).
void WideLine(SpanWriter& out, int x0, int y0, int x1, int y1, int w) {
    double r = w / 2.0;
    double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
    double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    double inv = len > 0 ? 1 / len : 0;
    double ux = dx * inv, uy = dy * inv;  // unit direction
    double invUx = ux != 0 ? 1 / ux : 0, invUy = uy != 0 ? -1 / uy : 0;
    int top = int(std::floor(std::min(ay, by) - r)), bottom = int(std::ceil(std::max(ay, by) + r));
    top = std::max(top, 0);
    bottom = std::min(bottom, out.Height() - 1);
    for (int y = top; y <= bottom; ++y) {
        double yc = y + 0.5;
        double lo = 1e300, hi = -1e300;
        // The round caps: discs at both ends.
        for (int k = 0; k < 2; ++k) {
            double cx = k ? bx : ax, cy = k ? by : ay;
            double t = r * r - (yc - cy) * (yc - cy);
            if (t < 0) continue;
            double q = std::sqrt(t);
            lo = std::min(lo, cx - q);
            hi = std::max(hi, cx + q);
        }
        if (len > 0) {
            // The band beside the segment: distance to the axis at most r, projection on it within.
            double l = -1e300, h = 1e300;
            ClipLinear(ux * (yc - ay) + uy * ax, -uy, invUy, -r, r, l, h);
            ClipLinear(uy * (yc - ay) - ux * ax, ux, invUx, 0, len, l, h);
            if (l <= h) {
                lo = std::min(lo, l);
                hi = std::max(hi, h);
            }
        }
        if (lo > hi) continue;
        // The capsule is convex, so each row is one span.
        Interval span = CentresIn(lo, hi);
        if (!span.Empty()) out.Span(y, span.L, span.R);
    }
}

// Cuts a line far longer than the bitmap down to the part near it, so a wild coordinate costs little.
bool ClipLongLine(const TBitmap& b, int& x0, int& y0, int& x1, int& y1) {
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    int64_t limit = 4 * (int64_t(b.Width()) + b.Height()) + 16;
    if (std::max(std::llabs(dx), std::llabs(dy)) <= limit) return true;
    double lo = 0, hi = 1;
    double bounds[4][2] = {{double(-dx), double(x0) + 8}, {double(dx), double(b.Width()) + 8 - x0},
                           {double(-dy), double(y0) + 8}, {double(dy), double(b.Height()) + 8 - y0}};
    for (auto& [p, q] : bounds) {
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        double t = q / p;
        if (p < 0) lo = std::max(lo, t);
        else hi = std::min(hi, t);
    }
    if (lo > hi) return false;
    int nx0 = int(std::lround(x0 + lo * dx)), ny0 = int(std::lround(y0 + lo * dy));
    int nx1 = int(std::lround(x0 + hi * dx)), ny1 = int(std::lround(y0 + hi * dy));
    x0 = nx0, y0 = ny0, x1 = nx1, y1 = ny1;
    return true;
}

void PenLine(TCanvas& c, SpanWriter& pen, int x0, int y0, int x1, int y1) {
    if (!ClipLongLine(*c.Target(), x0, y0, x1, y1)) return;
    int w = PenWidth(c.Pen);
    if (w == 1)
        ThinLine(x0, y0, x1, y1, [&](int x, int y) { pen.Dot(x, y); });
    else
        WideLine(pen, x0, y0, x1, y1, w);
}

// Even-odd fill of closed outlines, sampled at pixel centres.
void FillPolygons(SpanWriter& out, const TPoint* pts, const int* counts, int polygons) {
    struct Edge {
        double Lo, Hi, X0, Y0, Slope;
    };
    std::vector<Edge> edges;
    int top = INT32_MAX, bottom = INT32_MIN;
    const TPoint* p = pts;
    for (int k = 0; k < polygons; ++k) {
        int n = counts[k];
        for (int i = 0; i < n; ++i) {
            TPoint a = p[i], b = p[(i + 1) % n];
            top = std::min(top, a.Y);
            bottom = std::max(bottom, a.Y);
            if (a.Y == b.Y) continue;
            edges.push_back(Edge{double(std::min(a.Y, b.Y)), double(std::max(a.Y, b.Y)), double(a.X), double(a.Y),
                                 double(b.X - a.X) / double(b.Y - a.Y)});
        }
        p += n;
    }
    if (edges.empty()) return;
    top = std::max(top, 0);
    bottom = std::min(bottom, out.Height());
    // Active edges only: each row looks at the few edges that cross it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Lo < b.Lo; });
    std::vector<const Edge*> active;
    std::vector<double> xs;
    size_t next = 0;
    for (int y = top; y < bottom; ++y) {
        double yc = y + 0.5;
        while (next < edges.size() && edges[next].Lo <= yc) active.push_back(&edges[next++]);
        xs.clear();
        size_t keep = 0;
        for (const Edge* e : active) {
            if (e->Hi <= yc) continue;
            active[keep++] = e;
            xs.push_back(e->X0 + (yc - e->Y0) * e->Slope);
        }
        active.resize(keep);
        // A row may cross any number of edges: a hostile outline must not cost their square.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Centres in [a, b): the right edge belongs to the neighbour.
            int l = int(std::ceil(xs[i] - 0.5));
            int r = int(std::ceil(xs[i + 1] - 0.5)) - 1;
            if (l <= r) out.Span(y, l, r);
        }
    }
}

}  // namespace

void TCanvas::FillRect(int x1, int y1, int x2, int y2) {
    if (Brush.Style == bsClear && !Brush.HasPattern()) return;
    SpanWriter out(*FTarget, pmCopy);
    out.UseBrush(Brush);
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, FTarget->Height());
    if (x1 <= 0 && x2 >= FTarget->Width() && !Brush.HasPattern() && y2 > y1) {
        // Whole rows are one run of memory.
        Fill32(FTarget->ScanLine(y1), size_t(y2 - y1) * size_t(FTarget->Width()), ColorToPixel(Brush.Color()));
        return;
    }
    for (int y = y1; y < y2; ++y) out.Span(y, x1, x2 - 1);
}

void TCanvas::FrameRect(const TRect& r) {
    SpanWriter out(*FTarget, pmCopy);
    out.UseBrush(Brush);
    ForEachBoundarySpan(RectShape(r.Left, r.Top, r.Right, r.Bottom, Margin(*FTarget)),
                        [&](int y, int l, int rr) { out.Span(y, l, rr); });
}

void TCanvas::LineTo(int x, int y) {
    if (Pen.Style != psClear) {
        SpanWriter pen(*FTarget, Pen.Mode);
        pen.UseColor(Pen.Color);
        PenLine(*this, pen, FPenPos.X, FPenPos.Y, x, y);
    }
    FPenPos = TPoint{x, y};
}

void TCanvas::Polyline(const TPoint* points, int count) {
    if (count < 2 || Pen.Style == psClear) return;
    SpanWriter pen(*FTarget, Pen.Mode);
    pen.UseColor(Pen.Color);
    for (int i = 0; i + 1 < count; ++i)
        PenLine(*this, pen, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y);
}

namespace {
// Fill with the brush, then the pen outline: the shared path of Rectangle, Ellipse and RoundRect.
template <class MakeShape>
void FillAndOutline(TCanvas& c, MakeShape make) {
    TBitmap& bmp = *c.Target();
    bool fill = c.Brush.Style != bsClear || c.Brush.HasPattern();
    if (c.Pen.Style == psClear) {
        if (!fill) return;
        SpanWriter br(bmp, c.Pen.Mode);
        br.UseBrush(c.Brush);
        RowShape s = make(0);
        for (size_t i = 0; i < s.Rows.size(); ++i)
            if (!s.Rows[i].Empty()) br.Span(s.Top + int(i), s.Rows[i].L, s.Rows[i].R);
        return;
    }
    int w = PenWidth(c.Pen);
    SpanWriter br(bmp, c.Pen.Mode), pen(bmp, c.Pen.Mode);
    br.UseBrush(c.Brush);
    pen.UseColor(c.Pen.Color);
    auto penSpan = [&](int y, int l, int r) { pen.Span(y, l, r); };
    auto brushSpan = [&](int y, int l, int r) { br.Span(y, l, r); };
    if (w == 1) {
        RowShape s = make(0);
        if (fill) ForEachInteriorSpan(s, brushSpan);
        ForEachBoundarySpan(s, penSpan);
        return;
    }
    RowShape outer = make(PenOutside(w)), inner = make(-PenInside(w));
    if (fill)
        for (size_t i = 0; i < inner.Rows.size(); ++i)
            if (!inner.Rows[i].Empty()) br.Span(inner.Top + int(i), inner.Rows[i].L, inner.Rows[i].R);
    ForEachRingSpan(outer, inner, penSpan);
}
}  // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    TRect clip = Margin(*FTarget);
    FillAndOutline(*this, [&](int d) { return RectShape(x1 - d, y1 - d, x2 + d, y2 + d, clip); });
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    TRect clip = Margin(*FTarget);
    FillAndOutline(*this, [&](int d) { return EllipseShape(x1 - d, y1 - d, x2 + d, y2 + d, clip); });
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
    TRect clip = Margin(*FTarget);
    FillAndOutline(*this, [&](int d) {
        return RoundRectShape(x1 - d, y1 - d, x2 + d, y2 + d, std::max(0, w + 2 * d), std::max(0, h + 2 * d), clip);
    });
}

namespace {
enum class ArcKind { Arc, Chord, Pie };

void DrawArcFamily(TCanvas& c, ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                   int y4) {
    ArcGeometry g = MakeArc(x1, y1, x2, y2, x3, y3, x4, y4);
    if (!g.Valid) return;
    TBitmap& bmp = *c.Target();
    TRect clip = Margin(bmp);
    auto inSweep = [&](double px, double py) { return g.Dir.Contains(px - g.Cx, g.Cy - py); };

    // The arc's side of the chord: the side of the sweep's middle point.
    double mx, my;
    {
        double a0 = std::atan2(g.Dir.Sy, g.Dir.Sx), a1 = std::atan2(g.Dir.Ey, g.Dir.Ex);
        double sweep = a1 - a0;
        while (sweep <= 0) sweep += 2 * M_PI;
        if (g.Dir.Full) sweep = 2 * M_PI;
        double am = a0 + sweep / 2;
        mx = g.Cx + g.Rx * std::cos(am);
        my = g.Cy - g.Ry * std::sin(am);
    }
    double chx = g.ExE - g.SxE, chy = g.EyE - g.SyE;
    double midSide = chx * (my - g.SyE) - chy * (mx - g.SxE);
    auto inChord = [&](double px, double py) {
        if (g.Dir.Full) return true;
        double side = chx * (py - g.SyE) - chy * (px - g.SxE);
        return midSide >= 0 ? side >= 0 : side <= 0;
    };

    bool fill = kind != ArcKind::Arc && (c.Brush.Style != bsClear || c.Brush.HasPattern());
    if (fill) {
        SpanWriter br(bmp, c.Pen.Mode);
        br.UseBrush(c.Brush);
        RowShape s = EllipseShape(x1, y1, x2, y2, clip);
        bool thin = c.Pen.Style != psClear;
        auto keep = [&](double px, double py) {
            return kind == ArcKind::Pie ? inSweep(px, py) : inChord(px, py);
        };
        auto emit = [&](int y, int l, int r) { FilterSpan(y, l, r, keep, [&](int yy, int a, int b) { br.Span(yy, a, b); }); };
        if (thin)
            ForEachInteriorSpan(s, emit);
        else
            for (size_t i = 0; i < s.Rows.size(); ++i)
                if (!s.Rows[i].Empty()) emit(s.Top + int(i), s.Rows[i].L, s.Rows[i].R);
    }
    if (c.Pen.Style == psClear) return;
    SpanWriter pen(bmp, c.Pen.Mode);
    pen.UseColor(c.Pen.Color);
    auto penSpan = [&](int y, int l, int r) { FilterSpan(y, l, r, inSweep, [&](int yy, int a, int b) { pen.Span(yy, a, b); }); };
    int w = PenWidth(c.Pen);
    if (w == 1) {
        ForEachBoundarySpan(EllipseShape(x1, y1, x2, y2, clip), penSpan);
    } else {
        int o = PenOutside(w), i = PenInside(w);
        ForEachRingSpan(EllipseShape(x1 - o, y1 - o, x2 + o, y2 + o, clip),
                        EllipseShape(x1 + i, y1 + i, x2 - i, y2 - i, clip), penSpan);
    }
    if (kind == ArcKind::Arc || g.Dir.Full) return;
    TPoint s = PixelAt(g.SxE, g.SyE, g), e = PixelAt(g.ExE, g.EyE, g);
    if (kind == ArcKind::Chord) {
        PenLine(c, pen, e.X, e.Y, s.X, s.Y);
    } else {
        TPoint m{int(std::floor(g.Cx)), int(std::floor(g.Cy))};
        PenLine(c, pen, e.X, e.Y, m.X, m.Y);
        PenLine(c, pen, m.X, m.Y, s.X, s.Y);
    }
}
}  // namespace

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawArcFamily(*this, ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawArcFamily(*this, ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DrawArcFamily(*this, ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::PolyPolygon(const TPoint* points, const int* counts, int polygons) {
    if (polygons <= 0) return;
    if (Brush.Style != bsClear || Brush.HasPattern()) {
        SpanWriter br(*FTarget, Pen.Mode);
        br.UseBrush(Brush);
        FillPolygons(br, points, counts, polygons);
    }
    if (Pen.Style == psClear) return;
    SpanWriter pen(*FTarget, Pen.Mode);
    pen.UseColor(Pen.Color);
    const TPoint* p = points;
    for (int k = 0; k < polygons; ++k) {
        int n = counts[k];
        for (int i = 0; i < n && n > 1; ++i) {
            TPoint a = p[i], b = p[(i + 1) % n];
            PenLine(*this, pen, a.X, a.Y, b.X, b.Y);
        }
        p += n;
    }
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (count < 2) return;
    PolyPolygon(points, &count, 1);
}
