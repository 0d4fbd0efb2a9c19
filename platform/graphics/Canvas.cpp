#include <algorithm>
#include <cstring>

#include "Graphics.h"

namespace {
int gScreenPpi = 96;
}

int ScreenPixelsPerInch() { return gScreenPpi; }
void SetScreenPixelsPerInch(int ppi) { gScreenPpi = ppi > 0 ? ppi : 96; }

TCanvas::TCanvas(TBitmap* target) : FTarget(target) { Font.PixelsPerInch = ScreenPixelsPerInch(); }

TRect TCanvas::ClipRect() const { return Rect(0, 0, FTarget->Width(), FTarget->Height()); }

TColor TCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= FTarget->Width() || y >= FTarget->Height()) return clNone;
    return PixelToColor(FTarget->ScanLine(y)[x]);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= FTarget->Width() || y >= FTarget->Height()) return;
    FTarget->ScanLine(y)[x] = ColorToPixel(c);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TGraphic& graphic) { graphic.Draw(*this, dest); }

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    StretchBlt(dest, *source.FTarget, sourceRect);
}

void TCanvas::StretchBlt(const TRect& dest, const TBitmap& source, const TRect& sourceRect,
                         const uint8_t* mask) {
    int dw = dest.Width(), dh = dest.Height();
    int sw = sourceRect.Width(), sh = sourceRect.Height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // Negative sizes mirror, as the platform's stretch does.
    TRect clip = ClipRect();
    int x0 = std::min(dest.Left, dest.Right), x1 = std::max(dest.Left, dest.Right);
    int y0 = std::min(dest.Top, dest.Bottom), y1 = std::max(dest.Top, dest.Bottom);
    int cx0 = std::max(x0, clip.Left), cx1 = std::min(x1, clip.Right);
    int cy0 = std::max(y0, clip.Top), cy1 = std::min(y1, clip.Bottom);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const bool same = (source.Bits() == FTarget->Bits());
    const TBitmap* src = &source;
    TBitmap copy;
    if (same) {  // overlapping copy within one bitmap reads the old pixels
        copy.Assign(source);
        src = &copy;
    }
    const int adw = x1 - x0, adh = y1 - y0;
    const bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
    const int asw = sw < 0 ? -sw : sw, ash = sh < 0 ? -sh : sh;
    const int sx0 = std::min(sourceRect.Left, sourceRect.Right);
    const int sy0 = std::min(sourceRect.Top, sourceRect.Bottom);
    const uint32_t white = ColorToPixel(clWhite);
    const bool transparent = source.Transparent && !mask;
    const uint32_t key = transparent ? ColorToPixel(source.EffectiveTransparentColor()) : 0;
    for (int y = cy0; y < cy1; ++y) {
        int dy = y - y0;
        int sy = ash == adh ? dy : int((int64_t(dy) * ash) / adh);
        if (mirrorY) sy = ash - 1 - sy;
        sy += sy0;
        uint32_t* out = FTarget->ScanLine(y);
        bool rowInside = sy >= 0 && sy < src->Height();
        const uint32_t* in = rowInside ? src->ScanLine(sy) : nullptr;
        const uint8_t* m = (rowInside && mask) ? mask + size_t(sy) * size_t(src->Width()) : nullptr;
        if (!mirrorX && asw == adw && !mask && !transparent && rowInside && sx0 + (cx0 - x0) >= 0 &&
            sx0 + (cx1 - x0) <= src->Width()) {
            std::memcpy(out + cx0, in + sx0 + (cx0 - x0), size_t(cx1 - cx0) * 4);
            continue;
        }
        for (int x = cx0; x < cx1; ++x) {
            int dx = x - x0;
            int sx = asw == adw ? dx : int((int64_t(dx) * asw) / adw);
            if (mirrorX) sx = asw - 1 - sx;
            sx += sx0;
            if (!rowInside || sx < 0 || sx >= src->Width()) {
                out[x] = white;  // outside the source reads as white
                continue;
            }
            if (m && !m[sx]) continue;
            uint32_t p = in[sx];
            if (transparent && p == key) continue;
            out[x] = p;
        }
    }
}

