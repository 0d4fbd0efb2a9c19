// Start-up of the program against a minimal Qt Widgets program that shows one empty window of the same
// size: time from process start to the main window's first paint, and each one's peak memory. The two
// are launched alternately, each as a fresh process of this executable (--child=tarnwick|minimal), on
// the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Forms.h"
#include "Program.h"

extern char** environ;

namespace {

constexpr int kReportFd = 3;

// Tells the parent that the first paint happened, then leaves at once: only start-up counts.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            char c = 'p';
            (void)!write(kReportFd, &c, 1);
            _exit(0);
        }
        return false;
    }
};

int Child(const std::string& kind, int argc, char** argv) {
    static FirstPaint watch;
    if (kind == "tarnwick")
        return RunProgram(argc, argv, [](TForm* main) { main->Widget()->installEventFilter(&watch); });
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("minimal");
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w.setGeometry(area);
    w.installEventFilter(&watch);
    w.show();
    return app.exec();
}

struct Launch {
    double Seconds = 0;
    double PeakKiB = 0;
};

Launch Run(const std::string& self, const char* kind) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may itself be number 3: close it before the write end takes that number.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
    std::string arg = std::string("--child=") + kind;
    char* args[] = {const_cast<char*>(self.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ) != 0) std::abort();
    close(fds[1]);
    char c = 0;
    ssize_t n = read(fds[0], &c, 1);
    auto painted = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (n != 1) {
        std::fprintf(stderr, "%s never painted\n", kind);
        std::exit(1);
    }
    return Launch{std::chrono::duration<double>(painted - start).count(), double(usage.ru_maxrss)};
}

std::string Self;

void BM_StartUp(benchmark::State& state) {
    double ours = 0, minimal = 0, oursKiB = 0, minimalKiB = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Alternately, so both see the same machine.
        Launch t = Run(Self, "tarnwick");
        Launch m = Run(Self, "minimal");
        ours += t.Seconds;
        minimal += m.Seconds;
        oursKiB = std::max(oursKiB, t.PeakKiB);
        minimalKiB = std::max(minimalKiB, m.PeakKiB);
        ++rounds;
        state.SetIterationTime(t.Seconds + m.Seconds);
    }
    state.counters["tarnwick_ms"] = 1000 * ours / rounds;
    state.counters["minimal_ms"] = 1000 * minimal / rounds;
    state.counters["time_ratio"] = ours / minimal;
    state.counters["tarnwick_peak_MiB"] = oursKiB / 1024;
    state.counters["minimal_peak_MiB"] = minimalKiB / 1024;
    state.counters["memory_ratio"] = oursKiB / minimalKiB;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0) return Child(argv[i] + 8, 1, argv);
    char path[4096];
    ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return 1;
    path[len] = 0;
    Self = path;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
