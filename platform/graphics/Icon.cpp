// .ico files: a directory of images, each a DIB with an AND mask or a PNG.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Dib.h"
#include "Picture.h"

namespace {

// Where one directory image lies, counted from the start of the icon, and the two keys that rank
// it: area first, then bits per pixel.
struct TEntry {
    int64_t Offset = 0;
    int64_t Size = 0;
    int64_t Area = 0;
    int Bits = 0;
    bool Png = false;
};

// Size and depth from the image's own header: directory fields are often 0 or wrong.
void Measure(TStream& s, int64_t start, TEntry& e, int number) {
    uint8_t b[26] = {};
    // The 26 bytes reach just past a PNG's colour type, the furthest field read here. A smaller
    // entry is read only to its own size, so bytes of the next image are not taken for its header.
    const int64_t n = std::min<int64_t>(e.Size, sizeof b);
    s.SetPosition(start + e.Offset);
    dib::ReadExact(s, b, n, "an icon image");
    e.Png = n >= 8 && std::memcmp(b, PngSignature, 8) == 0;
    if (e.Png) {
        if (n < 26) dib::Fail("PNG image " + std::to_string(number) + " is truncated");
        static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};  // by PNG colour type
        // Capping a side at 2^31 - 1 keeps the product of two sides below 2^62, within int64_t.
        auto side = [](const uint8_t* q) { return std::min<int64_t>(BigEndian32(q), 0x7FFFFFFF); };
        e.Area = side(b + 16) * side(b + 20);
        // Depth times channels: 8 bits of colour type 6 (RGBA) give 32. A colour type without
        // channels counts as 0 bits and loses ties instead of failing here.
        e.Bits = b[24] * (b[25] < 7 ? channels[b[25]] : 0);
    } else {
        if (n < 16) dib::Fail("image " + std::to_string(number) + " is truncated");
        // A header size of 12 marks the old core header, whose width and height are 16-bit fields;
        // the longer headers have 32-bit signed ones.
        const bool core = dib::U32(b) == 12;
        int64_t w = core ? dib::U16(b + 4) : int32_t(dib::U32(b + 4));
        int64_t h = core ? dib::U16(b + 6) : int32_t(dib::U32(b + 8));
        // The stored height covers image and mask, so 32 x 64 counts as 1024 pixels. A negative
        // (top-down) height counts by its magnitude, a negative width as 0.
        e.Area = std::max<int64_t>(w, 0) * std::max<int64_t>(std::abs(h) / 2, 0);
        e.Bits = core ? dib::U16(b + 10) : dib::U16(b + 14);
    }
}

// XOR bitmap, then a 1-bit AND mask (1 = screen shows through); 32-bit images with alpha use that.
void DecodeDibEntry(const std::vector<uint8_t>& bytes, TBitmap& image, std::vector<uint8_t>& mask) {
    TBytesStream s(bytes.data(), int64_t(bytes.size()));
    dib::THeader h = dib::ReadHeader(s, -1);
    h.Height /= 2;  // the header counts both the image and its mask
    // A stored height of 1 halves to 0, and the unsigned H - 1 further down would then wrap round.
    if (h.Height == 0) dib::Fail("the image height is zero");
    const size_t pos = size_t(s.Position());
    std::vector<uint8_t> alpha;
    const size_t used = dib::DecodePixels(h, bytes.data() + pos, bytes.size() - pos, image, &alpha);
    const size_t W = size_t(h.Width), H = size_t(h.Height);
    mask.assign(W * H, 1);
    // Alpha bytes that are all 0 mean the image carries no alpha, so the AND mask decides.
    // Otherwise 128 and above is drawn, and the AND mask is not even required to be there.
    if (std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 0; })) {
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = alpha[i] >= 128;
        return;
    }
    const size_t stride = size_t(dib::RowStride(h.Width, 1));
    const size_t andStart = pos + used;
    // The last row needs only its used bytes, not its padding: 4 x 2 pixels need 4 + 1 = 5 bytes.
    // Testing andStart first keeps the unsigned subtraction from wrapping.
    if (andStart > bytes.size() || (H - 1) * stride + (W + 7) / 8 > bytes.size() - andStart)
        dib::Fail("the icon mask is truncated");
    for (size_t r = 0; r < H; ++r) {
        const uint8_t* in = bytes.data() + andStart + r * stride;
        // Rows are stored bottom first unless TopDown, while mask starts with the top row.
        uint8_t* m = mask.data() + (h.TopDown ? r : H - 1 - r) * W;
        // The leftmost pixel is the highest bit: x = 9 reads bit 6 of byte 1. The negation turns 1
        // = transparent into 1 = drawn.
        for (size_t x = 0; x < W; ++x) m[x] = !((in[x >> 3] >> (7 - (x & 7))) & 1);
    }
}

}  // namespace

void TIcon::LoadFromStream(TStream& stream) {
    try {
        // Directory offsets count from here, since the icon may begin in the middle of a stream.
        const int64_t start = stream.Position();
        const int64_t avail = std::max<int64_t>(0, stream.Size() - start);
        uint8_t head[6];
        dib::ReadExact(stream, head, 6, "the icon directory");
        const int type = dib::U16(head + 2);
        if (dib::U16(head) != 0 || (type != 1 && type != 2))
            dib::Fail("the icon directory header is not valid");
        const int count = dib::U16(head + 4);
        if (count == 0) dib::Fail("the icon holds no images");
        std::vector<uint8_t> dir(size_t(count) * 16);
        dib::ReadExact(stream, dir.data(), int64_t(dir.size()), "the icon directory");

        int64_t end = 6 + int64_t(dir.size());
        TEntry best;
        for (int i = 0; i < count; ++i) {
            TEntry e;
            e.Size = dib::U32(dir.data() + 16 * i + 8);
            e.Offset = dib::U32(dir.data() + 16 * i + 12);
            // Subtracting from avail compares without adding two values from the file. An image
            // that would not be picked still has to lie inside.
            if (e.Size == 0 || e.Offset > avail || e.Size > avail - e.Offset)
                dib::Fail("image " + std::to_string(i + 1) + " lies outside the file");
            Measure(stream, start, e, i + 1);
            // The images may be stored in a different order from the directory, so the furthest
            // end is kept to place the stream after the whole icon.
            end = std::max(end, e.Offset + e.Size);
            // The first entry is taken even with an area of 0, so best is filled in; a full tie
            // keeps the earlier image.
            if (i == 0 || e.Area > best.Area || (e.Area == best.Area && e.Bits > best.Bits)) best = e;
        }

        std::vector<uint8_t> bytes(size_t(best.Size));
        stream.SetPosition(start + best.Offset);
        dib::ReadExact(stream, bytes.data(), best.Size, "an icon image");
        TBitmap image;
        std::vector<uint8_t> mask;
        if (best.Png)
            DecodePng(bytes.data(), bytes.size(), image, mask);
        else
            DecodeDibEntry(bytes, image, mask);
        // An empty mask stands for a picture without transparent pixels.
        if (std::all_of(mask.begin(), mask.end(), [](uint8_t m) { return m != 0; })) mask.clear();
        stream.SetPosition(start + end);
        // The members change only now, so an EInvalidGraphic from the steps above leaves the old
        // picture whole.
        Image.Assign(image);
        Mask.swap(mask);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic("Icon image is not valid: " + e.Message);
    }
}
