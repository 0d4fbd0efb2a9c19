// The extrusion page's frames: every frame 0..1413 drawn through DrawExtrudeFrame into the paint
// box's bitmap (mean and worst per frame), against the floor of any frame (one white fill and one
// copy of a 260 x 140 bitmap), and a whole unthrottled run through the start button (slider at
// 100, step 1) with the message pump and the screen update, per frame, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Forms.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"

extern const TResourceTable ProgramResources;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 1414;

TMainFrm* Frm = nullptr;

struct Figures {
    double RenderMean = 0, RenderWorst = 0, Floor = 0, RunPerFrame = 0;
} Best;

void Keep(double& slot, double v) {
    if (slot == 0 || v < slot) slot = v;
}

// Seconds per frame of DrawExtrudeFrame alone: the bar moves without its change event.
void BM_RenderEveryFrame(benchmark::State& state) {
    TScrollBar* bar = Frm->ExtrudeHsb;
    TNotifyEvent change = bar->OnChange;
    bar->OnChange = nullptr;
    double mean = 0, worst = 0;
    for (auto _ : state) {
        double total = 0, slowest = 0;
        for (int f = 0; f < kFrames; ++f) {
            bar->SetPosition(f);
            auto t0 = Clock::now();
            Frm->DrawExtrudeFrame();
            double s = std::chrono::duration<double>(Clock::now() - t0).count();
            total += s;
            slowest = std::max(slowest, s);
        }
        benchmark::DoNotOptimize(Frm->ExPic->Buffer().Bits());
        mean = total / kFrames;
        worst = slowest;
        Keep(Best.RenderMean, mean);
        Keep(Best.RenderWorst, worst);
    }
    bar->OnChange = change;
    state.counters["mean_us"] = mean * 1e6;
    state.counters["worst_us"] = worst * 1e6;
}

void BM_Floor(benchmark::State& state) {
    TBitmap frame(260, 140), target(260, 140);
    for (auto _ : state) {
        auto t0 = Clock::now();
        frame.Canvas()->Brush.SetColor(clWhite);
        frame.Canvas()->FillRect(0, 0, 260, 140);
        target.Canvas()->Draw(0, 0, frame);
        benchmark::DoNotOptimize(target.Bits());
        Keep(Best.Floor, std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

void BM_UnthrottledRun(benchmark::State& state) {
    Frm->SpeedHsb->SetPosition(100);
    FrameStep = 1;
    for (auto _ : state) {
        Frm->ExtrudeHsb->SetPosition(1413);  // a start on the last frame plays all 1414
        auto t0 = Clock::now();
        Frm->ExStartBtn->Click();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        Keep(Best.RunPerFrame, s / kFrames);
        state.counters["per_frame_us"] = s / kFrames * 1e6;
    }
}

BENCHMARK(BM_RenderEveryFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Floor)->Repetitions(5);
BENCHMARK(BM_UnthrottledRun)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    InitForms();
    RegisterResources(ProgramResources);
    RegisterViewerClasses();
    InitModules();
    Application->SetTitle("Tarnwick");
    Frm = Application->CreateForm<TMainFrm>();
    Frm->Show();
    Frm->SelectTopic(0);
    QApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (Best.Floor > 0 && Best.RenderMean > 0) {
        std::printf("\nrender per frame: mean %.1f us, worst %.1f us; floor %.2f us; mean / floor %.1f (goal <= 20)\n",
                    Best.RenderMean * 1e6, Best.RenderWorst * 1e6, Best.Floor * 1e6, Best.RenderMean / Best.Floor);
    }
    if (Best.RunPerFrame > 0 && Best.RenderMean > 0) {
        std::printf("unthrottled run per frame %.1f us; render only %.1f us; ratio %.2f (goal <= 3)\n",
                    Best.RunPerFrame * 1e6, Best.RenderMean * 1e6, Best.RunPerFrame / Best.RenderMean);
    }
    benchmark::Shutdown();
    delete Frm;
    DoneModules();
    DoneForms();
    return 0;
}
