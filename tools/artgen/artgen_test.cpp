/*
 * Checks the finished artwork from two sides: the embedded files as bytes, through a small header
 * reader, and their pixels, through the bitmap loader. Tests that look up resources run in a
 * fixture that registers the table before each test and removes it afterwards; the palette and
 * collage tests need no registration. One table lists the size and depth expected of each
 * resource, and the drawing code is run again to compare its output with the built files byte for
 * byte. The remaining tests sample regions of single pictures by colour.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "Artwork.h"
#include "Graphics.h"
#include "Machines.h"
#include "Palettes.h"
#include "Resources.h"

extern const TResourceTable ArtResources;

namespace {

using art::Pal256;
using art::Vga16;

// Assembles the value byte by byte, low byte first as BMP stores it, so neither the host's byte
// order nor the alignment of p matters.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// What a BMP file says about itself, read from its headers rather than through the decoder.
struct THeaderFacts {
    int Width, Height, Bits;
    TPalette Table;
};

// Offsets follow the BMP layout of a 14-byte file header and a 40-byte info header: width at 18,
// height at 22, bits per pixel at 28, colours used at 46, and the colour table from 54. The EXPECT
// checks do not stop the function, so a failure here is reported and reading goes on.
THeaderFacts ReadHeader(const uint8_t* data, size_t size) {
    EXPECT_GE(size, 54u);
    EXPECT_EQ(std::memcmp(data, "BM", 2), 0);
    THeaderFacts f{int(U32(data + 18)), int(U32(data + 22)), data[28] | data[29] << 8, {}};
    uint32_t used = U32(data + 46);
    // A colour count of zero means the full table in BMP: 16 entries at 4 bits, 256 at 8 bits.
    // Deeper formats keep the zero and get an empty table.
    if (f.Bits <= 8 && used == 0) used = 1u << f.Bits;
    // The second condition stops at the last whole four-byte entry inside the file, so too large a
    // count cannot read past the data.
    for (uint32_t i = 0; i < used && 54 + 4 * i + 4 <= size; ++i) {
        const uint8_t* q = data + 54 + 4 * i;
        // Table entries are stored blue, green, red and a reserved byte, hence the reversed
        // indexes.
        f.Table.push_back(RGB(q[2], q[1], q[0]));
    }
    return f;
}

// Renders into a new bitmap each time, so nothing carries over from one call to the next and two
// results can be compared for equality.
std::vector<uint8_t> Saved(const art::TArtwork& a) {
    TBitmap b;
    art::Render(a, b);
    TMemoryStream s;
    b.SaveToStream(s);
    return s.Data;
}

// Resource lookups depend on this registration, so a test that finds or loads a resource by name
// has to use TEST_F with this class.
class ArtworkTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterResources(ArtResources); }
    void TearDown() override { UnregisterResources(ArtResources); }
};

TEST(Pal256Test, FixedEntriesCubeAndRamp) {
    const TPalette& p = Pal256();
    // An ASSERT, because the checks below index entries up to 255 and must not run on a shorter
    // table.
    ASSERT_EQ(p.size(), 256u);
    const struct {
        int Index;
        TColor Colour;
    } fixed[] = {
        {0, RGB(0, 0, 0)},         {1, RGB(128, 0, 0)},       {2, RGB(0, 128, 0)},     {3, RGB(128, 128, 0)},
        {4, RGB(0, 0, 128)},       {5, RGB(128, 0, 128)},     {6, RGB(0, 128, 128)},   {7, RGB(192, 192, 192)},
        {8, RGB(198, 166, 70)},    {9, RGB(230, 216, 174)},   {246, RGB(242, 236, 215)},
        {247, RGB(160, 160, 164)}, {248, RGB(128, 128, 128)}, {249, RGB(255, 0, 0)},   {250, RGB(0, 255, 0)},
        {251, RGB(255, 255, 0)},   {252, RGB(0, 0, 255)},     {253, RGB(255, 0, 255)}, {254, RGB(0, 255, 255)},
        {255, RGB(255, 255, 255)},
    };
    for (auto f : fixed) EXPECT_EQ(p[size_t(f.Index)], f.Colour) << "entry " << f.Index;

    // The levels are written out again instead of taken from kCubeLevels, so changing that
    // constant alone makes the test fail. Cube entry (1, 2, 3) is index 10 + 36 + 12 + 3 = 61 and
    // must be RGB(44, 86, 135).
    const int levels[] = {0, 44, 86, 135, 192, 255};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                EXPECT_EQ(p[size_t(10 + 36 * r + 6 * g + b)], RGB(levels[r], levels[g], levels[b]))
                    << "cube " << r << g << b;
    // A set drops duplicates, so its size reaches 12, the number of entries from 226 to 237, only
    // when no grey repeats.
    std::set<int> greys;
    for (int i = art::kGreyFirst; i < art::kExtraFirst; ++i) {
        TColor c = p[size_t(i)];
        EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << "ramp entry " << i;
        greys.insert(GetRValue(c));
    }
    EXPECT_EQ(greys.size(), size_t(art::kExtraFirst - art::kGreyFirst)) << "a ramp of distinct greys";
}

TEST(Pal256Test, SnapKeepsPaletteColoursAndMovesOthersToTheNearest) {
    TBitmap b(3, 1);
    b.Canvas()->SetPixel(0, 0, RGB(198, 166, 70));
    b.Canvas()->SetPixel(1, 0, RGB(250, 10, 5));
    // Lies off each cube level by 4, 4 and 5, so it should move to (44, 86, 135). The first pixel
    // is already a palette colour and must stay as it is.
    b.Canvas()->SetPixel(2, 0, RGB(40, 90, 140));
    art::SnapToPalette(b, Pal256());
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), RGB(198, 166, 70));
    EXPECT_EQ(b.Canvas()->Pixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(b.Canvas()->Pixel(2, 0), RGB(44, 86, 135));
}

TEST_F(ArtworkTest, Pal256ResourceCarriesThePaletteAt8Bits) {
    const TResourceEntry& e = FindResource("PAL256");
    THeaderFacts f = ReadHeader(e.Data, e.Size);
    EXPECT_EQ(f.Width, 8);
    EXPECT_EQ(f.Height, 8);
    EXPECT_EQ(f.Bits, 8);
    EXPECT_EQ(f.Table, Pal256());
    // The header check above reads the raw table; this one makes sure the loader hands the same
    // palette on to the bitmap.
    TBitmap b;
    b.LoadFromResourceName("PAL256");
    EXPECT_EQ(b.Palette, Pal256());
}

// Sizes and depths the program's windows are laid out for.
const struct {
    // Adding or removing a resource means changing this list too, because the test below compares
    // its length with the resource table's count. Bits also selects the palette expected: 8 stands
    // for Pal256 and the other depth used here, 4, for Vga16.
    const char* Name;
    int Width, Height, Bits;
} kExpected[] = {
    {"PAL256", 8, 8, 8},
    {"SPLASHPIC", 505, 336, 8},
    {"ABOUTPIC", 55, 72, 4},
    {"EXTRUDEBMP", 351, 161, 4},
    {"INJECTBMP", 351, 151, 4},
    {"BLOWBMP", 151, 201, 4},
    {"VACFORMBMP", 301, 181, 4},
    {"COMPMOLDBMP", 201, 201, 4},
    {"CALENDERBMP", 320, 160, 4},
    {"STRIPBNDBMP", 300, 250, 4},
    {"ROTMOLDBMP", 210, 200, 4},
    {"SCRAMBTN", 24, 24, 4},
    {"UNSCRAMBTN", 32, 24, 4},
    {"GLYPH_GridBtn", 24, 24, 4},
    {"GLYPH_CloseBtn", 48, 24, 4},
    {"GLYPH_TestBtn", 32, 16, 4},
    {"GLYPH_PuzzleBtn", 16, 16, 4},
    {"GLYPH_PrintBtn", 16, 16, 4},
    {"GLYPH_FwdBtn", 32, 16, 4},
    {"GLYPH_BackBtn", 32, 16, 4},
    {"GLYPH_FontBtn", 32, 16, 4},
    {"GLYPH_CopyBtn", 15, 13, 4},
    {"GLYPH_PlasBtn", 40, 18, 4},
    {"MENU_Opentest1", 16, 16, 4},
    {"MENU_Printtopic1", 16, 16, 4},
    {"MENU_Find1", 16, 16, 4},
    {"MENU_Copytext1", 16, 16, 4},
    {"MENU_Extrusion1", 16, 16, 4},
    {"MENU_Blowmoulding1", 16, 16, 4},
    {"MENU_Vacuumforming1", 16, 16, 4},
    {"MENU_Injectionmoulding1", 16, 16, 4},
    {"MENU_Compressionmoulding1", 16, 16, 4},
    {"MENU_Calendering1", 16, 16, 4},
    {"MENU_Stripbending1", 16, 16, 4},
    {"MENU_Rotationalmoulding1", 16, 16, 4},
    {"MENU_PicPuzzle1", 16, 16, 4},
    {"MENU_Contents1", 16, 16, 4},
    {"GLYPH_ChkAnsBtn", 16, 16, 4},
    {"TICKPIC", 15, 15, 4},
    {"CROSSPIC", 15, 15, 4},
    {"GLYPH_ExResetBtn", 16, 16, 4},
    {"GLYPH_ExStartBtn", 16, 16, 4},
    {"GLYPH_ExStopBtn", 32, 16, 4},
    {"PICTURE_Image1", 30, 40, 4},
    {"PICTURE_Image2", 53, 69, 4},
    {"PICTURE_Image4", 44, 38, 4},
    {"#10", 8, 8, 4},
    {"#11", 8, 8, 4},
    {"#12", 8, 8, 4},
    {"#13", 8, 8, 4},
    {"#14", 8, 8, 4},
    {"#15", 8, 8, 4},
    {"GLYPH_CompResetBtn", 20, 20, 4},
    {"GLYPH_CompBtn1", 28, 11, 4},
    {"GLYPH_CompBtn2", 18, 25, 4},
    {"GLYPH_CompBtn3", 28, 22, 4},
    {"GLYPH_CompBtn4", 16, 16, 4},
    {"GLYPH_CompStopBtn", 32, 16, 4},
    {"GLYPH_CalRestBtn", 20, 16, 4},
    {"GLYPH_CalStartBtn", 16, 16, 4},
    {"GLYPH_CalStopBtn", 32, 16, 4},
    {"VBRUSH", 8, 8, 4},
    {"GLYPH_VacResetBtn", 16, 16, 4},
    {"GLYPH_VacBlowInBtn", 16, 16, 4},
    {"GLYPH_VacLiftBtn", 16, 16, 4},
    {"GLYPH_VacSuckBtn", 16, 16, 4},
    {"GLYPH_VacLowerBtn", 16, 16, 4},
    {"GLYPH_VacAllBtn", 16, 16, 4},
    {"GLYPH_VacStopBtn", 32, 16, 4},
    {"GLYPH_BlowResetBtn", 20, 20, 4},
    {"GLYPH_BlowExBtn1", 16, 16, 4},
    {"GLYPH_BlowExBtn2", 16, 17, 4},
    {"GLYPH_BlowExBtn3", 16, 17, 4},
    {"GLYPH_BlowExBtn4", 16, 17, 4},
    {"GLYPH_BlowExBtnAll", 16, 16, 4},
    {"GLYPH_BlowStopBtn", 32, 16, 4},
    {"PICTURE_BlowImage", 52, 41, 4},
    {"ROTBALL", 62, 62, 4},
    {"GLYPH_RotResetBtn", 16, 16, 4},
    {"GLYPH_RotStep1Btn", 16, 16, 4},
    {"GLYPH_RotStep2Btn", 16, 16, 4},
    {"GLYPH_RotStep3Btn", 16, 16, 4},
    {"GLYPH_RotStep4Btn", 16, 16, 4},
    {"GLYPH_RotAllBtn", 16, 16, 4},
    {"GLYPH_RotStopBtn", 32, 16, 4},
    {"LGBRUSH", 8, 8, 4},
    {"INJBRUSH", 8, 8, 4},
    {"GRADFILL", 154, 4, 4},
    {"NOZZLE", 90, 51, 4},
    {"GLYPH_ResetBtn", 16, 16, 4},
    {"GLYPH_FeedBtn", 16, 16, 4},
    {"GLYPH_SpeedButton1", 16, 16, 4},
    {"GLYPH_InjOpenMoldBtn", 16, 16, 4},
    {"GLYPH_AllBtn", 16, 16, 4},
    {"GLYPH_InjectStopBtn", 32, 16, 4},
    {"WOOD2", 141, 94, 4},
    {"GRAYBRUSH", 8, 8, 4},
    {"GLYPH_StripResetBtn", 20, 20, 4},
    {"GLYPH_StripMarkBtn", 48, 20, 4},
    {"GLYPH_SrtipHeatBtn", 24, 20, 4},
    {"GLYPH_StripbendBtn", 24, 20, 4},
    {"GLYPH_StripStartBtn", 16, 16, 4},
};

TEST_F(ArtworkTest, EveryResourceIsEmbeddedWithItsSizeDepthAndPalette) {
    for (auto x : kExpected) {
        SCOPED_TRACE(x.Name);
        // FindResource comes next, so a missing name ends the whole test here, and the names after
        // it in the list go unchecked in that run.
        ASSERT_TRUE(HasResource(x.Name));
        const TResourceEntry& e = FindResource(x.Name);
        THeaderFacts f = ReadHeader(e.Data, e.Size);
        EXPECT_EQ(f.Width, x.Width);
        EXPECT_EQ(f.Height, x.Height);
        EXPECT_EQ(f.Bits, x.Bits);
        // Compares the whole table, so the number of entries and their order must match as well as
        // the colours.
        EXPECT_EQ(f.Table, x.Bits == 8 ? Pal256() : Vga16());
        TBitmap b;
        b.LoadFromResourceName(x.Name);
        EXPECT_EQ(b.Width(), x.Width);
    }
    // With each listed name found above and the names distinct, equal counts leave no room for an
    // unlisted resource.
    EXPECT_EQ(ArtResources.Count, std::size(kExpected)) << "no resource beyond the list";
}

TEST_F(ArtworkTest, BuildOutputsAreWhatTheDrawingCodeMakesEveryTime) {
    for (const art::TArtwork& a : art::Artworks()) {
        SCOPED_TRACE(a.Name);
        // Drawing twice catches anything that varies between runs, such as scattered details that
        // do not start from a fixed seed.
        std::vector<uint8_t> first = Saved(a), second = Saved(a);
        EXPECT_EQ(first, second) << "two drawings differ";
        std::vector<uint8_t> built;
        // Resources are compared with their embedded bytes; an artwork with any other destination
        // is compared with the collage file, so a second kind of output file would need a branch
        // of its own.
        if (a.Destination == art::dsResource) {
            const TResourceEntry& e = FindResource(a.Name);
            built.assign(e.Data, e.Data + e.Size);
        } else {
            built = ReadFileBytes(TARNWICK_ART_COLLAGE);
        }
        EXPECT_EQ(first, built) << "the build's file is not what the code draws";
    }
}

TEST_F(ArtworkTest, GlyphsStandOnTheTransparentColourInEveryCell) {
    for (const art::TArtwork& a : art::Artworks()) {
        // Artworks without a transparent colour are not held to the background and cell rules.
        if (a.Transparent == clNone) continue;
        SCOPED_TRACE(a.Name);
        TBitmap b;
        b.LoadFromResourceName(a.Name);
        EXPECT_EQ(b.Canvas()->Pixel(0, b.Height() - 1), clFuchsia) << "the lower-left pixel keys the background";
        // Cells lie side by side with equal widths: a 32-pixel glyph of two cells gives 16, and
        // cell 1 covers columns 16 to 31.
        const int cw = b.Width() / a.Cells;
        for (int cell = 0; cell < a.Cells; ++cell) {
            int drawn = 0;
            std::set<TColor> colours;
            for (int y = 0; y < b.Height(); ++y)
                for (int x = cell * cw; x < (cell + 1) * cw; ++x) {
                    TColor c = b.Canvas()->Pixel(x, y);
                    if (c == clFuchsia) continue;
                    ++drawn;
                    colours.insert(c);
                }
            // At least a sixth of the cell must differ from the background: for a 16 x 16 cell,
            // 256 / 6 rounds down to 42 pixels.
            EXPECT_GE(drawn, cw * b.Height() / 6) << "cell " << cell << " is nearly empty";
            if (cell == 1) {
                // The disabled look: grey strokes with white edges, nothing else.
                colours.erase(clGray);
                // Grey and white are taken out of the set, so whatever remains is a colour the
                // second cell may not have.
                colours.erase(clWhite);
                EXPECT_TRUE(colours.empty()) << "the disabled glyph has colour";
            }
        }
    }
}

TEST(CollageTest, EightCardsEachWithAMachineDrawn) {
    TBitmap b;
    b.LoadFromFile(TARNWICK_ART_COLLAGE);
    // The sizes are asserted because the loops below read pixels at fixed card positions: the last
    // card ends at column 359 and row 264, inside 363 x 268.
    ASSERT_EQ(b.Width(), 363);
    ASSERT_EQ(b.Height(), 268);
    EXPECT_EQ(b.PixelFormat, pf8bit);
    EXPECT_EQ(b.Palette, Pal256());
    for (int i = 0; i < art::kMachineCount; ++i) {
        SCOPED_TRACE(art::kMachines[i].Name);
        // Uses the layout function the drawing code uses, so the sampled area follows if the cards
        // are moved.
        TRect cell = art::CollageDiagram(i);
        int inked = 0;
        std::set<TColor> colours;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) {
                TColor c = b.Canvas()->Pixel(x, y);
                colours.insert(c);
                if (c != clWhite) ++inked;
            }
        // A diagram area is 77 x 89 pixels, 6853 in all, so at least 856 must be other than white.
        EXPECT_GE(inked, cell.Width() * cell.Height() / 8);
        EXPECT_GE(colours.size(), 6u) << "a diagram in several colours";
        // The name band below the diagram carries white lettering.
        int letters = 0;
        TRect card = art::CollageCard(i);
        for (int y = cell.Bottom; y < card.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) letters += b.Canvas()->Pixel(x, y) == clWhite;
        EXPECT_GE(letters, 40);
    }
}

TEST_F(ArtworkTest, SplashShowsTheTitleLightOnDark) {
    TBitmap b;
    b.LoadFromResourceName("SPLASHPIC");
    int light = 0, dark = 0;
    for (int y = 20; y < 90; ++y)
        for (int x = 60; x < 445; ++x) {
            TColor c = b.Canvas()->Pixel(x, y);
            // The sum runs from 0 to 765. White lettering gives 765, while the lightest stop of
            // the sky, Cube(0, 2, 4), gives 0 + 86 + 192 = 278, so 600 parts them clearly.
            int lum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            (lum > 600 ? light : dark) += 1;
        }
    EXPECT_GT(light, 4000) << "the title lettering";
    // The sampled window holds 385 x 70 = 26950 pixels; the sky must still outnumber the letters
    // within it.
    EXPECT_GT(dark, light) << "on the dark sky";
}

TEST_F(ArtworkTest, RotationalBallIsBlueShadedToTheLowerRightWithAHighlightAndOutline) {
    TBitmap b;
    b.LoadFromResourceName("ROTBALL");
    ASSERT_EQ(b.Width(), 62);
    ASSERT_EQ(b.Height(), 62);
    TCanvas& c = *b.Canvas();
    // The ellipse touches the bitmap's sides but not its corners, which therefore keep the
    // background.
    for (TPoint corner : {Point(0, 0), Point(61, 0), Point(0, 61), Point(61, 61)})
        EXPECT_EQ(c.Pixel(corner.X, corner.Y), clWhite) << "the background at " << corner.X << "," << corner.Y;
    // Round the rim, the outline; inside it, blue or the dark blue of its shade.
    for (TPoint rim : {Point(31, 0), Point(0, 31), Point(61, 31), Point(31, 61)})
        EXPECT_EQ(c.Pixel(rim.X, rim.Y), clBlack) << rim.X << "," << rim.Y;
    // The drawing code shades by distance from (20, 19). The middle is about 17 away, short of the
    // 24 where shading begins, so it must be plain blue.
    EXPECT_EQ(c.Pixel(31, 31), clBlue) << "the middle";
    EXPECT_EQ(c.Pixel(17, 14), clWhite) << "the highlight, upper left";
    auto navy = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += c.Pixel(x, y) == clNavy;
        return n;
    };
    // The window has 144 pixels, so more than half must be dark. Its nearest corner is about 30
    // from the light, for a level of 22 of 64, and its farthest about 45, where the level exceeds
    // 63 and each pixel turns navy.
    EXPECT_GT(navy(40, 40, 52, 52), 72) << "mostly dark towards the lower right";
    // The farthest pixel here is about 14 from the light, where the level is negative and no
    // threshold lies below it.
    EXPECT_EQ(navy(10, 10, 30, 30), 0) << "none towards the light";
    std::set<TColor> inks;
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 62; ++x) inks.insert(c.Pixel(x, y));
    // Equality works both ways: a stray colour fails the test, and so does the loss of any of the
    // four.
    EXPECT_EQ(inks, (std::set<TColor>{clWhite, clBlack, clBlue, clNavy}));
}

}  // namespace
