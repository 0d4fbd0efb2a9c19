// Device-independent bitmap pieces shared by the BMP and icon readers, and the PNG decoder icons use.
// Internal to platform/graphics. Failures raise EInvalidGraphic with a reason only; the caller
// puts its own "... image is not valid" in front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics.h"

namespace dib {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

[[noreturn]] inline void Fail(const std::string& why) { throw EInvalidGraphic(why); }

inline uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct THeader {
    int Width = 0;
    int Height = 0;  // rows; always positive
    bool TopDown = false;
    int BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    uint32_t Masks[3] = {};  // red, green, blue
    TPalette Table;          // 1, 4 and 8 bits: the colour table in file order
};

// Reads exactly count bytes or raises "<what> is truncated".
void ReadExact(TStream& s, void* buffer, int64_t count, const char* what);

// Reads an info header (12-byte core or 40 bytes and longer), its bit-field masks and colour table
// from the stream position, and checks the size and format. room is the number of bytes from the
// header to the pixels (the table is cut to fit), or -1 when the pixels follow the table.
THeader ReadHeader(TStream& s, int64_t room);

// Bytes one uncompressed row takes, padded to 4.
int64_t RowStride(int width, int bitCount);

// Decodes the pixels of h from data into out (sized, Palette and PixelFormat set here). alpha, when
// given, receives the fourth byte of 32-bit BI_RGB pixels (left empty for other formats).
// Returns the number of bytes of data the pixels took.
size_t DecodePixels(const THeader& h, const uint8_t* data, size_t size, TBitmap& out,
                    std::vector<uint8_t>* alpha = nullptr);

}  // namespace dib

inline constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Decodes PNG bytes with Qt: image gets the colours, mask one byte per pixel (alpha >= 128 -> 1),
// left empty when every pixel is drawn.
void DecodePng(const uint8_t* data, size_t size, TBitmap& image, std::vector<uint8_t>& mask);
