/*
 * Checks loading of icons and PNG pictures against files built in memory. DibEntry and PngBytes
 * make single images, IcoFile puts a directory in front of them, and Load or ExpectRejected feeds
 * the bytes to a picture through a memory stream. The tests on good data compare size, pixels and
 * mask, where 1 means drawn, and some also draw onto a coloured page. Those on damaged data start
 * from a valid file, break one thing, and require EInvalidGraphic with the old picture still in
 * place.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "DecoderTesting.h"
#include "Picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites four bytes that must already exist, lowest byte first: 0x01020304 becomes 04 03 02
// 01.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Writes the pixels directly, without pen or brush, and returns the bitmap so that a call can go
// on to its canvas or PixelFormat.
TBitmap* Filled(TBitmap& bmp, int w, int h, TColor c) {
    bmp.SetSize(w, h);
    for (int i = 0; i < w * h; ++i) bmp.Bits()[i] = ColorToPixel(c);
    return &bmp;
}

// An icon image in its directory form: our own BMP writer makes the XOR bitmap; the header
// height is doubled and the AND mask (1 = transparent, given top row first) appended.
Bytes DibEntry(const TBitmap& image, const std::vector<uint8_t>& transparent = {},
               const std::vector<uint8_t>& alpha = {}) {
    TMemoryStream s;
    image.SaveToStream(s);
    // A BMP file opens with a 14-byte file header, which an icon image lacks; b therefore starts
    // at the info header, with the height at offset 8.
    Bytes b(s.Data.begin() + 14, s.Data.end());
    const int W = image.Width(), H = image.Height();
    Put32(b, 8, uint32_t(2 * H));
    if (!alpha.empty())  // 32-bit pixels start right after the header, bottom row first
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                b[40 + size_t((H - 1 - y) * W + x) * 4 + 3] = alpha[size_t(y * W + x)];
    // Mask rows are padded to 4 bytes: widths 1 to 32 take 4, width 33 takes 8.
    const size_t stride = size_t((W + 31) / 32 * 4);
    // Counts down because the bottom row is stored first. With no transparent list the rows stay
    // 0, which marks every pixel as drawn.
    for (int y = H - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < W; ++x)
            if (!transparent.empty() && transparent[size_t(y * W + x)])
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Qt does the encoding, so the PNG reader is tried on files from an independent writer.
Bytes PngBytes(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(out.begin(), out.end());
}

// Directory fields for size and depth stay 0: the reader measures each image itself.
Bytes IcoFile(const std::vector<Bytes>& images) {
    // Reserved 0, type 1 for an icon, then the count; only its low byte is filled, so at most 255
    // images fit.
    Bytes b = {0, 0, 1, 0, uint8_t(images.size()), 0};
    // The images follow the directory without gaps: with two of them the first starts at 6 + 32 =
    // 38.
    size_t offset = 6 + 16 * images.size();
    for (const Bytes& image : images) {
        Bytes entry(16, 0);
        Put32(entry, 8, uint32_t(image.size()));
        Put32(entry, 12, uint32_t(offset));
        b.insert(b.end(), entry.begin(), entry.end());
        offset += image.size();
    }
    for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
    return b;
}

void Load(TGraphic& g, const Bytes& bytes) {
    TMemoryStream s(bytes);
    g.LoadFromStream(s);
}

// Damages the compressed image data.
Bytes Corrupted(Bytes png) {
    const char tag[] = "IDAT";
    // The search leaves out the terminating zero of tag. The data must contain an IDAT chunk, as
    // the result is used unchecked.
    auto at = std::search(png.begin(), png.end(), tag, tag + 4);
    // Four bytes of tag and two of zlib header precede this byte, so the first byte of deflate
    // data changes. The chunk's checksum is left as it was and no longer matches.
    at[6] ^= 0x55;
    return png;
}

// Pixels are given row by row as 0xAARRGGBB. The format is not premultiplied, so colours survive
// beside a low alpha.
QImage Argb(int w, int h, const std::vector<QRgb>& pixels) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int i = 0; i < w * h; ++i) image.setPixel(i % w, i / w, pixels[size_t(i)]);
    return image;
}

// Loading data must raise with the given start of message and leave the picture as it was.
void ExpectRejected(TMaskedImage& pic, const Bytes& data, const std::string& prefix) {
    const int w = pic.Width(), h = pic.Height();
    // Copies taken before loading, since the loader works on the same object.
    const std::vector<uint32_t> pixels(pic.Image.Bits(), pic.Image.Bits() + w * h);
    const std::vector<uint8_t> mask = pic.Mask;
    TMemoryStream s(data);
    try {
        pic.LoadFromStream(s);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
        // rfind from position 0 can match only at the start, so this tests for the prefix and
        // leaves the rest of the message free.
        EXPECT_EQ(e.Message.rfind(prefix, 0), 0u) << e.Message;
    }
    // The sizes must match before the pixels are compared: reading w * h pixels from a smaller
    // bitmap would run past its end.
    ASSERT_EQ(pic.Width(), w);
    ASSERT_EQ(pic.Height(), h);
    EXPECT_EQ(std::vector<uint32_t>(pic.Image.Bits(), pic.Image.Bits() + w * h), pixels);
    EXPECT_EQ(pic.Mask, mask);
}

}  // namespace

TEST(Icon, MaskedPixelsKeepTheBackgroundWhenDrawn) {
    TBitmap xorImage(4, 3);
    // Each pixel gets its own colour, and the mask below is not symmetrical top to bottom, so a
    // flipped or shifted row shows up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) xorImage.Canvas()->SetPixel(x, y, RGB(60 * x, 100 * y, 200));
    const std::vector<uint8_t> transparent = {1, 0, 0, 1,  //
                                              0, 0, 0, 0,  //
                                              0, 1, 0, 0};
    TIcon icon;
    Load(icon, IcoFile({DibEntry(xorImage, transparent)}));
    ASSERT_EQ(icon.Width(), 4);
    ASSERT_EQ(icon.Height(), 3);
    ASSERT_EQ(icon.Mask.size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(icon.Mask[i], !transparent[i]) << i;

    TBitmap page;
    // The page is one pixel larger on each side, so drawing outside the icon's 4 x 3 area would be
    // noticed too.
    Filled(page, 6, 5, clYellow)->Canvas()->Draw(1, 1, icon);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const int ix = x - 1, iy = y - 1;
            const bool inside = ix >= 0 && ix < 4 && iy >= 0 && iy < 3;
            const TColor want =
                inside && !transparent[size_t(iy * 4 + ix)] ? RGB(60 * ix, 100 * iy, 200) : clYellow;
            EXPECT_EQ(page.Canvas()->Pixel(x, y), want) << x << "," << y;
        }
}

TEST(Icon, PicksTheLargestImageThenTheDeepest) {
    TBitmap small, paletted, deep;
    Filled(small, 6, 2, clBlue)->PixelFormat = pf32bit;  // widest but smallest in area
    Filled(paletted, 4, 4, clRed)->PixelFormat = pf4bit;
    Filled(deep, 4, 4, clLime)->PixelFormat = pf24bit;
    TIcon icon;
    // Areas are 12, 16 and 16, so the 32-bit image loses despite its depth, and 24 bits beat 4 in
    // the tie. The winner stands in the middle so that neither the first nor the last entry wins
    // by position.
    Load(icon, IcoFile({DibEntry(small), DibEntry(deep), DibEntry(paletted)}));
    ASSERT_EQ(icon.Width(), 4);
    EXPECT_EQ(icon.Image.Canvas()->Pixel(3, 3), clLime);
    EXPECT_TRUE(icon.Mask.empty());  // nothing is transparent
}

TEST(Icon, AlphaDecidesInThirtyTwoBitImages) {
    TBitmap image(4, 1);
    image.PixelFormat = pf32bit;
    const TColor colours[] = {clRed, clLime, clBlue, clAqua};
    for (int x = 0; x < 4; ++x) image.Canvas()->SetPixel(x, 0, colours[x]);
    // The AND mask says "all drawn"; the alpha bytes win.
    TIcon icon;
    // The values 127 and 128 sit on either side of the threshold.
    Load(icon, IcoFile({DibEntry(image, {}, {0, 127, 128, 255})}));
    EXPECT_EQ(icon.Mask, (std::vector<uint8_t>{0, 0, 1, 1}));
    // Colours are kept even where the mask leaves the pixel out.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(icon.Image.Canvas()->Pixel(x, 0), colours[x]);
}

TEST(Icon, ReadsPngImages) {
    const QImage png = Argb(3, 2, {0xFFFF0000, 0x00000000, 0x80102030, 0x7F00FF00, 0xFF0000FF, 0xFFFFFFFF});
    TBitmap other(2, 2);
    TIcon icon;
    // The PNG covers 6 pixels against 4, so it wins only if its size is read from its own header.
    Load(icon, IcoFile({DibEntry(other), PngBytes(png)}));
    ASSERT_EQ(icon.Width(), 3);
    EXPECT_EQ(icon.Mask, (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(icon.Image.Canvas()->Pixel(0, 0), clRed);
    // This pixel has alpha 0x80: it counts as drawn, and its colour is neither blended nor scaled.
    EXPECT_EQ(icon.Image.Canvas()->Pixel(2, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(icon.Image.Canvas()->Pixel(1, 1), clBlue);
}

TEST(Icon, DamagedIconsRaiseAndLeaveTheIconAlone) {
    TBitmap image(4, 2);
    const Bytes entry = DibEntry(image, {1, 0, 0, 0, 0, 0, 0, 0});
    const Bytes good = IcoFile({entry});
    struct TPatch {
        size_t At;
        uint32_t Value;
        int Size = 4;  // bytes
    };
    // Each call starts from a fresh copy of good, so the damage does not add up between cases.
    auto patch = [&](TPatch p) {
        Bytes b = good;
        if (p.Size == 4) Put32(b, p.At, p.Value);
        if (p.Size == 1) b[p.At] = uint8_t(p.Value);
        return b;
    };
    // Two mask rows take 8 bytes. Dropping 4 leaves 4, one fewer than the 5 needed; dropping only
    // the 3 padding bytes would still load. IcoFile writes the shorter size, so the directory
    // itself stays consistent.
    Bytes maskCut = IcoFile({Bytes(entry.begin(), entry.end() - 4)});
    Bytes flat = entry;
    Put32(flat, 8, 1);  // one row for image and mask together
    const Bytes png = Corrupted(PngBytes(Argb(2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000})));

    struct Case {
        const char* Name;
        Bytes Data;
    };
    // Offsets 0, 2 and 4 are the directory header's fields; 6 + 8 and 6 + 12 are the size and
    // offset of the first entry. An offset of good.size() leaves no room for data, and
    // entry.size() + 1 is the smallest size that is too large.
    const Case cases[] = {
        {"empty stream", {}},
        {"directory header cut", Bytes(good.begin(), good.begin() + 4)},
        {"directory cut", Bytes(good.begin(), good.begin() + 14)},
        {"reserved field set", patch({0, 7, 1})},
        {"cursor of type 3", patch({2, 3, 1})},
        {"no images", patch({4, 0, 1})},
        {"image offset past the end", patch({6 + 12, uint32_t(good.size())})},
        {"image size past the end", patch({6 + 8, uint32_t(entry.size() + 1)})},
        {"image size zero", patch({6 + 8, 0})},
        {"huge offset", patch({6 + 12, 0xFFFFFFF0})},
        {"mask cut", maskCut},
        {"image height halves to zero", IcoFile({flat})},
        {"image width zero", patch({22 + 4, 0})},  // the first image starts at 22
        {"PNG image damaged", IcoFile({png})},
    };
    // One drawn and one transparent pixel give the icon a mask that is not empty, so a lost mask
    // is noticed as well as lost pixels.
    const QImage keep = Argb(2, 1, {0xFF00FF00, 0x00000000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TIcon icon;
        Load(icon, IcoFile({PngBytes(keep)}));
        ExpectRejected(icon, c.Data, "Icon image is not valid: ");
    }
}

TEST(Icon, EveryByteFlipDecodesOrThrows) {
    TBitmap paletted(4, 2);
    paletted.PixelFormat = pf4bit;
    const Bytes png = PngBytes(Argb(2, 2, {0xFF000000, 0x00000000, 0x80FF0000, 0xFFFFFFFF}));
    LoadEveryByteFlip<TIcon>(IcoFile({DibEntry(paletted, {1, 0, 0, 1, 0, 1, 1, 0}), png}));
    // In the undamaged icon the 4 x 2 image outranks the 2 x 2 PNG, so the PNG is also tried on
    // its own.
    LoadEveryByteFlip<TPngImage>(png);
}

TEST(Png, TransparencyBecomesTheMask) {
    const QImage image = Argb(2, 2, {0xFF112233, 0x7FFFFFFF, 0x80000000, 0x00FF0000});
    TMemoryStream s;
    // Bytes before and after the PNG show that loading starts at the current position and takes
    // nothing beyond the image.
    s.WriteBuffer("head", 4);
    const Bytes png = PngBytes(image);
    s.WriteBuffer(png.data(), int64_t(png.size()));
    s.WriteBuffer("tail", 4);
    s.SetPosition(4);
    TPngImage pic;
    pic.LoadFromStream(s);
    EXPECT_EQ(s.Position(), int64_t(4 + png.size()));  // left just after the image
    ASSERT_EQ(pic.Width(), 2);
    EXPECT_EQ(pic.Mask, (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(pic.Image.Canvas()->Pixel(0, 0), RGB(0x11, 0x22, 0x33));

    TBitmap page;
    Filled(page, 2, 2, clNavy)->Canvas()->Draw(0, 0, pic);
    EXPECT_EQ(page.Canvas()->Pixel(0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(page.Canvas()->Pixel(1, 0), clNavy);
    // Black with alpha 0x80 covers the navy page completely: transparency is all or nothing,
    // without blending.
    EXPECT_EQ(page.Canvas()->Pixel(0, 1), clBlack);
    EXPECT_EQ(page.Canvas()->Pixel(1, 1), clNavy);

    TPngImage opaque;
    Load(opaque, PngBytes(Argb(1, 1, {0xFF00FF00})));
    EXPECT_TRUE(opaque.Mask.empty());
}

TEST(Png, DamagedDataRaisesAndLeavesThePictureAlone) {
    const Bytes good = PngBytes(Argb(3, 3, std::vector<QRgb>(9, 0xFF336699)));
    Bytes badSignature = good, longChunk = good, badLength = good;
    badSignature[1] = 'Q';
    longChunk[8] = 0x7F;  // the IHDR length, big-endian: 0x7F00000D
    badLength[8] = 0x80;  // above the largest length a chunk may have
    struct Case {
        const char* Name;
        Bytes Data;
    };
    const Case cases[] = {
        {"empty stream", {}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"wrong signature", badSignature},
        {"cut before the end", Bytes(good.begin(), good.end() - 6)},
        {"chunk longer than the file", longChunk},
        {"chunk length not valid", badLength},
        {"image data damaged", Corrupted(good)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPngImage pic;
        // The picture kept is 1 x 2 while the damaged files describe 3 x 3, so a partly applied
        // load would show in the size.
        Load(pic, PngBytes(Argb(1, 2, {0xFFFF0000, 0x00000000})));
        ExpectRejected(pic, c.Data, "PNG image is not valid: ");
    }
}
