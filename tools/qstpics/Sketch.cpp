/*
 * Turns drawing calls into pen settings on a canvas or into the bytes of an enhanced metafile. In
 * the recorder a shape opens a record with Begin and appends its fields with Put, while pen and
 * brush changes go through Select. Finish comes last and once: it adds the end record, then builds
 * the header, whose size and record count are known only then.
 */
#include "Sketch.h"

#include <algorithm>
#include <cstring>

void TCanvasSketch::Pen(TColor color, int width) {
    C.Pen.Style = psSolid;
    C.Pen.Color = color;
    C.Pen.Width = width;
}

namespace {
enum : uint32_t {
    EMR_HEADER = 1, EMR_EOF = 14, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
};
constexpr uint32_t PS_SOLID = 0, PS_NULL = 5, BS_SOLID = 0, BS_NULL = 1;
constexpr uint32_t kHeaderSize = 88;
constexpr uint32_t kHandles = 5;  // slot 0 is the metafile's own; pens use 1 and 2, brushes 3 and 4

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}
}  // namespace

TEmfSketch::TEmfSketch(int width, int height) : W(width), H(height) {}

void TEmfSketch::Begin(uint32_t type) {
    // An offset rather than a pointer, because Records may move in memory as it grows.
    RecordStart = Records.size();
    Records.resize(RecordStart + 8);
    Put32(Records, RecordStart, type);
    Put32(Records, RecordStart + 4, 8);  // the size, kept up to date by Put
    ++Count;
}

void TEmfSketch::Put(uint32_t v) {
    for (int i = 0; i < 4; ++i) Records.push_back(uint8_t(v >> (8 * i)));
    Put32(Records, RecordStart + 4, uint32_t(Records.size() - RecordStart));
}

// Makes the new object in the free slot of its pair, selects it, and only then deletes the old
// one, so a selected object is never deleted. Pens go 1, then 2 (deleting 1), then 1 again
// (deleting 2), so any number of changes fits the fixed handle count.
void TEmfSketch::Select(bool pen, uint32_t style, uint32_t width, TColor color) {
    uint32_t& slot = pen ? PenSlot : BrushSlot;
    const uint32_t first = pen ? 1 : 3;
    uint32_t next = slot == first ? first + 1 : first;
    if (pen) {
        Begin(EMR_CREATEPEN);
        // The 0 after the width is the unused y half of the pen's width, which the format stores
        // as a point.
        Put(next), Put(style), Put(width), Put(0), Put(uint32_t(color));
    } else {
        Begin(EMR_CREATEBRUSHINDIRECT);
        Put(next), Put(style), Put(uint32_t(color)), Put(0);
    }
    Begin(EMR_SELECTOBJECT);
    Put(next);
    if (slot) {
        Begin(EMR_DELETEOBJECT);
        Put(slot);
    }
    slot = next;
}

void TEmfSketch::Pen(TColor color, int width) { Select(true, PS_SOLID, uint32_t(width), color); }
void TEmfSketch::NoPen() { Select(true, PS_NULL, 1, clBlack); }
void TEmfSketch::Brush(TColor color) { Select(false, BS_SOLID, 0, color); }
void TEmfSketch::NoBrush() { Select(false, BS_NULL, 0, clBlack); }

void TEmfSketch::Box(int x1, int y1, int x2, int y2) {
    Put(uint32_t(x1)), Put(uint32_t(y1)), Put(uint32_t(x2)), Put(uint32_t(y2));
}

void TEmfSketch::Rectangle(int x1, int y1, int x2, int y2) {
    Begin(EMR_RECTANGLE);
    Box(x1, y1, x2, y2);
}

void TEmfSketch::Ellipse(int x1, int y1, int x2, int y2) {
    Begin(EMR_ELLIPSE);
    Box(x1, y1, x2, y2);
}

void TEmfSketch::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
    Begin(EMR_ROUNDRECT);
    Box(x1, y1, x2, y2);
    Put(uint32_t(w)), Put(uint32_t(h));
}

void TEmfSketch::Poly(uint32_t type, const TPointArray& points) {
    Begin(type);
    int l = W, t = H, r = 0, b = 0;
    for (TPoint p : points) l = std::min(l, p.X), t = std::min(t, p.Y), r = std::max(r, p.X), b = std::max(b, p.Y);
    Box(l, t, r, b);
    Put(uint32_t(points.size()));
    // Both coordinates share one 32-bit value, x in the low half: (3, 5) becomes 0x00050003. The
    // casts keep negative values as 16-bit two's complement, so coordinates must fit that range.
    for (TPoint p : points) Put((uint32_t(uint16_t(p.X))) | uint32_t(uint16_t(p.Y)) << 16);
}

void TEmfSketch::Polygon(const TPointArray& points) { Poly(EMR_POLYGON16, points); }
void TEmfSketch::Polyline(const TPointArray& points) { Poly(EMR_POLYLINE16, points); }

std::vector<uint8_t> TEmfSketch::Finish() {
    Begin(EMR_EOF);
    Put(0), Put(16), Put(20);
    // The vector starts zeroed, so header fields not set below, such as the left and top bounds,
    // are 0.
    std::vector<uint8_t> f(kHeaderSize + Records.size());
    Put32(f, 0, EMR_HEADER);
    Put32(f, 4, kHeaderSize);
    // Bounds in pixels, both edges included; the frame in 0.01 mm at 96 pixels per inch.
    Put32(f, 16, uint32_t(W - 1));
    Put32(f, 20, uint32_t(H - 1));
    // Adding 48, half the divisor, rounds to nearest: 100 pixels give 2646, not 2645.
    Put32(f, 32, uint32_t((W * 2540 + 48) / 96));
    Put32(f, 36, uint32_t((H * 2540 + 48) / 96));
    Put32(f, 40, 0x464D4520);  // " EMF"
    Put32(f, 44, 0x10000);
    Put32(f, 48, uint32_t(kHeaderSize + Records.size()));
    // Begin never counted the header, hence the extra one.
    Put32(f, 52, Count + 1);
    f[56] = uint8_t(kHandles);
    // A reference device of 960 x 960 pixels on 254 x 254 mm: 96 pixels per inch.
    Put32(f, 72, 960), Put32(f, 76, 960), Put32(f, 80, 254), Put32(f, 84, 254);
    std::memcpy(f.data() + kHeaderSize, Records.data(), Records.size());
    return f;
}
