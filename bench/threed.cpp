// The 3D shapes: one RotateXYZ (which projects) of a cuboid, and the whole life of one cuboid in a
// frame (create, rotate, six faces read and tested, free), as the turning drawings use them.
#include <benchmark/benchmark.h>

#include "ThreeD.h"

namespace {

void BM_RotateXYZAndProject(benchmark::State& state) {
    TCuboid cube(-36, 36, 36, 36, -36, -36);
    cube.OriginX = 80;
    cube.OriginY = 90;
    int angle = 0;
    for (auto _ : state) {
        cube.RotateXYZ(angle, 30, 0);
        angle = (angle + 1) % 360;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RotateXYZAndProject);

void BM_CuboidInOneFrame(benchmark::State& state) {
    TPtArray points;
    int angle = 0, visible = 0;
    for (auto _ : state) {
        TCuboid bar(-10, 56, 5, 56, 46, -5);
        bar.OriginX = 80;
        bar.OriginY = 90;
        bar.RotateXYZ(angle, 0, 0);
        for (int i = 0; i < bar.FaceCount(); ++i) {
            bar.GetFacePoints(i, points);
            visible += FaceVisible(points);
        }
        angle = (angle + 1) % 360;
    }
    benchmark::DoNotOptimize(visible);
}
BENCHMARK(BM_CuboidInOneFrame);

}  // namespace

BENCHMARK_MAIN();
