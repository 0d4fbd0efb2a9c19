// Enhanced metafiles written record by record, for the tests and benchmarks of the metafile player.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "Graphics.h"

namespace metafile_testing {

using Bytes = std::vector<uint8_t>;

// The low byte goes first, as metafiles store numbers, and bits above the sixteenth are dropped. A
// negative coordinate cast to uint32_t keeps its two's complement form: -16 is stored as F0 FF.
inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Overwrites two bytes in place, so the buffer must already reach at + 2. Tests patch fields of
// finished records with this and Set32.
inline void Set16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Set32(Bytes& b, size_t at, uint32_t v) {
    Set16(b, at, v & 0xFFFF);
    Set16(b, at + 2, v >> 16);
}
// Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
// bit of an int.
inline uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A device-independent bitmap: its header with colours, and its pixel rows.
struct TestDib {
    Bytes Info;
    Bytes Bits;
    Bytes Packed() const {
        Bytes b = Info;
        Append(b, Bits);
        return b;
    }
};

// pixels are given top row first; bitCount <= 8 uses a colour table of the distinct colours.
inline TestDib MakeDib(int bitCount, int w, int h, const std::vector<TColor>& pixels, bool topDown = false) {
    TestDib d;
    std::vector<TColor> table;
    if (bitCount <= 8)
        for (TColor c : pixels)
            if (std::find(table.begin(), table.end(), c) == table.end()) table.push_back(c);
    Put32(d.Info, 40);
    Put32(d.Info, uint32_t(w));
    Put32(d.Info, uint32_t(topDown ? -h : h));
    Put16(d.Info, 1);
    Put16(d.Info, uint32_t(bitCount));
    // The fifth of these six fields is the number of colours in the table. It stays 0 for 24 and
    // 32 bits, where no table is written.
    for (int i = 0; i < 6; ++i) Put32(d.Info, i == 4 ? uint32_t(table.size()) : 0);
    for (TColor c : table) Put32(d.Info, uint32_t(GetBValue(c) | GetGValue(c) << 8 | GetRValue(c) << 16));
    // Rows are padded to four bytes: two pixels of 24 bits make 48 bits, and (48 + 31) / 32 * 4
    // gives 8 bytes.
    const size_t stride = ((size_t(w) * size_t(bitCount) + 31) / 32) * 4;
    d.Bits.assign(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        // Bottom-up bitmaps store the last row first: with h = 2, the top row y = 0 goes into
        // stored row 1.
        uint8_t* row = d.Bits.data() + stride * size_t(topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            TColor c = pixels[size_t(y * w + x)];
            uint32_t i = uint32_t(std::find(table.begin(), table.end(), c) - table.begin());
            switch (bitCount) {
                // The leftmost pixel takes the highest bit. The pixels may have at most two
                // distinct colours here, and sixteen at 4 bits, or an index spills into its
                // neighbour.
                case 1: row[x / 8] |= uint8_t(i << (7 - x % 8)); break;
                case 4: row[x / 2] |= uint8_t(i << (x % 2 ? 0 : 4)); break;
                case 8: row[x] = uint8_t(i); break;
                // Serves 24 and 32 bits; the fourth byte of a 32-bit pixel keeps the zero from
                // assign().
                default: {
                    uint8_t* p = row + x * (bitCount / 8);
                    p[0] = uint8_t(GetBValue(c)), p[1] = uint8_t(GetGValue(c)), p[2] = uint8_t(GetRValue(c));
                }
            }
        }
    }
    return d;
}

// Builds an enhanced metafile record by record; Finish() adds the end record and the totals.
class Emf {
public:
    // frame in 0.01 mm; the reference device has devPx pixels over devMm millimetres each way.
    explicit Emf(TRect frame = Rect(0, 0, 1000, 1000), TRect bounds = Rect(0, 0, 99, 99), int devPx = 1000,
                 int devMm = 100, int handles = 8) {
        Put32(B, 1);
        Put32(B, 88);
        for (int v : {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, frame.Left, frame.Top, frame.Right,
                      frame.Bottom})
            Put32(B, uint32_t(v));
        // The signature falls at offset 40, the byte total at 48 and the record count at 52;
        // Finish() fills in the last two.
        Put32(B, 0x464D4520);
        Put32(B, 0x10000);
        Put32(B, 0);  // bytes
        Put32(B, 0);  // records
        Put16(B, uint32_t(handles));
        Put16(B, 0);
        for (int i = 0; i < 3; ++i) Put32(B, 0);
        for (int v : {devPx, devPx, devMm, devMm}) Put32(B, uint32_t(v));
        Records = 1;
    }
    // A record of 32-bit parameters; returns where it starts.
    size_t Rec(uint32_t type, std::initializer_list<int32_t> words) {
        Bytes p;
        for (int32_t w : words) Put32(p, uint32_t(w));
        return Raw(type, p);
    }
    // The payload is padded before its size is taken, so the next record stays aligned. The size
    // counts the eight bytes of type and size too. With the returned offset a caller can patch the
    // record: its size is at + 4, its payload at + 8.
    size_t Raw(uint32_t type, Bytes payload) {
        while (payload.size() % 4) payload.push_back(0);
        size_t at = B.size();
        Put32(B, type);
        Put32(B, uint32_t(8 + payload.size()));
        Append(B, payload);
        ++Records;
        return at;
    }
    // Works on a copy, so B can take more records afterwards. The end record is counted here, in
    // the total and in Records + 1, and not in Records itself.
    Bytes Finish() const {
        Bytes b = B;
        for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(b, v);
        Set32(b, 48, uint32_t(b.size()));
        Set32(b, 52, Records + 1);
        return b;
    }

    // The records the tests use most.
    void Pen(int ih, int style, int width, TColor c) { Rec(38, {ih, style, width, 0, c}); }
    void Brush(int ih, int style, TColor c, int hatch = 0) { Rec(39, {ih, style, c, hatch}); }
    void Select(uint32_t ih) { Rec(37, {int32_t(ih)}); }
    void Rectangle(int l, int t, int r, int b) { Rec(43, {l, t, r, b}); }
    void MapMode(int m) { Rec(17, {m}); }
    void WindowExt(int x, int y) { Rec(9, {x, y}); }
    void WindowOrg(int x, int y) { Rec(10, {x, y}); }
    void ViewportExt(int x, int y) { Rec(11, {x, y}); }
    void ViewportOrg(int x, int y) { Rec(12, {x, y}); }
    // POLYGON16, POLYLINE16, POLYBEZIER16 ...
    size_t Poly16(uint32_t type, const std::vector<TPoint>& pts) {
        // The bounds are left zero, which puts the point count at record offset 24.
        Bytes p(16, 0);
        Put32(p, uint32_t(pts.size()));
        for (TPoint q : pts) Put16(p, uint32_t(q.X)), Put16(p, uint32_t(q.Y));
        return Raw(type, p);
    }
    size_t Text(int x, int y, const std::u16string& s, uint32_t options = 0, TRect clip = {},
                const std::vector<int>& dx = {}) {
        Bytes p(16, 0);
        Put32(p, 1);  // graphics mode
        Put32(p, 0), Put32(p, 0);
        Put32(p, uint32_t(x)), Put32(p, uint32_t(y));
        Put32(p, uint32_t(s.size()));
        // The string offset counts from the start of the record: 8 bytes of type and size, then 68
        // bytes of fields.
        Put32(p, 76);
        Put32(p, options);
        for (int v : {clip.Left, clip.Top, clip.Right, clip.Bottom}) Put32(p, uint32_t(v));
        // The spacing starts at a multiple of four after the string: five characters take 10
        // bytes, rounded up to 12, so it starts at 88.
        size_t dxAt = 76 + (s.size() * 2 + 3) / 4 * 4;
        Put32(p, dx.empty() ? 0 : uint32_t(dxAt));
        for (char16_t c : s) Put16(p, c);
        while (p.size() % 4) p.push_back(0);
        for (int d : dx) Put32(p, uint32_t(d));
        return Raw(84, p);
    }
    size_t StretchDib(int x, int y, int w, int h, const TestDib& d, int sx = 0, int sy = 0, int sw = -1,
                      int sh = -1) {
        // The height is negative in a top-down bitmap, hence abs(). A negative sw or sh stands for
        // the whole width or height.
        int dw = int(Get32(d.Info, 4)), dh = std::abs(int(Get32(d.Info, 8)));
        Bytes p(16, 0);
        for (int v : {x, y, sx, sy, sw < 0 ? dw : sw, sh < 0 ? dh : sh}) Put32(p, uint32_t(v));
        Put32(p, 80);
        Put32(p, uint32_t(d.Info.size()));
        // The pixels follow the header and its colours: with four colours at 8 bits, 80 + 40 + 16
        // = 136.
        Put32(p, uint32_t(80 + d.Info.size()));
        Put32(p, uint32_t(d.Bits.size()));
        Put32(p, 0);
        Put32(p, 0x00CC0020);
        Put32(p, uint32_t(w)), Put32(p, uint32_t(h));
        Append(p, d.Info);
        Append(p, d.Bits);
        return Raw(81, p);
    }

    Bytes B;
    uint32_t Records = 0;
};

}  // namespace metafile_testing
