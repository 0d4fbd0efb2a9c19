/*
 * Round-trips a small picture of flat colour blocks: libjpeg compresses it in memory and
 * TJPEGImage decodes it, so the expected pixels are computed rather than kept in sample files.
 * BlockColour is the shared reference, drawn from by the encoder and compared against after
 * decoding. The same encoded bytes, edited by small helpers, also serve as damaged input: cut
 * short, flipped, given patched headers or extra scans. Good files must come back within a colour
 * tolerance. Refused ones must raise EInvalidGraphic and leave the image object as it was.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "DecoderTesting.h"
#include "Picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class Kind { Rgb, Gray, CmykAdobe, YcckAdobe, CmykPlain };

// One encoder setup, used as a test parameter. Name also becomes the suffix of the generated
// test's name, so it must be unique within its suite and hold just letters, digits or underscores.
struct Encoding {
    const char* Name;
    Kind Colours;
    bool Progressive;
};

constexpr int kW = 44, kH = 28;  // partial blocks on the right and at the bottom

// Flat blocks on a 16-pixel grid, so subsampled chroma stays flat inside each block.
TColor BlockColour(int x, int y, Kind kind) {
    static const TColor colours[] = {clRed, clLime, clBlue, clWhite, clBlack, clYellow, clPurple, clTeal};
    // The factor 3 moves the sequence on by one row of blocks. In a 44 x 28 picture x / 16 is 0 to
    // 2 and y / 16 is 0 or 1, so the six blocks take indices 0 to 5 and no two share a colour.
    const TColor c = colours[(x / 16 + 3 * (y / 16)) % 8];
    if (kind != Kind::Gray) return c;
    // Green counts double: red gives 255 / 4 = 63, white gives 1020 / 4 = 255. The three channels
    // are equal, so the encoder can store the first one as its single component.
    const int g = (GetRValue(c) + 2 * GetGValue(c) + GetBValue(c)) / 4;
    return RGB(g, g, g);
}

// Compresses the block picture with libjpeg itself.
Bytes EncodeJpeg(const Encoding& e, int width = kW, int height = kH) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The standard error manager ends the process on a fatal error, so this helper is meant for
    // valid settings only.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows this buffer itself; out and size have their final values only
    // after jpeg_finish_compress.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    const bool cmyk =
        e.Colours == Kind::CmykAdobe || e.Colours == Kind::YcckAdobe || e.Colours == Kind::CmykPlain;
    c.input_components = cmyk ? 4 : e.Colours == Kind::Gray ? 1 : 3;
    c.in_color_space = cmyk ? JCS_CMYK : e.Colours == Kind::Gray ? JCS_GRAYSCALE : JCS_RGB;
    // Needs in_color_space to be set already and overwrites the other settings, so the colour
    // space, marker, quality and sampling choices below have to follow it.
    jpeg_set_defaults(&c);
    if (e.Colours == Kind::YcckAdobe) jpeg_set_colorspace(&c, JCS_YCCK);
    // The defaults for CMYK turn this marker on. Without it the decoder takes the inks as stored
    // plainly, which is the other branch of its CMYK conversion.
    if (e.Colours == Kind::CmykPlain) c.write_Adobe_marker = FALSE;
    jpeg_set_quality(&c, 95, TRUE);
    // No chroma subsampling: the decoder's smooth upsampling would blur the block edges.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    // Builds the scan script from the component count and colour space, so it comes after those
    // are settled and before compression starts.
    if (e.Progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(width * c.input_components));
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            const TColor col = BlockColour(x, y, e.Colours);
            const int rgb[3] = {GetRValue(col), GetGValue(col), GetBValue(col)};
            JSAMPLE* p = row.data() + x * c.input_components;
            if (e.Colours == Kind::Gray) {
                p[0] = JSAMPLE(rgb[0]);
            } else if (!cmyk) {
                for (int i = 0; i < 3; ++i) p[i] = JSAMPLE(rgb[i]);
            } else {
                // Inks without black; Adobe's files store them inverted.
                const bool inverted = e.Colours != Kind::CmykPlain;
                // Red (255, 0, 0) is stored as 255, 0, 0 when inverted and as 0, 255, 255 when
                // plain; with no black ink both decode to red again.
                for (int i = 0; i < 3; ++i) p[i] = JSAMPLE(inverted ? rgb[i] : 255 - rgb[i]);
                p[3] = JSAMPLE(inverted ? 255 : 0);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes data(out, out + size);
    jpeg_destroy_compress(&c);
    // Destroying the compressor does not release the memory destination's buffer; it is freed
    // here, once its bytes are copied.
    std::free(out);
    return data;
}

void PrintTo(const Encoding& c, std::ostream* os) { *os << c.Name; }

const Encoding kBaseline{"Baseline", Kind::Rgb, false};
const Encoding kProgressive{"Progressive", Kind::Rgb, true};

void Load(TJPEGImage& jpeg, const Bytes& data) {
    TMemoryStream s(data);
    jpeg.LoadFromStream(s);
}

// Where a marker (0xFF, code) starts; the whole file when absent.
size_t FindMarker(const Bytes& b, uint8_t code) {
    // Finds the first match from the start of the file. Writing the bound as i + 1 keeps it valid
    // for an empty vector, where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == code) return i;
    return b.size();
}

class JpegDecode : public ::testing::TestWithParam<Encoding> {};

TEST_P(JpegDecode, BlocksComeBackWithinTolerance) {
    const Encoding& e = GetParam();
    TJPEGImage jpeg;
    Load(jpeg, EncodeJpeg(e));
    ASSERT_EQ(jpeg.Width(), kW);
    ASSERT_EQ(jpeg.Height(), kH);
    EXPECT_EQ(jpeg.Image.PixelFormat, pf24bit);
    EXPECT_TRUE(jpeg.Mask.empty());
    EXPECT_TRUE(jpeg.Image.Palette.empty());
    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = jpeg.Image.ScanLine(y)[x];
            // The decoder writes straight into 0xFFRRGGBB pixels, so a wrong byte order or a
            // missing alpha fill shows up here.
            EXPECT_EQ(p >> 24, 0xFFu);
            const TColor got = PixelToColor(p), want = BlockColour(x, y, e.Colours);
            worst = std::max({worst, std::abs(GetRValue(got) - GetRValue(want)),
                              std::abs(GetGValue(got) - GetGValue(want)),
                              std::abs(GetBValue(got) - GetBValue(want))});
        }
    // JPEG is lossy even at quality 95, so the largest channel difference over the whole picture
    // is bounded instead of asking for equal pixels.
    EXPECT_LE(worst, 8);
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegDecode,
                         ::testing::Values(kBaseline, kProgressive, Encoding{"Gray", Kind::Gray, false},
                                           Encoding{"GrayProgressive", Kind::Gray, true},
                                           Encoding{"CmykAdobe", Kind::CmykAdobe, false},
                                           Encoding{"YcckAdobe", Kind::YcckAdobe, false},
                                           Encoding{"CmykWithoutAdobeMarker", Kind::CmykPlain, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Jpeg, PositionIsLeftAfterTheEndMarker) {
    const Bytes jpeg = EncodeJpeg(kBaseline);
    Bytes file = {'h', 'e', 'a', 'd'};
    file.insert(file.end(), jpeg.begin(), jpeg.end());
    file.insert(file.end(), {'n', 'e', 'x', 't'});
    TMemoryStream s(file);
    // Loading starts at Position, not at the start of the stream. The decoder is handed the
    // trailing bytes too, so the end must come from what libjpeg consumed: 4 + jpeg.size(), not
    // the stream's size.
    s.SetPosition(4);
    TJPEGImage image;
    image.LoadFromStream(s);
    EXPECT_EQ(s.Position(), int64_t(4 + jpeg.size()));
    EXPECT_EQ(image.Width(), kW);
}

TEST(Jpeg, EveryTruncationThrowsAndLeavesThePicture) {
    for (const Encoding& e : {kBaseline, kProgressive}) {
        const Bytes data = EncodeJpeg(e);
        TJPEGImage jpeg;
        Load(jpeg, data);
        // Runs from n = 0, the empty input, to data.size() - 1, where just the last byte of the
        // end marker is gone. The same object is reused, so the width checked afterwards is that
        // of the first, complete load.
        for (size_t n = 0; n < data.size(); ++n) {
            TMemoryStream s(Bytes(data.begin(), data.begin() + long(n)));
            EXPECT_THROW(jpeg.LoadFromStream(s), EInvalidGraphic) << e.Name << " " << n;
            EXPECT_EQ(s.Position(), 0);
        }
        EXPECT_EQ(jpeg.Width(), kW);
    }
}

TEST(Jpeg, EveryByteFlipDecodesOrThrows) {
    for (const Encoding& e : {kBaseline, kProgressive}) LoadEveryByteFlip<TJPEGImage>(EncodeJpeg(e));
}

// A progressive file with its last scan repeated before the end marker.
Bytes WithRepeatedLastScan(const Bytes& data, int repeats) {
    // Keeps the last start-of-scan marker. Entropy-coded data puts a zero after each 0xFF byte, so
    // the pair 0xFF 0xDA cannot turn up inside it.
    size_t last = data.size();
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xDA) last = i;
    // The encoder's output ends with the two-byte end marker; it is left out of the copies and
    // added back once at the end.
    const size_t eoi = data.size() - 2;
    Bytes file(data.begin(), data.begin() + long(eoi));
    for (int i = 0; i < repeats; ++i) file.insert(file.end(), data.begin() + long(last), data.begin() + long(eoi));
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

TEST(Jpeg, ProgressiveScansAreBoundedByTheirWholeWork) {
    // Each scan costs the whole picture again: a large picture may have fewer scans than a small one.
    const Encoding gray{"GrayProgressive", Kind::Gray, true};
    const Bytes small = EncodeJpeg(gray, 64, 64), large = EncodeJpeg(gray, 2048, 2048);
    // A 2048 x 2048 picture has 2^22 pixels, so the limit of 2^29 pixels over all scans allows 128
    // of them: 20 repeats pass and 300 do not, though 300 is below the scan limit of 1000. At 64 x
    // 64, 900 repeats stay under both limits.
    struct Case {
        const char* Name;
        const Bytes& File;
        int Repeats;
        bool Loads;
    } cases[] = {{"900 scans of 64 x 64", small, 900, true},
                 {"20 scans of 2048 x 2048", large, 20, true},
                 {"300 scans of 2048 x 2048", large, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJPEGImage jpeg;
        if (c.Loads) {
            Load(jpeg, WithRepeatedLastScan(c.File, c.Repeats));
            EXPECT_GT(jpeg.Width(), 0);
        } else {
            try {
                Load(jpeg, WithRepeatedLastScan(c.File, c.Repeats));
                ADD_FAILURE() << "no exception";
            } catch (const EInvalidGraphic& e) {
                EXPECT_NE(std::string(e.what()).find("too many scans"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(Jpeg, EndlessProgressiveScansAreRefused) {
    // At 44 x 28 pixels, 1200 scans come to about 1.5 million pixels, far below the pixel limit,
    // so here it is the scan count that refuses the file.
    const Bytes file = WithRepeatedLastScan(EncodeJpeg(kProgressive), 1200);
    TJPEGImage jpeg;
    try {
        Load(jpeg, file);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("too many scans"), std::string::npos) << e.what();
    }
}

struct Corruption {
    const char* Name;
    std::function<void(Bytes&)> Apply;
    const char* Message;  // part of the message
};

void PrintTo(const Corruption& c, std::ostream* os) { *os << c.Name; }

class JpegCorrupt : public ::testing::TestWithParam<Corruption> {};

TEST_P(JpegCorrupt, Throws) {
    Bytes data = EncodeJpeg(kBaseline);
    GetParam().Apply(data);
    TJPEGImage jpeg;
    try {
        Load(jpeg, data);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("JPEG error: ", 0), 0u) << m;
        EXPECT_NE(m.find(GetParam().Message), std::string::npos) << m;
    }
    // The object starts empty, so this shows that a failed load stores no partly decoded picture.
    EXPECT_TRUE(jpeg.Empty());
}

// The frame header's height and width sit 5 and 7 bytes after its marker.
void SetSize(Bytes& b, int w, int h) {
    // JPEG stores these numbers high byte first: 60000 is 0xEA60 and is written as 0xEA, 0x60. The
    // marker looked for is the baseline one, so this does not suit a progressive file.
    const size_t sof = FindMarker(b, 0xC0);
    b[sof + 5] = uint8_t(h >> 8);
    b[sof + 6] = uint8_t(h);
    b[sof + 7] = uint8_t(w >> 8);
    b[sof + 8] = uint8_t(w);
}

INSTANTIATE_TEST_SUITE_P(
    Jpeg, JpegCorrupt,
    ::testing::Values(Corruption{"NotAJpeg", [](Bytes& b) { b[0] = 'B'; }, "Not a JPEG file"},
                      // An end marker in the middle of the entropy-coded data.
                      Corruption{"MarkerInsideTheScan",
                                 [](Bytes& b) {
                                     // The scan header of a three-component picture takes 14 bytes
                                     // with its marker, so offset 30 already lies in the coded
                                     // data.
                                     const size_t sos = FindMarker(b, 0xDA);
                                     b[sos + 30] = 0xFF;
                                     b[sos + 31] = 0xD9;
                                 },
                                 "Corrupt JPEG data"},
                      Corruption{"NoComponents", [](Bytes& b) { b[FindMarker(b, 0xC0) + 9] = 0; }, ""},
                      Corruption{"BadHuffmanTable",
                                 [](Bytes& b) {
                                     const size_t dht = FindMarker(b, 0xC4);
                                     std::memset(b.data() + dht + 5, 0xFF, 16);  // code counts far past 256
                                 },
                                 ""},
                      // Refused from the header, before libjpeg or we allocate for it.
                      Corruption{"SizeBeyondMaxPixels", [](Bytes& b) { SetSize(b, 60000, 60000); },
                                 "image too large"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
