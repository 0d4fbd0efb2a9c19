/*
 * Rectangle arithmetic and rounding for the drawing code, as stateless functions over half-open
 * rectangles.
 */
#include "Types.h"

#include <algorithm>
#include <cmath>

void InflateRect(TRect& r, int dx, int dy) {
    r.Left -= dx;
    r.Top -= dy;
    r.Right += dx;
    r.Bottom += dy;
}

bool IntersectRect(TRect& out, const TRect& a, const TRect& b) {
    // The overlap is built in a local, so out may be the same object as a or b.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) {
        out = TRect{};
        return false;
    }
    out = r;
    return true;
}

TRect UnionRect(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

int Round(double v) { return int(std::nearbyint(v)); }  // the default rounding mode is to even

int Trunc(double v) { return int(v); }

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t p = int64_t(a) * int64_t(b);
    bool negative = (p < 0) != (c < 0);
    uint64_t up = p < 0 ? uint64_t(-p) : uint64_t(p);
    uint64_t uc = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    // Adding half the divisor to magnitudes rounds halves outwards: MulDiv(-7, 1, 2) gives (7 + 1)
    // / 2 = 4, then -4. A result outside int also returns -1.
    uint64_t q = (up + uc / 2) / uc;
    int64_t r = negative ? -int64_t(q) : int64_t(q);
    if (r > INT32_MAX || r < INT32_MIN) return -1;
    return int(r);
}
