/*
 * Checks what the injection moulding drawing routines leave behind on a canvas and what they must
 * not depend on. The fixture starts the program once for the suite, then sets up and tears down
 * the modules around each test, so module state starts afresh every time. The tests draw into 301
 * by 147 bitmaps in memory and read back the brush, the pen or single pixels, so no window is
 * created here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Injection.h"
#include "ProgramTesting.h"
#include "Startup.h"

namespace {

struct InjectionModule : ::testing::Test {
    static void SetUpTestSuite() { StartProgramForTests(); }
    void SetUp() override { InitModules(); }
    void TearDown() override { DoneModules(); }
};

TEST_F(InjectionModule, StartUpSetsTheHydraulicCylinder) { EXPECT_EQ(CylinderRect, Rect(230, 40, 266, 111)); }

TEST_F(InjectionModule, EachRoutineLeavesTheBrushAsItsLastStepSetItAndKeepsThePen) {
    struct Case {
        const char* Name;
        std::function<void(TCanvas&)> Draw;
        TColor Brush;  // clNone: the brush the canvas had
        TBrushStyle Style;
    } cases[] = {
        {"machine while feeding", [](TCanvas& c) { DrawInjectionMachine(c, 0); }, clRed, bsClear},
        {"machine with melt", [](TCanvas& c) { DrawInjectionMachine(c, 136); }, clRed, bsClear},
        {"ram", [](TCanvas& c) { DrawInjectionRam(c, 12); }, clYellow, bsSolid},
        {"screw", [](TCanvas& c) { DrawInjectionScrew(c, 12, 0, 136); }, clNone, bsSolid},
        {"cylinder", [](TCanvas& c) { DrawInjectionCylinder(c, 12); }, clAqua, bsSolid},
        {"motor", [](TCanvas& c) { DrawInjectionMotor(c, 1); }, clWhite, bsSolid},
        {"nozzle spurt", [](TCanvas& c) { DrawNozzleSpurt(c); }, clBlue, bsSolid},
        {"close-up", [](TCanvas& c) { DrawNozzleView(c, 41, 52, -1); }, clNone, bsSolid},
        {"close-up filling", [](TCanvas& c) { DrawNozzleFill(c, 38); }, clNone, bsSolid},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // A new bitmap for each case keeps the brush one routine leaves from reaching the next.
        TBitmap b(301, 147);
        TCanvas& c = *b.Canvas();
        // Fuchsia and maroon appear nowhere in the table, so a kept colour can't be mistaken for
        // one a routine set. For the screw, clNone makes the expected brush fuchsia; for the ram
        // it is yellow.
        c.Brush.SetColor(clFuchsia);
        c.Pen.Color = clMaroon;
        k.Draw(c);
        EXPECT_FALSE(c.Brush.HasPattern()) << "no pattern outlives its routine";
        EXPECT_EQ(c.Brush.Color(), k.Brush == clNone ? clFuchsia : k.Brush);
        EXPECT_EQ(c.Brush.Style, k.Style);
        EXPECT_EQ(c.Pen.Color, clMaroon) << "the canvas's pen";
        EXPECT_EQ(c.Pen.Style, psSolid);
    }
    // The canvas's pen outlines what the routines draw on it.
    TBitmap b(301, 147);
    b.Canvas()->Pen.Color = clMaroon;
    DrawInjectionMachine(*b.Canvas(), 0);
    EXPECT_EQ(b.Canvas()->Pixel(100, 50), clMaroon) << "the body's top edge";
}

TEST_F(InjectionModule, TheMachineDrawsTheSameWhateverBrushTheCanvasHad) {
    TBitmap fresh(301, 147), used(301, 147), tile(8, 8);
    tile.Canvas()->SetPixel(3, 3, clFuchsia);
    used.Canvas()->Brush.SetColor(clFuchsia);
    // The pattern goes on after the colour, so the machine meets a tiled brush on one bitmap and
    // an untouched one on the other.
    used.Canvas()->Brush.SetBitmap(&tile);
    for (TBitmap* b : {&fresh, &used}) {
        DrawInjectionMachine(*b->Canvas(), 200);
        // The ram follows on the same canvas, so it starts from the brush the machine left, not
        // from the tile.
        DrawInjectionRam(*b->Canvas(), 20);
    }
    // ASSERT ends the test at the first differing pixel, which keeps one mismatch from printing
    // thousands of lines.
    for (int y = 0; y < 147; ++y)
        for (int x = 0; x < 301; ++x) ASSERT_EQ(used.Canvas()->Pixel(x, y), fresh.Canvas()->Pixel(x, y)) << x << "," << y;
}

TEST_F(InjectionModule, MeltOutlineOutsideTheStagesLeavesThePointsAlone) {
    for (int stage : {-1, 39, 1000}) {
        // The points are rebuilt for each stage, so a change made by one can't affect the next
        // comparison.
        TPointArray points = {{1, 2}, {3, 4}, {5, 6}};
        NozzleMeltOutline(stage, points);
        EXPECT_EQ(points, (TPointArray{{1, 2}, {3, 4}, {5, 6}})) << "stage " << stage;
    }
}

}  // namespace
