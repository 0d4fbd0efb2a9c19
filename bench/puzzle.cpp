// The picture puzzle on the rotational moulding picture (7 x 6 tiles of 30 x 33): one drag step
// whose dirty rectangle spans two tiles, and one whole scramble, each against one tile copy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Forms.h"
#include "RatioReporter.h"
#include "Resources.h"
#include "puzzle.h"

// The table is defined elsewhere; main registers it before InitPuzzle and before the form is first
// built.
extern const TResourceTable PuzzleBenchResources;

namespace {

// Builds the form on the first call and returns the same one afterwards, so all three benchmarks
// share it. PuzzleNo is set before the constructor runs. The QApplication and the set-up calls in
// main must come first.
TPuzFrm* Window() {
    static TPuzFrm* f = [] {
        PuzzleNo = pcRotMold;
        return new TPuzFrm(Application);
    }();
    return f;
}

void BM_TileCopy(benchmark::State& state) {
    TPuzFrm* f = Window();
    TBitmap tile(puzzle::TileWidth, puzzle::TileHeight);
    const TRect whole = Rect(0, 0, puzzle::TileWidth, puzzle::TileHeight);
    const TCanvas& shown = *f->pic->Canvas();
    int cell = 0;
    for (auto _ : state) {
        tile.Canvas()->CopyRect(whole, shown, f->CellRect(cell));
        // Steps through the 42 cells in turn: after cell 41, (41 + 1) % 42 is 0 again.
        cell = (cell + 1) % 42;
        benchmark::DoNotOptimize(tile.Bits());
    }
}

void BM_DragStep(benchmark::State& state) {
    TPuzFrm* f = Window();
    // The tile goes one tile right and back: every step redraws the two cells it moves between.
    const int x0 = puzzle::TileWidth / 2, y = puzzle::TileHeight / 2;
    // Presses at the middle of the top left tile, (15, 16) for a tile of 30 x 33. The button stays
    // down for the whole loop, so the loop times DragTo alone.
    f->pic->MouseDown(mbLeft, ssLeft, x0, y);
    int x = x0;
    for (auto _ : state) {
        // Alternates between 15 and 45, one tile width apart, so no step is a drag to the place
        // where the tile already is.
        x = x == x0 ? x0 + puzzle::TileWidth : x0;
        f->DragTo(x, y);
    }
    // Copied before MouseUp, so the check below sees the rectangle left by the last drag step and
    // not by the release. It must be 60 x 33; any other size means that the benchmark measured
    // something else, and the run is marked as failed.
    const TRect d = puzzle::LastRect;
    f->pic->MouseUp(mbLeft, 0, x0, y);
    if (d.Width() != 2 * puzzle::TileWidth || d.Height() != puzzle::TileHeight) state.SkipWithError("not a two-tile step");
}

void BM_Scramble(benchmark::State& state) {
    TPuzFrm* f = Window();
    for (auto _ : state) f->Scramble();
}

BENCHMARK(BM_TileCopy)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_DragStep)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Scramble)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set in the environment. It has to come before
    // QApplication, which picks its platform when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    InitForms();
    RegisterResources(PuzzleBenchResources);
    InitPuzzle();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.Times;
    // A benchmark filter may leave some of the three out. Indexing the map for a missing name
    // would insert 0 and spoil the ratios.
    if (t.count("BM_TileCopy") && t.count("BM_DragStep") && t.count("BM_Scramble")) {
        std::printf("\none tile copy %.1f ns\n", t["BM_TileCopy"]);
        std::printf("drag step %.1f ns = %.2f tile copies (goal: at most 4)\n", t["BM_DragStep"],
                    t["BM_DragStep"] / t["BM_TileCopy"]);
        std::printf("scramble of 42 tiles %.1f ns = %.1f tile copies\n", t["BM_Scramble"],
                    t["BM_Scramble"] / t["BM_TileCopy"]);
    }
    // If no benchmark ran, this call itself builds the form. Window() must not be used afterwards,
    // as it would return the freed pointer.
    Free(Window());
    benchmark::Shutdown();
    DoneForms();
    return 0;
}
