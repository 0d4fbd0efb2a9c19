/*
 * Builds small GIF files in memory from a description of the picture and checks what
 * TGIFImage::LoadFromStream makes of them. A GifPlan goes through BuildGif, which compresses the
 * pixels with LzwEncode and returns the bytes together with the offsets that later edits need;
 * Load wraps the bytes in a stream and runs the decoder. The round-trip cases compare size,
 * palette and pixels with the plan, and let Qt read the same bytes when it supports GIF. The
 * remaining tests cover transparency, the final stream position, and cut or damaged files.
 */
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DecoderTesting.h"
#include "Picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A plain LZW encoder, enough to make any image the decoder must read. It follows the encoder's
// side of the code size rule (grow once the next free code no longer fits), not the decoder's.
Bytes LzwEncode(const Bytes& pixels, int minCodeSize, bool clearWhenFull) {
    Bytes out;
    uint32_t acc = 0;
    int bits = 0;
    int size = minCodeSize + 1;
    // Codes are packed from the low bits up. At most 7 bits wait from the call before and a code
    // adds at most 12, so acc has room.
    auto put = [&](int code) {
        acc |= uint32_t(code) << bits;
        for (bits += size; bits >= 8; bits -= 8, acc >>= 8) out.push_back(uint8_t(acc));
    };
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::map<std::pair<int, int>, int> dict;
    int next = clear + 2;
    auto added = [&] {  // after every emitted code the decoder makes one entry, until the table is full
        if (next < 4096) ++next;
        // The count here runs one ahead of the decoder's, which makes no entry for the first code
        // after a clear, hence > here and == there. With minCodeSize 2, next goes from 6 to 9 over
        // three codes and 9 > 8 makes the fourth code 4 bits wide; the decoder reaches 8 at that
        // same point.
        if (next > (1 << size) && size < 12) ++size;
    };
    put(clear);
    int w = -1;
    for (uint8_t c : pixels) {
        if (w < 0) {
            w = c;
            continue;
        }
        // w is the code of the longest string matched so far, so w and the next pixel together
        // identify the string one longer. A single pixel is its own code, which is why w can start
        // as a plain index.
        auto it = dict.find({w, c});
        if (it != dict.end()) {
            w = it->second;
            continue;
        }
        put(w);
        if (next < 4096) dict[{w, c}] = next;
        added();
        if (next == 4096 && clearWhenFull) {
            // The clear code must go out at the old width, because the decoder narrows its codes
            // only after reading it; size is reset afterwards.
            put(clear);
            dict.clear();
            next = clear + 2;
            size = minCodeSize + 1;
        }
        w = c;
    }
    if (w >= 0) {
        put(w);
        // The last string counts too, as the width may have to grow before the end code is
        // written.
        added();
    }
    put(end);
    // Up to 7 bits can be left over; they fill the low end of one more byte, with zeros above.
    if (bits > 0) out.push_back(uint8_t(acc));
    return out;
}

// Describes a file with one image. Values in Pixels must stay below 1 << MinCodeSize, or they
// would be taken for the clear code, the end code or a table entry. When both tables are set, the
// decoder uses Local.
struct GifPlan {
    int ScreenW = 0, ScreenH = 0;
    TPalette Global;              // empty: no global table
    int Transparent = -1;         // a graphic control extension when >= 0
    bool TransparentFlag = true;  // false: the extension names the index but does not use it
    bool Extras = false;          // comment and application extensions before the image
    int Left = 0, Top = 0, W = 0, H = 0;
    TPalette Local;
    bool Interlace = false;
    int MinCodeSize = 2;
    Bytes Pixels;           // W*H indices, top row first
    Bytes RawLzw;           // used instead of encoding Pixels when not empty
    bool Deferred = false;  // let the table fill up without a clear code
};

// The offsets index Data as built and go stale once bytes are inserted or removed before them.
struct BuiltGif {
    Bytes Data;
    size_t ImageAt = 0;   // the image separator
    size_t LzwAt = 0;     // the first data sub-block's length byte
    size_t ImageEnd = 0;  // after the image's block terminator
};

void PutWord(Bytes& b, int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Packs a colour table's size as 2^(n+1) entries, padding with black.
int PutTable(Bytes& b, const TPalette& table) {
    // Finds the smallest table that holds the colours, since the format stores n and not a count:
    // 16 colours give n = 3, while 3 colours give n = 1 and one black entry.
    int n = 0;
    while ((2 << n) < int(table.size())) ++n;
    for (int i = 0; i < (2 << n); ++i) {
        TColor c = i < int(table.size()) ? table[size_t(i)] : clBlack;
        b.insert(b.end(), {uint8_t(GetRValue(c)), uint8_t(GetGValue(c)), uint8_t(GetBValue(c))});
    }
    return n;
}

void PutSubBlocks(Bytes& b, const Bytes& data) {
    // A length byte can count no further than 255, so 300 bytes become blocks of 255 and 45. Empty
    // data writes just the terminator.
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        b.push_back(uint8_t(n));
        b.insert(b.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    b.push_back(0);
}

// For 11 rows the stored order is 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9. The passes are written out
// apart from the decoder's RowOrder, so a slip in one of the two shows up as wrong pixels.
Bytes InterlacedRows(const Bytes& pixels, int w, int h) {
    Bytes out;
    auto pass = [&](int first, int step) {
        for (int y = first; y < h; y += step)
            out.insert(out.end(), pixels.begin() + long(y * w), pixels.begin() + long((y + 1) * w));
    };
    pass(0, 8);
    pass(4, 8);
    pass(2, 4);
    pass(1, 2);
    return out;
}

BuiltGif BuildGif(const GifPlan& s) {
    BuiltGif g;
    Bytes& b = g.Data;
    for (char c : std::string("GIF89a")) b.push_back(uint8_t(c));
    PutWord(b, s.ScreenW);
    PutWord(b, s.ScreenH);
    size_t packedAt = b.size();
    b.insert(b.end(), {0, 0, 0});
    // PutTable may reallocate b. C++17 evaluates the right side of an assignment first, so
    // b[packedAt] refers to the grown vector.
    if (!s.Global.empty()) b[packedAt] = uint8_t(0x80 | PutTable(b, s.Global));
    if (s.Extras) {
        b.insert(b.end(), {0x21, 0xFE});
        // 300 bytes need two sub-blocks, so the decoder has to follow the chain to skip this
        // comment.
        PutSubBlocks(b, Bytes(300, 'c'));
        b.insert(b.end(), {0x21, 0xFF, 11});
        for (char c : std::string("NETSCAPE2.0")) b.push_back(uint8_t(c));
        b.insert(b.end(), {3, 1, 0, 0, 0});
    }
    if (s.Transparent >= 0)
        b.insert(b.end(), {0x21, 0xF9, 4, uint8_t(s.TransparentFlag), 10, 0, uint8_t(s.Transparent), 0});
    g.ImageAt = b.size();
    b.push_back(0x2C);
    PutWord(b, s.Left);
    PutWord(b, s.Top);
    PutWord(b, s.W);
    PutWord(b, s.H);
    packedAt = b.size();
    b.push_back(s.Interlace ? 0x40 : 0);
    // The |= keeps the interlace bit written just above.
    if (!s.Local.empty()) b[packedAt] |= uint8_t(0x80 | PutTable(b, s.Local));
    b.push_back(uint8_t(s.MinCodeSize));
    g.LzwAt = b.size();
    const Bytes rows = s.Interlace ? InterlacedRows(s.Pixels, s.W, s.H) : s.Pixels;
    PutSubBlocks(b, s.RawLzw.empty() ? LzwEncode(rows, s.MinCodeSize, !s.Deferred) : s.RawLzw);
    g.ImageEnd = b.size();
    b.push_back(0x3B);
    return g;
}

void Load(TGIFImage& gif, const Bytes& data) {
    TMemoryStream s(data);
    gif.LoadFromStream(s);
}

// Deterministic noise, so the LZW table fills up.
Bytes Noise(size_t n, int colours) {
    Bytes out(n);
    uint32_t x = 12345;
    for (auto& p : out) {
        // Unsigned overflow wraps, so the sequence is the same on each run. The upper bits are
        // used because the lowest bits of such a generator repeat after a few steps.
        x = x * 1103515245u + 12345u;
        p = uint8_t((x >> 16) % uint32_t(colours));
    }
    return out;
}

TPalette Ramp(int n) {
    TPalette p;
    // Green drops by one per entry, so up to 256 colours are all different and a wrong index shows
    // as a wrong colour. A larger n would take green below zero.
    for (int i = 0; i < n; ++i) p.push_back(RGB(i * 7 % 256, 255 - i, i * 13 % 256));
    return p;
}

GifPlan TwoColours() {
    GifPlan s;
    s.ScreenW = s.W = 5;
    s.ScreenH = s.H = 3;
    s.Global = {clRed, clBlue};
    s.Pixels = {0, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0};
    return s;
}

// Animations carry a control extension for the delay; its index field means nothing then.
GifPlan ControlWithoutTransparency() {
    GifPlan s = TwoColours();
    // Index 0 is used by many pixels here, so a decoder that ignored the cleared flag would
    // produce a mask and fail the round trip.
    s.Transparent = 0;
    s.TransparentFlag = false;
    return s;
}

GifPlan SixteenInterlacedLocal() {
    GifPlan s;
    s.ScreenW = s.W = 7;
    s.ScreenH = s.H = 11;  // every pass has rows
    // These two colours do not occur in Local, so a decoder that picked the global table could not
    // pass.
    s.Global = {clBlack, clWhite};
    s.Local = Ramp(16);
    s.Interlace = true;
    s.MinCodeSize = 4;
    // Row y holds (4y + 5x) mod 16, so neighbouring rows differ.
    for (int i = 0; i < 7 * 11; ++i) s.Pixels.push_back(uint8_t((i * 5 + i / 7) % 16));
    return s;
}

GifPlan FullTable(bool deferred) {
    GifPlan s;
    s.ScreenW = s.W = 120;
    s.ScreenH = s.H = 90;
    s.Global = Ramp(256);
    s.MinCodeSize = 8;
    // 8-bit pixels leave 4096 - 258 = 3838 free codes, which 10800 pixels of noise use up.
    s.Pixels = Noise(120 * 90, 256);
    s.Deferred = deferred;
    return s;
}

GifPlan LongRuns() {
    GifPlan s;
    s.ScreenW = s.W = 64;
    s.ScreenH = s.H = 64;
    s.Global = {clGreen, clYellow, clNavy, clSilver};
    s.Pixels.assign(64 * 64, 2);
    // The pixels begin 1, 2, 2, 2, which encodes as 1, 2, 7. Code 7 arrives while the decoder's
    // next free code is still 7, so this plan exercises the string that is just being built.
    for (int i = 0; i < 64; ++i) s.Pixels[size_t(i * 65)] = 1;
    return s;
}

struct RoundTrip {
    const char* Name;
    std::function<GifPlan()> Make;
};

// Google Test finds this by argument type and prints the name instead of the object's raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.Name; }

class GifRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(GifRoundTrip, DecodesEveryPixelWithItsColourTable) {
    const GifPlan s = GetParam().Make();
    const Bytes data = BuildGif(s).Data;
    const TPalette& table = s.Local.empty() ? s.Global : s.Local;
    auto want = [&](int x, int y) { return table[s.Pixels[size_t(y * s.W + x)]]; };

    // Qt's reader checks our encoder, so encoder and decoder cannot share a mistake.
    if (QImageReader::supportedImageFormats().contains("gif")) {
        const QImage ref = QImage::fromData(
            QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())), "GIF");
        ASSERT_FALSE(ref.isNull());
        // Mismatches are counted so that a bad decode gives one failure, not thousands.
        int wrong = 0;
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x) wrong += PixelToColor(ref.pixel(x, y)) != want(x, y);
        EXPECT_EQ(wrong, 0) << "Qt reads the fixture differently";
    }

    TGIFImage gif;
    Load(gif, data);
    ASSERT_EQ(gif.Width(), s.W);
    ASSERT_EQ(gif.Height(), s.H);
    // Holds because these plans fill the whole screen and use no transparent index; a new plan
    // must do the same.
    EXPECT_TRUE(gif.Mask.empty());
    EXPECT_EQ(gif.Image.PixelFormat, pf8bit);
    // The decoder returns the table as stored, padding included, so plans need 2, 4, 8 and so on
    // up to 256 colours to compare equal.
    EXPECT_EQ(gif.Image.Palette, table);
    int wrong = 0;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) wrong += gif.Image.Canvas()->Pixel(x, y) != want(x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gif, GifRoundTrip,
    ::testing::Values(RoundTrip{"TwoColours", TwoColours},
                      RoundTrip{"ControlWithoutTransparency", ControlWithoutTransparency},
                      RoundTrip{"SixteenInterlacedLocal", SixteenInterlacedLocal},
                      RoundTrip{"FullTableCleared", [] { return FullTable(false); }},
                      RoundTrip{"FullTableDeferredClear", [] { return FullTable(true); }},
                      RoundTrip{"LongRuns", LongRuns}),
    [](const auto& info) { return std::string(info.param.Name); });

// The image leaves a one-pixel border on a 6 by 5 screen, and index 0 is transparent, so white
// must not be drawn. Other tests rely on the width of 6 and the 30 mask bytes.
GifPlan TransparentOnScreen() {
    GifPlan s;
    s.ScreenW = 6;
    s.ScreenH = 5;
    s.Global = {clWhite, clRed, clLime, clBlue};
    s.Transparent = 0;
    s.Extras = true;
    s.Left = 1;
    s.Top = 1;
    s.W = 4;
    s.H = 3;
    s.Pixels = {1, 0, 2, 3, 0, 0, 3, 1, 2, 1, 0, 0};
    return s;
}

TEST(Gif, TransparentPixelsAndTheRestOfTheScreenKeepTheBackground) {
    const GifPlan s = TransparentOnScreen();
    TGIFImage gif;
    Load(gif, BuildGif(s).Data);
    ASSERT_EQ(gif.Width(), s.ScreenW);
    ASSERT_EQ(gif.Height(), s.ScreenH);
    ASSERT_EQ(gif.Mask.size(), size_t(s.ScreenW * s.ScreenH));

    // The target is larger than the picture and filled with a colour outside its table, so stray
    // or missing pixels can be told apart.
    TBitmap target(10, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) target.ScanLine(y)[x] = ColorToPixel(clAqua);
    target.Canvas()->Draw(2, 2, gif);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const int ix = x - 2 - s.Left, iy = y - 2 - s.Top;
            const bool inImage = ix >= 0 && iy >= 0 && ix < s.W && iy < s.H;
            // Points outside the image get index 0, which this plan makes transparent, so one rule
            // covers both reasons for keeping the background.
            const uint8_t index = inImage ? s.Pixels[size_t(iy * s.W + ix)] : 0;
            const TColor want = index != 0 ? s.Global[index] : clAqua;
            EXPECT_EQ(target.Canvas()->Pixel(x, y), want) << x << "," << y;
            if (x >= 2 && y >= 2 && x < 2 + s.ScreenW && y < 2 + s.ScreenH) {
                EXPECT_EQ(gif.Mask[size_t((y - 2) * s.ScreenW + x - 2)], index != 0 ? 1 : 0);
            }
        }
}

TEST(Gif, OneByOneTransparentPixelFromAnotherEncoder) {
    const Bytes data = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    TGIFImage gif;
    Load(gif, data);
    EXPECT_EQ(gif.Width(), 1);
    EXPECT_EQ(gif.Height(), 1);
    // The image fills its screen, so the mask exists only because the pixel is transparent.
    EXPECT_EQ(gif.Mask, Bytes{0});
    EXPECT_EQ(gif.Image.Palette, (TPalette{clWhite, clBlack}));
}

TEST(Gif, PositionIsLeftAfterTheTrailerPastLaterFrames) {
    BuiltGif g = BuildGif(TransparentOnScreen());
    // A second frame before the trailer.
    g.Data.insert(g.Data.end() - 1, g.Data.begin() + long(g.ImageAt), g.Data.begin() + long(g.ImageEnd));
    Bytes file = {'x', 'y', 'z'};
    file.insert(file.end(), g.Data.begin(), g.Data.end());
    // Taken before the tail is added: loading starts at position 3 and must stop here, not at the
    // end of the stream.
    const size_t gifEnd = file.size();
    file.insert(file.end(), {'t', 'a', 'i', 'l'});
    TMemoryStream s(file);
    s.SetPosition(3);
    TGIFImage gif;
    gif.LoadFromStream(s);
    EXPECT_EQ(s.Position(), int64_t(gifEnd));

    // Without a trailer it stops at the first byte that starts no block.
    Bytes cut(g.Data.begin(), g.Data.begin() + long(g.ImageEnd));
    // '!' is 0x21, which opens an extension, but nothing follows. EndOfGif runs out of bytes
    // inside that block and falls back to the end of the last whole one, the image.
    cut.push_back('!');
    TMemoryStream t(cut);
    gif.LoadFromStream(t);
    EXPECT_EQ(t.Position(), int64_t(g.ImageEnd));
}

TEST(Gif, EveryTruncationOfTheFirstImageThrows) {
    const BuiltGif g = BuildGif(TransparentOnScreen());
    TGIFImage gif;
    // Loading the whole file first shows that the exceptions below come from the cuts.
    Load(gif, g.Data);
    for (size_t n = 0; n < g.ImageEnd; ++n) {
        TGIFImage cut;
        EXPECT_THROW(Load(cut, Bytes(g.Data.begin(), g.Data.begin() + long(n))), EInvalidGraphic) << n;
    }
    // The trailer alone may be missing.
    Load(gif, Bytes(g.Data.begin(), g.Data.begin() + long(g.ImageEnd)));
    EXPECT_EQ(gif.Width(), 6);
}

// Between them the two plans contain extensions, a transparent index, interlacing and a local
// table, so the flips reach those branches too.
TEST(Gif, EveryByteFlipDecodesOrThrows) {
    for (const GifPlan& s : {TransparentOnScreen(), SixteenInterlacedLocal()})
        LoadEveryByteFlip<TGIFImage>(BuildGif(s).Data);
}

// Plan changes the description before the file is built; Patch edits the finished bytes, using the
// offsets. Either may be null and is then skipped.
struct Damage {
    const char* Name;
    std::function<void(GifPlan&)> Plan;
    std::function<void(Bytes&, const BuiltGif&)> Patch;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.Name; }

class GifDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(GifDamage, Throws) {
    GifPlan s = TwoColours();
    if (GetParam().Plan) GetParam().Plan(s);
    BuiltGif g = BuildGif(s);
    // Both arguments refer to the same object, so a patch that resizes the bytes must read its
    // offsets with that in mind.
    if (GetParam().Patch) GetParam().Patch(g.Data, g);
    TGIFImage gif;
    // A failed load leaves the picture as it was.
    Load(gif, BuildGif(TransparentOnScreen()).Data);
    try {
        Load(gif, g.Data);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(std::string(e.what()).rfind("GIF error: ", 0), 0u) << e.what();
    }
    // These are the values of the picture loaded first. The decoder assigns Image and Mask only
    // after its checks, so a failure must not leave the 5 by 3 size or an empty mask.
    EXPECT_EQ(gif.Width(), 6);
    EXPECT_EQ(gif.Mask.size(), 30u);
}

// Clear (4) then a code past the next free one (7), in 3-bit codes.
const Bytes kCodeBeyondTable = {0x04 | (7 << 3), 0x00};
// Clear then the next free code (6) with no string before it.
const Bytes kNextCodeFirst = {0x04 | (6 << 3), 0x00};

// Most cases alter one property of TwoColours. For example, index 3 fits a 2-bit pixel but not the
// two-entry table, and Left = 1 gives 1 + 5 > 5 columns.
INSTANTIATE_TEST_SUITE_P(
    Gif, GifDamage,
    ::testing::Values(
        Damage{"NotAGif", nullptr, [](Bytes& b, const BuiltGif&) { b[0] = 'B'; }},
        Damage{"UnknownVersion", nullptr, [](Bytes& b, const BuiltGif&) { b[4] = '8'; }},
        Damage{"Empty", nullptr, [](Bytes& b, const BuiltGif&) { b.clear(); }},
        Damage{"NoColourTable", [](GifPlan& s) { s.Global.clear(); }, nullptr},
        Damage{"IndexBeyondTable", [](GifPlan& s) { s.Pixels[4] = 3; }, nullptr},
        Damage{"CodeBeyondTable", [](GifPlan& s) { s.RawLzw = kCodeBeyondTable; }, nullptr},
        Damage{"NextCodeFirst", [](GifPlan& s) { s.RawLzw = kNextCodeFirst; }, nullptr},
        Damage{"TooFewPixels",
               [](GifPlan& s) { s.RawLzw = LzwEncode(Bytes(s.Pixels.begin(), s.Pixels.end() - 3), 2, true); },
               nullptr},
        Damage{"CodeSizeOne", [](GifPlan& s) { s.MinCodeSize = 1; }, nullptr},
        Damage{"CodeSizeNine", [](GifPlan& s) { s.MinCodeSize = 9; }, nullptr},
        Damage{"BlockPastTheEnd", nullptr, [](Bytes& b, const BuiltGif& g) { b[g.LzwAt] = 200; }},
        Damage{"OutsideTheScreen", [](GifPlan& s) { s.Left = 1; }, nullptr},
        Damage{"BelowTheScreen", [](GifPlan& s) { s.ScreenH = 2; }, nullptr},
        Damage{"EmptyImage",
               [](GifPlan& s) {
                   // The pixels are cleared along with the size, so the LZW data is still well
                   // formed and the zero size is what raises.
                   s.W = s.H = 0;
                   s.Pixels.clear();
               },
               nullptr},
        Damage{"ScreenBeyondMaxPixels", [](GifPlan& s) { s.ScreenW = s.ScreenH = 65535; }, nullptr},
        Damage{"NoImage", nullptr, [](Bytes& b, const BuiltGif& g) { b[g.ImageAt] = 0x3B; }},
        Damage{"UnknownBlock", nullptr, [](Bytes& b, const BuiltGif& g) { b[g.ImageAt] = 0x55; }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
