// The process pages' frames, one row per page: every frame drawn through the frame scroll bar's
// change handler (mean and worst per frame), against the floor of any frame of that page (one white
// fill and one copy of a bitmap of the picture's size), and a whole unthrottled run through the
// page's start button (slider at 100, step 1) with the message pump and the screen update, per
// frame, on the offscreen platform, with the pace switched off. Then the real-time runs of the
// extrusion page, paced by the system's clock: frames a second at slider 100 beside the screen's
// refresh rate, and at slider 0 beside the 20 frames a second of its 50 ms wait.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "FrameClock.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"

extern const TResourceTable ProgramResources;

namespace {

using Clock = std::chrono::steady_clock;

// One process page: its topic (tab order), its frame bar, its start button and the size of the
// bitmap its frames are composed in; a page with a second view gives that view's size too.
struct TPageRow {
    const char* Name;
    int Topic;
    TScrollBar* TMainFrm::*Bar;
    TSpeedButton* TMainFrm::*Start;
    int Width, Height;
    int Width2 = 0, Height2 = 0;
};

// Add a page here when it is built.
const TPageRow kPages[] = {
    {"extrusion", 0, &TMainFrm::ExtrudeHsb, &TMainFrm::ExStartBtn, 260, 140},
    {"compression", 4, &TMainFrm::CompMoldHsb, &TMainFrm::CompBtn4, 300, 151},
    {"calendering", 5, &TMainFrm::CalenderHsb, &TMainFrm::CalStartBtn, 320, 167},
    {"vacuum", 3, &TMainFrm::VacHsb, &TMainFrm::VacAllBtn, 301, 190},
    {"blow", 2, &TMainFrm::BlowHsb, &TMainFrm::BlowExBtnAll, 301, 175},
    {"rotational", 7, &TMainFrm::RotHsb, &TMainFrm::RotAllBtn, 200, 181, 135, 145},
    {"injection", 1, &TMainFrm::InjectProgHsb, &TMainFrm::AllBtn, 301, 147},
    {"line bending", 6, &TMainFrm::StripBendHsb, &TMainFrm::StripStartBtn, 310, 231},
};

TMainFrm* Frm = nullptr;

struct Figures {
    double RenderMean = 0, RenderWorst = 0, Floor = 0, RunPerFrame = 0;
};
std::vector<Figures> Best(std::size(kPages));

// The real-time runs: frames a second against what they should be.
struct RealTime {
    int Slider;
    double Fps = 0, Goal = 0, RefreshHz = 0;
};
std::vector<RealTime> RealTimeRuns = {{100}, {0}};

// The loop without its pace: no wait after a frame, no refresh to wait for.
class TUnpacedClock : public TFrameClock {
public:
    Duration Now() override { return SystemFrameClock().Now(); }
    void SleepUntil(Duration) override {}
    Duration RefreshInterval(const TControl*) override { return Duration(0); }
};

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

// Each view: one white fill of its bitmap and one copy of it.
void BM_Floor(benchmark::State& state, size_t row) {
    const TPageRow& page = kPages[row];
    struct View {
        TBitmap Frame, Target;
        View(int w, int h) : Frame(w, h), Target(w, h) {}
    };
    std::vector<std::unique_ptr<View>> views;
    views.push_back(std::make_unique<View>(page.Width, page.Height));
    if (page.Width2 > 0) views.push_back(std::make_unique<View>(page.Width2, page.Height2));
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto& v : views) {
            v->Frame.Canvas()->Brush.SetColor(clWhite);
            v->Frame.Canvas()->FillRect(0, 0, v->Frame.Width(), v->Frame.Height());
            v->Target.Canvas()->Draw(0, 0, v->Frame);
            benchmark::DoNotOptimize(v->Target.Bits());
        }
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
    TUnpacedClock unpaced;
    TFrameClock* was = SetFrameClock(&unpaced);
    for (auto _ : state) {
        bar->SetPosition(bar->Max());  // a start on the last frame plays them all
        auto t0 = Clock::now();
        (Frm->*page.Start)->Click();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        Keep(Best[row].RunPerFrame, s / frames);
        state.counters["per_frame_us"] = s / frames * 1e6;
    }
    SetFrameClock(was);
}

// One whole run at the speed the program plays it.
void BM_RealTimeRun(benchmark::State& state, size_t row, size_t run) {
    const TPageRow& page = kPages[row];
    RealTime& r = RealTimeRuns[run];
    ShowPage(page);
    Frm->SpeedHsb->SetPosition(r.Slider);
    FrameStep = 1;
    TScrollBar* bar = Frm->*page.Bar;
    const int frames = bar->Max() + 1;
    TFrameClock* was = SetFrameClock(&SystemFrameClock());
    r.RefreshHz = 1e9 / double(SystemFrameClock().RefreshInterval(bar).count());
    r.Goal = r.Slider == 0 ? 20 : r.RefreshHz;
    for (auto _ : state) {
        bar->SetPosition(bar->Max());
        auto t0 = Clock::now();
        (Frm->*page.Start)->Click();
        r.Fps = frames / std::chrono::duration<double>(Clock::now() - t0).count();
    }
    SetFrameClock(was);
    Frm->SpeedHsb->SetPosition(100);
    state.counters["fps"] = r.Fps;
    state.counters["refresh_hz"] = r.RefreshHz;
    state.counters["goal_fps"] = r.Goal;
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
    // Real time is long (about 24 s and 71 s): once, and for one page.
    for (size_t i = 0; i < std::size(kPages); ++i) {
        if (std::string(kPages[i].Name) != "extrusion") continue;
        for (size_t r = 0; r < RealTimeRuns.size(); ++r)
            benchmark::RegisterBenchmark(
                ("BM_RealTimeRun/" + std::string(kPages[i].Name) + "/slider:" + std::to_string(RealTimeRuns[r].Slider))
                    .c_str(),
                BM_RealTimeRun, i, r)
                ->Unit(benchmark::kSecond)
                ->Iterations(1)
                ->UseRealTime();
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
    for (const RealTime& r : RealTimeRuns)
        if (r.Fps > 0)
            std::printf("extrusion: real-time run at slider %d: %.2f frames a second; refresh %.2f Hz; expected %.2f; off by %.1f %% (goal <= 5 %%)\n",
                        r.Slider, r.Fps, r.RefreshHz, r.Goal, std::abs(r.Fps - r.Goal) / r.Goal * 100);
    benchmark::Shutdown();
    Free(Frm);
    DoneModules();
    DoneForms();
    return 0;
}
