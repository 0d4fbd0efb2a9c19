// The process pages' frames, one row per page: every frame drawn through the frame scroll bar's
// change handler (mean and worst per frame), against the floor of any frame of that page (one white
// fill and one copy of a bitmap of the picture's size), and a whole unthrottled run through the
// page's start button (slider at 100, step 1) with the message pump and the screen update, per
// frame, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Forms.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"

extern const TResourceTable ProgramResources;

namespace {

using Clock = std::chrono::steady_clock;

// One process page: its topic (tab order), its frame bar, its start button and the size of the
// bitmap its frames are composed in.
struct TPageRow {
    const char* Name;
    int Topic;
    TScrollBar* TMainFrm::*Bar;
    TSpeedButton* TMainFrm::*Start;
    int Width, Height;
};

// Add a page here when it is built.
const TPageRow kPages[] = {
    {"extrusion", 0, &TMainFrm::ExtrudeHsb, &TMainFrm::ExStartBtn, 260, 140},
    {"injection", 1, &TMainFrm::InjectProgHsb, &TMainFrm::AllBtn, 301, 147},
};

TMainFrm* Frm = nullptr;

struct Figures {
    double RenderMean = 0, RenderWorst = 0, Floor = 0, RunPerFrame = 0;
};
std::vector<Figures> Best(std::size(kPages));

void Keep(double& slot, double v) {
    if (slot == 0 || v < slot) slot = v;
}

void ShowPage(const TPageRow& page) {
    if (CurrentProcess != TProcess(page.Topic + 1)) {
        Frm->SelectTopic(page.Topic);
        QApplication::processEvents();
    }
}

// Seconds per frame of the drawing alone: the bar moves without its change event, which is then
// called as the bar would.
void BM_RenderEveryFrame(benchmark::State& state, size_t row) {
    const TPageRow& page = kPages[row];
    ShowPage(page);
    TScrollBar* bar = Frm->*page.Bar;
    TNotifyEvent change = bar->OnChange;
    bar->OnChange = nullptr;
    const int frames = bar->Max() + 1;
    double mean = 0, worst = 0;
    for (auto _ : state) {
        double total = 0, slowest = 0;
        for (int f = 0; f < frames; ++f) {
            bar->SetPosition(f);
            auto t0 = Clock::now();
            change(bar);
            double s = std::chrono::duration<double>(Clock::now() - t0).count();
            total += s;
            slowest = std::max(slowest, s);
        }
        mean = total / frames;
        worst = slowest;
        Keep(Best[row].RenderMean, mean);
        Keep(Best[row].RenderWorst, worst);
    }
    bar->OnChange = change;
    state.counters["mean_us"] = mean * 1e6;
    state.counters["worst_us"] = worst * 1e6;
}

void BM_Floor(benchmark::State& state, size_t row) {
    const TPageRow& page = kPages[row];
    TBitmap frame(page.Width, page.Height), target(page.Width, page.Height);
    for (auto _ : state) {
        auto t0 = Clock::now();
        frame.Canvas()->Brush.SetColor(clWhite);
        frame.Canvas()->FillRect(0, 0, page.Width, page.Height);
        target.Canvas()->Draw(0, 0, frame);
        benchmark::DoNotOptimize(target.Bits());
        Keep(Best[row].Floor, std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

void BM_UnthrottledRun(benchmark::State& state, size_t row) {
    const TPageRow& page = kPages[row];
    ShowPage(page);
    Frm->SpeedHsb->SetPosition(100);
    FrameStep = 1;
    TScrollBar* bar = Frm->*page.Bar;
    const int frames = bar->Max() + 1;
    for (auto _ : state) {
        bar->SetPosition(bar->Max());  // a start on the last frame plays them all
        auto t0 = Clock::now();
        (Frm->*page.Start)->Click();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        Keep(Best[row].RunPerFrame, s / frames);
        state.counters["per_frame_us"] = s / frames * 1e6;
    }
}

void RegisterRows() {
    for (size_t i = 0; i < std::size(kPages); ++i) {
        std::string n = kPages[i].Name;
        benchmark::RegisterBenchmark(("BM_RenderEveryFrame/" + n).c_str(), BM_RenderEveryFrame, i)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("BM_Floor/" + n).c_str(), BM_Floor, i)->Repetitions(5);
        benchmark::RegisterBenchmark(("BM_UnthrottledRun/" + n).c_str(), BM_UnthrottledRun, i)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
    }
}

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
    QApplication::processEvents();

    RegisterRows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (size_t i = 0; i < std::size(kPages); ++i) {
        const Figures& b = Best[i];
        if (b.Floor > 0 && b.RenderMean > 0)
            std::printf("\n%s: render per frame mean %.1f us, worst %.1f us; floor %.2f us; mean / floor %.1f (goal <= 20)\n",
                        kPages[i].Name, b.RenderMean * 1e6, b.RenderWorst * 1e6, b.Floor * 1e6,
                        b.RenderMean / b.Floor);
        if (b.RunPerFrame > 0 && b.RenderMean > 0)
            std::printf("%s: unthrottled run per frame %.1f us; render only %.1f us; ratio %.2f (goal <= 3)\n",
                        kPages[i].Name, b.RunPerFrame * 1e6, b.RenderMean * 1e6, b.RunPerFrame / b.RenderMean);
    }
    benchmark::Shutdown();
    delete Frm;
    DoneModules();
    DoneForms();
    return 0;
}
