/*
 * Builds the two fixed colour tables the artwork is limited to, one of 256 entries and one of 16,
 * and forces finished bitmaps onto such a table. Each table is made on first use and then shared
 * by reference. Snapping rewrites pixels in place and takes whichever table the caller passes.
 */
#include "Palettes.h"

#include <unordered_map>

namespace art {

namespace {

// The system's static colours that every 8-bit display keeps, low and high halves.
constexpr TColor kStaticLow[8] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
};
constexpr TColor kStaticHigh[9] = {
    RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),     RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255), RGB(255, 255, 255),
};
constexpr int kGreys[12] = {17, 34, 51, 68, 102, 119, 153, 170, 187, 208, 221, 238};
constexpr TColor kExtras[8] = {
    c256::SteelLight, c256::SteelMid, c256::SteelDark, c256::SkyPale,
    c256::Copper,     c256::Glow,     c256::Rose,      c256::Paper,
};

TPalette MakePal256() {
    // Every slot starts black, so an index that no later step fills still holds a valid colour.
    TPalette p(256, clBlack);
    for (int i = 0; i < 8; ++i) p[size_t(i)] = kStaticLow[i];
    p[8] = c256::Brass;
    p[9] = c256::Sand;
    // Blue varies fastest: r=1, g=2, b=3 lands 36 + 12 + 3 = 51 entries past kCubeFirst.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p[size_t(kCubeFirst + 36 * r + 6 * g + b)] = Cube(r, g, b);
    for (int i = 0; i < 12; ++i) p[size_t(kGreyFirst + i)] = RGB(kGreys[i], kGreys[i], kGreys[i]);
    for (int i = 0; i < 8; ++i) p[size_t(kExtraFirst + i)] = kExtras[i];
    p[246] = c256::Cream;
    // The nine high colours end the table, 247 to 255, which puts white last.
    for (int i = 0; i < 9; ++i) p[size_t(247 + i)] = kStaticHigh[i];
    return p;
}

}  // namespace

const TPalette& Pal256() {
    static const TPalette p = MakePal256();
    return p;
}

const TPalette& Vga16() {
    static const TPalette p = {clBlack, clMaroon, clGreen, clOlive, clNavy,    clPurple, clTeal, clSilver,
                               clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    return p;
}

void SnapToPalette(TBitmap& bmp, const TPalette& palette) {
    // Remembers the answer for each distinct pixel value, so the palette is searched once per
    // colour, not once per pixel.
    std::unordered_map<uint32_t, uint32_t> nearest;
    for (int y = 0; y < bmp.Height(); ++y) {
        uint32_t* row = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            auto it = nearest.find(row[x]);
            if (it == nearest.end()) {
                TColor c = PixelToColor(row[x]);
                // The palette must not be empty.
                TColor best = palette.front();
                long bestD = -1;
                for (TColor e : palette) {
                    long dr = GetRValue(c) - GetRValue(e), dg = GetGValue(c) - GetGValue(e),
                         db = GetBValue(c) - GetBValue(e);
                    long d = dr * dr + dg * dg + db * db;
                    // Strictly less, so on a tie the earlier entry wins. With Vga16, grey 200 is 3
                    // * 8 * 8 = 192 from silver and 3 * 55 * 55 = 9075 from white, so silver is
                    // taken.
                    if (bestD < 0 || d < bestD) {
                        bestD = d;
                        best = e;
                    }
                }
                it = nearest.emplace(row[x], ColorToPixel(best)).first;
            }
            row[x] = it->second;
        }
    }
}

}  // namespace art
