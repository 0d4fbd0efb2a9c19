// The question pictures' writers, checked by decoding what they write with our own decoders.
#include <gtest/gtest.h>

#include <random>

#include "Encoders.h"
#include "Picture.h"
#include "Products.h"

namespace {

int DifferentPixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += (a.ScanLine(y)[x] & 0xFFFFFF) != (b.ScanLine(y)[x] & 0xFFFFFF);
    return n;
}

// Every product recorded as a metafile plays back to exactly the pixels the canvas draws, and
// survives GIF and BMP unchanged.
TEST(QuestionPictures, EveryWriterGivesBackTheCanvasPixels) {
    for (const TProduct& p : Products()) {
        SCOPED_TRACE(p.File);
        TBitmap drawn(p.Width, p.Height);
        TCanvasSketch canvas(*drawn.Canvas());
        p.Draw(canvas, p.Width, p.Height);

        TEmfSketch emf(p.Width, p.Height);
        p.Draw(emf, p.Width, p.Height);
        TMemoryStream emfBytes(emf.Finish());
        TMetafile mf;
        mf.LoadFromStream(emfBytes);
        ASSERT_EQ(mf.Width(), p.Width);
        ASSERT_EQ(mf.Height(), p.Height);
        TBitmap played(p.Width, p.Height);
        mf.Draw(*played.Canvas(), Rect(0, 0, p.Width, p.Height));
        EXPECT_EQ(DifferentPixels(drawn, played), 0);

        TMemoryStream gifBytes(EncodeGif(drawn));
        TGIFImage gif;
        gif.LoadFromStream(gifBytes);
        EXPECT_EQ(DifferentPixels(drawn, gif.Image), 0);

        TMemoryStream bmpBytes(EncodeBmp(drawn));
        TBitmap bmp;
        bmp.LoadFromStream(bmpBytes);
        EXPECT_EQ(DifferentPixels(drawn, bmp), 0);
    }
}

// Random pixels fill the LZW table again and again, so its resets and every code width are used.
TEST(QuestionPictures, GifOfRandomPixelsComesBackExactly) {
    std::mt19937 rng(7);
    struct Case {
        int W, H, Colours;
    };
    for (Case c : {Case{1, 1, 1}, Case{3, 2, 2}, Case{64, 48, 5}, Case{200, 150, 256}, Case{97, 311, 16}}) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + ", " + std::to_string(c.Colours));
        TBitmap b(c.W, c.H);
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) b.ScanLine(y)[x] = ColorToPixel(RGB(int(rng() % uint32_t(c.Colours)), 7, 9));
        TMemoryStream s(EncodeGif(b));
        TGIFImage gif;
        gif.LoadFromStream(s);
        EXPECT_EQ(DifferentPixels(b, gif.Image), 0);
    }
    TBitmap tooMany(300, 1);
    for (int x = 0; x < 300; ++x) tooMany.ScanLine(0)[x] = ColorToPixel(RGB(x % 256, x / 256, 0));
    EXPECT_THROW(EncodeGif(tooMany), Exception);
}

}  // namespace
