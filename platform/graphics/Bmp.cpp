// BMP files: reading every common layout, writing 1, 4, 8, 24 and 32 bits.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Dib.h"

namespace dib {

namespace {

int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }

// Checks the remaining length first, so a stated size larger than the stream is refused instead of
// moving past the end.
void Skip(TStream& s, int64_t count, const char* what) {
    if (count <= 0) return;
    if (s.Remaining() < count) Fail(std::string(what) + " is truncated");
    s.Seek(count, soFromCurrent);
}

// Lets through the pairs that DecodePixels can handle; another depth would match no case in its
// row switch. Masks need 16 or 32 bits, so BI_BITFIELDS with 24 is refused.
bool ValidFormat(int bits, uint32_t compression) {
    switch (compression) {
        case BI_RGB:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case BI_RLE8:
            return bits == 8;
        case BI_RLE4:
            return bits == 4;
        case BI_BITFIELDS:
            return bits == 16 || bits == 32;
    }
    return false;
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct TChannel {
    int Shift = 0;
    int Bits = 0;
    // Finds the position and length of the lowest run of ones: 0x03E0 gives Shift 5 and Bits 5. A
    // zero mask must return at once, as the first loop would never meet a set bit.
    explicit TChannel(uint32_t mask) {
        if (!mask) return;
        while (!(mask & 1)) {
            mask >>= 1;
            ++Shift;
        }
        while (mask & 1) {
            mask >>= 1;
            ++Bits;
        }
    }
    // Adding max / 2 rounds to the nearest value: with 5 bits, 16 gives (16 * 255 + 15) / 31 = 132
    // and 31 gives 255. The test for no bits also avoids a division by zero.
    uint32_t operator()(uint32_t v) const {
        if (!Bits) return 0;
        uint64_t max = (uint64_t(1) << Bits) - 1;
        uint64_t c = (v >> Shift) & max;
        return uint32_t((c * 255 + max / 2) / max);
    }
};

// Walks BI_RLE8 / BI_RLE4 codes, checking each against the image, and hands every pixel the codes
// set to put(file row, x, palette index). Returns the bytes the codes took.
template <class Put>
size_t WalkRle(const THeader& h, const uint8_t* data, size_t size, Put put) {
    const bool four = h.Compression == BI_RLE4;
    const int W = h.Width, H = h.Height;
    size_t p = 0;
    // x may reach W and y may reach H, just past the image. The room check refuses runs there, so
    // put sees coordinates inside the image only.
    int x = 0, y = 0;
    // p never exceeds size, so the subtraction cannot wrap. Data that stops before the
    // end-of-bitmap code fails here.
    auto need = [&](size_t n) {
        if (n > size - p) Fail("the RLE data is truncated");
    };
    auto room = [&](int n) {
        if (y >= H || n > W - x) Fail("an RLE run passes the end of the row");
    };
    for (;;) {
        need(2);
        const uint8_t a = data[p], b = data[p + 1];
        p += 2;
        if (a > 0) {  // a pixels of one value (two alternating nibbles for RLE4)
            room(a);
            // For RLE4, a = 5 with b = 0x12 sets the indices 1, 2, 1, 2, 1.
            for (int i = 0; i < a; ++i) put(y, x + i, four ? ((i & 1) ? (b & 15) : (b >> 4)) : b);
            x += a;
        } else if (b == 0) {  // end of row
            x = 0;
            y = std::min(y + 1, H);
        } else if (b == 1) {  // end of bitmap
            return p;
        } else if (b == 2) {  // move right and up
            need(2);
            int dx = data[p], dy = data[p + 1];
            p += 2;
            // A delta may land just past the last column or row; it is a later run there that
            // fails.
            if (dx > W - x || dy > H - y) Fail("an RLE delta moves outside the image");
            x += dx;
            y += dy;
        } else {  // b literal pixels, padded to a 16-bit boundary
            // Five RLE4 literals take 3 bytes, and one more byte of padding.
            size_t bytes = four ? (size_t(b) + 1) / 2 : b;
            need(bytes);
            room(b);
            const uint8_t* in = data + p;
            for (int i = 0; i < b; ++i)
                put(y, x + i, four ? ((i & 1) ? (in[i / 2] & 15) : (in[i / 2] >> 4)) : in[i]);
            x += b;
            // The padding may be missing at the very end, and the cap keeps p within size as the
            // need check requires.
            p = std::min(size, p + bytes + (bytes & 1));
        }
    }
}

}  // namespace

void ReadExact(TStream& s, void* buffer, int64_t count, const char* what) {
    if (count > 0 && s.Read(buffer, count) != count) Fail(std::string(what) + " is truncated");
}

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4
// = 16 bytes.
int64_t RowStride(int width, int bitCount) { return (int64_t(width) * bitCount + 31) / 32 * 4; }

// Reads the info header, the masks and the colour table in file order, leaving the stream after
// them. room is the number of bytes between the file header and the pixels, or negative when
// unknown.
THeader ReadHeader(TStream& s, int64_t room) {
    uint8_t b[124] = {};
    ReadExact(s, b, 4, "the info header");
    const uint32_t size = U32(b);
    THeader h;
    int64_t height = 0;
    uint32_t colours = 0;
    const bool core = size == 12;
    int64_t used = size;
    // The 12-byte header has unsigned 16-bit sizes, so it cannot state a top-down image, and its
    // table entries take 3 bytes instead of 4.
    if (core) {
        ReadExact(s, b + 4, 8, "the info header");
        h.Width = U16(b + 4);
        height = U16(b + 6);
        h.BitCount = U16(b + 10);
    } else if (size >= 40) {
        // A header longer than the buffer is read in part and the rest skipped, so the stream
        // still lands on what follows it.
        uint32_t n = std::min<uint32_t>(size, sizeof b);
        ReadExact(s, b + 4, n - 4, "the info header");
        Skip(s, int64_t(size) - n, "the info header");
        h.Width = I32(b + 4);
        height = I32(b + 8);
        h.BitCount = U16(b + 14);
        h.Compression = U32(b + 16);
        h.SizeImage = U32(b + 20);
        colours = U32(b + 32);
    } else {
        Fail("the info header size " + std::to_string(size) + " is not supported");
    }
    if (h.Width <= 0 || height == 0)
        Fail("the size " + std::to_string(h.Width) + " x " + std::to_string(height) + " is not valid");
    // A negative height marks rows stored top first. The 64-bit variable lets even the lowest
    // 32-bit value be negated without overflow.
    h.TopDown = height < 0;
    height = std::abs(height);
    if (int64_t(h.Width) * height > TBitmap::MaxPixels)
        Fail("the size " + std::to_string(h.Width) + " x " + std::to_string(height) + " is too large");
    ClaimDecodedPixels(h.Width, height);
    h.Height = int(height);
    if (!ValidFormat(h.BitCount, h.Compression))
        Fail(std::to_string(h.BitCount) + " bits per pixel with compression " +
             std::to_string(h.Compression) + " is not supported");

    if (h.Compression == BI_BITFIELDS) {
        // From 52 bytes on, the header itself holds the masks at offset 40. For shorter ones they
        // are read into the same place, so one loop serves both.
        if (size < 52) {  // the masks follow a plain info header
            ReadExact(s, b + 40, 12, "the bit-field masks");
            used += 12;
        }
        for (int i = 0; i < 3; ++i) h.Masks[i] = U32(b + 40 + 4 * i);
    }
    // These defaults, 5-5-5 for 16 bits and 8-8-8 otherwise, let the TChannel code in DecodePixels
    // serve BI_RGB as well.
    if (h.Compression != BI_BITFIELDS || (!h.Masks[0] && !h.Masks[1] && !h.Masks[2])) {
        if (h.BitCount == 16) {
            h.Masks[0] = 0x7C00, h.Masks[1] = 0x03E0, h.Masks[2] = 0x001F;
        } else {
            h.Masks[0] = 0xFF0000, h.Masks[1] = 0x00FF00, h.Masks[2] = 0x0000FF;
        }
    }
    if (room >= 0 && used > room) Fail("the pixel data offset points into the header");

    // A short table is allowed; one that runs into the pixels is cut where they start.
    const int entry = core ? 3 : 4;
    int64_t count = colours;
    if (h.BitCount <= 8) {
        const int64_t full = int64_t(1) << h.BitCount;
        count = colours == 0 ? full : std::min<int64_t>(colours, full);
    }
    // With room 104 and a 40-byte header, (104 - 40) / 4 = 16 entries fit, even if an 8-bit image
    // states 256.
    if (room >= 0) count = std::min(count, (room - used) / entry);
    // These pixels do not index a table, but it must still be stepped over: when room is negative,
    // the pixels are read from where the stream stands.
    if (h.BitCount > 8) {
        Skip(s, count * entry, "the colour table");
        return h;
    }
    std::vector<uint8_t> table(size_t(count) * entry);
    ReadExact(s, table.data(), int64_t(table.size()), "the colour table");
    for (size_t i = 0; i < size_t(count); ++i) {
        const uint8_t* q = table.data() + i * entry;
        h.Table.push_back(RGB(q[2], q[1], q[0]));
    }
    return h;
}

// Returns the bytes consumed, which LoadFromStream uses to place the stream. alpha is filled, in
// the row order of out, for uncompressed 32-bit images alone; otherwise it is left as it came.
size_t DecodePixels(const THeader& h, const uint8_t* data, size_t size, TBitmap& out,
                    std::vector<uint8_t>* alpha) {
    const int W = h.Width, H = h.Height, bits = h.BitCount;
    const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    const int64_t stride = RowStride(W, bits);
    // Without padding: two rows of 5 pixels at 24 bits need 16 + 15 = 31 bytes, not 32.
    const int64_t rowBytes = (int64_t(W) * bits + 7) / 8;
    // Damaged data raises before anything is allocated. The last row may lack its padding; RLE codes
    // can cover any size in a few bytes, so only MaxPixels bounds those.
    if (rle)
        WalkRle(h, data, size, [](int, int, uint8_t) {});
    else if ((H - 1) * stride + rowBytes > int64_t(size))
        Fail("the pixel data is truncated");
    out.SetSize(W, H);
    out.Palette = bits <= 8 ? h.Table : TPalette();
    out.PixelFormat = bits == 1    ? pf1bit
                      : bits == 4  ? pf4bit
                      : bits == 8  ? pf8bit
                      : bits == 32 ? pf32bit
                                   : pf24bit;
    // Indices past the table read as black.
    uint32_t lut[256];
    for (size_t i = 0; i < 256; ++i) lut[i] = ColorToPixel(i < h.Table.size() ? h.Table[i] : clBlack);
    auto row = [&](int fileRow) { return out.ScanLine(h.TopDown ? fileRow : H - 1 - fileRow); };

    if (rle) {
        // The first walk has already checked this data, so the second one does not fail halfway
        // through the image.
        std::fill(out.Bits(), out.Bits() + size_t(W) * size_t(H), lut[0]);  // pixels the codes skip
        return WalkRle(h, data, size, [&](int fileRow, int x, uint8_t v) { row(fileRow)[x] = lut[v]; });
    }

    const bool keepAlpha = alpha && bits == 32 && h.Compression == BI_RGB;
    if (keepAlpha) alpha->assign(size_t(W) * size_t(H), 0);
    const TChannel red(h.Masks[0]), green(h.Masks[1]), blue(h.Masks[2]);
    for (int r = 0; r < H; ++r) {
        const uint8_t* in = data + r * stride;
        uint32_t* o = row(r);
        switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                for (int x = 0; x < W; ++x) o[x] = lut[(in[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (int x = 0; x < W; ++x) o[x] = lut[(x & 1) ? (in[x >> 1] & 15) : (in[x >> 1] >> 4)];
                break;
            case 8:
                for (int x = 0; x < W; ++x) o[x] = lut[in[x]];
                break;
            case 24:
                for (int x = 0; x < W; ++x, in += 3)
                    o[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
                break;
            case 16:
            case 32:
                for (int x = 0; x < W; ++x) {
                    uint32_t v = bits == 16 ? U16(in + 2 * x) : U32(in + 4 * x);
                    o[x] = 0xFF000000u | red(v) << 16 | green(v) << 8 | blue(v);
                }
                if (keepAlpha) {
                    uint8_t* a = alpha->data() + size_t(h.TopDown ? r : H - 1 - r) * size_t(W);
                    for (int x = 0; x < W; ++x) a[x] = in[4 * x + 3];
                }
                break;
        }
    }
    // Capped because the last row may have come without its padding.
    return size_t(std::min<int64_t>(stride * H, int64_t(size)));
}

}  // namespace dib

namespace {

void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// Used by SaveToStream when the bitmap has no palette. For 8 bits, a 6 x 6 x 6 cube in steps of 51
// gives 216 colours, and the greys fill it up to 256.
TPalette DefaultPalette(int bits) {
    if (bits == 1) return {clBlack, clWhite};
    if (bits == 4)
        return {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
                clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    TPalette p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p.push_back(RGB(r * 51, g * 51, b * 51));
    // The cube has only six greys; forty more make a smooth ramp.
    for (int i = 1; i <= 40; ++i) {
        // Rounded steps of 255 / 41, from 6 to 249, so the ramp does not repeat black or white.
        int v = (i * 255 + 20) / 41;
        p.push_back(RGB(v, v, v));
    }
    return p;
}

// Maps a pixel to its palette entry: the first exact match, else the nearest by squared RGB distance.
class TPaletteIndex {
public:
    // emplace keeps the first index when a colour repeats. Indices are stored in a byte, so the
    // palette may have at most 256 entries.
    explicit TPaletteIndex(const TPalette& palette) {
        for (size_t i = 0; i < palette.size(); ++i) {
            uint32_t p = ColorToPixel(palette[i]);
            Entries.push_back(p);
            Known.emplace(p, uint8_t(i));
        }
    }
    // Tries the previous pixel, then Known, then a full search whose result goes into Known, so a
    // colour is searched for once. Ties keep the lower index.
    uint8_t operator()(uint32_t pixel) {
        pixel |= 0xFF000000u;
        if (pixel == Last) return LastIndex;  // neighbours are mostly alike
        Last = pixel;
        auto it = Known.find(pixel);
        if (it != Known.end()) return LastIndex = it->second;
        uint8_t best = 0;
        int64_t bestDistance = INT64_MAX;
        for (size_t i = 0; i < Entries.size(); ++i) {
            int dr = int((pixel >> 16) & 255) - int((Entries[i] >> 16) & 255);
            int dg = int((pixel >> 8) & 255) - int((Entries[i] >> 8) & 255);
            int db = int(pixel & 255) - int(Entries[i] & 255);
            int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = uint8_t(i);
            }
        }
        Known.emplace(pixel, best);
        return LastIndex = best;
    }

private:
    std::vector<uint32_t> Entries;
    std::unordered_map<uint32_t, uint8_t> Known;
    uint32_t Last = 0;  // never a real pixel: those are opaque
    uint8_t LastIndex = 0;
};

}  // namespace

// Decodes into a separate bitmap, so a failure leaves this one unchanged, though the stream may
// have moved. Offsets count from start, not from the beginning of the stream. Transparent and
// TransparentColor keep their values.
void TBitmap::LoadFromStream(TStream& stream) {
    try {
        const int64_t start = stream.Position();
        const int64_t avail = std::max<int64_t>(0, stream.Size() - start);
        uint8_t fh[14];
        dib::ReadExact(stream, fh, 14, "the file header");
        if (fh[0] != 'B' || fh[1] != 'M') throw EInvalidGraphic("the BM signature is missing");
        const int64_t offset = dib::U32(fh + 10);
        if (offset > avail) throw EInvalidGraphic("the pixel data offset points past the end");
        if (offset && offset < 14) throw EInvalidGraphic("the pixel data offset points into the header");
        // An offset of 0 (some old writers) means the pixels follow the colour table.
        dib::THeader h = dib::ReadHeader(stream, offset ? offset - 14 : -1);
        // Passes over any gap after the table. ReadHeader has checked that the header and table
        // end by this point, so the seek does not go back.
        if (offset) stream.SetPosition(start + offset);
        const int64_t dataStart = stream.Position();
        const int64_t left = std::max<int64_t>(0, start + avail - dataStart);
        // Bounded by what the stream holds, so a false header cannot enlarge the buffer beyond
        // that. RLE data without a stated size takes all that is left, as only decoding finds its
        // end.
        int64_t want = left;
        if (h.Compression == dib::BI_RGB || h.Compression == dib::BI_BITFIELDS)
            want = std::min(left, dib::RowStride(h.Width, h.BitCount) * h.Height);
        else if (h.SizeImage)
            want = std::min<int64_t>(left, h.SizeImage);
        std::vector<uint8_t> data(static_cast<size_t>(want));
        dib::ReadExact(stream, data.data(), want, "the pixel data");

        TBitmap next;
        size_t used = dib::DecodePixels(h, data.data(), data.size(), next);
        // Leave the stream after the pixels: a bitmap may sit inside a larger file. RLE data
        // may be padded to the size its header states.
        stream.SetPosition(dataStart +
                           std::max<int64_t>(int64_t(used), h.SizeImage <= want ? h.SizeImage : 0));
        // Only now that everything decoded does this bitmap change.
        Pixels.swap(next.Pixels);
        W = next.W;
        H = next.H;
        Palette = std::move(next.Palette);
        PixelFormat = next.PixelFormat;
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic("Bitmap image is not valid: " + e.Message);
    }
}

// Builds the whole file in memory and writes it in one call. Formats not named below, pfDevice
// among them, are saved with 24 bits.
void TBitmap::SaveToStream(TStream& stream) const {
    if (W == 0 || H == 0) throw EInvalidGraphic("Cannot save an empty bitmap");
    const int bits = PixelFormat == pf1bit    ? 1
                     : PixelFormat == pf4bit  ? 4
                     : PixelFormat == pf8bit  ? 8
                     : PixelFormat == pf32bit ? 32
                                              : 24;
    TPalette palette;
    if (bits <= 8) {
        const size_t full = size_t(1) << bits;
        palette = Palette.empty() ? DefaultPalette(bits) : Palette;
        // A 1-bit bitmap with 16 palette colours keeps the first two, so an index fits in the
        // pixel's bits.
        if (palette.size() > full) palette.resize(full);
    }
    const int64_t stride = dib::RowStride(W, bits);
    // For 256 colours this is 54 + 1024 = 1078 bytes, which is also the pixel offset written
    // below.
    const int64_t headers = 14 + 40 + int64_t(palette.size()) * 4;
    const int64_t total = headers + stride * H;
    // The buffer must start zeroed: 1-bit and 4-bit pixels are ORed in, and header fields not set
    // below, row padding and the fourth byte of 32-bit pixels stay 0.
    std::vector<uint8_t> out(size_t(total), 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, uint32_t(total));
    Put32(p + 10, uint32_t(headers));
    Put32(p + 14, 40);
    Put32(p + 18, uint32_t(W));
    // The positive height states bottom-up rows, which is why the loop below reads ScanLine(H - 1
    // - y).
    Put32(p + 22, uint32_t(H));
    Put16(p + 26, 1);
    Put16(p + 28, uint32_t(bits));
    Put32(p + 34, uint32_t(stride * H));
    Put32(p + 38, 3780);  // 96 pixels per inch
    Put32(p + 42, 3780);
    Put32(p + 46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        uint8_t* q = p + 54 + 4 * i;
        q[0] = uint8_t(GetBValue(palette[i]));
        q[1] = uint8_t(GetGValue(palette[i]));
        q[2] = uint8_t(GetRValue(palette[i]));
    }
    TPaletteIndex index(palette);
    for (int y = 0; y < H; ++y) {
        const uint32_t* in = ScanLine(H - 1 - y);
        uint8_t* o = p + headers + y * stride;
        for (int x = 0; x < W; ++x) {
            const uint32_t v = in[x];
            switch (bits) {
                case 1:
                    // Index 1 at x = 10 sets 0x20 in byte 1, the reverse of the shift in
                    // DecodePixels.
                    o[x >> 3] |= uint8_t((index(v) & 1) << (7 - (x & 7)));
                    break;
                case 4:
                    o[x >> 1] |= uint8_t((index(v) & 15) << ((x & 1) ? 0 : 4));
                    break;
                case 8:
                    o[x] = index(v);
                    break;
                case 24:
                case 32: {
                    uint8_t* q = o + x * (bits / 8);
                    q[0] = uint8_t(v);
                    q[1] = uint8_t(v >> 8);
                    q[2] = uint8_t(v >> 16);
                    break;
                }
            }
        }
    }
    stream.WriteBuffer(out.data(), total);
}
