/*
 * Turns a TBitmap into the bytes of a complete BMP, JPEG or GIF file, held in memory. BMP is left
 * to the bitmap class and JPEG to libjpeg, while the GIF is put together here byte by byte. For a
 * GIF the colours are numbered first, then runs of pixels become LZW codes, which TGifCodeWriter
 * packs into the output. Its Finish has to follow the last code.
 */
#include "Encoders.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include <jpeglib.h>

std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap) {
    TBitmap copy;
    copy.Assign(bitmap);
    copy.PixelFormat = pf24bit;
    TMemoryStream s;
    copy.SaveToStream(s);
    return s.Data;
}

std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // libjpeg reports through c.err, so the error manager must be in place before
    // jpeg_create_compress.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself. out and size are final only after
    // jpeg_finish_compress, and the buffer is then ours to free.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(bitmap.Width());
    c.image_height = JDIMENSION(bitmap.Height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they come after it, and the quality comes after
    // the defaults, which would reset it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(bitmap.Width()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint32_t* p = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            row[size_t(3 * x)] = uint8_t(p[x] >> 16);
            row[size_t(3 * x + 1)] = uint8_t(p[x] >> 8);
            row[size_t(3 * x + 2)] = uint8_t(p[x]);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

namespace {

// LZW codes packed least significant bit first into 255-byte sub-blocks.
class TGifCodeWriter {
public:
    explicit TGifCodeWriter(std::vector<uint8_t>& out) : Out(out) {}
    void Code(int code, int bits) {
        // At most 7 bits wait here, so a 12-bit code makes 19 and fits Acc. Code 4 and then code
        // 5, both 3 bits wide, give 4 | 5 << 3 = 44.
        Acc |= uint32_t(code) << Bits;
        Bits += bits;
        while (Bits >= 8) {
            Byte(uint8_t(Acc));
            Acc >>= 8;
            Bits -= 8;
        }
    }
    void Finish() {
        if (Bits > 0) Byte(uint8_t(Acc));
        Flush();
        Out.push_back(0);
    }

private:
    void Byte(uint8_t b) {
        Block.push_back(b);
        if (Block.size() == 255) Flush();
    }
    void Flush() {
        // A sub-block of length 0 ends the image data, so an empty block must not be written here.
        // Finish adds that terminator itself.
        if (Block.empty()) return;
        Out.push_back(uint8_t(Block.size()));
        Out.insert(Out.end(), Block.begin(), Block.end());
        Block.clear();
    }
    std::vector<uint8_t>& Out;
    std::vector<uint8_t> Block;
    uint32_t Acc = 0;
    int Bits = 0;
};

void Word(std::vector<uint8_t>& v, int w) {
    v.push_back(uint8_t(w));
    v.push_back(uint8_t(w >> 8));
}

}  // namespace

std::vector<uint8_t> EncodeGif(const TBitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    std::map<uint32_t, int> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colours.emplace(bitmap.ScanLine(y)[x] & 0xFFFFFF, 0);
    if (colours.size() > 256) throw Exception("GIF: more than 256 colours in the picture");
    // Five colours give depth 3 and a table of eight entries, with slots 5 to 7 left black. A
    // single colour still gets depth 1.
    int depth = 1;
    while ((1u << depth) < colours.size()) ++depth;
    int n = 0;
    for (auto& [rgb, index] : colours) index = n++;

    std::vector<uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
    Word(f, w);
    Word(f, h);
    f.push_back(uint8_t(0x80 | (depth - 1) << 4 | (depth - 1)));  // global table of 2^depth colours
    f.push_back(0);
    f.push_back(0);
    for (int i = 0; i < (1 << depth); ++i) {
        uint32_t rgb = 0;
        for (auto& [c, index] : colours)
            if (index == i) rgb = c;
        f.push_back(uint8_t(rgb >> 16)), f.push_back(uint8_t(rgb >> 8)), f.push_back(uint8_t(rgb));
    }
    f.push_back(',');
    Word(f, 0), Word(f, 0), Word(f, w), Word(f, h);
    f.push_back(0);

    // GIF codes start from at least 2 bits, even for two colours: clear is then 4, eoi 5, the
    // first free code 6 and the first width 3.
    const int minBits = std::max(2, depth);
    const int clear = 1 << minBits, eoi = clear + 1;
    f.push_back(uint8_t(minBits));
    TGifCodeWriter out(f);
    std::unordered_map<uint32_t, int> table;
    int bits = minBits + 1, next = eoi + 1;
    out.Code(clear, bits);
    int prefix = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int k = colours[row[x] & 0xFFFFFF];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            // k fits in 8 bits, so no two pairs share a key.
            const uint32_t key = uint32_t(prefix) << 8 | uint32_t(k);
            auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            out.Code(prefix, bits);
            if (next < 4096) {
                table.emplace(key, next++);
                // The reader widens its codes once its table, a step behind ours, fills the width.
                if (next > (1 << bits) && bits < 12) ++bits;
            } else {
                // All 4096 codes are taken, so both sides start again with an empty table. k still
                // opens the next run.
                out.Code(clear, bits);
                table.clear();
                bits = minBits + 1;
                next = eoi + 1;
            }
            prefix = k;
        }
    }
    if (prefix >= 0) out.Code(prefix, bits);
    // The reader adds one more entry after that last code and may widen before the end code.
    if (prefix >= 0 && next == (1 << bits) && bits < 12) ++bits;
    out.Code(eoi, bits);
    out.Finish();
    f.push_back(';');
    return f;
}
