/*
 * Checks the bottle and mould tables, the outlines placed from them and the drawing primitives
 * against hand-written coordinates and single pixels. A fixture builds the three global tables
 * before a test and releases them after it, so a test may release or rebuild them itself without
 * upsetting the next. Drawing goes to an off-screen bitmap of 301 by 175, the size of the page's
 * frames, and is read back through its canvas. The pixel tests rest on the geometry: a table point
 * plus the placement gives the pixel to look at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BlowMold.h"

namespace {

// The right-hand side of the bottle, from the neck's mouth up over the shoulder to the top.
const TPoint kBottleSide[20] = {{10, 120}, {10, 104}, {16, 104}, {19, 104}, {22, 103}, {25, 101}, {27, 99},
                                {29, 97},  {31, 94},  {32, 91},  {32, 88},  {32, 16},  {32, 13},  {31, 10},
                                {29, 7},   {27, 5},   {25, 3},   {22, 1},   {19, 0},   {16, 0}};

// The bottle's side with its two neck points moved out from x 10 to x 11, then four points from
// the cavity's top to the axis, up to y -8 and round the block's outer side. The polygon closes
// from (60, 120) back to (11, 120), so the neck stays open at the bottom.
const TPoint kRightHalf[24] = {{11, 120}, {11, 104}, {16, 104}, {19, 104}, {22, 103}, {25, 101},
                               {27, 99},  {29, 97},  {31, 94},  {32, 91},  {32, 88},  {32, 16},
                               {32, 13},  {31, 10},  {29, 7},   {27, 5},   {25, 3},   {22, 1},
                               {19, 0},   {16, 0},   {0, 0},    {0, -8},   {60, -8},  {60, 120}};

// The drawing code keeps its colours in an unnamed namespace, so this copy has to change together
// with the one there.
constexpr TColor kAir = 0xFFFFBF;

// Row by row from the top left, without the size: comparing two results means something for
// bitmaps of equal size.
std::vector<TColor> Pixels(const TBitmap& b) {
    std::vector<TColor> v;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) v.push_back(b.Canvas()->Pixel(x, y));
    return v;
}

bool AllWhite(const TBitmap& b) {
    for (TColor c : Pixels(b))
        if (c != clWhite) return false;
    return true;
}

// C is bound to Picture's canvas, so Picture must stay declared before it: members are initialised
// in the order of their declaration.
struct BlowMold : ::testing::Test {
    void SetUp() override { InitBlowMouldShapes(); }
    void TearDown() override { DoneBlowMold(); }
    TBitmap Picture{301, 175};
    TCanvas& C = *Picture.Canvas();
    TColor At(int x, int y) const { return Picture.Canvas()->Pixel(x, y); }
};

TEST_F(BlowMold, BottleOutlineIsTheRightSideAndItsMirror) {
    ASSERT_EQ(BottleOutline.size(), 40u);
    for (size_t i = 0; i < 20; ++i) {
        // Point 3, for example, is step i = 1 of the shoulder: 16 + 3.12 rounds to 19 and 88 +
        // 15.69 to 104.
        EXPECT_EQ(BottleOutline[i], kBottleSide[i]) << "point " << i;
        EXPECT_EQ(BottleOutline[39 - i], Point(-kBottleSide[i].X, kBottleSide[i].Y)) << "point " << 39 - i;
    }
}

TEST_F(BlowMold, MouldHalvesAreTheBottleSideWithAWiderNeckInABlock) {
    ASSERT_EQ(RightMouldHalf.size(), 24u);
    ASSERT_EQ(LeftMouldHalf.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(RightMouldHalf[i], kRightHalf[i]) << "point " << i;
        EXPECT_EQ(LeftMouldHalf[i], Point(-kRightHalf[i].X, kRightHalf[i].Y)) << "point " << i;
    }
}

TEST_F(BlowMold, TablesAreReleasedAtTheEndAndBuiltAgainAlike) {
    // Copies, because the release below empties the globals themselves.
    const TPointArray bottle = BottleOutline, right = RightMouldHalf, left = LeftMouldHalf;
    DoneBlowMold();
    EXPECT_TRUE(BottleOutline.empty() && RightMouldHalf.empty() && LeftMouldHalf.empty());
    // An emptied table could still hold its memory; swapping it with a new array is what brings
    // the capacity to 0.
    EXPECT_EQ(BottleOutline.capacity() + RightMouldHalf.capacity() + LeftMouldHalf.capacity(), 0u)
        << "the memory goes back";
    InitBlowMouldShapes();
    InitBlowMouldShapes();  // building twice does not lengthen a table
    // Each build assigns its table afresh before it adds points, so a mould half has 24 points
    // after the second call too, not 28.
    EXPECT_EQ(BottleOutline, bottle);
    EXPECT_EQ(RightMouldHalf, right);
    EXPECT_EQ(LeftMouldHalf, left);
}

TEST_F(BlowMold, ParisonOutlineScalesTheBodyRoundingHalvesToEvenAndKeepsTheNeck) {
    // Want is the scaled point placed at (150, 20). Point 3 is (19, 104): at 0.5 x 1.0 it gives
    // 150 + 10 and 20 + 104. Indices 0, 1, 38 and 39 are the neck; 33 and 34 mirror 6 and 5, and
    // show that negative halves round to even as well.
    struct Case {
        double XScale, YScale;
        size_t Index;
        TPoint Want;
        const char* Why;
    } cases[] = {
        {0.5, 1.0, 0, {160, 140}, "the neck's mouth, unscaled"},
        {0.5, 1.0, 1, {160, 124}, "the neck, unscaled"},
        {0.5, 1.0, 38, {140, 124}, "the mirrored neck, unscaled"},
        {0.5, 1.0, 39, {140, 140}, "the mirrored neck's mouth, unscaled"},
        {0.5, 1.0, 2, {158, 124}, "16 gives 8"},
        {0.5, 1.0, 3, {160, 124}, "19 gives 9.5, to even 10"},
        {0.5, 1.0, 5, {162, 121}, "25 gives 12.5, to even 12"},
        {0.5, 1.0, 6, {164, 119}, "27 gives 13.5, to even 14"},
        {0.5, 1.0, 7, {164, 117}, "29 gives 14.5, to even 14"},
        {0.5, 1.0, 34, {138, 121}, "-25 gives -12.5, to even -12"},
        {0.5, 1.0, 33, {136, 119}, "-27 gives -13.5, to even -14"},
        {0.5, 1.0, 19, {158, 20}, "the top"},
        {1.0, 0.5, 9, {182, 66}, "91 gives 45.5, to even 46"},
        {1.0, 0.5, 12, {182, 26}, "13 gives 6.5, to even 6"},
        {1.0, 0.5, 14, {179, 24}, "7 gives 3.5, to even 4"},
        {1.0, 0.5, 1, {160, 124}, "the neck keeps its height"},
        // The first inflating frame's factor: the body already as wide as the neck.
        {double(217 - 187) / 100, 1.0, 10, {160, 108}, "32 x 0.3 gives 9.6, so 10"},
        {double(217 - 187) / 100, 1.0, 29, {140, 108}, "the mirror"},
    };
    for (const Case& c : cases) {
        // One stray point to begin with, so both the length and the contents have to come from the
        // call.
        TPointArray p{{-1, -1}};
        ParisonOutline(150, 20, p, c.XScale, c.YScale);
        ASSERT_EQ(p.size(), 40u) << "the builder sets the length";
        EXPECT_EQ(p[c.Index], c.Want) << "scale " << c.XScale << " x " << c.YScale << ", point " << c.Index << ": "
                                      << c.Why;
    }
    TPointArray unscaled;
    ParisonOutline(150, 20, unscaled, 1.0, 1.0);
    // At scale 1 the neck and the body take the same path in effect, as rounding a whole number
    // changes nothing.
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(unscaled[i], Point(150 + BottleOutline[i].X, 20 + BottleOutline[i].Y));
}

TEST_F(BlowMold, HalfOutlinesAreTheTablesMovedAndPinchedWallsFivePoints) {
    // Starts with a wrong length and is handed on from call to call, so each builder must replace
    // what the one before left, down from 24 points to 5.
    TPointArray p(3);
    RightHalfOutline(240, 20, p);
    ASSERT_EQ(p.size(), 24u);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(p[i], Point(240 + kRightHalf[i].X, 20 + kRightHalf[i].Y));
    LeftHalfOutline(60, 20, p);
    ASSERT_EQ(p.size(), 24u);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(p[i], Point(60 - kRightHalf[i].X, 20 + kRightHalf[i].Y));
    PinchedWallOutline(7, 0, p);
    EXPECT_EQ(p, (TPointArray{{140, 0}, {147, 10}, {147, 20}, {140, 25}, {140, 140}}));
    // Any Right other than 0 selects the right wall, and the pinch then goes the other way: 160 -
    // 7 gives 153.
    PinchedWallOutline(7, -1, p);
    EXPECT_EQ(p, (TPointArray{{160, 0}, {153, 10}, {153, 20}, {160, 25}, {160, 140}}));
}

TEST_F(BlowMold, MouldHalvesStandWithTheirInnerEdgesAtTheGivenPlaces) {
    // The halves are placed at y 20, which puts the block's top at 20 - 8 = 12 and its bottom at
    // 20 + 120 = 140.
    DrawBlowMould(C, 60, 240);
    // The inner edge at rows 12..20, above the cavity; the block from y 12 to 140.
    for (int y = 12; y <= 20; ++y) {
        EXPECT_EQ(At(60, y), clBlack) << y;
        EXPECT_EQ(At(240, y), clBlack) << y;
        EXPECT_EQ(At(61, y), clWhite) << y;
        EXPECT_EQ(At(239, y), clWhite) << y;
    }
    EXPECT_EQ(At(30, 15), clYellow);
    EXPECT_EQ(At(270, 15), clYellow);
    for (int x : {30, 270}) {
        EXPECT_EQ(At(x, 11), clWhite) << x;
        EXPECT_EQ(At(x, 12), clBlack) << x;
        EXPECT_EQ(At(x, 139), clYellow) << x;
        EXPECT_EQ(At(x, 140), clBlack) << x;
        EXPECT_EQ(At(x, 141), clWhite) << x;
    }
    // The cavity: the bottle's body and its neck, open at the bottom.
    EXPECT_EQ(At(60 - 20, 80), clWhite);
    EXPECT_EQ(At(240 + 20, 80), clWhite);
    // The neck is 11 wide on each side, so 5 from the inner edge is still inside it, and no edge
    // crosses it on the bottom row.
    EXPECT_EQ(At(60 - 5, 140), clWhite);
    EXPECT_EQ(At(240 + 5, 140), clWhite);
}

TEST_F(BlowMold, PinchedWallsMeetAtTheMiddleAndThePinRests) {
    DrawPinchedParison(C, 10);
    for (int y = 10; y <= 20; ++y) EXPECT_EQ(At(150, y), clBlue) << "both walls at x 150, y " << y;
    // Row 5 is halfway from (140, 0) to (150, 10), hence x 145.
    EXPECT_EQ(At(145, 5), clBlue) << "the left wall on its way in";
    EXPECT_EQ(At(155, 5), clBlue) << "the right wall on its way in";
    EXPECT_EQ(At(140, 5), clWhite);
    EXPECT_EQ(At(140, 80), clBlue) << "below the pinch the walls stand at x 140";
    EXPECT_EQ(At(160, 80), clBlue);
    // Rectangle leaves out its right and bottom coordinates: (142, 125, 149, 150) covers 142..148
    // and 125..149.
    EXPECT_EQ(At(142, 125), clBlack) << "the pin at rest";
    EXPECT_EQ(At(145, 137), clSilver);
}

TEST_F(BlowMold, TubeWallsRunToTheirLengthAndThePinDrops) {
    DrawParisonTube(C, 60, 25);
    for (int y = 0; y < 60; ++y) {
        for (int x : {139, 140, 141, 159, 160, 161}) ASSERT_EQ(At(x, y), clBlue) << x << "," << y;
        ASSERT_EQ(At(150, y), clWhite) << y;
    }
    // The pen is 3 wide and its end may reach a little past y 60, so the check stands back from
    // it.
    EXPECT_EQ(At(140, 64), clWhite) << "the wall ends";
    // The pin 25 lower: two silver blocks, 142..148 and 152..158, from y 150 to 174, and the
    // channel between them.
    for (int x : {142, 148, 152, 158}) {
        EXPECT_EQ(At(x, 150), clBlack) << x;
        EXPECT_EQ(At(x, 174), clBlack) << x;
        EXPECT_EQ(At(x, 149), clWhite) << x;
    }
    EXPECT_EQ(At(145, 160), clSilver);
    EXPECT_EQ(At(155, 160), clSilver);
    EXPECT_EQ(At(150, 160), clWhite);
}

TEST_F(BlowMold, ParisonIsFilledWithAirOnlyWhenAskedAndOpenAtTheNeck) {
    struct Case {
        int32_t Fill;
        TColor Inside;
    } cases[] = {{-1, kAir}, {1, kAir}, {0, clWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fill);
        // The three cases share one canvas. Without this the air of the case before would still
        // show inside the unfilled outline.
        Picture.Canvas()->Brush.SetColor(clWhite);
        C.FillRect(0, 0, 301, 175);
        DrawParison(C, c.Fill, 1.0);
        EXPECT_EQ(At(150, 80), c.Inside);
        EXPECT_EQ(At(150, 135), c.Inside) << "inside the neck";
        EXPECT_EQ(At(182, 80), clBlue) << "the side at its full width";
        EXPECT_EQ(At(118, 80), clBlue);
        EXPECT_EQ(At(150, 20), clBlue) << "the top";
        // The fill closes across the mouth and may colour this row, so only the wall's blue is
        // ruled out.
        EXPECT_NE(At(150, 140), clBlue) << "no outline across the neck's mouth";
        EXPECT_EQ(At(150, 141), clWhite);
        // The fill is drawn with the pen switched off; left so, the wall and later lines would not
        // appear.
        EXPECT_EQ(C.Pen.Style, psSolid) << "the pen is drawn with again";
    }
}

TEST_F(BlowMold, AirInArrowPointsAtThePinWithItsWords) {
    DrawAirInArrow(C);
    EXPECT_EQ(At(150, 150), clBlack) << "the tip";
    EXPECT_EQ(At(150, 155), clRed);
    EXPECT_EQ(At(150, 165), clRed) << "the shaft";
    // The shaft runs from x 149 to 151 at this row; the wider head ends at y 157.
    EXPECT_EQ(At(147, 165), clWhite);
    // The words in a new canvas's font, on a clear brush.
    TBitmap words(301, 175);
    words.Canvas()->Brush.Style = bsClear;
    words.Canvas()->TextOut(160, 163, "air in");
    int ink = 0;
    // Starts at x 156, just right of the arrowhead's widest point at 155, so the arrow cannot
    // enter the comparison.
    for (int y = 155; y < 175; ++y)
        for (int x = 156; x < 301; ++x) {
            ASSERT_EQ(At(x, y), words.Canvas()->Pixel(x, y)) << x << "," << y;
            ink += At(x, y) == clBlack;
        }
    // Guards the comparison above, which two pictures without any words would pass as well.
    EXPECT_GT(ink, 20);
    EXPECT_EQ(C.Brush.Style, bsSolid) << "the brush is solid again";
}

// A canvas that an earlier step left with another pen and brush draws the same primitive alike.
TEST_F(BlowMold, EachPrimitiveSetsThePenAndBrushItUses) {
    const std::vector<std::pair<const char*, std::function<void(TCanvas&)>>> steps = {
        {"parison", [](TCanvas& c) { DrawParison(c, -1, 0.6); }},
        {"bottle", [](TCanvas& c) { DrawParison(c, 0, 1.0); }},
        {"mould", [](TCanvas& c) { DrawBlowMould(c, 100, 200); }},
        {"tube", [](TCanvas& c) { DrawParisonTube(c, 90, 3); }},
        {"pinched", [](TCanvas& c) { DrawPinchedParison(c, 4); }},
        {"arrow", [](TCanvas& c) { DrawAirInArrow(c); }},
    };
    for (const auto& [name, draw] : steps) {
        SCOPED_TRACE(name);
        TBitmap fresh(301, 175), used(301, 175);
        draw(*fresh.Canvas());
        TCanvas& c = *used.Canvas();
        c.Pen.Color = clLime;
        c.Pen.Width = 5;
        c.Brush.SetColor(clFuchsia);
        // Set after the colour on purpose. The parison, mould and pin code sets the brush's colour
        // but not its style, so the pictures match only if SetColor itself makes the brush solid
        // again.
        c.Brush.Style = bsClear;
        draw(c);
        EXPECT_TRUE(Pixels(used) == Pixels(fresh));
    }
}

TEST_F(BlowMold, WithoutTablesNothingOfThemIsDrawn) {
    DoneBlowMold();
    // A point to begin with, so an empty result shows that the outline was cut to the missing
    // table's length of 0.
    TPointArray p{{1, 1}};
    ParisonOutline(150, 20, p, 1.0, 1.0);
    EXPECT_TRUE(p.empty());
    RightHalfOutline(0, 0, p);
    EXPECT_TRUE(p.empty());
    // Both calls return at the empty outline, before any pen or brush is touched.
    DrawParison(C, -1, 1.0);
    DrawBlowMould(C, 60, 240);
    EXPECT_TRUE(AllWhite(Picture));
}

}  // namespace
