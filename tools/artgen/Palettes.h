// The colour tables the artwork is drawn in and saved with.
#pragma once

#include <array>

#include "Graphics.h"

namespace art {

// The program's 256-colour palette (the PAL256 resource).
//   0..7      the static system colours, dark half
//   8, 9      brass and sand in place of the system's money green and sky blue
//   10..225   a six-level colour cube, index 10 + 36 r + 6 g + b over kCubeLevels
//   226..237  a grey ramp between the cube's greys
//   238..245  extra colours the pictures use
//   246       cream paper in place of the system's cream
//   247..255  the static system colours, light half (247 medium grey $A4A0A0)
constexpr std::array<int, 6> kCubeLevels = {0, 44, 86, 135, 192, 255};
constexpr int kCubeFirst = 10;
constexpr int kGreyFirst = 226;
constexpr int kExtraFirst = 238;

const TPalette& Pal256();
// The sixteen colours of a 16-colour bitmap, in the usual order (black .. white).
const TPalette& Vga16();

// The colour-cube entry nearest to (r, g, b) per channel.
constexpr TColor Cube(int ri, int gi, int bi) {
    return RGB(kCubeLevels[size_t(ri)], kCubeLevels[size_t(gi)], kCubeLevels[size_t(bi)]);
}

// Named colours of the 256-colour pictures; each is an entry of Pal256().
namespace c256 {
constexpr TColor Brass = RGB(198, 166, 70);
constexpr TColor Sand = RGB(230, 216, 174);
constexpr TColor Cream = RGB(242, 236, 215);
constexpr TColor SteelLight = RGB(196, 208, 222);
constexpr TColor SteelMid = RGB(136, 154, 176);
constexpr TColor SteelDark = RGB(70, 84, 104);
constexpr TColor SkyPale = RGB(214, 232, 250);
constexpr TColor Copper = RGB(184, 115, 51);
constexpr TColor Glow = RGB(255, 96, 32);
constexpr TColor Rose = RGB(236, 120, 150);
constexpr TColor Paper = RGB(250, 246, 232);
}  // namespace c256

// Every pixel becomes the palette entry nearest to it (first of equals), so a saved file
// reads back exactly as drawn.
void SnapToPalette(TBitmap& bmp, const TPalette& palette);

}  // namespace art
