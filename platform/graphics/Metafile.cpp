// Our player of enhanced metafiles (EMF) and Windows metafiles (WMF) onto TCanvas.
//
// Loading checks every record by playing the file once without a canvas: each field is read
// through a reader bounded by its record, so a short record or a count that runs past its record
// raises there, and Draw later plays only records that passed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "Picture.h"

namespace {

// Compared with the little-endian value at offset 40 of the header.
constexpr uint32_t EmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableSize = 22;
constexpr size_t WmfHeaderSize = 18;
constexpr size_t EmfHeaderSize = 88;
// A saved state is a full copy of TDcState, so a file made of nothing but save records would
// otherwise grow memory without end.
constexpr int MaxSavedStates = 4096;
constexpr int64_t MaxSide = 1 << 16;     // pixels; a larger picture is a damaged header
// About 4.2 million: far outside a canvas, yet small enough that adding pen widths, margins or
// text sizes to a coordinate stays well inside an int.
constexpr double CoordLimit = 1 << 22;   // device coordinates are clamped to this
constexpr int MaxPenWidth = 4096;

// EMF record types.
enum : uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14,
    EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27, EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45,
    EMR_CHORD = 46, EMR_PIE = 47, EMR_CREATEPALETTE = 49, EMR_LINETO = 54, EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91, EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
};

// WMF record functions.
enum : uint16_t {
    // The high byte of a function number gives its count of parameter words. The bitmap records
    // rely on it to tell whether a bitmap follows.
    META_EOF = 0x0000, META_SETBKCOLOR = 0x0201, META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104, META_SETPOLYFILLMODE = 0x0106, META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C, META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F, META_SCALEWINDOWEXT = 0x0410,
    META_OFFSETVIEWPORTORG = 0x0211, META_SCALEVIEWPORTEXT = 0x0412, META_LINETO = 0x0213,
    META_MOVETO = 0x0214, META_ARC = 0x0817, META_ELLIPSE = 0x0418, META_PIE = 0x081A,
    META_RECTANGLE = 0x041B, META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D, META_SAVEDC = 0x001E,
    META_SETPIXEL = 0x041F, META_TEXTOUT = 0x0521, META_POLYGON = 0x0324, META_POLYLINE = 0x0325,
    META_ESCAPE = 0x0626, META_RESTOREDC = 0x0127, META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E, META_CHORD = 0x0830, META_EXTTEXTOUT = 0x0A32,
    META_POLYPOLYGON = 0x0538, META_DIBBITBLT = 0x0940, META_DIBSTRETCHBLT = 0x0B41,
    META_DIBCREATEPATTERNBRUSH = 0x0142, META_STRETCHDIB = 0x0F43, META_DELETEOBJECT = 0x01F0,
    META_CREATEPALETTE = 0x00F7, META_CREATEPATTERNBRUSH = 0x01F9, META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC, META_CREATEREGION = 0x06FF,
};

enum { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC };
enum { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum { ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_GLYPH_INDEX = 0x10, ETO_PDY = 0x2000 };
enum { R2_NOT = 6, R2_XORPEN = 7 };
enum { PS_NULL = 5, PS_STYLE_MASK = 0xF, PS_GEOMETRIC = 0x10000, PS_TYPE_MASK = 0xF0000 };
enum { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum { BI_RGB = 0, BI_BITFIELDS = 3 };
enum { DIB_RGB_COLORS = 0 };
enum : uint32_t {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    NOTSRCCOPY = 0x00330008, DSTINVERT = 0x00550009, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049,
    BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
};

// Builds the value byte by byte, so neither the alignment of p nor the machine's byte order
// matters. There is no bounds check here or in Get32: callers must have checked the range first.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The single way a damaged file is reported. It throws through the player, so anything that has to
// be put back on the canvas must be held by a destructor.
[[noreturn]] void Bad(const std::string& why) { throw EInvalidGraphic("Metafile is not valid: " + why); }

// The colour part of a COLORREF; the high byte only says how a palette is used.
TColor ColorRef(uint32_t c) { return TColor(c & 0xFFFFFF); }

// One record's bytes; every read is checked against the record's size.
class TRecord {
public:
    // Only borrows the bytes. Offsets count from the start of the record, with its own size and
    // type fields included.
    TRecord(const uint8_t* p, size_t size) : P(p), Size(size) {}
    const uint8_t* P;
    size_t Size;
    void Need(size_t off, uint64_t n) const {
        // Compares with the room left instead of adding off and n, which could wrap. With Size 20
        // and off 16, n = 4 passes and n = 8 raises.
        if (off > Size || n > Size - off) Bad("a record is too short");
    }
    uint32_t U32(size_t off) const { Need(off, 4); return Get32(P + off); }
    int32_t I32(size_t off) const { return int32_t(U32(off)); }
    uint16_t U16(size_t off) const { Need(off, 2); return Get16(P + off); }
    int16_t I16(size_t off) const { return int16_t(U16(off)); }
    uint8_t U8(size_t off) const { Need(off, 1); return P[off]; }
    // count items of itemSize bytes at off; afterwards count is safe to allocate from.
    void NeedItems(size_t off, uint64_t count, size_t itemSize) const {
        // Checks off by itself first, so that Size - off below cannot wrap. The division then
        // avoids multiplying a count taken from the file: with Size 100, off 28 and 8-byte items,
        // at most 9 items pass.
        Need(off, 0);
        if (count > (Size - off) / itemSize) Bad("a count runs past its record");
    }
    // A part named by offset and length fields.
    void NeedRange(uint64_t off, uint64_t len) const {
        if (off > Size || len > Size - off) Bad("data lies outside its record");
    }
};

// ---- Device-independent bitmaps (the BMP format without its file header) ----

struct TDibInfo {
    // A bitmap header after checking. Height is kept positive and the row order moves to TopDown.
    // InfoSize is where the pixels start in a packed bitmap, and ImageSize is how many bytes
    // DecodeDib will read.
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int Bits = 0;
    bool Supported = false;  // false: a kind we do not decode (compressed, palette indices)
    uint32_t Masks[3]{};
    size_t InfoSize = 0;     // header, masks and colour table
    uint64_t ImageSize = 0;  // bytes of pixel rows
    uint64_t Stride = 0;
    TPalette Colors;
};

// Reads the header and colour table within n bytes and works out the layout of the pixels without
// touching them. Damaged headers raise; well-formed kinds that the player cannot decode come back
// with Supported false, so their record is skipped instead of failing the file.
TDibInfo ReadDibInfo(const uint8_t* p, size_t n, uint32_t usage) {
    TRecord r(p, n);
    TDibInfo d;
    uint32_t headerSize = r.U32(0);
    int64_t w = 0, h = 0;
    uint32_t compression = BI_RGB, used = 0;
    // The 12-byte header has unsigned 16-bit sizes, three-byte colour entries and no compression
    // field. The longer ones share the 40-byte layout, in which a negative height means rows
    // stored from the top.
    bool core = headerSize == 12;
    if (core) {
        w = r.U16(4);
        h = r.U16(6);
        d.Bits = r.U16(10);
    } else if (headerSize >= 40) {
        r.Need(0, headerSize);
        w = r.I32(4);
        h = r.I32(8);
        d.Bits = r.U16(14);
        compression = r.U32(16);
        used = r.U32(32);
    } else {
        Bad("a bitmap has an unknown header");
    }
    if (w <= 0 || h == 0) Bad("a bitmap has no size");
    d.TopDown = h < 0;
    if (h < 0) h = -h;
    // Each side is limited before the product is used. The values are 64-bit, so negating the
    // lowest 32-bit height above cannot overflow either.
    if (w > MaxSide * 4 || h > MaxSide * 4 || w * h > TBitmap::MaxPixels) Bad("a bitmap is too large");
    d.Width = int(w);
    d.Height = int(h);
    size_t off = headerSize;
    if (compression == BI_BITFIELDS) {
        // After a 40-byte header the three masks follow it and push the colour table back by 12
        // bytes. From 52 bytes on they are part of the header. In both cases they are read from
        // offset 40.
        if (headerSize < 52) {
            r.Need(off, 12);
            off += 12;
        }
        for (int i = 0; i < 3; ++i) d.Masks[i] = r.U32(40 + 4 * size_t(i));
    } else if (d.Bits == 16) {
        // Without explicit masks, 16-bit pixels carry five bits per channel: 0x7C00 red, 0x03E0
        // green, 0x001F blue.
        d.Masks[0] = 0x7C00, d.Masks[1] = 0x03E0, d.Masks[2] = 0x001F;
    } else {
        d.Masks[0] = 0xFF0000, d.Masks[1] = 0xFF00, d.Masks[2] = 0xFF;
    }
    // A stated count wins; zero means a full table for up to 8 bits, such as 256 entries at 8
    // bits, and no table for deeper bitmaps.
    uint64_t entries = used ? used : (d.Bits <= 8 ? uint64_t(1) << d.Bits : 0);
    // A colour entry takes 3 bytes after the short header and 4 after the others; palette indices
    // take 2 bytes each.
    size_t entrySize = core ? 3 : usage == DIB_RGB_COLORS ? 4 : 2;
    r.NeedItems(off, entries, entrySize);
    if (usage == DIB_RGB_COLORS)
        for (uint64_t i = 0; i < entries && i < 256; ++i) {
            const uint8_t* e = p + off + i * entrySize;
            d.Colors.push_back(RGB(e[2], e[1], e[0]));
        }
    d.InfoSize = off + size_t(entries * entrySize);
    bool knownDepth = d.Bits == 1 || d.Bits == 4 || d.Bits == 8 || d.Bits == 16 || d.Bits == 24 || d.Bits == 32;
    // The depth is checked just for the two layouts DecodeDib reads. A compressed bitmap may state
    // any depth, since its pixels are never looked at.
    if (compression == BI_RGB && !knownDepth) Bad("a bitmap has an unknown depth");
    if (compression == BI_BITFIELDS && d.Bits != 16 && d.Bits != 32) Bad("a bitmap has bad bit fields");
    // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 words,
    // so 32 bytes.
    d.Stride = ((uint64_t(w) * uint64_t(d.Bits) + 31) / 32) * 4;
    d.ImageSize = d.Stride * uint64_t(h);
    d.Supported = usage == DIB_RGB_COLORS && (compression == BI_RGB || compression == BI_BITFIELDS);
    return d;
}

// The value of a masked field scaled to 0..255.
int MaskedChannel(uint32_t v, uint32_t mask) {
    // An empty mask has no set bit, and the loop below would never end.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // With mask 0x03E0 the shift is 5 and top is 31, so a field of 31 becomes 255 and 16 becomes
    // 16 * 255 / 31 = 131.
    uint32_t top = mask >> shift;
    return int(uint64_t((v & mask) >> shift) * 255 / top);
}

// bits holds d.ImageSize bytes.
void DecodeDib(const TDibInfo& d, const uint8_t* bits, TBitmap& out) {
    out.SetSize(d.Width, d.Height);
    // An index beyond the colour table draws black; short tables are allowed, so this can happen
    // in a file that passed its checks.
    auto colour = [&](uint32_t i) { return i < d.Colors.size() ? ColorToPixel(d.Colors[i]) : ColorToPixel(clBlack); };
    for (int y = 0; y < d.Height; ++y) {
        // Bottom-up bitmaps store the last row first: with a height of 10, output row 0 comes from
        // stored row 9.
        const uint8_t* row = bits + d.Stride * uint64_t(d.TopDown ? y : d.Height - 1 - y);
        uint32_t* o = out.ScanLine(y);
        for (int x = 0; x < d.Width; ++x) {
            switch (d.Bits) {
                // The leftmost pixel sits in the highest bit of its byte, and in the 4-bit case
                // below in the high half.
                case 1: o[x] = colour((row[x >> 3] >> (7 - (x & 7))) & 1); break;
                case 4: o[x] = colour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
                case 8: o[x] = colour(row[x]); break;
                case 24: o[x] = ColorToPixel(RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x])); break;
                default: {
                    // Covers 16 and 32 bits, the remaining depths a supported bitmap can have.
                    uint32_t v = d.Bits == 16 ? Get16(row + 2 * x) : Get32(row + 4 * x);
                    o[x] = ColorToPixel(RGB(MaskedChannel(v, d.Masks[0]), MaskedChannel(v, d.Masks[1]),
                                            MaskedChannel(v, d.Masks[2])));
                }
            }
        }
    }
}

// ---- Text ----

struct TGlyph {
    uint32_t Code;
    double Advance;  // logical units; used when the record gives spacing
};

// Appends one code point as UTF-8, with the lead byte giving the length: 0x20AC goes to the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

// Code page 1252, which is what 8-bit strings in these files are written in.
uint32_t FromWindows1252(uint8_t b) {
    static const uint16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Just 0x80 to 0x9F differ from Unicode, for example 0x80 becomes 0x20AC. The codes the page
    // leaves undefined keep their own value, as 0x81 does.
    return b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
}

// ---- Drawing state ----

enum TBrushKind { bkSolid, bkNull, bkHatch, bkPattern };

struct TPenDef {
    TColor Color = clBlack;
    double Width = 0;  // logical units; 0 draws one pixel wide
    bool Null = false;
};

// Color is filled in for hatched and pattern brushes too. Pattern is shared because brushes are
// copied from the object table into the state and on into saved states; each copy then costs a
// pointer, not a bitmap.
struct TBrushDef {
    TBrushKind Kind = bkSolid;
    TColor Color = clWhite;
    int Hatch = 0;
    std::shared_ptr<TBitmap> Pattern;
};

struct TFontDef {
    std::string Name = "Arial";
    double Height = 0;  // logical units, sign as in the font record; 0 is the default size
    int Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
};

// One slot of the object table; Kind tells which of the three definitions counts. okNone marks a
// slot without an object, and okOther an object that fills its slot but changes nothing when
// selected.
struct TGdiObject {
    enum TKind { okNone, okPen, okBrush, okFont, okOther } Kind = okNone;
    TPenDef Pen;
    TBrushDef Brush;
    TFontDef Font;
};

// The settings that SaveDC copies and RestoreDC puts back. Pen, brush and font are held by value,
// so deleting or replacing an object in the table does not disturb one that is selected.
struct TDcState {
    int MapMode = MM_TEXT;
    double WOrgX = 0, WOrgY = 0, WExtX = 1, WExtY = 1;
    double VOrgX = 0, VOrgY = 0, VExtX = 1, VExtY = 1;
    TPenDef Pen;
    TBrushDef Brush;
    TFontDef Font;
    TColor TextColor = clBlack;
    TColor BkColor = clWhite;
    bool Opaque = true;
    uint32_t TextAlign = 0;
    uint32_t Rop2 = 13;
    double CurX = 0, CurY = 0;
};

struct TXY {
    double X, Y;
};

int Px(double v) {
    // Only NaN differs from itself. It is caught here because clamp would pass it on and
    // converting it to int is undefined.
    if (v != v) return 0;
    v = std::clamp(v, -CoordLimit, CoordLimit);
    // Rounds to the nearest pixel with halves going up, on both sides of zero: 2.5 gives 3 and
    // -2.5 gives -2.
    return int(std::floor(v + 0.5));
}

// A bitmap's source rectangle from record fields, kept small enough that its sums cannot overflow.
TRect SourceRect(int64_t x, int64_t y, int64_t w, int64_t h) {
    // With position and size each held within 2^28, their sum is at most 2^29 and fits an int.
    auto c = [](int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 28), 1 << 28)); };
    return Bounds(c(x), c(y), c(w), c(h));
}

// The box runs through the outermost points themselves, so a single point gives an empty
// rectangle. Afford widens it by a pixel before measuring its area.
TRect Bounds(const std::vector<TPoint>& pts) {
    if (pts.empty()) return TRect{};
    TRect r{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
    for (const TPoint& p : pts) {
        r.Left = std::min(r.Left, p.X), r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X), r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

// Orders the corners, which come reversed when an extent or a size is negative.
TRect Normalised(TPoint a, TPoint b) {
    return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

// Puts back the caller's pen, brush, font and pen position when the player is done.
struct TCanvasKeeper {
    // Copies the settings on construction and restores them in the destructor, so the canvas is
    // also put back when a record raises halfway. The brush matters most: during playing it may
    // point at a bitmap owned by the player.
    explicit TCanvasKeeper(TCanvas& c) : C(c), Pen(c.Pen), Brush(c.Brush), Font(c.Font), Pos(c.PenPos()) {}
    ~TCanvasKeeper() {
        C.Pen = Pen;
        C.Brush = Brush;
        C.Font = Font;
        C.MoveTo(Pos.X, Pos.Y);
    }
    TCanvas& C;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint Pos;
};

}  // namespace

// Plays one metafile. Play walks the records, and EmfRecord or WmfRecord decodes each one and
// passes it to drawing methods shared by both formats. These read the state in S, map logical
// coordinates to pixels and draw on C. Load runs the same walk without a canvas, which checks the
// records and notes the window, so a change to how a record is read also changes which files load.
class TMetafilePlayer {
public:
    // canvas nullptr: only walks and checks the records.
    TMetafilePlayer(const TMetafile& mf, TCanvas* canvas, const TRect& dest);
    void Play();
    static void Load(TMetafile& mf, TStream& stream);

private:
    // A reference: the metafile must outlive the player and keep its Data unchanged while playing.
    const TMetafile& M;
    TCanvas* C;
    TRect Dest;
    double FrameL = 0, FrameT = 0, KX = 1, KY = 1;  // frame units onto dest
    double MmX = 96 / 25.4, MmY = 96 / 25.4;       // frame units per millimetre
    TDcState S;
    std::vector<TDcState> Saved;
    // The object table holds TableSize slots; Objects grows to the highest one used.
    std::vector<TGdiObject> Objects;
    size_t TableSize = 0;
    // Ordered so that the smallest slot is on top, the one AddWmf has to hand out next.
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> FreedSlots;  // below Objects.size()
    TBitmap HatchCell;  // the canvas brush points at it while a hatched brush is in use
    // The window as set before the first drawing; sizes a WMF without a placeable header.
    bool Drawn = false, WindowSeen = false;
    double WindowX = 0, WindowY = 0, WindowW = 0, WindowH = 0;
    // Pixels the drawing may touch in all: a damaged or hostile file must not cost more than many
    // times its picture's area, whatever it declares.
    double Work = 0, WorkLimit = 0;
    // Once set it stays set: Afford refuses further work and the record loop ends, so the picture
    // stays partly drawn and no exception is raised.
    bool Exhausted = false;

    void PlayEmf();
    void PlayWmf();
    void EmfRecord(uint32_t type, const TRecord& r);
    void WmfRecord(uint16_t fn, const TRecord& r);

    // Mapping
    TXY Map(double x, double y) const;
    TPoint Pt(double x, double y) const {
        TXY d = Map(x, y);
        return TPoint{Px(d.X), Px(d.Y)};
    }
    TRect Box(double l, double t, double r, double b) const { return Normalised(Pt(l, t), Pt(r, b)); }
    double ScaleX() const;
    double ScaleY() const;
    bool Scalable() const { return S.MapMode == MM_ISOTROPIC || S.MapMode == MM_ANISOTROPIC; }
    void NoteWindow();
    void SetWindowOrg(double x, double y);
    void SetWindowExt(double x, double y);
    void SetViewportOrg(double x, double y);
    void SetViewportExt(double x, double y);
    void ScaleExtent(bool window, int xNum, int xDen, int yNum, int yDen);
    void SetMapMode(uint32_t mode);
    // Mode 1 is transparent and 2 opaque; other values leave the setting as it was.
    void SetBkMode(uint32_t mode) {
        if (mode == 1 || mode == 2) S.Opaque = mode == 2;
    }
    void SaveDC();
    void RestoreDC(int64_t n);

    // Objects
    void Select(const TGdiObject& o);
    void SelectIndex(size_t index);
    void SelectEmf(uint32_t index);
    void Delete(size_t index);
    void StoreEmf(uint32_t index, TGdiObject o);
    void AddWmf(TGdiObject o);
    static TGdiObject MakePen(uint32_t style, double width, uint32_t color);
    static TGdiObject MakeBrush(uint32_t style, uint32_t color, uint32_t hatch);
    TGdiObject MakePatternBrush(const TDibInfo* d, const uint8_t* bits) const;

    // Drawing
    bool Begin();
    // Charges the work of one primitive (its device extent on the canvas, plus extra pixels of its
    // own): false once the picture has spent what one picture may cost, and from then on.
    bool Afford(TRect extent, double extra = 0);
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    void LineTo(double x, double y);
    void Poly(uint32_t kind, std::vector<TXY> pts);
    void Bezier(const std::vector<TXY>& ctrl);
    void PolyPoly(bool closed, const std::vector<TXY>& pts, const std::vector<uint32_t>& counts);
    enum TShape { shRectangle, shEllipse, shRoundRect, shArc, shChord, shPie };
    void Shape(TShape kind, double l, double t, double r, double b, double x3 = 0, double y3 = 0,
               double x4 = 0, double y4 = 0);
    void SetPixel(double x, double y, TColor c);
    void Text(double x, double y, const std::vector<TGlyph>& glyphs, bool spaced, uint32_t options,
              const TXY* clip);
    void PatBlt(double x, double y, double w, double h, uint32_t rop);
    void Blit(double x, double y, double w, double h, const TDibInfo& d, const uint8_t* bits, TRect src,
              bool dibOrigin, uint32_t rop);
    void Combine(const TRect& dest, const TBitmap* src, const TRect& srcRect, uint32_t rop);

    // Record parts
    static std::vector<TXY> Points32(const TRecord& r, size_t off, uint64_t count);
    static std::vector<TXY> Points16(const TRecord& r, size_t off, uint64_t count);
    const uint8_t* EmfDib(const TRecord& r, size_t fields, uint32_t usage, TDibInfo& d) const;
    const uint8_t* WmfDib(const TRecord& r, size_t off, uint32_t usage, TDibInfo& d) const;
    void EmfText(const TRecord& r, bool wide);
    void WmfExtText(const TRecord& r);
};

// Prepares the mapping for one run. The frame is the part of the drawing that fills dest, so the
// steps from frame units to pixels are fixed here, while the records change the window and
// viewport in S.
TMetafilePlayer::TMetafilePlayer(const TMetafile& mf, TCanvas* canvas, const TRect& dest)
    : M(mf), C(canvas), Dest(dest) {
    if (C) {
        TRect shown;
        const TRect d = Normalised(TPoint{dest.Left, dest.Top}, TPoint{dest.Right, dest.Bottom});
        const double area = IntersectRect(shown, d, C->ClipRect()) ? double(shown.Width()) * shown.Height() : 0;
        // The budget follows the visible part of dest: 1000 x 1000 visible pixels allow 256
        // million plus 4 million units of work. The constant keeps tiny pictures with many records
        // drawable.
        WorkLimit = 256 * area + 4e6;
    }
    const TRect& f = M.FFrame;
    FrameL = f.Left;
    FrameT = f.Top;
    // The frame is empty while Load is still working it out. KX and KY then stay 1, which avoids
    // dividing by zero.
    if (!f.IsEmpty()) {
        KX = double(dest.Width()) / f.Width();
        KY = double(dest.Height()) / f.Height();
    }
    const uint8_t* p = M.Data.data();
    if (M.FEnhanced) {
        int32_t devX = int32_t(Get32(p + 72)), devY = int32_t(Get32(p + 76));
        int32_t mmX = int32_t(Get32(p + 80)), mmY = int32_t(Get32(p + 84));
        // The header gives the reference device in pixels and in millimetres. If one of the four
        // is not positive, the 96 per inch set as default stays.
        if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
            MmX = double(devX) / mmX;
            MmY = double(devY) / mmY;
        }
    } else {
        // The records map onto the frame through the window, as a player sets it up for WMF.
        if (Get32(p) == PlaceableKey) MmX = MmY = Get16(p + 14) / 25.4;
        S.MapMode = MM_ANISOTROPIC;
        // Window and viewport both start as the frame, so coordinates pass through unchanged at
        // first. When a record then sets a window of 2000 units on a frame 1000 wide, the viewport
        // is still the frame and x = 2000 lands on its right edge.
        S.WOrgX = S.VOrgX = f.Left;
        S.WOrgY = S.VOrgY = f.Top;
        if (!f.IsEmpty()) {
            S.WExtX = S.VExtX = f.Width();
            S.WExtY = S.VExtY = f.Height();
        }
    }
}

void TMetafilePlayer::Play() {
    if (M.FEnhanced)
        PlayEmf();
    else
        PlayWmf();
}

void TMetafilePlayer::PlayEmf() {
    const uint8_t* p = M.Data.data();
    const size_t end = M.Data.size();
    TableSize = Get16(p + 56);
    // Ends at the EOF record or when the work budget is spent. Data that runs out before an EOF
    // record raises, as fewer than 8 bytes are left for the next record's type and size.
    for (size_t off = 0; !Exhausted;) {
        if (end - off < 8) Bad("the records run past the end");
        uint32_t type = Get32(p + off), size = Get32(p + off + 4);
        // The lower bound also guarantees progress: a size of zero would repeat the same record
        // for ever.
        if (size < 8 || size % 4 != 0 || size > end - off) Bad("a record has a bad size");
        if (type == EMR_EOF) return;
        // Just the header at the very start is skipped; Load and the constructor have read it
        // already.
        if (off != 0 || type != EMR_HEADER) EmfRecord(type, TRecord(p + off, size));
        off += size;
    }
}

void TMetafilePlayer::PlayWmf() {
    const uint8_t* p = M.Data.data();
    const size_t end = M.Data.size();
    const size_t base = Get32(p) == PlaceableKey ? PlaceableSize : 0;
    TableSize = Get16(p + base + 10);
    for (size_t off = base + WmfHeaderSize; !Exhausted;) {
        if (end - off < 6) Bad("the records run past the end");
        // WMF sizes count 16-bit words. Doubling in 64 bits matters: 0x80000000 words would wrap
        // to zero in 32 bits.
        uint64_t size = uint64_t(Get32(p + off)) * 2;
        // Six bytes are the size and function fields, the shortest record there is.
        if (size < 6 || size > end - off) Bad("a record has a bad size");
        uint16_t fn = Get16(p + off + 4);
        if (fn == META_EOF) return;
        WmfRecord(fn, TRecord(p + off, size_t(size)));
        off += size_t(size);
    }
}

// ---- Mapping: logical units -> frame units (window and viewport) -> dest pixels ----

TXY TMetafilePlayer::Map(double x, double y) const {
    // The divisions depend on window extents that are not zero, which is why SetWindowExt and
    // ScaleExtent turn zeros away.
    double sx = S.VExtX / S.WExtX, sy = S.VExtY / S.WExtY;
    if (S.MapMode == MM_ISOTROPIC) {
        // One scale for both axes, the smaller, with each axis keeping its direction: scales of 2
        // and -0.5 become 0.5 and -0.5.
        double m = std::min(std::fabs(sx), std::fabs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
    double fx = S.VOrgX + (x - S.WOrgX) * sx, fy = S.VOrgY + (y - S.WOrgY) * sy;
    return TXY{Dest.Left + (fx - FrameL) * KX, Dest.Top + (fy - FrameT) * KY};
}

double TMetafilePlayer::ScaleX() const {
    // The distance between two mapped points one unit apart. The origins cancel out, and what is
    // left is the window, viewport and frame scale together, in pixels per logical unit.
    TXY a = Map(0, 0), b = Map(1, 0);
    return std::fabs(b.X - a.X);
}

double TMetafilePlayer::ScaleY() const {
    TXY a = Map(0, 0), b = Map(0, 1);
    return std::fabs(b.Y - a.Y);
}

void TMetafilePlayer::NoteWindow() {
    // The window is recorded until the first drawing call. Later changes usually set up a part of
    // the picture and say nothing about its overall size.
    if (Drawn) return;
    WindowX = S.WOrgX, WindowY = S.WOrgY, WindowW = S.WExtX, WindowH = S.WExtY;
}

void TMetafilePlayer::SetWindowOrg(double x, double y) {
    S.WOrgX = x, S.WOrgY = y;
    NoteWindow();
}

void TMetafilePlayer::SetWindowExt(double x, double y) {
    // The fixed modes have their own scale, so an extent is ignored there. A zero extent would be
    // a divisor in Map.
    if (!Scalable() || x == 0 || y == 0) return;
    S.WExtX = x, S.WExtY = y;
    // Tells Load that the file really set an extent; without it the recorded window would just be
    // the defaults.
    if (!Drawn) WindowSeen = true;
    NoteWindow();
}

void TMetafilePlayer::SetViewportOrg(double x, double y) { S.VOrgX = x, S.VOrgY = y; }

void TMetafilePlayer::SetViewportExt(double x, double y) {
    if (!Scalable() || x == 0 || y == 0) return;
    S.VExtX = x, S.VExtY = y;
}

void TMetafilePlayer::ScaleExtent(bool window, int xNum, int xDen, int yNum, int yDen) {
    // The denominators divide here, and a zero numerator would leave a zero extent, so either one
    // drops the record.
    if (!Scalable() || xNum == 0 || xDen == 0 || yNum == 0 || yDen == 0) return;
    double& ex = window ? S.WExtX : S.VExtX;
    double& ey = window ? S.WExtY : S.VExtY;
    // Multiplied before dividing and kept as double: an extent of 200 scaled by 3 / 2 becomes 300,
    // and fractions are not lost over repeated scaling.
    ex = ex * xNum / xDen;
    ey = ey * yNum / yDen;
}

void TMetafilePlayer::SetMapMode(uint32_t mode) {
    double mm = 0;  // millimetres per logical unit for the metric modes
    switch (mode) {
        // One logical unit per frame unit. The two scalable modes below keep the current extents
        // instead, ready for the records that set them.
        case MM_TEXT: S.WExtX = S.WExtY = S.VExtX = S.VExtY = 1; break;
        case MM_LOMETRIC: mm = 0.1; break;
        case MM_HIMETRIC: mm = 0.01; break;
        case MM_LOENGLISH: mm = 0.254; break;
        case MM_HIENGLISH: mm = 0.0254; break;
        case MM_TWIPS: mm = 25.4 / 1440; break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC: break;
        // An unknown mode is ignored altogether, before anything in the state has changed.
        default: return;
    }
    if (mm > 0) {  // y grows upwards in the metric modes
        S.WExtX = S.WExtY = 1;
        // With 96 units per inch MmX is about 3.78, so at 0.1 mm per unit 254 logical units, one
        // inch, cover 96 frame units.
        S.VExtX = mm * MmX;
        S.VExtY = -mm * MmY;
    }
    S.MapMode = int(mode);
}

void TMetafilePlayer::SaveDC() {
    if (Saved.size() >= MaxSavedStates) Bad("it saves too many states");
    Saved.push_back(S);
}

// n < 0 goes back n levels; n > 0 names the level that SaveDC numbered from 1.
void TMetafilePlayer::RestoreDC(int64_t n) {
    // With three states saved, -1 gives index 2, the newest, and 1 gives index 0, the oldest. Zero
    // gives -1 and is refused below.
    int64_t level = n < 0 ? int64_t(Saved.size()) + n : n - 1;
    if (level < 0 || level >= int64_t(Saved.size())) Bad("it restores a state that was never saved");
    S = Saved[size_t(level)];
    // The restored state and those saved after it are dropped; each can be restored only once.
    Saved.resize(size_t(level));
}

// ---- Objects ----

TGdiObject TMetafilePlayer::MakePen(uint32_t style, double width, uint32_t color) {
    TGdiObject o;
    o.Kind = TGdiObject::okPen;
    o.Pen.Color = ColorRef(color);
    // A negative width counts as zero, which ApplyPen draws one pixel wide.
    o.Pen.Width = std::max(width, 0.0);
    o.Pen.Null = (style & PS_STYLE_MASK) == PS_NULL;
    return o;
}

TGdiObject TMetafilePlayer::MakeBrush(uint32_t style, uint32_t color, uint32_t hatch) {
    TGdiObject o;
    o.Kind = TGdiObject::okBrush;
    o.Brush.Color = ColorRef(color);
    // Styles other than null and hatched fall back to a solid brush in the given colour.
    o.Brush.Kind = style == BS_NULL ? bkNull : style == BS_HATCHED ? bkHatch : bkSolid;
    o.Brush.Hatch = int(hatch);
    return o;
}

// d nullptr: a pattern we cannot decode, drawn as a mid grey.
TGdiObject TMetafilePlayer::MakePatternBrush(const TDibInfo* d, const uint8_t* bits) const {
    TGdiObject o = MakeBrush(BS_SOLID, clGray, 0);
    // Without a canvas the pixels are not decoded. The bitmap's sizes and ranges were checked
    // before the call, so the checking run misses nothing and stays cheap.
    if (d && C) {
        o.Brush.Kind = bkPattern;
        o.Brush.Pattern = std::make_shared<TBitmap>();
        DecodeDib(*d, bits, *o.Brush.Pattern);
    }
    return o;
}

void TMetafilePlayer::Select(const TGdiObject& o) {
    // Copies the definition into the state. Objects of other kinds, and empty slots, leave the
    // current selection alone.
    switch (o.Kind) {
        case TGdiObject::okPen: S.Pen = o.Pen; break;
        case TGdiObject::okBrush: S.Brush = o.Brush; break;
        case TGdiObject::okFont: S.Font = o.Font; break;
        default: break;
    }
}

// Indices with the top bit set name the stock objects.
void TMetafilePlayer::SelectEmf(uint32_t index) {
    if (!(index & 0x80000000u)) {
        SelectIndex(index);
        return;
    }
    static const TColor brushes[] = {clWhite, clSilver, clGray, RGB(64, 64, 64), clBlack};
    uint32_t n = index & 0x7FFFFFFF;
    // Stays of kind okNone for numbers not listed below, so selecting one of those changes
    // nothing.
    TGdiObject o;
    if (n <= 4) {
        o = MakeBrush(BS_SOLID, uint32_t(brushes[n]), 0);
    } else if (n == 5) {
        o = MakeBrush(BS_NULL, 0, 0);
    } else if (n >= 6 && n <= 8) {
        // 6 is the white pen, 7 the black one and 8 the null pen. Their width of 0 means one pixel
        // at any zoom.
        o = MakePen(n == 8 ? PS_NULL : 0, 0, n == 6 ? clWhite : clBlack);
    } else if (n >= 10 && n <= 17) {
        o.Kind = TGdiObject::okFont;
        if (n == 10 || n == 11 || n == 16) o.Font.Name = "Courier New";
    } else if (n == 18) {
        o = MakeBrush(BS_SOLID, clWhite, 0);
    } else if (n == 19) {
        o = MakePen(0, 0, clBlack);
    }
    Select(o);
}

void TMetafilePlayer::SelectIndex(size_t index) {
    // A file may name an object that was dropped because the table was full, so an index out of
    // range is passed over, not treated as damage.
    if (index < Objects.size()) Select(Objects[index]);
}

void TMetafilePlayer::Delete(size_t index) {
    // Deleting an empty slot does nothing. This also keeps a slot from entering FreedSlots twice
    // and being given to two objects.
    if (index >= Objects.size() || Objects[index].Kind == TGdiObject::okNone) return;
    Objects[index] = TGdiObject{};
    FreedSlots.push(index);
}

void TMetafilePlayer::StoreEmf(uint32_t index, TGdiObject o) {
    // In EMF the record names its slot, and an object already there is replaced. The table size is
    // a 16-bit header field, so a wild index cannot make Objects grow beyond it.
    if (index >= TableSize) return;
    if (index >= Objects.size()) Objects.resize(size_t(index) + 1);
    Objects[index] = std::move(o);
}

// A WMF object takes the lowest free slot; with the table full it is dropped.
void TMetafilePlayer::AddWmf(TGdiObject o) {
    // WMF records do not name a slot; later records count on this numbering. If slots 0 to 4 are
    // used and 1 and 3 were freed, the next object goes to 1, then 3, then 5.
    size_t slot = Objects.size();
    if (!FreedSlots.empty()) {
        slot = FreedSlots.top();
        FreedSlots.pop();
    } else if (slot < TableSize) {
        Objects.emplace_back();
    } else {
        return;
    }
    Objects[slot] = std::move(o);
}

// ---- Drawing ----

bool TMetafilePlayer::Begin() {
    // Set in the checking run too, because it ends the recording of the window in NoteWindow.
    Drawn = true;
    if (!C) return false;
    // Pen and brush are applied again for each primitive. Text and PatBlt change the canvas brush
    // directly, and pen width depends on the mapping in force now.
    ApplyPen();
    ApplyBrush();
    return true;
}

bool TMetafilePlayer::Afford(TRect extent, double extra) {
    if (Exhausted) return false;
    const int pen = C->Pen.Style == psClear ? 0 : C->Pen.Width;
    // Widened by the pen on each side, plus one because the right and bottom edges of the extent
    // are drawn as well.
    extent = Rect(extent.Left - pen, extent.Top - pen, extent.Right + pen + 1, extent.Bottom + pen + 1);
    TRect on;
    const double area = IntersectRect(on, extent, C->ClipRect()) ? double(on.Width()) * on.Height() : 0;
    // The 16 is charged even for a primitive that misses the canvas, so a flood of invisible ones
    // uses up the budget too. A thin horizontal line over 100 pixels costs about 16 + 103 * 3.
    Work += 16 + area + extra;
    if (Work > WorkLimit) Exhausted = true;
    return !Exhausted;
}

void TMetafilePlayer::ApplyPen() {
    C->Pen.Color = S.Pen.Color;
    C->Pen.Style = S.Pen.Null ? psClear : psSolid;
    // The width scales with x alone. A pen that would shrink below a pixel is drawn one pixel
    // wide, and the upper limit holds down the cost of a damaged width.
    C->Pen.Width = S.Pen.Width <= 0 ? 1 : std::clamp(Px(S.Pen.Width * ScaleX()), 1, MaxPenWidth);
    // Drawing modes other than these two are played as a plain copy.
    C->Pen.Mode = S.Rop2 == R2_XORPEN ? pmXor : S.Rop2 == R2_NOT ? pmNot : pmCopy;
}

void TMetafilePlayer::ApplyBrush() {
    TBrush& b = C->Brush;
    // Lets go of a bitmap from the primitive before, which may be HatchCell, about to be redrawn
    // below.
    b.SetBitmap(nullptr);
    switch (S.Brush.Kind) {
        case bkNull: b.Style = bsClear; return;
        case bkSolid: b.SetColor(S.Brush.Color); return;
        case bkPattern: b.SetBitmap(S.Brush.Pattern.get()); return;
        case bkHatch: break;
    }
    // Hatch lines on the background colour, one 8 x 8 cell.
    const uint32_t ink = ColorToPixel(S.Brush.Color), paper = ColorToPixel(S.BkColor);
    HatchCell.SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The building blocks: bottom row, right column and the two diagonals. Hatch 0 to 3
            // use one each, 4 the two straight ones, and other values both diagonals.
            bool h = y == 7, v = x == 7, f = x == y, g = x + y == 7;
            bool on = S.Brush.Hatch == 0 ? h : S.Brush.Hatch == 1 ? v : S.Brush.Hatch == 2 ? f
                    : S.Brush.Hatch == 3 ? g : S.Brush.Hatch == 4 ? (h || v) : (f || g);
            HatchCell.ScanLine(y)[x] = on ? ink : paper;
        }
    b.SetColor(S.Brush.Color);
    b.SetBitmap(&HatchCell);
}

void TMetafilePlayer::ApplyFont() {
    TFont& f = C->Font;
    f.Name = S.Font.Name.empty() ? "Arial" : S.Font.Name;
    // Used for a height of zero: a fresh TFont supplies the default size, which is not scaled by
    // the mapping.
    int h = TFont().Height();
    if (S.Font.Height != 0) {
        h = Px(S.Font.Height * ScaleY());
        h = std::clamp(h, -2000, 2000);
        // A height that rounds to zero becomes one pixel with its sign kept, because the sign is
        // part of the meaning of a font height.
        if (h == 0) h = S.Font.Height < 0 ? -1 : 1;
    }
    f.SetHeight(h);
    f.Style = (S.Font.Weight >= 600 ? fsBold : 0) | (S.Font.Italic ? fsItalic : 0) |
              (S.Font.Underline ? fsUnderline : 0) | (S.Font.StrikeOut ? fsStrikeOut : 0);
    f.Color = S.TextColor;
}

void TMetafilePlayer::LineTo(double x, double y) {
    // The start is mapped before the current position moves. The position changes without a canvas
    // as well, so that the state follows the records in both runs.
    TPoint a = Pt(S.CurX, S.CurY);
    S.CurX = x, S.CurY = y;
    if (!Begin()) return;
    TPoint b = Pt(x, y);
    if (!Afford(Normalised(a, b))) return;
    C->MoveTo(a.X, a.Y);
    C->LineTo(b.X, b.Y);
}

// kind is one of the EMF poly record types; the WMF records pass the matching ones.
void TMetafilePlayer::Poly(uint32_t kind, std::vector<TXY> pts) {
    bool fromCurrent = kind == EMR_POLYLINETO || kind == EMR_POLYBEZIERTO;
    if (fromCurrent) {
        // The current point becomes the first vertex. With no points in the record, back() is then
        // that same point and the position does not move.
        pts.insert(pts.begin(), TXY{S.CurX, S.CurY});
        S.CurX = pts.back().X, S.CurY = pts.back().Y;
    }
    if (kind == EMR_POLYBEZIER || kind == EMR_POLYBEZIERTO) {
        Bezier(pts);
        return;
    }
    // Begin comes first on purpose: a record with too few points still counts as drawing.
    if (!Begin() || pts.size() < 2) return;
    std::vector<TPoint> dev(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) dev[i] = Pt(pts[i].X, pts[i].Y);
    if (!Afford(Bounds(dev))) return;
    if (kind == EMR_POLYGON)
        C->Polygon(dev.data(), int(dev.size()));
    else
        C->Polyline(dev.data(), int(dev.size()));
}

// A start point, then three points per cubic segment; drawn as short lines in device space.
void TMetafilePlayer::Bezier(const std::vector<TXY>& ctrl) {
    if (!Begin() || ctrl.size() < 4) return;
    // Rounded points, used just to estimate the cost. The curve itself is computed from the
    // unrounded positions, so its shape does not suffer.
    std::vector<TPoint> dev(ctrl.size());
    for (size_t i = 0; i < ctrl.size(); ++i) dev[i] = Pt(ctrl[i].X, ctrl[i].Y);
    if (!Afford(Bounds(dev))) return;  // a curve lies inside its control points
    TXY p0 = Map(ctrl[0].X, ctrl[0].Y);
    C->MoveTo(Px(p0.X), Px(p0.Y));
    // Each segment takes two control points and an end point, which then starts the next one.
    // Points left over at the end that do not make a full segment are ignored.
    for (size_t i = 1; i + 2 < ctrl.size(); i += 3) {
        TXY p1 = Map(ctrl[i].X, ctrl[i].Y), p2 = Map(ctrl[i + 1].X, ctrl[i + 1].Y),
            p3 = Map(ctrl[i + 2].X, ctrl[i + 2].Y);
        double len = std::hypot(p1.X - p0.X, p1.Y - p0.Y) + std::hypot(p2.X - p1.X, p2.Y - p1.Y) +
                     std::hypot(p3.X - p2.X, p3.Y - p2.Y);
        // About one line per 4 pixels of the control polygon, at most 128: a length of 200 gives
        // 50 steps. A NaN length has to be caught before clamp and the cast.
        int steps = len != len ? 1 : int(std::clamp(len / 4, 1.0, 128.0));
        for (int s = 1; s <= steps; ++s) {
            double t = double(s) / steps, u = 1 - t;
            // The Bernstein weights of a cubic curve. They add up to 1, and at the last step t is
            // 1, so the curve ends exactly on p3.
            double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            C->LineTo(Px(a * p0.X + b * p1.X + c * p2.X + d * p3.X), Px(a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y));
        }
        p0 = p3;
    }
}

// counts splits pts into consecutive outlines, so their sum must not exceed pts.size(); the record
// readers ensure this. Lines and polygons differ only in the final canvas calls.
void TMetafilePlayer::PolyPoly(bool closed, const std::vector<TXY>& pts, const std::vector<uint32_t>& counts) {
    if (!Begin()) return;
    std::vector<TPoint> dev;
    std::vector<int> kept;
    size_t at = 0;
    for (uint32_t n : counts) {
        if (n >= 2) {  // fewer points outline nothing
            for (size_t i = at; i < at + n; ++i) dev.push_back(Pt(pts[i].X, pts[i].Y));
            kept.push_back(int(n));
        }
        // Moves past outlines that were left out too, or the following ones would start at the
        // wrong point.
        at += n;
    }
    if (kept.empty() || !Afford(Bounds(dev))) return;
    if (closed) {
        // One call for all outlines, so that overlapping ones cut holes under the alternate fill
        // rule; separate polygons would cover each other.
        C->PolyPolygon(dev.data(), kept.data(), int(kept.size()));
        return;
    }
    size_t first = 0;
    for (int n : kept) {
        C->Polyline(dev.data() + first, n);
        first += size_t(n);
    }
}

void TMetafilePlayer::Shape(TShape kind, double l, double t, double r, double b, double x3, double y3,
                            double x4, double y4) {
    if (!Begin()) return;
    TRect box = Box(l, t, r, b);
    // The points where an arc, chord or pie begins and ends. For a rounded rectangle x3 and y3 are
    // the corner's width and height instead, and these points go unused.
    TPoint s = Pt(x3, y3), e = Pt(x4, y4);
    // The canvas works through a shape's whole box, so a box far beyond the canvas (a damaged
    // coordinate, or a huge zoom) is left out when it misses, and cut to a margin when it does not.
    const TRect clip = C->ClipRect();
    const int pen = C->Pen.Width;
    if (box.Right + pen < clip.Left || box.Left - pen > clip.Right || box.Bottom + pen < clip.Top ||
        box.Top - pen > clip.Bottom)
        return;
    // On an 800 x 600 clip with a pen of 1 this is 1600 + 2 + 64 = 1666 pixels, enough to keep
    // edges that were cut back outside the visible area.
    const int margin = 2 * std::max(clip.Width(), clip.Height()) + 2 * pen + 64;
    box.Left = std::max(box.Left, clip.Left - margin);
    box.Top = std::max(box.Top, clip.Top - margin);
    box.Right = std::min(box.Right, clip.Right + margin);
    box.Bottom = std::min(box.Bottom, clip.Bottom + margin);
    if (!Afford(box)) return;
    switch (kind) {
        case shRectangle: C->Rectangle(box); break;
        case shEllipse: C->Ellipse(box.Left, box.Top, box.Right, box.Bottom); break;
        case shRoundRect:
            // Corner sizes are lengths, so they are scaled without the origins of Map and without
            // a sign.
            C->RoundRect(box.Left, box.Top, box.Right, box.Bottom, Px(std::fabs(x3) * ScaleX()),
                         Px(std::fabs(y3) * ScaleY()));
            break;
        case shArc: C->Arc(box.Left, box.Top, box.Right, box.Bottom, s.X, s.Y, e.X, e.Y); break;
        case shChord: C->Chord(box.Left, box.Top, box.Right, box.Bottom, s.X, s.Y, e.X, e.Y); break;
        case shPie: C->Pie(box.Left, box.Top, box.Right, box.Bottom, s.X, s.Y, e.X, e.Y); break;
    }
}

void TMetafilePlayer::SetPixel(double x, double y, TColor c) {
    if (!Begin()) return;
    TPoint p = Pt(x, y);
    if (!Afford(Rect(p.X, p.Y, p.X + 1, p.Y + 1))) return;
    C->SetPixel(p.X, p.Y, c);
}

// clip: two corners in logical units, or nullptr.
void TMetafilePlayer::Text(double x, double y, const std::vector<TGlyph>& glyphs, bool spaced,
                           uint32_t options, const TXY* clip) {
    // Does not go through Begin, because text sets its own brush. It still has to mark the drawing
    // as started before the canvas test.
    Drawn = true;
    if (!C) return;
    ApplyFont();
    const bool updateCp = S.TextAlign & TA_UPDATECP;
    // With this alignment flag the text starts at the current position and the record's own point
    // is ignored.
    if (updateCp) x = S.CurX, y = S.CurY;
    std::string all;
    double logicalWidth = 0;
    for (const TGlyph& g : glyphs) {
        AppendUtf8(all, g.Code);
        logicalWidth += g.Advance;
    }
    const double sx = ScaleX();
    // Given spacing decides the width even if the font's glyphs differ; otherwise the canvas
    // measures the string in the font applied above.
    const int width = spaced ? Px(logicalWidth * sx) : C->TextWidth(all);
    TRect box{};
    if (clip) box = Box(clip[0].X, clip[0].Y, clip[1].X, clip[1].Y);
    // The rectangle is filled before the text and charged separately, since it can be far larger
    // than the text.
    if (clip && (options & ETO_OPAQUE)) {
        if (!Afford(box)) return;
        C->Brush.SetBitmap(nullptr);
        C->Brush.SetColor(S.BkColor);
        C->FillRect(box);
    }
    TPoint ref = Pt(x, y);
    // The flags overlap: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24) contains
    // TA_BOTTOM (8). The larger ones serve as masks and the result is compared as a whole.
    uint32_t h = S.TextAlign & TA_CENTER, v = S.TextAlign & TA_BASELINE;
    int left = ref.X - (h == TA_RIGHT ? width : h != 0 ? width / 2 : 0);
    int top = ref.Y;
    if (v != 0) {
        TTextMetrics tm = C->TextMetrics();
        // The canvas places text by its top edge, so the reference point is moved up by the full
        // height or by the ascent.
        top -= v == TA_BOTTOM ? tm.Height : tm.Ascent;
    }
    // Every glyph is rendered whole, wherever it lands.
    const double cell = double(std::abs(C->Font.Height())) * std::abs(C->Font.Height());
    if (!Afford(Rect(left, top, left + width, top + std::abs(C->Font.Height())), double(glyphs.size()) * cell))
        return;
    C->Brush.SetBitmap(nullptr);
    if (S.Opaque)
        C->Brush.SetColor(S.BkColor);
    else
        C->Brush.Style = bsClear;
    const bool clipped = clip && (options & ETO_CLIPPED);
    if (clipped) C->Brush.Style = bsClear;  // TextRect would fill the whole box
    auto put = [&](int px, const std::string& s) {
        if (clipped)
            C->TextRect(box, px, top, s);
        else
            C->TextOut(px, top, s);
    };
    if (!spaced) {
        put(left, all);
    } else {
        double advance = 0;
        for (const TGlyph& g : glyphs) {
            std::string one;
            AppendUtf8(one, g.Code);
            // The sum stays in logical units and is rounded once per glyph, so errors do not build
            // up: advances of 3.4 pixels put glyphs at 0, 3, 7 and 10.
            put(left + Px(advance * sx), one);
            advance += g.Advance;
        }
    }
    // Later text may continue from here. A measured width is in pixels and has to be turned back
    // into logical units; a scale of zero would divide by zero.
    if (updateCp) S.CurX += spaced ? logicalWidth : (sx > 0 ? width / sx : 0);
}

void TMetafilePlayer::PatBlt(double x, double y, double w, double h, uint32_t rop) {
    if (!Begin()) return;
    // Size is added in logical units before mapping, so both corners round like those of
    // neighbouring shapes and a negative size simply swaps them.
    TRect box = Box(x, y, x + w, y + h);
    if (!Afford(box)) return;
    switch (rop) {
        // Fills with the selected brush, pattern or hatch included, which Begin has just put on
        // the canvas.
        case PATCOPY: C->FillRect(box); break;
        case BLACKNESS:
        case WHITENESS:
            // These two ignore the selected brush. It need not be put back, because the next
            // primitive applies its own.
            C->Brush.SetBitmap(nullptr);
            C->Brush.SetColor(rop == BLACKNESS ? clBlack : clWhite);
            C->FillRect(box);
            break;
        case DSTINVERT:
        case PATINVERT: Combine(box, nullptr, TRect{}, rop); break;
        // Other operations are not drawn, although their area has been charged.
        default: break;
    }
}

// Raster operations other than a plain copy, pixel by pixel over the part of dest on the canvas.
void TMetafilePlayer::Combine(const TRect& dest, const TBitmap* src, const TRect& srcRect, uint32_t rop) {
    TRect n = Normalised(TPoint{dest.Left, dest.Top}, TPoint{dest.Right, dest.Bottom}), clip;
    // The pixels are written directly through ScanLine, which knows nothing of the canvas clip, so
    // the area has to be cut to it here.
    if (!IntersectRect(clip, n, C->ClipRect())) return;
    TBitmap tmp(clip.Width(), clip.Height());
    if (src)
        tmp.Canvas()->StretchBlt(Rect(dest.Left - clip.Left, dest.Top - clip.Top, dest.Right - clip.Left,
                                      dest.Bottom - clip.Top),
                                 *src, srcRect);
    // The pattern operand is the brush's plain colour, whatever its kind.
    const uint32_t pat = ColorToPixel(S.Brush.Color);
    TBitmap* target = C->Target();
    for (int y = 0; y < clip.Height(); ++y) {
        uint32_t* out = target->ScanLine(clip.Top + y) + clip.Left;
        const uint32_t* in = tmp.ScanLine(y);
        for (int x = 0; x < clip.Width(); ++x) {
            uint32_t d = out[x], s = in[x], r;
            switch (rop) {
                case SRCAND: r = s & d; break;
                case SRCPAINT: r = s | d; break;
                case SRCINVERT: r = s ^ d; break;
                case NOTSRCCOPY: r = ~s; break;
                case DSTINVERT: r = ~d; break;
                case PATINVERT: r = pat ^ d; break;
                default: r = s; break;
            }
            // The operations also hit the alpha byte: XOR of two opaque pixels clears it. Pixels
            // here are opaque, so it is set again.
            out[x] = r | 0xFF000000u;
        }
    }
}

// dibOrigin: the source rectangle counts rows from the bottom of a bottom-up bitmap.
void TMetafilePlayer::Blit(double x, double y, double w, double h, const TDibInfo& d, const uint8_t* bits,
                           TRect src, bool dibOrigin, uint32_t rop) {
    if (!Begin()) return;
    TPoint a = Pt(x, y), b = Pt(x + w, y + h);
    TRect dest = Rect(a.X, a.Y, b.X, b.Y);  // a reversed side mirrors
    // Charged before decoding: a huge bitmap drawn into a single pixel still has to be decoded in
    // full.
    if (!Afford(Normalised(a, b), double(d.Width) * d.Height)) return;  // the decoded source too
    if (dibOrigin && !d.TopDown) {
        int rows = src.Height();
        // In a bitmap 10 rows high, a source starting at 2 with 3 rows counts from the bottom and
        // becomes Top = 10 - 2 - 3 = 5, so rows 5 to 7 from the top.
        src.Top = d.Height - src.Top - rows;
        src.Bottom = src.Top + rows;
    }
    TBitmap bmp;
    DecodeDib(d, bits, bmp);
    if (rop == SRCCOPY)
        C->StretchBlt(dest, bmp, src);
    else
        Combine(dest, &bmp, src, rop);
}

// ---- Record parts ----

std::vector<TXY> TMetafilePlayer::Points32(const TRecord& r, size_t off, uint64_t count) {
    // Checked once for the whole array, before the allocation; the loop can then use Get32 without
    // further checks. Points16 does the same with 4 bytes a point.
    r.NeedItems(off, count, 8);
    std::vector<TXY> pts(static_cast<size_t>(count));
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = TXY{double(int32_t(Get32(r.P + off + 8 * i))), double(int32_t(Get32(r.P + off + 8 * i + 4)))};
    return pts;
}

std::vector<TXY> TMetafilePlayer::Points16(const TRecord& r, size_t off, uint64_t count) {
    r.NeedItems(off, count, 4);
    std::vector<TXY> pts(static_cast<size_t>(count));
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = TXY{double(int16_t(Get16(r.P + off + 4 * i))), double(int16_t(Get16(r.P + off + 4 * i + 2)))};
    return pts;
}

// An EMF bitmap named by the four fields offBmi, cbBmi, offBits, cbBits at fields.
// Returns its bits, or nullptr when the record has no bitmap or one we do not decode.
const uint8_t* TMetafilePlayer::EmfDib(const TRecord& r, size_t fields, uint32_t usage, TDibInfo& d) const {
    uint32_t offBmi = r.U32(fields), cbBmi = r.U32(fields + 4);
    uint32_t offBits = r.U32(fields + 8), cbBits = r.U32(fields + 12);
    // No bitmap at all, which is normal for a pattern fill; the offsets may then hold anything and
    // are not checked.
    if (cbBmi == 0) return nullptr;
    r.NeedRange(offBmi, cbBmi);
    // Checked before the header is parsed, so a bad range raises even for a bitmap that will not
    // be decoded.
    r.NeedRange(offBits, cbBits);
    d = ReadDibInfo(r.P + offBmi, cbBmi, usage);
    if (!d.Supported) return nullptr;
    // The record states how many pixel bytes it has. They must cover what the header's dimensions
    // call for, because DecodeDib reads ImageSize bytes unchecked.
    if (d.ImageSize > cbBits) Bad("a bitmap's pixels are missing");
    return r.P + offBits;
}

// A WMF bitmap packed at off: header, colours, pixels.
const uint8_t* TMetafilePlayer::WmfDib(const TRecord& r, size_t off, uint32_t usage, TDibInfo& d) const {
    r.Need(off, 4);
    // There is no separate length for the header, so what is left of the record is its limit.
    // InfoSize then tells where the pixels begin.
    d = ReadDibInfo(r.P + off, r.Size - off, usage);
    if (!d.Supported) return nullptr;
    r.NeedRange(off + d.InfoSize, d.ImageSize);
    return r.P + off + d.InfoSize;
}

void TMetafilePlayer::EmfText(const TRecord& r, bool wide) {
    double x = r.I32(36), y = r.I32(40);
    uint32_t count = r.U32(44), offString = r.U32(48), options = r.U32(52);
    TXY clip[2] = {{double(r.I32(56)), double(r.I32(60))}, {double(r.I32(64)), double(r.I32(68))}};
    uint32_t offDx = r.U32(72);
    const size_t unit = wide ? 2 : 1;
    // Both arrays are checked in full here, which lets the loop below index them directly. The
    // byte counts are multiplied in 64 bits.
    r.NeedRange(offString, uint64_t(count) * unit);
    const bool spaced = offDx != 0 && count > 0;
    // With this option each character has a pair of distances, across and down. The step skips the
    // second one, which is not used.
    const size_t dxStep = (options & ETO_PDY) ? 8 : 4;
    if (spaced) r.NeedRange(offDx, uint64_t(count) * dxStep);
    // Set to zero only after the checks, so a damaged record still raises. Text is called all the
    // same and can fill the record's opaque rectangle.
    if (options & ETO_GLYPH_INDEX) count = 0;  // glyph numbers of a font we do not have
    std::vector<TGlyph> glyphs;
    glyphs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        double dx = spaced ? int32_t(Get32(r.P + offDx + dxStep * i)) : 0;
        uint32_t c = wide ? Get16(r.P + offString + 2 * i) : FromWindows1252(r.P[offString + i]);
        if (wide && c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            uint32_t lo = Get16(r.P + offString + 2 * (i + 1));
            if (lo >= 0xDC00 && lo < 0xE000) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
                // two halves have a distance each, and the glyph gets their sum.
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
                if (spaced) dx += int32_t(Get32(r.P + offDx + dxStep * i));
            }
        }
        glyphs.push_back(TGlyph{c, dx});
    }
    Text(x, y, glyphs, spaced, options, (options & (ETO_OPAQUE | ETO_CLIPPED)) ? clip : nullptr);
}

void TMetafilePlayer::WmfExtText(const TRecord& r) {
    double y = r.I16(6), x = r.I16(8);
    uint16_t count = r.U16(10), options = r.U16(12);
    size_t off = 14;
    TXY clip[2]{};
    const bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (hasRect) {
        clip[0] = TXY{double(r.I16(14)), double(r.I16(16))};
        clip[1] = TXY{double(r.I16(18)), double(r.I16(20))};
        off = 22;
    }
    r.NeedItems(off, count, 1);
    // The string is padded to an even length: 5 characters at offset 14 end at 19, so the
    // distances start at 20.
    const size_t dxOff = off + count + (count & 1);
    // The distances are optional in WMF and no field announces them. They count as present when
    // the record has room for one per character; otherwise the canvas spaces the text.
    const bool spaced = count > 0 && dxOff <= r.Size && (r.Size - dxOff) / 2 >= count;
    std::vector<TGlyph> glyphs;
    for (size_t i = 0; i < count; ++i)
        glyphs.push_back(TGlyph{FromWindows1252(r.P[off + i]), spaced ? double(int16_t(Get16(r.P + dxOff + 2 * i))) : 0});
    Text(x, y, glyphs, spaced, options, hasRect ? clip : nullptr);
}

// Decodes one EMF record. The type and size fill the first 8 bytes, so parameters start at offset
// 8; drawing records usually hold a bounding box there and start at 24. Fields are read through r
// even where the value goes unused, so that a record too short for its type fails when the file is
// loaded.
void TMetafilePlayer::EmfRecord(uint32_t type, const TRecord& r) {
    switch (type) {
        case EMR_SETWINDOWEXTEX: SetWindowExt(r.I32(8), r.I32(12)); break;
        case EMR_SETWINDOWORGEX: SetWindowOrg(r.I32(8), r.I32(12)); break;
        case EMR_SETVIEWPORTEXTEX: SetViewportExt(r.I32(8), r.I32(12)); break;
        case EMR_SETVIEWPORTORGEX: SetViewportOrg(r.I32(8), r.I32(12)); break;
        case EMR_SCALEVIEWPORTEXTEX:
        case EMR_SCALEWINDOWEXTEX:
            ScaleExtent(type == EMR_SCALEWINDOWEXTEX, r.I32(8), r.I32(12), r.I32(16), r.I32(20));
            break;
        case EMR_SETMAPMODE: SetMapMode(r.U32(8)); break;
        case EMR_SAVEDC: SaveDC(); break;
        case EMR_RESTOREDC: RestoreDC(r.I32(8)); break;
        case EMR_SETBKMODE: SetBkMode(r.U32(8)); break;
        case EMR_SETBKCOLOR: S.BkColor = ColorRef(r.U32(8)); break;
        case EMR_SETTEXTCOLOR: S.TextColor = ColorRef(r.U32(8)); break;
        case EMR_SETTEXTALIGN: S.TextAlign = r.U32(8); break;
        case EMR_SETPOLYFILLMODE: r.U32(8); break;  // the canvas fills with the alternate rule only
        case EMR_SETROP2: S.Rop2 = r.U32(8); break;
        // The width field is a point; its y at offset 20 is skipped and the colour follows at 24.
        case EMR_CREATEPEN: StoreEmf(r.U32(8), MakePen(r.U32(12), r.I32(16), r.U32(24))); break;
        case EMR_EXTCREATEPEN: {
            uint32_t style = r.U32(28), width = r.U32(32), brushStyle = r.U32(36), color = r.U32(40);
            bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
            // A pen with a null brush draws nothing, so it becomes a null pen. Widths of pens that
            // are not geometric are in device pixels and not scaled; 0 gives them one pixel.
            StoreEmf(r.U32(8), MakePen(brushStyle == BS_NULL ? uint32_t(PS_NULL) : style,
                                       geometric ? double(std::min<uint32_t>(width, INT32_MAX)) : 0, color));
            break;
        }
        case EMR_CREATEBRUSHINDIRECT: StoreEmf(r.U32(8), MakeBrush(r.U32(12), r.U32(16), r.U32(20))); break;
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            TDibInfo d;
            const uint8_t* bits = EmfDib(r, 16, r.U32(12), d);
            StoreEmf(r.U32(8), MakePatternBrush(bits ? &d : nullptr, bits));
            break;
        }
        case EMR_CREATEPALETTE: {
            TGdiObject o;
            // Not drawn with, but stored so that the slot holds what the file says and not an
            // older object.
            o.Kind = TGdiObject::okOther;
            StoreEmf(r.U32(8), o);
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            TGdiObject o;
            o.Kind = TGdiObject::okFont;
            o.Font.Height = r.I32(12);
            o.Font.Weight = r.I32(28);
            o.Font.Italic = r.U8(32);
            o.Font.Underline = r.U8(33);
            o.Font.StrikeOut = r.U8(34);
            // The whole 32-character name field is checked here, so the loop may read it directly.
            // A name without a terminating zero ends with the field.
            r.Need(40, 64);
            std::string name;
            for (size_t i = 0; i < 32; ++i) {
                uint32_t c = Get16(r.P + 40 + 2 * i);
                if (c == 0) break;
                // Surrogates are not joined in a font name; each half turns into a question mark,
                // which keeps the UTF-8 valid.
                AppendUtf8(name, c >= 0xD800 && c < 0xE000 ? uint32_t('?') : c);
            }
            if (!name.empty()) o.Font.Name = name;
            StoreEmf(r.U32(8), o);
            break;
        }
        case EMR_SELECTOBJECT: SelectEmf(r.U32(8)); break;
        case EMR_DELETEOBJECT: Delete(r.U32(8)); break;
        case EMR_MOVETOEX: S.CurX = r.I32(8), S.CurY = r.I32(12); break;
        case EMR_LINETO: LineTo(r.I32(8), r.I32(12)); break;
        case EMR_POLYBEZIER:
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO: Poly(type, Points32(r, 28, r.U32(24))); break;
        case EMR_POLYBEZIER16:
        case EMR_POLYGON16:
        case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            // The 16-bit types follow in the same order as the 32-bit ones, 83 higher: 85 becomes
            // 2 and 89 becomes 6, so Poly knows one set of types.
            Poly(type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER), Points16(r, 28, r.U32(24)));
            break;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16: {
            uint32_t polys = r.U32(24), total = r.U32(28);
            // Must come before the vector is sized, as polys is straight from the file.
            r.NeedItems(32, polys, 4);
            std::vector<uint32_t> counts(polys);
            uint64_t sum = 0;
            for (uint32_t i = 0; i < polys; ++i) sum += counts[i] = Get32(r.P + 32 + 4 * size_t(i));
            // PolyPoly walks the points by these counts, so they have to match the number of
            // points read. The sum is 64-bit, where it cannot wrap round to a matching total.
            if (sum != total) Bad("polygon counts do not add up");
            const size_t at = 32 + 4 * size_t(polys);
            const bool wide = type == EMR_POLYPOLYLINE || type == EMR_POLYPOLYGON;
            PolyPoly(type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16,
                     wide ? Points32(r, at, total) : Points16(r, at, total), counts);
            break;
        }
        case EMR_RECTANGLE: Shape(shRectangle, r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
        case EMR_ELLIPSE: Shape(shEllipse, r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
        case EMR_ROUNDRECT:
            Shape(shRoundRect, r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28));
            break;
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE:
            Shape(type == EMR_ARC ? shArc : type == EMR_CHORD ? shChord : shPie, r.I32(8), r.I32(12), r.I32(16),
                  r.I32(20), r.I32(24), r.I32(28), r.I32(32), r.I32(36));
            break;
        case EMR_SETPIXELV: SetPixel(r.I32(8), r.I32(12), ColorRef(r.U32(16))); break;
        case EMR_EXTTEXTOUTW:
        case EMR_EXTTEXTOUTA: EmfText(r, type == EMR_EXTTEXTOUTW); break;
        case EMR_BITBLT:
        case EMR_STRETCHBLT: {
            double x = r.I32(24), y = r.I32(28), w = r.I32(32), h = r.I32(36);
            uint32_t rop = r.U32(40);
            int sx = r.I32(44), sy = r.I32(48);
            // A plain blit has no source size of its own and takes the destination's in logical
            // units; the stretching record carries one behind the shared fields.
            int sw = int(w), sh = int(h);
            if (type == EMR_STRETCHBLT) sw = r.I32(100), sh = r.I32(104);
            TDibInfo d;
            const uint8_t* bits = EmfDib(r, 84, r.U32(80), d);
            // A record that carries no bitmap works with the brush alone. One whose bitmap cannot
            // be decoded falls through both branches and draws nothing.
            if (r.U32(88) == 0)
                PatBlt(x, y, w, h, rop);
            else if (bits)
                Blit(x, y, w, h, d, bits, SourceRect(sx, sy, sw, sh), false, rop);
            break;
        }
        case EMR_STRETCHDIBITS: {
            double x = r.I32(24), y = r.I32(28);
            int sx = r.I32(32), sy = r.I32(36), sw = r.I32(40), sh = r.I32(44);
            uint32_t rop = r.U32(68);
            double w = r.I32(72), h = r.I32(76);
            TDibInfo d;
            const uint8_t* bits = EmfDib(r, 48, r.U32(64), d);
            if (bits) Blit(x, y, w, h, d, bits, SourceRect(sx, sy, sw, sh), true, rop);
            break;
        }
        default: break;  // clipping, paths, world transforms and the rest are not played
    }
}

// Decodes one WMF record into the same calls as EmfRecord. The size takes 4 bytes and the function
// 2, so parameters start at offset 6, most of them 16-bit.
void TMetafilePlayer::WmfRecord(uint16_t fn, const TRecord& r) {
    // Most WMF parameters are stored last first.
    switch (fn) {
        case META_SETWINDOWORG: SetWindowOrg(r.I16(8), r.I16(6)); break;
        case META_SETWINDOWEXT: SetWindowExt(r.I16(8), r.I16(6)); break;
        case META_SETVIEWPORTORG: SetViewportOrg(r.I16(8), r.I16(6)); break;
        case META_SETVIEWPORTEXT: SetViewportExt(r.I16(8), r.I16(6)); break;
        // Moves the origin relative to the current one and goes through the setter, so that
        // NoteWindow sees the change.
        case META_OFFSETWINDOWORG: SetWindowOrg(S.WOrgX + r.I16(8), S.WOrgY + r.I16(6)); break;
        case META_OFFSETVIEWPORTORG: SetViewportOrg(S.VOrgX + r.I16(8), S.VOrgY + r.I16(6)); break;
        case META_SCALEWINDOWEXT:
        case META_SCALEVIEWPORTEXT:
            // Stored as y denominator, y numerator, x denominator, x numerator from offset 6 on,
            // so the arguments are read from the back.
            ScaleExtent(fn == META_SCALEWINDOWEXT, r.I16(12), r.I16(10), r.I16(8), r.I16(6));
            break;
        case META_SETMAPMODE: SetMapMode(r.U16(6)); break;
        case META_SAVEDC: SaveDC(); break;
        case META_RESTOREDC: RestoreDC(r.I16(6)); break;
        case META_SETBKMODE: SetBkMode(r.U16(6)); break;
        case META_SETBKCOLOR: S.BkColor = ColorRef(r.U32(6)); break;
        case META_SETTEXTCOLOR: S.TextColor = ColorRef(r.U32(6)); break;
        case META_SETTEXTALIGN: S.TextAlign = r.U16(6); break;
        case META_SETROP2: S.Rop2 = r.U16(6); break;
        case META_SETPOLYFILLMODE: r.U16(6); break;
        case META_CREATEPENINDIRECT: AddWmf(MakePen(r.U16(6), r.I16(8), r.U32(12))); break;
        case META_CREATEBRUSHINDIRECT: AddWmf(MakeBrush(r.U16(6), r.U32(8), r.U16(12))); break;
        case META_DIBCREATEPATTERNBRUSH: {
            uint16_t style = r.U16(6), usage = r.U16(8);
            TDibInfo d;
            const uint8_t* bits = style == 3 ? nullptr : WmfDib(r, 10, usage, d);  // 3: an old-style bitmap
            AddWmf(MakePatternBrush(bits ? &d : nullptr, bits));
            break;
        }
        case META_CREATEFONTINDIRECT: {
            TGdiObject o;
            o.Kind = TGdiObject::okFont;
            o.Font.Height = r.I16(6);
            o.Font.Weight = r.I16(14);
            o.Font.Italic = r.U8(16);
            o.Font.Underline = r.U8(17);
            o.Font.StrikeOut = r.U8(18);
            std::string name;
            // The name may be cut off by the end of the record, which is allowed: it stops there,
            // after 32 bytes, or at a zero byte, whichever comes first.
            for (size_t i = 24; i < r.Size && i < 24 + 32 && r.P[i]; ++i) AppendUtf8(name, FromWindows1252(r.P[i]));
            if (!name.empty()) o.Font.Name = name;
            AddWmf(o);
            break;
        }
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_CREATEREGION: {
            TGdiObject o;  // not drawn with, but each takes a slot
            o.Kind = fn == META_CREATEPATTERNBRUSH ? TGdiObject::okBrush : TGdiObject::okOther;
            o.Brush.Color = clGray;
            AddWmf(o);
            break;
        }
        case META_SELECTOBJECT: SelectIndex(r.U16(6)); break;
        case META_DELETEOBJECT: Delete(r.U16(6)); break;
        case META_MOVETO: S.CurX = r.I16(8), S.CurY = r.I16(6); break;
        case META_LINETO: LineTo(r.I16(8), r.I16(6)); break;
        case META_POLYGON:
        case META_POLYLINE: {
            int16_t n = r.I16(6);
            // The count is signed in the file; converted unchecked to 64 bits, -1 would become an
            // enormous count.
            if (n < 0) Bad("a negative point count");
            Poly(fn == META_POLYGON ? EMR_POLYGON : EMR_POLYLINE, Points16(r, 8, uint64_t(n)));
            break;
        }
        case META_POLYPOLYGON: {
            uint16_t polys = r.U16(6);
            r.NeedItems(8, polys, 2);
            std::vector<uint32_t> counts(polys);
            uint64_t total = 0;
            // The points come right behind the counts and their total is not stored; Points16
            // checks the sum against the rest of the record.
            for (size_t i = 0; i < polys; ++i) total += counts[i] = Get16(r.P + 8 + 2 * i);
            PolyPoly(true, Points16(r, 8 + 2 * size_t(polys), total), counts);
            break;
        }
        case META_RECTANGLE: Shape(shRectangle, r.I16(12), r.I16(10), r.I16(8), r.I16(6)); break;
        case META_ELLIPSE: Shape(shEllipse, r.I16(12), r.I16(10), r.I16(8), r.I16(6)); break;
        case META_ROUNDRECT:
            Shape(shRoundRect, r.I16(16), r.I16(14), r.I16(12), r.I16(10), r.I16(8), r.I16(6));
            break;
        case META_ARC:
        case META_CHORD:
        case META_PIE:
            Shape(fn == META_ARC ? shArc : fn == META_CHORD ? shChord : shPie, r.I16(20), r.I16(18), r.I16(16),
                  r.I16(14), r.I16(12), r.I16(10), r.I16(8), r.I16(6));
            break;
        case META_SETPIXEL: SetPixel(r.I16(12), r.I16(10), ColorRef(r.U32(6))); break;
        case META_TEXTOUT: {
            uint16_t n = r.U16(6);
            r.NeedItems(8, n, 1);
            // The position follows the string, which is padded to an even length: with n = 5 the y
            // coordinate is at 8 + 5 + 1 = 14 and x at 16.
            size_t after = 8 + n + (n & 1);
            double y = r.I16(after), x = r.I16(after + 2);
            std::vector<TGlyph> glyphs;
            for (size_t i = 0; i < n; ++i) glyphs.push_back(TGlyph{FromWindows1252(r.P[8 + i]), 0});
            Text(x, y, glyphs, false, 0, nullptr);
            break;
        }
        case META_EXTTEXTOUT: WmfExtText(r); break;
        case META_PATBLT: PatBlt(r.I16(16), r.I16(14), r.I16(12), r.I16(10), r.U32(6)); break;
        case META_STRETCHDIB: {
            uint32_t rop = r.U32(6);
            uint16_t usage = r.U16(10);
            int sh = r.I16(12), sw = r.I16(14), sy = r.I16(16), sx = r.I16(18);
            double h = r.I16(20), w = r.I16(22), y = r.I16(24), x = r.I16(26);
            TDibInfo d;
            if (const uint8_t* bits = WmfDib(r, 28, usage, d))
                Blit(x, y, w, h, d, bits, SourceRect(sx, sy, sw, sh), true, rop);
            break;
        }
        case META_DIBSTRETCHBLT:
        case META_DIBBITBLT: {
            // Without a bitmap the record is shorter and carries an unused word after the operation.
            const bool stretch = fn == META_DIBSTRETCHBLT;
            // The high byte of the function plus 3 is the length in words without a bitmap: 0x0940
            // gives 9 + 3 = 12 words, 24 bytes. A longer record has a bitmap at its end.
            const bool noBitmap = r.Size == 2 * size_t((fn >> 8) + 3);
            uint32_t rop = r.U32(6);
            size_t at = noBitmap ? 12 : 10;
            int sh = 0, sw = 0;
            // The stretching form has the source size in front of the fields both share, so at
            // moves on by 4. Its bitmap then starts at 14 + 12 = 26, that of the plain form at 22.
            if (stretch) sh = r.I16(at), sw = r.I16(at + 2), at += 4;
            int sy = r.I16(at), sx = r.I16(at + 2);
            double h = r.I16(at + 4), w = r.I16(at + 6), y = r.I16(at + 8), x = r.I16(at + 10);
            // The plain form has no source size and uses the destination's.
            if (!stretch) sh = int(h), sw = int(w);
            if (noBitmap) {
                PatBlt(x, y, w, h, rop);
                break;
            }
            TDibInfo d;
            if (const uint8_t* bits = WmfDib(r, at + 12, DIB_RGB_COLORS, d))
                Blit(x, y, w, h, d, bits, SourceRect(sx, sy, sw, sh), false, rop);
            break;
        }
        case META_ESCAPE: break;
        default: break;
    }
}

// ---- Loading ----

void TMetafilePlayer::Load(TMetafile& mf, TStream& stream) {
    // Taken before the first read, so the sizes passed to need below count from the start of the
    // metafile. Everything is built in next, and mf changes only after the last check has passed.
    const int64_t avail = stream.Remaining();
    auto need = [&](int64_t n) {
        if (avail < n) Bad("the file is truncated");
    };
    need(4);
    uint8_t head[PlaceableSize + WmfHeaderSize];
    stream.ReadBuffer(head, 4);
    const uint32_t key = Get32(head);
    TMetafile next;
    size_t total = 0, have = 4;
    // An EMF begins with its header record, type 1. A WMF's first four bytes also hold its header
    // length of 9 words, as in 0x00090001, so the two cannot be confused.
    if (key == EMR_HEADER) {
        need(EmfHeaderSize);
        next.Data.resize(EmfHeaderSize);
        std::memcpy(next.Data.data(), head, 4);
        stream.ReadBuffer(next.Data.data() + 4, EmfHeaderSize - 4);
        const uint8_t* p = next.Data.data();
        if (Get32(p + 40) != EmfSignature) Bad("the enhanced metafile signature is missing");
        uint32_t headerSize = Get32(p + 4), bytes = Get32(p + 48);
        if (headerSize < EmfHeaderSize || bytes < headerSize) Bad("the header has a bad size");
        // Checked against the stream before the buffer is resized, so a false length cannot ask
        // for memory the file does not fill.
        need(bytes);
        total = bytes;
        have = EmfHeaderSize;
        next.FEnhanced = true;
    } else {
        size_t base = key == PlaceableKey ? PlaceableSize : 0;
        need(int64_t(base + WmfHeaderSize));
        stream.ReadBuffer(head + 4, int64_t(base + WmfHeaderSize - 4));
        const uint8_t* h = head + base;
        uint16_t type = Get16(h), headerWords = Get16(h + 2);
        // Type 1 or 2 and a header of 9 words are the sole marks of a WMF without a placeable
        // header, so both are required.
        if ((type != 1 && type != 2) || headerWords != WmfHeaderSize / 2) Bad("the file is not a metafile");
        uint64_t bytes = uint64_t(Get32(h + 6)) * 2;
        if (bytes < WmfHeaderSize) Bad("the header has a bad size");
        // The stated size leaves out the placeable header, which is why base is added.
        need(int64_t(base + bytes));
        total = size_t(base + bytes);
        have = base + WmfHeaderSize;
        next.Data.assign(head, head + have);
    }
    next.Data.resize(total);
    stream.ReadBuffer(next.Data.data() + have, int64_t(total - have));

    const uint8_t* p = next.Data.data();
    int64_t width = 0, height = 0;
    if (next.FEnhanced) {
        int32_t b[4], f[4];
        for (int i = 0; i < 4; ++i) b[i] = int32_t(Get32(p + 8 + 4 * i)), f[i] = int32_t(Get32(p + 24 + 4 * i));
        TMetafilePlayer probe(next, nullptr, TRect{});  // reads the reference device from the header
        if (f[2] > f[0] && f[3] > f[1]) {
            // 2540 hundredths of a millimetre are one inch, shown as 96 pixels; adding 1270 rounds
            // to the nearest. A frame 5080 wide gives 192.
            width = ((int64_t(f[2]) - f[0]) * 96 + 1270) / 2540;
            height = ((int64_t(f[3]) - f[1]) * 96 + 1270) / 2540;
            // The frame is in 0.01 mm; the records draw in pixels of the reference device.
            auto dev = [](int32_t v, double perMm) { return Px(v * perMm / 100); };
            next.FFrame = Rect(dev(f[0], probe.MmX), dev(f[1], probe.MmY), dev(f[2], probe.MmX), dev(f[3], probe.MmY));
        } else if (b[2] >= b[0] && b[3] >= b[1]) {  // the bounds include their right and bottom edges
            width = int64_t(b[2]) - b[0] + 1;
            height = int64_t(b[3]) - b[1] + 1;
            // Widened by one in 64 bits: a right or bottom edge at the largest coordinate does not fit.
            const int64_t right = int64_t(b[2]) + 1, bottom = int64_t(b[3]) + 1;
            // The frame's far edges are stored one past the last pixel and have to fit an int. The
            // width test alone would not catch a small picture at the very end of the range.
            if (right > INT32_MAX || bottom > INT32_MAX) Bad("the bounds reach past the largest coordinate");
            if (width <= MaxSide && height <= MaxSide) next.FFrame = Rect(b[0], b[1], int(right), int(bottom));
        }
    } else if (Get32(p) == PlaceableKey) {
        int l = int16_t(Get16(p + 6)), t = int16_t(Get16(p + 8)), r = int16_t(Get16(p + 10)),
            b = int16_t(Get16(p + 12));
        int inch = Get16(p + 14);
        if (inch == 0) Bad("the placeable header has no units per inch");
        if (r <= l || b <= t) Bad("the placeable header has an empty bounding box");
        // Units per inch to pixels at 96 per inch: a box 2880 wide with 1440 units per inch
        // becomes 192 pixels.
        width = MulDiv(r - l, 96, inch);
        height = MulDiv(b - t, 96, inch);
        next.FFrame = Rect(l, t, r, b);
    }
    if (width > MaxSide || height > MaxSide) Bad("the picture is too large");

    TMetafilePlayer check(next, nullptr, TRect{});
    // Walks the records without a canvas, so nothing is charged and the walk never stops early:
    // each record up to the EOF is read, and a bad one raises while mf is still untouched.
    check.Play();
    if (!next.FEnhanced && Get32(p) != PlaceableKey) {
        // Such a file states its size nowhere else, so without an extent there is no telling how
        // large the picture is.
        if (!check.WindowSeen) Bad("a Windows metafile without a placeable header sets no window extent");
        TPoint a{Px(check.WindowX), Px(check.WindowY)};
        TPoint c{Px(check.WindowX + check.WindowW), Px(check.WindowY + check.WindowH)};
        // Extents may be negative, as with y growing upwards: origin (0, 0) with extent (1000,
        // -500) gives the frame (0, -500, 1000, 0). One window unit counts as one pixel of the
        // picture's size.
        next.FFrame = Normalised(a, c);
        width = next.FFrame.Width();
        height = next.FFrame.Height();
        if (width > MaxSide || height > MaxSide) Bad("the picture is too large");
    }
    ClaimDecodedPixels(width, height);
    // From here on nothing is checked any more. p pointed into next.Data and must not be used
    // through next after the swap.
    mf.Data.swap(next.Data);
    mf.FEnhanced = next.FEnhanced;
    mf.FFrame = next.FFrame;
    mf.FWidth = int(width);
    mf.FHeight = int(height);
}

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

void TMetafile::LoadFromStream(TStream& stream) { TMetafilePlayer::Load(*this, stream); }

void TMetafile::SaveToStream(TStream& stream) const {
    if (Data.empty()) throw EInvalidGraphic("Cannot save an empty metafile");
    // Writes the bytes as they were loaded, placeable header included, so loading and saving does
    // not alter the file.
    stream.WriteBuffer(Data.data(), int64_t(Data.size()));
}

void TMetafile::Draw(TCanvas& canvas, const TRect& dest) const {
    // An empty frame has no scale onto dest, so nothing is drawn; a dest without area is left
    // alone as well.
    if (Data.empty() || FFrame.IsEmpty() || dest.IsEmpty()) return;
    // Must be created before the player, so that the canvas gets its own brush back at the end of
    // this scope, also when playing throws.
    TCanvasKeeper keep(canvas);
    TMetafilePlayer(*this, &canvas, dest).Play();
}
