#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DecoderTesting.h"
#include "Graphics.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}
void Append16(Bytes& b, uint32_t v) {
    b.resize(b.size() + 2);
    Put16(b, b.size() - 2, v);
}
void Append32(Bytes& b, uint32_t v) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}

// A BMP file written field by field, so that tests can state layouts our writer never produces.
struct TBmpLayout {
    int HeaderSize = 40;
    int Width = 1;
    int Height = 1;  // negative: top-down
    int Bits = 24;
    uint32_t Compression = 0;
    uint32_t ClrUsed = 0;
    std::vector<TColor> Table;
    std::vector<uint32_t> Masks;  // BI_BITFIELDS: after a 40-byte header, inside a longer one
    Bytes Pixels;
};

Bytes MakeBmp(const TBmpLayout& s) {
    Bytes b(14, 0);
    b[0] = 'B';
    b[1] = 'M';
    Bytes info(size_t(s.HeaderSize), 0);
    Put32(info, 0, uint32_t(s.HeaderSize));
    if (s.HeaderSize == 12) {
        Put16(info, 4, uint32_t(s.Width));
        Put16(info, 6, uint32_t(s.Height));
        Put16(info, 8, 1);
        Put16(info, 10, uint32_t(s.Bits));
    } else {
        Put32(info, 4, uint32_t(s.Width));
        Put32(info, 8, uint32_t(s.Height));
        Put16(info, 12, 1);
        Put16(info, 14, uint32_t(s.Bits));
        Put32(info, 16, s.Compression);
        Put32(info, 20, uint32_t(s.Pixels.size()));
        Put32(info, 32, s.ClrUsed);
        if (s.HeaderSize >= 52)
            for (size_t i = 0; i < s.Masks.size() && i < 3; ++i) Put32(info, 40 + 4 * i, s.Masks[i]);
    }
    b.insert(b.end(), info.begin(), info.end());
    if (s.HeaderSize == 40)
        for (uint32_t m : s.Masks) Append32(b, m);
    for (TColor c : s.Table) {
        b.push_back(uint8_t(GetBValue(c)));
        b.push_back(uint8_t(GetGValue(c)));
        b.push_back(uint8_t(GetRValue(c)));
        if (s.HeaderSize != 12) b.push_back(0);
    }
    Put32(b, 10, uint32_t(b.size()));
    b.insert(b.end(), s.Pixels.begin(), s.Pixels.end());
    Put32(b, 2, uint32_t(b.size()));
    return b;
}

// Every pixel as a colour, top row first.
std::vector<TColor> Colors(const TBitmap& bmp) {
    std::vector<TColor> out;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) out.push_back(PixelToColor(bmp.ScanLine(y)[x]));
    return out;
}

void Load(TBitmap& bmp, const Bytes& bytes) {
    TMemoryStream s(bytes);
    bmp.LoadFromStream(s);
}

Bytes Save(const TBitmap& bmp) {
    TMemoryStream s;
    bmp.SaveToStream(s);
    return s.Data;
}

TColor Sample(int i) { return RGB(i * 37 + 11, 255 - i * 13, i * i * 7); }

constexpr TColor Gray = clGray, Red = clRed, Lime = clLime, Blue = clBlue;

// Five pixels wide over a four-colour table, the codes as given.
Bytes RleFile(int bits, int height, Bytes codes) {
    TBmpLayout s;
    s.Width = 5;
    s.Height = height;
    s.Bits = bits;
    s.Compression = bits == 8 ? 1 : 2;
    s.ClrUsed = 4;
    s.Table = {Gray, Red, Lime, Blue};
    s.Pixels = std::move(codes);
    return MakeBmp(s);
}

const Bytes kRle8Codes = {
    3, 1, 2, 2, 0, 0,  // bottom row: 3 x red, 2 x lime, end of row
    0, 3, 1, 2, 3, 0,  // literal red, lime, blue, padded to even
    0, 2, 1, 1,        // move one right and one up; the skipped pixels keep entry 0
    1, 3, 0, 1,        // one blue, end of bitmap
};
const Bytes kRle4Codes = {
    5, 0x12, 0, 0,     // bottom row: nibbles 1 and 2 alternate
    0, 3, 0x31, 0x20,  // literal 3, 1, 2
    2, 0x33, 0, 1,     // two of entry 3, end of bitmap
};

}  // namespace

TEST(Bmp, RoundTripKeepsPixelsPaletteAndFormat) {
    struct Case {
        TPixelFormat Format;
        int Colours;  // palette entries; 0 for none
        int Width, Height;
    };
    // Odd widths, so that every row needs padding; the 8-bit picture uses all 256 entries.
    for (Case c : {Case{pf1bit, 2, 13, 5}, Case{pf4bit, 16, 13, 5}, Case{pf4bit, 5, 13, 5},
                   Case{pf8bit, 256, 17, 16}, Case{pf24bit, 0, 13, 5}, Case{pf32bit, 0, 13, 5}}) {
        SCOPED_TRACE(int(c.Format) * 1000 + c.Colours);
        TBitmap bmp(c.Width, c.Height);
        bmp.PixelFormat = c.Format;
        for (int i = 0; i < c.Colours; ++i) bmp.Palette.push_back(Sample(i));
        for (int i = 0; i < c.Width * c.Height; ++i)
            bmp.ScanLine(i / c.Width)[i % c.Width] =
                ColorToPixel(c.Colours ? bmp.Palette[size_t(i % c.Colours)] : Sample(i));

        Bytes first = Save(bmp);
        TBitmap back;
        Load(back, first);
        EXPECT_EQ(back.PixelFormat, c.Format);
        EXPECT_EQ(back.Palette, bmp.Palette);
        EXPECT_EQ(Colors(back), Colors(bmp));
        EXPECT_EQ(Save(back), first);  // load -> save changes nothing
    }
}

TEST(Bmp, DeviceFormatIsWrittenAsTwentyFourBits) {
    TBitmap bmp(2, 1);
    bmp.Canvas()->SetPixel(0, 0, RGB(1, 2, 3));
    Bytes b = Save(bmp);
    EXPECT_EQ(b[28], 24);
    TBitmap back;
    Load(back, b);
    EXPECT_EQ(back.PixelFormat, pf24bit);
    EXPECT_EQ(Colors(back), (std::vector<TColor>{RGB(1, 2, 3), clWhite}));
}

TEST(Bmp, PaletteFormatsMapToTheNearestEntry) {
    struct Case {
        TPixelFormat Format;
        TPalette Palette;  // empty: the default one
        TColor In, Out;
        size_t Entries;
    };
    const Case cases[] = {
        {pf1bit, {}, RGB(100, 100, 100), clBlack, 2},
        {pf1bit, {}, RGB(130, 130, 130), clWhite, 2},
        {pf4bit, {}, RGB(200, 190, 180), clSilver, 16},
        {pf4bit, {}, RGB(250, 10, 10), clRed, 16},
        {pf8bit, {}, RGB(52, 101, 150), RGB(51, 102, 153), 256},
        {pf8bit, {}, RGB(51, 102, 153), RGB(51, 102, 153), 256},
        {pf8bit, {clRed, clLime, clBlue}, RGB(20, 200, 90), clLime, 3},
        {pf4bit, {clBlack, clWhite, clBlack}, clBlack, clBlack, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        TBitmap bmp(3, 1);
        bmp.PixelFormat = c.Format;
        bmp.Palette = c.Palette;
        bmp.Canvas()->SetPixel(1, 0, c.In);
        TBitmap back;
        Load(back, Save(bmp));
        EXPECT_EQ(back.Palette.size(), c.Entries);
        EXPECT_EQ(back.Canvas()->Pixel(1, 0), c.Out);
    }
}

TEST(Bmp, ReadsTopDownTwentyFourBits) {
    TBmpLayout s;
    s.Width = 3;
    s.Height = -2;
    s.Pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,     // top: red, lime, blue, padding
                255, 255, 255, 0, 0, 0, 30, 20, 10, 0, 0, 0};  // white, black, RGB(10, 20, 30)
    TBitmap bmp;
    Load(bmp, MakeBmp(s));
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.PixelFormat, pf24bit);
    EXPECT_TRUE(bmp.Palette.empty());
    EXPECT_EQ(Colors(bmp), (std::vector<TColor>{Red, Lime, Blue, clWhite, clBlack, RGB(10, 20, 30)}));
}

TEST(Bmp, ReadsRunLengthEncoding) {
    struct Case {
        int Bits, Height;
        Bytes Codes;
        std::vector<TColor> Expected;  // top row first
    };
    const Case cases[] = {
        {8, 3, kRle8Codes, {Gray, Gray, Gray, Gray, Blue, Red, Lime, Blue, Gray, Gray, Red, Red, Red, Lime, Lime}},
        {4, 2, kRle4Codes, {Blue, Red, Lime, Blue, Blue, Red, Lime, Red, Lime, Red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bits);
        TBitmap bmp;
        Load(bmp, RleFile(c.Bits, c.Height, c.Codes));
        EXPECT_EQ(Colors(bmp), c.Expected);
        EXPECT_EQ(bmp.Palette, (TPalette{Gray, Red, Lime, Blue}));
        EXPECT_EQ(bmp.PixelFormat, c.Bits == 8 ? pf8bit : pf4bit);
    }
}

TEST(Bmp, ReadsSixteenAndThirtyTwoBitLayouts) {
    struct Case {
        const char* Name;
        int HeaderSize, Bits;
        uint32_t Compression;
        std::vector<uint32_t> Masks;
        std::vector<uint32_t> Values;
        std::vector<TColor> Expected;
    };
    const std::vector<uint32_t> m565 = {0xF800, 0x07E0, 0x001F};
    const Case cases[] = {
        {"565 masks after the header", 40, 16, 3, m565, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0821, 0x8410},
         {Red, Lime, Blue, clWhite, RGB(8, 4, 8), RGB(132, 130, 132)}},
        {"565 masks in a V5 header", 124, 16, 3, m565, {0x001F, 0xF800}, {Blue, Red}},
        {"555 without masks", 40, 16, 0, {}, {0x7C00, 0x03E0, 0x001F, 0x7FFF}, {Red, Lime, Blue, clWhite}},
        {"32 bits, red in the low byte", 40, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {0x00332211},
         {RGB(0x11, 0x22, 0x33)}},
        {"32 bits in a V4 header", 108, 32, 0, {}, {0xAA112233}, {RGB(0x11, 0x22, 0x33)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmpLayout s;
        s.HeaderSize = c.HeaderSize;
        s.Width = int(c.Values.size());
        s.Bits = c.Bits;
        s.Compression = c.Compression;
        s.Masks = c.Masks;
        for (uint32_t v : c.Values) c.Bits == 16 ? Append16(s.Pixels, v) : Append32(s.Pixels, v);
        while (s.Pixels.size() % 4) s.Pixels.push_back(0);
        TBitmap bmp;
        Load(bmp, MakeBmp(s));
        EXPECT_EQ(Colors(bmp), c.Expected);
        EXPECT_EQ(bmp.PixelFormat, c.Bits == 16 ? pf24bit : pf32bit);
    }
}

TEST(Bmp, ColourTables) {
    // OS/2 core header: three-byte entries, the table cut short by the pixel offset.
    TBmpLayout core;
    core.HeaderSize = 12;
    core.Width = 2;
    core.Height = 2;
    core.Bits = 8;
    core.Table = {Red, Lime, Blue};
    core.Pixels = {2, 1, 0, 0, 0, 1, 0, 0};
    TBitmap bmp;
    Load(bmp, MakeBmp(core));
    EXPECT_EQ(bmp.Palette, core.Table);
    EXPECT_EQ(Colors(bmp), (std::vector<TColor>{Red, Lime, Blue, Lime}));

    // A short table: indices past it read as black, never from outside the table.
    TBmpLayout s;
    s.Width = 3;
    s.Bits = 8;
    s.ClrUsed = 2;
    s.Table = {Red, Lime};
    s.Pixels = {1, 200, 0, 0};
    Load(bmp, MakeBmp(s));
    EXPECT_EQ(bmp.Palette, s.Table);
    EXPECT_EQ(Colors(bmp), (std::vector<TColor>{Lime, clBlack, Red}));

    // ClrUsed 0 on 4 bits: the full sixteen entries.
    s.Bits = 4;
    s.ClrUsed = 0;
    s.Table.assign(16, Gray);
    s.Table[15] = Blue;
    s.Pixels = {0xF0, 0x00, 0, 0};
    Load(bmp, MakeBmp(s));
    EXPECT_EQ(bmp.Palette.size(), 16u);
    EXPECT_EQ(Colors(bmp), (std::vector<TColor>{Blue, Gray, Gray}));
}

TEST(Bmp, ReadsFromTheMiddleOfAStreamAndStopsAfterThePixels) {
    TBitmap a(3, 3), b(5, 2);
    a.Canvas()->SetPixel(2, 2, Red);
    b.PixelFormat = pf8bit;
    b.Canvas()->SetPixel(0, 1, Blue);
    TMemoryStream s;
    s.WriteBuffer("prefix", 6);
    a.SaveToStream(s);
    const int64_t afterA = s.Position();
    b.SaveToStream(s);
    const int64_t afterB = s.Position();
    s.WriteBuffer("END", 3);

    s.SetPosition(6);
    TBitmap ra, rb;
    ra.LoadFromStream(s);
    EXPECT_EQ(s.Position(), afterA);
    rb.LoadFromStream(s);
    EXPECT_EQ(s.Position(), afterB);
    EXPECT_EQ(Colors(ra), Colors(a));
    EXPECT_EQ(Colors(rb), Colors(b));
}

TEST(Bmp, ReadsTheCommittedPattern) {
    const char* root = std::getenv("TARNWICK_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    TBitmap bmp;
    bmp.LoadFromFile(std::string(root) + "/platform/graphics/testdata/pattern.bmp");
    ASSERT_EQ(bmp.Width(), 8);
    ASSERT_EQ(bmp.Height(), 8);
    EXPECT_EQ(bmp.PixelFormat, pf4bit);
    EXPECT_EQ(bmp.Palette.size(), 16u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(bmp.Canvas()->Pixel(x, y), x == y ? Blue : clWhite) << x << "," << y;
}

TEST(Bmp, DamagedFilesRaiseAndLeaveTheBitmapAlone) {
    TBmpLayout p8;
    p8.Width = 4;
    p8.Height = 2;
    p8.Bits = 8;
    p8.ClrUsed = 4;
    p8.Table = {Gray, Red, Lime, Blue};
    p8.Pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    const Bytes good = MakeBmp(p8);
    struct TPatch {
        size_t At;
        uint32_t Value;
        int Size = 4;  // bytes
    };
    auto patch = [&](std::initializer_list<TPatch> patches) {
        Bytes b = good;
        for (const TPatch& p : patches) {
            if (p.Size == 4) Put32(b, p.At, p.Value);
            if (p.Size == 2) Put16(b, p.At, p.Value);
            if (p.Size == 1) b[p.At] = uint8_t(p.Value);
        }
        return b;
    };
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    auto rle = [](int bits, Bytes codes) { return RleFile(bits, 2, std::move(codes)); };
    TBmpLayout noOffset = p8;  // offset 0, and the file ends inside the colour table
    Bytes tableCut = MakeBmp(noOffset);
    Put32(tableCut, 10, 0);
    tableCut.resize(14 + 40 + 8);

    struct Case {
        const char* Name;
        Bytes Data;
    };
    const Case cases[] = {
        {"empty stream", {}},
        {"file header cut", cut(10)},
        {"no BM signature", patch({{0, 'X', 1}})},
        {"info header cut", cut(30)},
        {"unknown header size", patch({{14, 20}})},
        {"header size past the end", patch({{14, 0xFFFFFFF0}})},
        {"zero width", patch({{18, 0}})},
        {"negative width", patch({{18, uint32_t(-5)}})},
        {"zero height", patch({{22, 0}})},
        {"too many pixels", patch({{18, 100000}, {22, 100000}})},
        {"extreme size", patch({{18, 0x7FFFFFFF}, {22, 0x80000000}})},
        {"2 bits per pixel", patch({{28, 2, 2}})},
        {"RLE8 on 4 bits", patch({{28, 4, 2}, {30, 1}})},
        {"bit fields on 8 bits", patch({{30, 3}})},
        {"JPEG compression", patch({{30, 4}})},
        {"offset past the end", patch({{10, uint32_t(good.size() + 1)}})},
        {"offset inside the file header", patch({{10, 6}})},
        {"offset inside the info header", patch({{10, 20}})},
        {"pixels cut", cut(good.size() - 4)},
        {"colour table cut", tableCut},
        {"RLE8 run past the row", rle(8, {6, 1, 0, 1})},
        {"RLE8 literal past the row", rle(8, {0, 6, 1, 1, 1, 1, 1, 1, 0, 1})},
        {"RLE8 literal cut", rle(8, {0, 5, 1, 1})},
        {"RLE8 run past the last row", rle(8, {0, 0, 0, 0, 1, 1, 0, 1})},
        {"RLE8 delta out of the image", rle(8, {0, 2, 6, 0, 0, 1})},
        {"RLE8 without end of bitmap", rle(8, {3, 1, 0, 0})},
        {"RLE4 run past the row", rle(4, {6, 0x12, 0, 1})},
        {"RLE4 delta past the top", rle(4, {0, 2, 0, 3, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bmp(3, 3);
        bmp.Canvas()->SetPixel(1, 1, Red);
        bmp.Palette = {Blue};
        bmp.PixelFormat = pf32bit;
        const std::vector<TColor> before = Colors(bmp);
        TMemoryStream s(c.Data);
        try {
            bmp.LoadFromStream(s);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(std::string(e.Message).rfind("Bitmap image is not valid: ", 0), 0u) << e.Message;
        }
        EXPECT_EQ(bmp.Width(), 3);
        EXPECT_EQ(Colors(bmp), before);
        EXPECT_EQ(bmp.Palette, TPalette{Blue});
        EXPECT_EQ(bmp.PixelFormat, pf32bit);
    }
}

TEST(Bmp, EveryByteFlipDecodesOrThrows) {
    TBmpLayout fields;
    fields.Width = 3;
    fields.Height = -2;
    fields.Bits = 16;
    fields.Compression = 3;
    fields.Masks = {0xF800, 0x07E0, 0x001F};
    fields.Pixels.assign(16, 0x5C);
    TBitmap paletted(5, 3);
    paletted.PixelFormat = pf8bit;
    for (const Bytes& b :
         {RleFile(8, 3, kRle8Codes), RleFile(4, 2, kRle4Codes), MakeBmp(fields), Save(paletted)})
        LoadEveryByteFlip<TBitmap>(b);
}

TEST(Bmp, SavingAnEmptyBitmapRaises) {
    TBitmap bmp;
    TMemoryStream s;
    EXPECT_THROW(bmp.SaveToStream(s), EInvalidGraphic);
}
