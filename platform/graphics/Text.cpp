// Text on the canvas: glyphs rendered once by Qt without antialiasing, cached as masks, then blitted.
// Characters advance by their own widths with no kerning, so TextWidth is the sum of the advances.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "Graphics.h"
#include "QtBridge.h"

namespace {

// Matches without regard to case. Names outside these groups go to Qt as written, leaving any
// substitution to its font matching.
QString FamilyFor(const std::string& name) {
    std::string n = LowerCase(name);
    if (n.empty() || n == "arial" || n == "ms sans serif" || n == "helvetica" || n == "tahoma" ||
        n == "verdana" || n == "default")
        return QStringLiteral("Liberation Sans");
    if (n == "courier new" || n == "courier") return QStringLiteral("Liberation Mono");
    if (n == "times new roman" || n == "times") return QStringLiteral("Liberation Serif");
    return QString::fromStdString(name);
}

// One character's cached picture. Mask holds W * H bytes, row by row, 1 where ink goes; a
// character without ink has W and H of 0 but still an Advance.
struct Glyph {
    int Advance = 0;
    int Left = 0, Top = 0;  // of the mask, relative to the cell's top left
    int W = 0, H = 0;
    std::vector<uint8_t> Mask;
};

class FontFace {
public:
    // cell > 0 asks for exactly that cell height; the baseline moves with it.
    FontFace(const QFont& f, int cell) : Font(f), Metrics(f) {
        M.Descent = Metrics.descent();
        // Descent stays the font's own and Ascent takes the rest: cell 16 with descent 3 gives
        // ascent 13. Ascent is at least 1, so a cell no taller than the descent comes out as
        // descent + 1.
        M.Ascent = cell > 0 ? std::max(1, cell - M.Descent) : Metrics.ascent();
        M.Height = M.Ascent + M.Descent;
        M.InternalLeading = M.Height - Font.pixelSize();
    }
    // Renders on first use. The returned reference stays valid as more glyphs are added, because
    // unordered_map keeps its elements in place when it rehashes.
    const Glyph& Get(char32_t ch) {
        auto it = Glyphs.find(ch);
        if (it != Glyphs.end()) return it->second;
        return Glyphs.emplace(ch, Render(ch)).first->second;
    }
    TTextMetrics M;

private:
    Glyph Render(char32_t ch) {
        Glyph g;
        QString s = QString::fromUcs4(&ch, 1);
        g.Advance = Metrics.horizontalAdvance(s);
        // Room for overhangs of italics and accents.
        int pad = M.Height;
        // The margin is a full cell height on each side, so the cell's top left sits at (pad, pad)
        // in the image.
        int iw = g.Advance + 2 * pad, ih = M.Height + 2 * pad;
        QImage img(iw, ih, QImage::Format_Grayscale8);
        img.fill(0);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter p(&img);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setFont(Font);
            p.setPen(Qt::white);
            p.drawText(pad, pad + M.Ascent, s);
        }
        // Starts as an inverted box, so the first inked pixel sets all four edges and an untouched
        // x1 of -1 means no ink was found.
        int x0 = iw, y0 = ih, x1 = -1, y1 = -1;
        for (int y = 0; y < ih; ++y) {
            const uchar* row = img.constScanLine(y);
            for (int x = 0; x < iw; ++x)
                if (row[x] >= 128) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        // Nothing drawn, as for a space in a plain font: the advance is kept and the mask stays
        // empty.
        if (x1 < 0) return g;
        // Turns image coordinates into cell coordinates. With pad 16, ink starting at column 15
        // gives Left -1, an overhang to the left of the pen.
        g.Left = x0 - pad;
        g.Top = y0 - pad;
        g.W = x1 - x0 + 1;
        g.H = y1 - y0 + 1;
        g.Mask.resize(size_t(g.W) * size_t(g.H));
        for (int y = 0; y < g.H; ++y) {
            const uchar* row = img.constScanLine(y0 + y);
            for (int x = 0; x < g.W; ++x) g.Mask[size_t(y * g.W + x)] = row[x0 + x] >= 128;
        }
        return g;
    }

    QFont Font;
    QFontMetrics Metrics;
    std::unordered_map<char32_t, Glyph> Glyphs;
};

// Holds every input that FaceFor uses to build a face. A new setting that affects rendering must
// be added here and to the comparison, or differing fonts would share one cached face.
struct FaceKey {
    std::string Name;
    int Height;
    int PixelsPerInch;
    int Style;
    bool operator<(const FaceKey& o) const {
        return std::tie(Name, Height, PixelsPerInch, Style) < std::tie(o.Name, o.Height, o.PixelsPerInch, o.Style);
    }
};

QFont MakeQFont(const std::string& name, int pixelSize, int style) {
    QFont f(FamilyFor(name));
    // Qt rejects pixel sizes below 1.
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    // Kerning would make widths depend on neighbours, which glyphs cached one at a time can't
    // reflect.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return f;
}

// The sign of h picks its meaning: -13 is a character size of 13 pixels, 0 is 8 points at the
// given ppi (8 * 96 / 72, about 10.7, at 96), and a positive value is a cell height.
int PixelSizeFor(const std::string& name, int h, TFontStyles style, int ppi) {
    if (h < 0) return -h;
    if (h == 0) return MulDiv(8, ppi, 72);
    // A positive height is the cell: scale the character size by the face's cell-to-size ratio.
    QFontMetricsF probe(MakeQFont(name, 200, style));
    // Measuring at 200 pixels keeps rounding small. If ascent and descent add up to 230, the ratio
    // is 1.15 and a cell of 23 gives size 20.
    double ratio = (probe.ascent() + probe.descent()) / 200.0;
    return std::max(1, Round(h / ratio));
}

FontFace& FaceFor(const TFont& font) {
    // Faces stay for the life of the program, and each sits behind its own pointer, so returned
    // references hold as the map grows.
    static std::map<FaceKey, std::unique_ptr<FontFace>> faces;
    FaceKey key{font.Name, font.Height(), font.PixelsPerInch, font.Style};
    auto it = faces.find(key);
    if (it != faces.end()) return *it->second;
    int h = font.Height();
    int pixelSize = PixelSizeFor(font.Name, h, font.Style, font.PixelsPerInch);
    // Only a positive height fixes the cell; otherwise 0 is passed and the face keeps its natural
    // ascent.
    auto face = std::make_unique<FontFace>(MakeQFont(font.Name, pixelSize, font.Style), std::max(h, 0));
    return *faces.emplace(key, std::move(face)).first->second;
}

template <class Fn>
void ForEachChar(const std::string& text, Fn fn) {
    // Decodes to whole code points, so a character outside the 16-bit range reaches fn once and
    // not as two surrogate halves.
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    for (char32_t ch : s.toUcs4()) fn(ch);
}

}  // namespace

int TCanvas::TextWidth(const std::string& text) {
    FontFace& face = FaceFor(Font);
    int w = 0;
    ForEachChar(text, [&](char32_t ch) { w += face.Get(ch).Advance; });
    return w;
}

int TCanvas::TextHeight(const std::string&) { return FaceFor(Font).M.Height; }

TTextMetrics TCanvas::TextMetrics() { return FaceFor(Font).M; }

namespace {
void DrawText(TCanvas& c, TRect clip, int x, int y, const std::string& text, bool fillClip) {
    TBitmap& bmp = *c.Target();
    TRect bounds = c.ClipRect();
    // The caller's rectangle is cut to the canvas clip, which keeps the row writes below within
    // it; with no overlap nothing is drawn.
    if (!IntersectRect(clip, clip, bounds)) return;
    FontFace& face = FaceFor(c.Font);
    bool opaque = c.Brush.Style != bsClear;
    if (opaque) {
        // TextRect fills its whole clipped rectangle, TextOut just the cell of the text. The fill
        // is done once before any glyph, since filling per character would erase the overhang of
        // the one before.
        TRect cell = fillClip ? clip : Rect(x, y, x + c.TextWidth(text), y + face.M.Height);
        TRect r;
        if (IntersectRect(r, cell, clip)) {
            uint32_t bg = ColorToPixel(c.Brush.Color());
            for (int yy = r.Top; yy < r.Bottom; ++yy) std::fill_n(bmp.ScanLine(yy) + r.Left, r.Width(), bg);
        }
    }
    uint32_t fg = ColorToPixel(c.Font.Color);
    int pen = x;
    ForEachChar(text, [&](char32_t ch) {
        const Glyph& g = face.Get(ch);
        int gx = pen + g.Left, gy = y + g.Top;
        int x0 = std::max(gx, clip.Left), x1 = std::min(gx + g.W, clip.Right);
        int y0 = std::max(gy, clip.Top), y1 = std::min(gy + g.H, clip.Bottom);
        for (int yy = y0; yy < y1; ++yy) {
            uint32_t* row = bmp.ScanLine(yy);
            // Shifted back by gx so that the canvas column indexes the mask directly: with gx 10,
            // xx 12 reads mask column 2.
            const uint8_t* m = g.Mask.data() + size_t(yy - gy) * size_t(g.W) - gx;
            for (int xx = x0; xx < x1; ++xx)
                if (m[xx]) row[xx] = fg;
        }
        pen += g.Advance;
    });
}
}  // namespace

void TCanvas::TextOut(int x, int y, const std::string& text) {
    DrawText(*this, ClipRect(), x, y, text, false);
    // The pen moves by the full text width even if clipping hid some or all of it; TextRect leaves
    // it alone.
    FPenPos = TPoint{x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    DrawText(*this, r, x, y, text, true);
}

QFont QFontFor(const std::string& name, int height, TFontStyles style, int pixelsPerInch) {
    return MakeQFont(name, PixelSizeFor(name, height, style, pixelsPerInch), style);
}

// Wraps the bitmap's pixels without copying, so the bitmap must outlive the image and keep its
// buffer meanwhile.
QImage ImageView(const TBitmap& b) {
    return QImage(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(), b.Width() * 4,
                  QImage::Format_RGB32);
}

void BitmapFromImage(const QImage& img, TBitmap& out) {
    // This format keeps colours unmultiplied by alpha, as the blend below expects.
    QImage rgb = img.convertToFormat(QImage::Format_ARGB32);
    out.SetSize(0, 0);
    out.SetSize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint32_t* o = out.ScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            QRgb p = in[x];
            int a = qAlpha(p);
            // Blends over white, with 127 added to round to nearest. Black at alpha 128 gives (0 +
            // 32385 + 127) / 255 = 127; alpha 0 gives 255 and alpha 255 the colour itself.
            auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            o[x] = 0xFF000000u | (uint32_t(mix(qRed(p))) << 16) | (uint32_t(mix(qGreen(p))) << 8) | uint32_t(mix(qBlue(p)));
        }
    }
}

// Cuts one cell from a strip of count equal cells side by side: width 48 and count 3 make index 1
// columns 16 to 31. An empty bitmap or a count below 1 yields a null image.
QImage TransparentImage(const TBitmap& b, int index, int count) {
    if (b.Width() == 0 || count <= 0) return QImage();
    int w = b.Width() / count;
    // The copy detaches the pixels from the bitmap, so clearing them below leaves the source
    // untouched.
    QImage img = ImageView(b).copy(index * w, 0, w, b.Height()).convertToFormat(QImage::Format_ARGB32);
    // The top byte is masked off on both sides, so only the colour decides the match.
    uint32_t key = ColorToPixel(b.EffectiveTransparentColor()) & 0xFFFFFFu;
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] & 0xFFFFFFu) == key) row[x] = 0;
    }
    return img;
}
