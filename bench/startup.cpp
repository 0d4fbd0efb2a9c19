// Start-up of the program against two Qt Widgets programs: a bare one that shows one empty window of
// the same size, and a like-for-like peer with the same contents as our main window (the menu bar
// with its items, a tool bar with the same buttons and the speed slider, a tab bar with the eight
// topics, a status bar, a text browser showing splash.htm and a label showing collage.bmp). Time from
// process start to the main window's first paint, and each one's peak memory. The three are launched
// in turn, each as a fresh process of this executable (--child=tarnwick|minimal|peer), on the
// offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <libgen.h>
#include <unistd.h>
#include <vector>

#include "Forms.h"
#include "Program.h"

extern char** environ;

namespace {

constexpr int kReportFd = 3;
std::string Self;  // this executable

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

// The main window's menus as a plain Qt program would write them: "-" is a separator.
const std::vector<std::vector<const char*>> kMenus = {
    {"&File", "Open test", "-", "Print topic", "Print animation", "-", "Exit"},
    {"&Edit", "Find", "-", "Copy text to clipboard", "   Select all", "-", "   Copy animation to clipboard"},
    {"&Topics", "Extrusion", "Injection moulding", "Blow moulding", "Vacuum forming", "Compression moulding",
     "Calendering", "Line bending", "Rotational moulding"},
    {"&View", "TopicTabs", "Text background"},
    {"F&rame speed", "1", "2", "3", "4", "5"},
    {"&Puzzles", "Extrusion", "Injection moulding", "Blow Moulding", "Vacuum forming", "Compression moulding",
     "Calendering", "Strip bending", "Rotational moulding"},
    {"Te&sts", "Extrusion", "Injection moulding", "Blow moulding", "Vacuum forming", "Compression moulding",
     "Calendering", "Rotational moulding", "Line bending", "-", "General test (all topics)"},
    {"&Help", "Contents", "Search", "-", "About"},
};

int Peer(int argc, char** argv, QObject* watch) {
    QApplication app(argc, argv);
    const std::string data = std::string(dirname(std::string(Self).data())) + "/data/";
    QMainWindow w;
    w.setWindowTitle("Tarnwick [manufacturing processes]");
    for (const auto& m : kMenus) {
        QMenu* menu = w.menuBar()->addMenu(m[0]);
        for (size_t i = 1; i < m.size(); ++i) {
            if (std::strcmp(m[i], "-") == 0)
                menu->addSeparator();
            else
                menu->addAction(m[i]);
        }
    }
    QToolBar* tools = w.addToolBar("tools");
    for (const char* b : {"test", "puzzle", "print", "back", "forward", "font", "copy", "properties"})
        tools->addAction(b);
    auto* speed = new QSlider(Qt::Horizontal);
    speed->setRange(0, 100);
    tools->addWidget(speed);
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* tabs = new QTabBar;
    for (const char* t : kMenus[2]) {
        if (t != kMenus[2][0]) tabs->addTab(t);
    }
    column->addWidget(tabs);
    auto* split = new QSplitter;
    auto* left = new QScrollArea;
    auto* collage = new QLabel;
    collage->setPixmap(QPixmap(QString::fromStdString(data + "images/collage.bmp")));
    left->setWidget(collage);
    auto* viewer = new QTextBrowser;
    viewer->setSource(QUrl::fromLocalFile(QString::fromStdString(data + "splash.htm")));
    split->addWidget(left);
    split->addWidget(viewer);
    column->addWidget(split);
    w.setCentralWidget(central);
    w.statusBar()->showMessage(" ");
    w.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    w.installEventFilter(watch);
    w.show();
    return app.exec();
}

int Child(const std::string& kind, int argc, char** argv) {
    static FirstPaint watch;
    if (kind == "tarnwick")
        return RunProgram(argc, argv, [](TForm* main) { main->Widget()->installEventFilter(&watch); });
    if (kind == "peer") return Peer(argc, argv, &watch);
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

void BM_StartUp(benchmark::State& state) {
    double ours = 0, minimal = 0, peer = 0, oursKiB = 0, minimalKiB = 0, peerKiB = 0;
    int rounds = 0;
    for (auto _ : state) {
        // In turn, so all three see the same machine.
        Launch t = Run(Self, "tarnwick");
        Launch m = Run(Self, "minimal");
        Launch p = Run(Self, "peer");
        ours += t.Seconds;
        minimal += m.Seconds;
        peer += p.Seconds;
        oursKiB = std::max(oursKiB, t.PeakKiB);
        minimalKiB = std::max(minimalKiB, m.PeakKiB);
        peerKiB = std::max(peerKiB, p.PeakKiB);
        ++rounds;
        state.SetIterationTime(t.Seconds + m.Seconds + p.Seconds);
    }
    state.counters["tarnwick_ms"] = 1000 * ours / rounds;
    state.counters["minimal_ms"] = 1000 * minimal / rounds;
    state.counters["peer_ms"] = 1000 * peer / rounds;
    state.counters["time_ratio_minimal"] = ours / minimal;
    state.counters["time_ratio_peer"] = ours / peer;
    state.counters["tarnwick_peak_MiB"] = oursKiB / 1024;
    state.counters["minimal_peak_MiB"] = minimalKiB / 1024;
    state.counters["peer_peak_MiB"] = peerKiB / 1024;
    state.counters["memory_ratio_minimal"] = oursKiB / minimalKiB;
    state.counters["memory_ratio_peer"] = oursKiB / peerKiB;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char path[4096];
    ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return 1;
    path[len] = 0;
    Self = path;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0) return Child(argv[i] + 8, 1, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
