/*
 * Keeps a bitmap's pixels through resizing and copying, and gives other picture classes shared
 * ways to load, save and become a bitmap. Loads from files and resources wrap the bytes in a
 * stream and pass it to LoadFromStream, so they hold no decoding code. Decoders announce their
 * size through ClaimDecodedPixels, which charges a chain of nested TDecodeLimit objects.
 */
#include <algorithm>

#include "Graphics.h"
#include "Resources.h"

void TGraphic::SaveToStream(TStream&) const { throw EInvalidGraphic("Cannot save this kind of picture"); }

void TGraphic::LoadFromFile(const std::string& path) {
    TMemoryStream s(ReadFileBytes(path));
    LoadFromStream(s);
}

void TGraphic::SaveToFile(const std::string& path) const {
    TMemoryStream s;
    SaveToStream(s);
    s.SaveToFile(path);
}

void TGraphic::AssignTo(TBitmap& target) const {
    target.ReleasePalette();
    target.PixelFormat = pfDevice;
    target.Transparent = false;
    // SetSize returns early when the size is unchanged, so going through 0 x 0 drops the old
    // pixels and gives Draw a white surface.
    target.SetSize(0, 0);
    target.SetSize(Width(), Height());
    Draw(*target.Canvas(), Rect(0, 0, Width(), Height()));
}

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

namespace {
TDecodeLimit* InnermostLimit = nullptr;
}

// The limits form a list through FOuter, so they must be destroyed in the reverse order of their
// creation.
TDecodeLimit::TDecodeLimit(int64_t perPicture, int64_t inAll)
    : FOuter(InnermostLimit), FPerPicture(perPicture), FLeft(inAll) {
    InnermostLimit = this;
}

TDecodeLimit::~TDecodeLimit() { InnermostLimit = FOuter; }

void ClaimDecodedPixels(int64_t width, int64_t height) {
    const int64_t n = width * height;
    auto tooLarge = [&] {
        throw EInvalidGraphic("The picture is too large (" + std::to_string(width) + " x " +
                              std::to_string(height) + ")");
    };
    if (width < 0 || height < 0 || n > TBitmap::MaxPixels) tooLarge();
    // All limits are checked before one is charged, so a refused picture leaves the budgets as
    // they were.
    for (TDecodeLimit* l = InnermostLimit; l; l = l->FOuter)
        if (n > l->FPerPicture || n > l->FLeft) tooLarge();
    for (TDecodeLimit* l = InnermostLimit; l; l = l->FOuter) l->FLeft -= n;
}

TBitmap::~TBitmap() = default;

// Keeps the shared top-left part and makes the rest white: 4 x 4 resized to 6 x 2 keeps four
// columns of two rows. The swap makes earlier pointers into the pixels invalid.
void TBitmap::SetSize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == W && h == H) return;
    if (int64_t(w) * int64_t(h) > MaxPixels) throw EOutOfResources("Out of system resources");
    std::vector<uint32_t> next(size_t(w) * size_t(h), ColorToPixel(clWhite));
    int cw = std::min(w, W), ch = std::min(h, H);
    for (int y = 0; y < ch; ++y)
        std::copy_n(Pixels.data() + size_t(y) * size_t(W), cw, next.data() + size_t(y) * size_t(w));
    Pixels.swap(next);
    W = w;
    H = h;
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    Pixels = source.Pixels;
    W = source.W;
    H = source.H;
    Palette = source.Palette;
    PixelFormat = source.PixelFormat;
    Transparent = source.Transparent;
    TransparentColor = source.TransparentColor;
}

void TBitmap::Assign(const TGraphic& source) {
    if (auto* b = dynamic_cast<const TBitmap*>(&source)) {
        Assign(*b);
        return;
    }
    source.AssignTo(*this);
}

// clNone means automatic, which picks the bottom-left pixel, or stays clNone for an empty bitmap.
TColor TBitmap::EffectiveTransparentColor() const {
    if (TransparentColor != clNone) return TransparentColor;
    if (W == 0 || H == 0) return clNone;
    return PixelToColor(ScanLine(H - 1)[0]);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& dest) const {
    canvas.StretchBlt(dest, *this, Rect(0, 0, W, H));
}

void TBitmap::LoadFromResourceName(const std::string& name) {
    const TResourceEntry& e = FindResource(name);
    TBytesStream s(e.Data, int64_t(e.Size));
    LoadFromStream(s);
}

void TBitmap::LoadFromResourceID(int id) {
    const TResourceEntry& e = FindResource(id);
    TBytesStream s(e.Data, int64_t(e.Size));
    LoadFromStream(s);
}

// The pattern is copied now, so later drawing on the bitmap does not change it. A bitmap larger
// than the cell gives its top-left 8 x 8 pixels.
void TBrush::SetBitmap(const TBitmap* bitmap) {
    FBitmap = bitmap;
    if (!bitmap || bitmap->Width() == 0 || bitmap->Height() == 0) {
        FBitmap = nullptr;
        return;
    }
    // Smaller bitmaps repeat to fill the 8 x 8 cell.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            FPattern[size_t(y * 8 + x)] = bitmap->ScanLine(y % bitmap->Height())[x % bitmap->Width()];
}
