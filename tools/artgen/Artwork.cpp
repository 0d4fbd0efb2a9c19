/*
 * Holds the table of pictures to generate and turns an entry of it into a finished palette bitmap.
 * Artworks owns the table, FindArtwork looks an entry up by name, and FileName works out what the
 * entry's file is called. Render prepares the bitmap, calls the entry's drawing function through
 * its pointer, adds the disabled cell if there is one, and then fits the pixels to the entry's
 * palette. UsePenAndBrush and FilledPolygon are helpers for drawing on a canvas and do not depend
 * on the table.
 */
#include "Artwork.h"

#include "Palettes.h"

namespace art {

// The pen is replaced as a whole, so nothing an earlier shape set on it carries over, while the
// brush is changed in place. Both stay set on the canvas after the call.
void UsePenAndBrush(TCanvas& c, TColor fill, TColor pen) {
    c.Pen = TPen();
    c.Pen.Style = pen == clNone ? psClear : psSolid;
    // clNone is a marker and not a colour to draw with, so it selects the clear style and is not
    // passed on as the pen's colour.
    if (pen != clNone) c.Pen.Color = pen;
    if (fill == clNone)
        c.Brush.Style = bsClear;
    else
        c.Brush.SetColor(fill);
}

// One Polygon call paints the inside with the brush and the outline with the pen. It joins the
// last point to the first, so callers need not repeat the starting point.
void FilledPolygon(TCanvas& c, std::initializer_list<TPoint> pts, TColor fill, TColor pen) {
    UsePenAndBrush(c, fill, pen);
    const TPointArray v(pts);
    c.Polygon(v);
}

namespace {
// Short names for the table's Transparent column: kNone for a picture without a background colour,
// kKey for a glyph.
constexpr TColor kNone = clNone;
constexpr TColor kKey = kGlyphBackground;
}  // namespace

// "PAL256" gives "PAL256.bmp" and "#10" gives "TILE10.bmp", while "collage.bmp" comes back as it
// is because an entry for the image directory already carries its extension.
std::string TArtwork::FileName() const {
    if (Destination == dsImageDir) return Name;
    // A numbered resource ("#10") lies in a file named without the '#', which the build cannot carry.
    if (!Name.empty() && Name[0] == '#') return "TILE" + Name.substr(1) + ".bmp";
    return Name + ".bmp";
}

// The table is built on the first call and then lives until the program ends, so references and
// pointers to its entries stay valid. Width covers all cells together: GLYPH_CloseBtn is 48 wide
// with two cells of 24, so an entry with two cells needs an even width. Several entries may share
// a drawing function, as the start buttons do, but names should be distinct because FindArtwork
// stops at the first match.
const std::vector<TArtwork>& Artworks() {
    // The Topics menu's bitmaps are named after the components that carry them, whose names run
    // in a different order from their captions; each is drawn for the caption it sits beside.
    static const std::vector<TArtwork> list = {
        {"PAL256", 8, 8, 8, 1, kNone, dsResource, DrawPal256},
        {"collage.bmp", 363, 268, 8, 1, kNone, dsImageDir, DrawCollage},
        {"SPLASHPIC", 505, 336, 8, 1, kNone, dsResource, DrawSplash},
        {"ABOUTPIC", 55, 72, 4, 1, kNone, dsResource, DrawAbout},
        // The picture puzzle: W x H as the puzzle window's table gives them, sixteen colours.
        {"EXTRUDEBMP", 351, 161, 4, 1, kNone, dsResource, DrawExtrudePuzzle},
        {"INJECTBMP", 351, 151, 4, 1, kNone, dsResource, DrawInjectPuzzle},
        {"BLOWBMP", 151, 201, 4, 1, kNone, dsResource, DrawBlowPuzzle},
        {"VACFORMBMP", 301, 181, 4, 1, kNone, dsResource, DrawVacFormPuzzle},
        {"COMPMOLDBMP", 201, 201, 4, 1, kNone, dsResource, DrawCompMoldPuzzle},
        {"CALENDERBMP", 320, 160, 4, 1, kNone, dsResource, DrawCalenderPuzzle},
        {"STRIPBNDBMP", 300, 250, 4, 1, kNone, dsResource, DrawStripBendPuzzle},
        {"ROTMOLDBMP", 210, 200, 4, 1, kNone, dsResource, DrawRotMoldPuzzle},
        {"SCRAMBTN", 24, 24, 4, 1, kKey, dsResource, DrawScrambleGlyph},
        {"UNSCRAMBTN", 32, 24, 4, 1, kKey, dsResource, DrawUnscrambleGlyph},
        {"GLYPH_GridBtn", 24, 24, 4, 1, kKey, dsResource, DrawGridGlyph},
        {"GLYPH_CloseBtn", 48, 24, 4, 2, kKey, dsResource, DrawCloseGlyph},
        {"GLYPH_TestBtn", 32, 16, 4, 2, kKey, dsResource, DrawTestGlyph},
        {"GLYPH_PuzzleBtn", 16, 16, 4, 1, kKey, dsResource, DrawPuzzleGlyph},
        {"GLYPH_PrintBtn", 16, 16, 4, 1, kKey, dsResource, DrawPrintGlyph},
        {"GLYPH_FwdBtn", 32, 16, 4, 2, kKey, dsResource, DrawForwardGlyph},
        {"GLYPH_BackBtn", 32, 16, 4, 2, kKey, dsResource, DrawBackGlyph},
        {"GLYPH_FontBtn", 32, 16, 4, 2, kKey, dsResource, DrawFontGlyph},
        {"GLYPH_CopyBtn", 15, 13, 4, 1, kKey, dsResource, DrawCopyGlyph},
        {"GLYPH_PlasBtn", 40, 18, 4, 2, kKey, dsResource, DrawPropertiesGlyph},
        {"MENU_Opentest1", 16, 16, 4, 1, kKey, dsResource, DrawOpenTestMenu},
        {"MENU_Printtopic1", 16, 16, 4, 1, kKey, dsResource, DrawPrintMenu},
        {"MENU_Find1", 16, 16, 4, 1, kKey, dsResource, DrawFindMenu},
        {"MENU_Copytext1", 16, 16, 4, 1, kKey, dsResource, DrawCopyMenu},
        {"MENU_Extrusion1", 16, 16, 4, 1, kKey, dsResource, DrawExtrusionMenu},
        {"MENU_Blowmoulding1", 16, 16, 4, 1, kKey, dsResource, DrawInjectionMenu},
        {"MENU_Vacuumforming1", 16, 16, 4, 1, kKey, dsResource, DrawBlowMenu},
        {"MENU_Injectionmoulding1", 16, 16, 4, 1, kKey, dsResource, DrawVacuumMenu},
        {"MENU_Compressionmoulding1", 16, 16, 4, 1, kKey, dsResource, DrawCompressionMenu},
        {"MENU_Calendering1", 16, 16, 4, 1, kKey, dsResource, DrawCalenderMenu},
        {"MENU_Stripbending1", 16, 16, 4, 1, kKey, dsResource, DrawLineBendingMenu},
        {"MENU_Rotationalmoulding1", 16, 16, 4, 1, kKey, dsResource, DrawRotationalMenu},
        {"MENU_PicPuzzle1", 16, 16, 4, 1, kKey, dsResource, DrawPuzzleMenu},
        {"MENU_Contents1", 16, 16, 4, 1, kKey, dsResource, DrawContentsMenu},
        {"GLYPH_ChkAnsBtn", 16, 16, 4, 1, kKey, dsResource, DrawCheckAnswerGlyph},
        {"TICKPIC", 15, 15, 4, 1, kNone, dsResource, DrawTickMark},
        {"CROSSPIC", 15, 15, 4, 1, kNone, dsResource, DrawCrossMark},
        {"GLYPH_ExResetBtn", 16, 16, 4, 1, kKey, dsResource, DrawExResetGlyph},
        {"GLYPH_ExStartBtn", 16, 16, 4, 1, kKey, dsResource, DrawExStartGlyph},
        {"GLYPH_ExStopBtn", 32, 16, 4, 2, kKey, dsResource, DrawExStopGlyph},
        {"PICTURE_Image1", 30, 40, 4, 1, kNone, dsResource, DrawExMotorPicture},
        {"PICTURE_Image2", 53, 69, 4, 1, kNone, dsResource, DrawExCoolingPicture},
        {"PICTURE_Image4", 44, 38, 4, 1, kNone, dsResource, DrawExDrainPicture},
        {"#10", 8, 8, 4, 1, kNone, dsResource, DrawPelletTileOf<0>},
        {"#11", 8, 8, 4, 1, kNone, dsResource, DrawPelletTileOf<1>},
        {"#12", 8, 8, 4, 1, kNone, dsResource, DrawPelletTileOf<2>},
        {"#13", 8, 8, 4, 1, kNone, dsResource, DrawPelletTileOf<3>},
        {"#14", 8, 8, 4, 1, kNone, dsResource, DrawPelletTileOf<4>},
        {"#15", 8, 8, 4, 1, kNone, dsResource, DrawPelletTileOf<5>},
        // The compression-moulding page.
        {"GLYPH_CompResetBtn", 20, 20, 4, 1, kKey, dsResource, DrawCompResetGlyph},
        {"GLYPH_CompBtn1", 28, 11, 4, 1, kKey, dsResource, DrawCompAddGlyph},
        {"GLYPH_CompBtn2", 18, 25, 4, 1, kKey, dsResource, DrawCompLowerGlyph},
        {"GLYPH_CompBtn3", 28, 22, 4, 1, kKey, dsResource, DrawCompRemoveGlyph},
        {"GLYPH_CompBtn4", 16, 16, 4, 1, kKey, dsResource, DrawCompStartGlyph},
        {"GLYPH_CompStopBtn", 32, 16, 4, 2, kKey, dsResource, DrawCompStopGlyph},
        {"GLYPH_CalRestBtn", 20, 16, 4, 1, kKey, dsResource, DrawCalResetGlyph},
        {"GLYPH_CalStartBtn", 16, 16, 4, 1, kKey, dsResource, DrawCalStartGlyph},
        {"GLYPH_CalStopBtn", 32, 16, 4, 2, kKey, dsResource, DrawCalStopGlyph},
        // The vacuum forming page: reset, start and stop look as on the extrusion page.
        {"VBRUSH", 8, 8, 4, 1, kNone, dsResource, DrawVacPlatenBrush},
        {"GLYPH_VacResetBtn", 16, 16, 4, 1, kKey, dsResource, DrawExResetGlyph},
        {"GLYPH_VacBlowInBtn", 16, 16, 4, 1, kKey, dsResource, DrawVacHeatGlyph},
        {"GLYPH_VacLiftBtn", 16, 16, 4, 1, kKey, dsResource, DrawVacAirInGlyph},
        {"GLYPH_VacSuckBtn", 16, 16, 4, 1, kKey, dsResource, DrawVacMouldGlyph},
        {"GLYPH_VacLowerBtn", 16, 16, 4, 1, kKey, dsResource, DrawVacLowerGlyph},
        {"GLYPH_VacAllBtn", 16, 16, 4, 1, kKey, dsResource, DrawExStartGlyph},
        {"GLYPH_VacStopBtn", 32, 16, 4, 2, kKey, dsResource, DrawExStopGlyph},
        {"GLYPH_BlowResetBtn", 20, 20, 4, 1, kKey, dsResource, DrawBlowResetGlyph},
        {"GLYPH_BlowExBtn1", 16, 16, 4, 1, kKey, dsResource, DrawBlowLowerGlyph},
        {"GLYPH_BlowExBtn2", 16, 17, 4, 1, kKey, dsResource, DrawBlowCloseGlyph},
        {"GLYPH_BlowExBtn3", 16, 17, 4, 1, kKey, dsResource, DrawBlowAirGlyph},
        {"GLYPH_BlowExBtn4", 16, 17, 4, 1, kKey, dsResource, DrawBlowOpenGlyph},
        {"GLYPH_BlowExBtnAll", 16, 16, 4, 1, kKey, dsResource, DrawBlowStartGlyph},
        {"GLYPH_BlowStopBtn", 32, 16, 4, 2, kKey, dsResource, DrawBlowStopGlyph},
        {"PICTURE_BlowImage", 52, 41, 4, 1, kNone, dsResource, DrawBlowExtruderPicture},
        {"ROTBALL", 62, 62, 4, 1, kNone, dsResource, DrawRotBall},
        {"GLYPH_RotResetBtn", 16, 16, 4, 1, kKey, dsResource, DrawExResetGlyph},
        {"GLYPH_RotStep1Btn", 16, 16, 4, 1, kKey, dsResource, DrawRotFillGlyph},
        {"GLYPH_RotStep2Btn", 16, 16, 4, 1, kKey, dsResource, DrawRotHeatGlyph},
        {"GLYPH_RotStep3Btn", 16, 16, 4, 1, kKey, dsResource, DrawRotCoolGlyph},
        {"GLYPH_RotStep4Btn", 16, 16, 4, 1, kKey, dsResource, DrawRotOpenGlyph},
        {"GLYPH_RotAllBtn", 16, 16, 4, 1, kKey, dsResource, DrawExStartGlyph},
        {"GLYPH_RotStopBtn", 32, 16, 4, 2, kKey, dsResource, DrawExStopGlyph},
        {"LGBRUSH", 8, 8, 4, 1, kNone, dsResource, DrawLightGreyBrush},
        {"INJBRUSH", 8, 8, 4, 1, kNone, dsResource, DrawGranuleBrush},
        {"GRADFILL", 154, 4, 4, 1, kNone, dsResource, DrawGradientFill},
        {"NOZZLE", 90, 51, 4, 1, kNone, dsResource, DrawNozzleBackground},
        {"GLYPH_ResetBtn", 16, 16, 4, 1, kKey, dsResource, DrawExResetGlyph},
        {"GLYPH_FeedBtn", 16, 16, 4, 1, kKey, dsResource, DrawFeedGlyph},
        {"GLYPH_SpeedButton1", 16, 16, 4, 1, kKey, dsResource, DrawInjectGlyph},
        {"GLYPH_InjOpenMoldBtn", 16, 16, 4, 1, kKey, dsResource, DrawOpenMouldGlyph},
        {"GLYPH_AllBtn", 16, 16, 4, 1, kKey, dsResource, DrawExStartGlyph},
        {"GLYPH_InjectStopBtn", 32, 16, 4, 2, kKey, dsResource, DrawExStopGlyph},
        // The line-bending page.
        {"WOOD2", 141, 94, 4, 1, kNone, dsResource, DrawWoodPicture},
        {"GRAYBRUSH", 8, 8, 4, 1, kNone, dsResource, DrawGrayBrush},
        {"GLYPH_StripResetBtn", 20, 20, 4, 1, kKey, dsResource, DrawStripResetGlyph},
        {"GLYPH_StripMarkBtn", 48, 20, 4, 2, kKey, dsResource, DrawStripMarkGlyph},
        {"GLYPH_SrtipHeatBtn", 24, 20, 4, 1, kKey, dsResource, DrawStripHeatGlyph},
        {"GLYPH_StripbendBtn", 24, 20, 4, 1, kKey, dsResource, DrawStripBendGlyph},
        {"GLYPH_StripStartBtn", 16, 16, 4, 1, kKey, dsResource, DrawStripStartGlyph},
    };
    return list;
}

// Compares the Name field exactly, case included, and not the file name: "#10" is found, "TILE10"
// is not. The result points into the table, so the caller must not delete it, and it is null for
// an unknown name.
const TArtwork* FindArtwork(const std::string& name) {
    for (const TArtwork& a : Artworks())
        if (a.Name == name) return &a;
    return nullptr;
}

// Whatever out held before is given up. The order of the steps matters: the background goes under
// the drawing, the disabled cell is made from the finished normal one, and the palette comes after
// the last change to the pixels.
void Render(const TArtwork& a, TBitmap& out) {
    out.ReleasePalette();
    // Going through 0 x 0 makes the next SetSize a real change of size even when out already has
    // the wanted one, as when one 16 x 16 glyph follows another.
    out.SetSize(0, 0);
    out.SetSize(a.Width, a.Height);
    TCanvas& c = *out.Canvas();
    // Fresh tools keep a picture from depending on what was drawn on this canvas before.
    c.Pen = TPen();
    c.Brush = TBrush();
    c.Font = TFont();
    // A fixed resolution ties point sizes to pixels whatever the screen: 9 points come to 9 * 96 /
    // 72 = 12 pixels.
    c.Font.PixelsPerInch = 96;
    // The fill spans the full width, so the second cell of a button gets the background colour
    // too. A picture with clNone gets no fill here, and its drawing function has to cover the
    // ground itself.
    if (a.Transparent != clNone) {
        c.Brush.SetColor(a.Transparent);
        c.FillRect(0, 0, a.Width, a.Height);
    }
    a.Draw(out);
    // The argument is the width of one cell, 16 for a 32-pixel button. This has to follow Draw,
    // which supplies the left cell it works from.
    if (a.Cells == 2) EmbossDisabled(out, a.Width / 2);
    // Any depth other than 4 takes the 256-colour palette. The pixel format below repeats the same
    // test, and the two must agree or the palette would not suit the bits per pixel.
    const TPalette& pal = a.Bits == 4 ? Vga16() : Pal256();
    // Running after EmbossDisabled brings the greys and whites of the disabled cell under the same
    // palette as the rest.
    SnapToPalette(out, pal);
    out.Palette = pal;
    // Set last, when the pixels have been fitted and the palette is already in place for the lower
    // depth.
    out.PixelFormat = a.Bits == 4 ? pf4bit : pf8bit;
}

}  // namespace art
