// Every picture the generator makes: its name, size, colour depth and drawing function.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Graphics.h"

namespace art {

// Where a picture goes: embedded in the program, or laid into data/images beside it.
enum TDestination { dsResource, dsImageDir };

struct TArtwork {
    std::string Name;  // resource name, or the file name in data/images
    int Width, Height;
    int Bits;            // 4 or 8; 4 uses Vga16(), 8 uses Pal256()
    int Cells;           // glyphs side by side: 2 for a button's normal and disabled look
    TColor Transparent;  // the background colour of a glyph, clNone for a picture
    TDestination Destination;
    void (*Draw)(TBitmap&);
    std::string FileName() const;  // NAME.bmp, or the name itself in data/images
};

// The transparent background of every glyph and menu bitmap; no glyph draws in it.
constexpr TColor kGlyphBackground = clFuchsia;

const std::vector<TArtwork>& Artworks();
const TArtwork* FindArtwork(const std::string& name);

// Draws the picture into out at its size, with its palette and pixel format, ready to save.
void Render(const TArtwork& a, TBitmap& out);

// The card of machine i (process order) in the collage; its top part holds the diagram.
TRect CollageCard(int i);
TRect CollageDiagram(int i);

// The disabled look of a button: the dark strokes of the glyph in the left cell as grey lines
// with a white edge below and to the right, written into the cell to its right.
void EmbossDisabled(TBitmap& b, int cellWidth);

// The ordered-dither threshold 0..63 of a pixel: a shade of `level` / 64 sets the pixels below it.
int BayerThreshold(int x, int y);

// Glyphs drawn pixel by pixel on the canvas. Pen clNone leaves the outline out, fill clNone the
// inside; the canvas's other pen settings start afresh.
void UsePenAndBrush(TCanvas& c, TColor fill, TColor pen);
void FilledPolygon(TCanvas& c, std::initializer_list<TPoint> pts, TColor fill, TColor pen = clBlack);

// Drawing functions (Pictures.cpp, Glyphs.cpp); a glyph function draws the normal look only.
void DrawPal256(TBitmap& b);
void DrawCollage(TBitmap& b);
void DrawSplash(TBitmap& b);
void DrawAbout(TBitmap& b);

// The picture puzzle (Puzzles.cpp): one picture per process, and the puzzle window's buttons.
void DrawExtrudePuzzle(TBitmap& b);
void DrawInjectPuzzle(TBitmap& b);
void DrawBlowPuzzle(TBitmap& b);
void DrawVacFormPuzzle(TBitmap& b);
void DrawCompMoldPuzzle(TBitmap& b);
void DrawCalenderPuzzle(TBitmap& b);
void DrawStripBendPuzzle(TBitmap& b);
void DrawRotMoldPuzzle(TBitmap& b);
void DrawScrambleGlyph(TBitmap& b);
void DrawUnscrambleGlyph(TBitmap& b);
void DrawGridGlyph(TBitmap& b);
void DrawCloseGlyph(TBitmap& b);

void DrawTestGlyph(TBitmap& b);
void DrawPuzzleGlyph(TBitmap& b);
void DrawPrintGlyph(TBitmap& b);
void DrawForwardGlyph(TBitmap& b);
void DrawBackGlyph(TBitmap& b);
void DrawFontGlyph(TBitmap& b);
void DrawCopyGlyph(TBitmap& b);
void DrawPropertiesGlyph(TBitmap& b);
void DrawCheckAnswerGlyph(TBitmap& b);
void DrawTickMark(TBitmap& b);
void DrawCrossMark(TBitmap& b);

void DrawOpenTestMenu(TBitmap& b);
void DrawPrintMenu(TBitmap& b);
void DrawFindMenu(TBitmap& b);
void DrawCopyMenu(TBitmap& b);
void DrawExtrusionMenu(TBitmap& b);
void DrawInjectionMenu(TBitmap& b);
void DrawBlowMenu(TBitmap& b);
void DrawVacuumMenu(TBitmap& b);
void DrawCompressionMenu(TBitmap& b);
void DrawCalenderMenu(TBitmap& b);
void DrawLineBendingMenu(TBitmap& b);
void DrawRotationalMenu(TBitmap& b);
void DrawPuzzleMenu(TBitmap& b);
void DrawContentsMenu(TBitmap& b);

// The extrusion page (Extrusion.cpp); tile k is resource #(10 + k).
void DrawPelletTile(TBitmap& b, int k);
template <int K>
void DrawPelletTileOf(TBitmap& b) {
    DrawPelletTile(b, K);
}
void DrawExResetGlyph(TBitmap& b);
void DrawExStartGlyph(TBitmap& b);
void DrawExStopGlyph(TBitmap& b);
void DrawExMotorPicture(TBitmap& b);
void DrawExCoolingPicture(TBitmap& b);
void DrawExDrainPicture(TBitmap& b);

// The compression-moulding page (Compression.cpp).
void DrawCompResetGlyph(TBitmap& b);
void DrawCompAddGlyph(TBitmap& b);
void DrawCompLowerGlyph(TBitmap& b);
void DrawCompRemoveGlyph(TBitmap& b);
void DrawCompStartGlyph(TBitmap& b);
void DrawCompStopGlyph(TBitmap& b);
// The calendering page (Calender.cpp).
void DrawCalResetGlyph(TBitmap& b);
void DrawCalStartGlyph(TBitmap& b);
void DrawCalStopGlyph(TBitmap& b);
// The vacuum forming page (Vacuum.cpp).
void DrawVacPlatenBrush(TBitmap& b);
void DrawVacHeatGlyph(TBitmap& b);
void DrawVacAirInGlyph(TBitmap& b);
void DrawVacMouldGlyph(TBitmap& b);
void DrawVacLowerGlyph(TBitmap& b);
// The blow-moulding page (Blow.cpp).
void DrawBlowResetGlyph(TBitmap& b);
void DrawBlowLowerGlyph(TBitmap& b);
void DrawBlowCloseGlyph(TBitmap& b);
void DrawBlowAirGlyph(TBitmap& b);
void DrawBlowOpenGlyph(TBitmap& b);
void DrawBlowStartGlyph(TBitmap& b);
void DrawBlowStopGlyph(TBitmap& b);
void DrawBlowExtruderPicture(TBitmap& b);
// The rotational moulding page (Rotational.cpp): the product and four stage-button glyphs; its
// reset, start and stop buttons take the extrusion page's glyphs.
void DrawRotBall(TBitmap& b);
void DrawRotFillGlyph(TBitmap& b);
void DrawRotHeatGlyph(TBitmap& b);
void DrawRotCoolGlyph(TBitmap& b);
void DrawRotOpenGlyph(TBitmap& b);
// The injection moulding page (Injection.cpp); its reset, start and stop glyphs are the extrusion
// page's.
void DrawLightGreyBrush(TBitmap& b);
void DrawGranuleBrush(TBitmap& b);
void DrawGradientFill(TBitmap& b);
void DrawNozzleBackground(TBitmap& b);
void DrawFeedGlyph(TBitmap& b);
void DrawInjectGlyph(TBitmap& b);
void DrawOpenMouldGlyph(TBitmap& b);

// The line-bending page (LineBending.cpp): the former's wood, the heater's pattern, the glyphs.
void DrawWoodPicture(TBitmap& b);
void DrawGrayBrush(TBitmap& b);
void DrawStripResetGlyph(TBitmap& b);
void DrawStripMarkGlyph(TBitmap& b);
void DrawStripHeatGlyph(TBitmap& b);
void DrawStripBendGlyph(TBitmap& b);
void DrawStripStartGlyph(TBitmap& b);

}  // namespace art
