// GIF87a/89a pictures: the first image on its logical screen, our own LZW decoder.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Picture.h"

namespace {

[[noreturn]] void GifFail(const std::string& why) { throw EInvalidGraphic("GIF error: " + why); }

// Every read is checked against the bytes that are there.
class GifReader {
public:
    GifReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}
    size_t Pos = 0;
    bool AtEnd() const { return Pos >= Size; }
    void Need(size_t n) const {
        if (Size - Pos < n) GifFail("the file is truncated");
    }
    uint8_t Byte() {
        Need(1);
        return Data[Pos++];
    }
    int Word() {
        Need(2);
        int v = Data[Pos] | (Data[Pos + 1] << 8);
        Pos += 2;
        return v;
    }
    const uint8_t* Take(size_t n) {
        Need(n);
        const uint8_t* p = Data + Pos;
        Pos += n;
        return p;
    }
    // A chain of data sub-blocks up to its empty terminator; appended to out when given.
    void SubBlocks(std::vector<uint8_t>* out) {
        for (size_t n = Byte(); n != 0; n = Byte()) {
            const uint8_t* p = Take(n);
            if (out) out->insert(out->end(), p, p + n);
        }
    }
    TPalette ColourTable(int packed) {
        const size_t n = size_t(2) << (packed & 7);
        const uint8_t* p = Take(n * 3);
        TPalette table(n);
        for (size_t i = 0; i < n; ++i) table[i] = RGB(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        return table;
    }

private:
    const uint8_t* Data;
    size_t Size;
};

constexpr int kMaxCodes = 4096;

// Decodes LZW data into exactly count colour indices; extra output is ignored, short or
// damaged data raises.
std::vector<uint8_t> DecodeLzw(const std::vector<uint8_t>& data, int minCodeSize, size_t count) {
    struct Entry {
        uint16_t Prefix;
        uint16_t Length;
        uint8_t Suffix;
        uint8_t First;
    };
    std::vector<Entry> table(kMaxCodes);
    const int clear = 1 << minCodeSize, end = clear + 1;
    for (int i = 0; i < clear; ++i) table[size_t(i)] = Entry{0, 1, uint8_t(i), uint8_t(i)};
    int codeSize = minCodeSize + 1, next = clear + 2, prev = -1;
    uint32_t bits = 0;
    int bitCount = 0;
    size_t pos = 0;
    // The output grows with what the data really holds, not with what the header claims.
    std::vector<uint8_t> out;
    out.reserve(std::min(count, data.size() * 4));
    while (out.size() < count) {
        while (bitCount < codeSize) {
            if (pos == data.size()) GifFail("the image data is truncated");
            bits |= uint32_t(data[pos++]) << bitCount;
            bitCount += 8;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == end) break;
        // code == next is the string just being built, which needs one before it.
        if (code > next || (code == next && prev < 0)) GifFail("damaged image data (LZW code out of range)");
        if (prev >= 0 && next < kMaxCodes) {
            // A full table stays as it is until the encoder clears it.
            const Entry& p = table[size_t(prev)];
            const uint8_t suffix = code < next ? table[size_t(code)].First : p.First;
            table[size_t(next)] = Entry{uint16_t(prev), uint16_t(p.Length + 1), suffix, p.First};
            ++next;
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        // Strings are stored as prefix chains, so they are written back to front.
        const size_t length = table[size_t(code)].Length, at = out.size();
        const size_t kept = std::min(length, count - at);
        out.resize(at + kept);
        int c = code;
        for (size_t i = length; i-- > 0;) {
            if (i < kept) out[at + i] = table[size_t(c)].Suffix;
            c = table[size_t(c)].Prefix;
        }
        prev = code;
    }
    if (out.size() < count) GifFail("the image data is truncated");
    return out;
}

// The first row of each of the four passes of an interlaced image, and their steps.
constexpr std::array<int, 4> kPassStart{0, 4, 2, 1};
constexpr std::array<int, 4> kPassStep{8, 8, 4, 2};

// Screen rows in the order an image of height h stores them.
std::vector<int> RowOrder(int h, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(size_t(h));
    if (!interlaced) {
        for (int y = 0; y < h; ++y) rows.push_back(y);
        return rows;
    }
    for (size_t p = 0; p < kPassStart.size(); ++p)
        for (int y = kPassStart[p]; y < h; y += kPassStep[p]) rows.push_back(y);
    return rows;
}

// Steps over whatever follows the first image up to the trailer and returns where that ends;
// a file cut short or followed by other bytes ends after its last whole block.
size_t EndOfGif(GifReader& r) {
    size_t end = r.Pos;
    try {
        while (!r.AtEnd()) {
            const uint8_t b = r.Byte();
            if (b == 0x3B) return r.Pos;
            if (b == 0x21) {
                r.Byte();
                r.SubBlocks(nullptr);
            } else if (b == 0x2C) {
                r.Take(8);
                const int packed = r.Byte();
                if (packed & 0x80) r.Take((size_t(2) << (packed & 7)) * 3);
                r.Byte();
                r.SubBlocks(nullptr);
            } else {
                break;
            }
            end = r.Pos;
        }
    } catch (const EInvalidGraphic&) {
    }
    return end;
}

}  // namespace

// The picture is the logical screen: the first image at its place, the rest of the screen
// transparent. Position is left after the trailer.
void TGIFImage::LoadFromStream(TStream& stream) {
    const int64_t start = stream.Position();
    const int64_t count = stream.Size() - start;
    if (count < 6) GifFail("not a GIF file");
    std::vector<uint8_t> bytes(size_t(count), 0);
    stream.ReadBuffer(bytes.data(), count);
    stream.SetPosition(start);
    GifReader r(bytes.data(), bytes.size());

    if (std::memcmp(bytes.data(), "GIF", 3) != 0) GifFail("not a GIF file");
    if (std::memcmp(bytes.data() + 3, "87a", 3) != 0 && std::memcmp(bytes.data() + 3, "89a", 3) != 0)
        GifFail("unknown GIF version");
    r.Take(6);
    const int screenW = r.Word(), screenH = r.Word();
    const int screenPacked = r.Byte();
    r.Take(2);  // background colour and aspect ratio: the screen outside the image is transparent
    TPalette global;
    if (screenPacked & 0x80) global = r.ColourTable(screenPacked);

    int transparentIndex = -1;
    for (;;) {
        const uint8_t b = r.Byte();
        if (b == 0x3B) GifFail("no image in the file");
        if (b == 0x2C) break;
        if (b != 0x21) GifFail("unknown block in the file");
        const uint8_t label = r.Byte();
        std::vector<uint8_t> ext;
        r.SubBlocks(label == 0xF9 ? &ext : nullptr);
        if (label == 0xF9 && ext.size() >= 4) transparentIndex = (ext[0] & 1) ? ext[3] : -1;
        if (label == 0x01) transparentIndex = -1;  // that control belonged to the plain text
    }

    const int left = r.Word(), top = r.Word(), w = r.Word(), h = r.Word();
    const int packed = r.Byte();
    const TPalette colours = (packed & 0x80) ? r.ColourTable(packed) : global;
    const int minCodeSize = r.Byte();
    if (minCodeSize < 2 || minCodeSize > 8) GifFail("bad LZW code size");
    std::vector<uint8_t> lzw;
    r.SubBlocks(&lzw);
    if (w == 0 || h == 0) GifFail("the image is empty");
    if (left + w > screenW || top + h > screenH) GifFail("the image lies outside the logical screen");
    if (int64_t(screenW) * screenH > TBitmap::MaxPixels) GifFail("the picture is too large");
    ClaimDecodedPixels(screenW, screenH);

    const std::vector<uint8_t> indices = DecodeLzw(lzw, minCodeSize, size_t(w) * size_t(h));
    bool anyTransparent = false;
    for (uint8_t i : indices) {
        if (i == transparentIndex) {
            anyTransparent = true;
        } else if (i >= colours.size()) {
            GifFail(colours.empty() ? "no colour table" : "colour index beyond the colour table");
        }
    }
    const bool masked = anyTransparent || w != screenW || h != screenH;

    TBitmap image(screenW, screenH);
    std::vector<uint8_t> mask(masked ? size_t(screenW) * size_t(screenH) : 0, 0);
    const std::vector<int> rows = RowOrder(h, (packed & 0x40) != 0);
    for (int row = 0; row < h; ++row) {
        const int y = top + rows[size_t(row)];
        const uint8_t* in = indices.data() + size_t(row) * size_t(w);
        uint32_t* out = image.ScanLine(y) + left;
        uint8_t* m = masked ? mask.data() + size_t(y) * size_t(screenW) + size_t(left) : nullptr;
        for (int x = 0; x < w; ++x) {
            if (in[x] == transparentIndex) continue;
            out[x] = ColorToPixel(colours[in[x]]);
            if (m) m[x] = 1;
        }
    }
    image.Palette = colours;
    image.PixelFormat = pf8bit;

    Image.Assign(image);
    Mask = std::move(mask);
    stream.SetPosition(start + int64_t(EndOfGif(r)));
}
