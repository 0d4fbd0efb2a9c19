// The page pictures, checked through our own decoders and against the files the build laid out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "PagePictures.h"
#include "Picture.h"

namespace {

using pagepics::PagePictures;
using pagepics::TPagePicture;

int DifferentPixels(const TBitmap& a, const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += (a.ScanLine(y)[x] & 0xFFFFFF) != (b.ScanLine(y)[x] & 0xFFFFFF);
    return n;
}

// The mean difference per channel, 0..255.
double MeanError(const TBitmap& a, const TBitmap& b) {
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.ScanLine(y)[x], q = b.ScanLine(y)[x];
            for (int shift : {0, 8, 16}) sum += std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF));
        }
    return sum / (3.0 * a.Width() * a.Height());
}

// Each picture: the format its extension names, at its listed size, the same bytes on every run and
// in the data folder; the lossless formats give back the drawn pixels exactly, JPEG nearly.
TEST(PagePictures, FilesAreTheDrawingInTheirFormatAndSize) {
    const struct {
        const char* Ext;
        const char* Magic;
    } magics[] = {{".bmp", "BM"}, {".jpg", "\xFF\xD8\xFF"}, {".gif", "GIF89a"}};
    for (const TPagePicture& p : PagePictures()) {
        SCOPED_TRACE(p.File);
        const std::vector<uint8_t> bytes = pagepics::EncodePicture(p);
        EXPECT_EQ(bytes, pagepics::EncodePicture(p)) << "drawn the same every time";
        const std::string ext = ExtractFileExt(p.File);
        bool known = false;
        for (auto m : magics)
            if (ext == m.Ext) {
                known = true;
                ASSERT_GE(bytes.size(), std::strlen(m.Magic));
                EXPECT_EQ(std::memcmp(bytes.data(), m.Magic, std::strlen(m.Magic)), 0);
            }
        EXPECT_TRUE(known) << "a format the pages' viewer and the picture window both read";

        TPicture picture;
        TMemoryStream s(bytes);
        picture.LoadFromStream(s, GraphicKindForExtension(ext));
        ASSERT_EQ(picture.Graphic()->Width(), p.Width);
        ASSERT_EQ(picture.Graphic()->Height(), p.Height);
        TBitmap drawn, decoded;
        pagepics::DrawPicture(p, drawn);
        picture.Graphic()->AssignTo(decoded);
        if (ext == ".jpg")
            EXPECT_LT(MeanError(drawn, decoded), 4.0);
        else
            EXPECT_EQ(DifferentPixels(drawn, decoded), 0);

        std::set<uint32_t> colours;
        for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x) colours.insert(drawn.ScanLine(y)[x] & 0xFFFFFF);
        EXPECT_GE(colours.size(), 8u) << "something is drawn";

        EXPECT_EQ(ReadFileBytes(std::string(TARNWICK_DATA_DIR) + "images/" + p.File), bytes)
            << "the build's copy is the current drawing";
    }
}

}  // namespace
