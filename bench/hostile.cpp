// Damaged and hostile question files and pictures beside the real ones: each loaded the way the
// program loads it (a question file through the reader, a topic page picture through its decoder)
// and shown at the size the program shows it (a question picture in a 200 x 150 box), in a fresh
// child process, for its time and its peak memory above a child that loads nothing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

#include "Encoders.h"
#include "MetafileTesting.h"
#include "Picture.h"
#include "QuestionFixtures.h"
#include "TopicTest.h"

namespace {

using namespace metafile_testing;
using Clock = std::chrono::steady_clock;

std::string QuestionFile;  // the build's own

// A question file of one text question holding the picture.
Bytes OneQuestion(TGraphicFormat format, const Bytes& picture) {
    return QstFile(1).Raw(QstBytes().Head(3, format, 0x01).Str("q").I32(0).Picture(picture).B).B;
}

Bytes BoundsAtTheLargestCoordinate() {
    Emf e(Rect(0, 0, 0, 0), Rect(INT32_MAX - 10, 0, INT32_MAX, 10));
    e.Rectangle(0, 0, 5, 5);
    return OneQuestion(gfMetafile, e.Finish());
}

// 4096 x 4096 pixels, the largest a question picture may be: 96 pixels an inch of 2540 hundredths of
// a millimetre; the records draw on a device of 10 pixels a millimetre.
constexpr int kSide = 10837;
Emf Large() { return Emf(Rect(0, 0, 108373, 108373), Rect(0, 0, kSide - 1, kSide - 1)); }

Bytes PolygonOfManyPoints() {
    Emf e(Rect(0, 0, 1700, 1700), Rect(0, 0, 169, 169));  // 64 x 64 pixels
    std::vector<TPoint> pts;
    uint32_t seed = 1;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245u + 12345u;
        pts.push_back(Point(int(seed >> 20) % 170, int(seed >> 8) % 170));
    }
    e.Brush(1, 0, clBlue);
    e.Select(1);
    Bytes p(16, 0);
    Put32(p, uint32_t(pts.size()));
    for (TPoint q : pts) Put32(p, uint32_t(q.X)), Put32(p, uint32_t(q.Y));
    e.Raw(3, p);  // POLYGON
    return OneQuestion(gfMetafile, e.Finish());
}

Bytes ManyRectangles() {
    Emf e = Large();
    for (int i = 0; i < 1000; ++i) e.Brush(1, 0, TColor(i * 0x10101)), e.Select(1), e.Rectangle(0, 0, kSide, kSide);
    return OneQuestion(gfMetafile, e.Finish());
}

Bytes ManyWideSegments() {
    Emf e = Large();
    e.Pen(1, 0, 40960, clGreen);  // clamped to the widest pen
    e.Select(1);
    for (int i = 0; i < 100000; ++i) e.Rec(27, {(i * 37) % kSide, 0}), e.Rec(54, {(i * 53) % kSide, kSide - 1});
    return OneQuestion(gfMetafile, e.Finish());
}

Bytes ManyHugeGlyphs() {
    Emf e = Large();
    Bytes f(4 + 92, 0);
    Set32(f, 0, 1);
    Set32(f, 4, uint32_t(-20000));  // 2000 pixels at the picture's own size
    const char16_t face[] = u"Arial";
    for (size_t i = 0; i < 5; ++i) Set16(f, 32 + 2 * i, face[i]);
    e.Raw(82, f);
    e.Select(1);
    for (int i = 0; i < 10000; ++i) e.Text((i * 97) % kSide, (i * 61) % kSide, u"W");
    return OneQuestion(gfMetafile, e.Finish());
}

// A uniform grey progressive JPEG of side x side with its last scan repeated.
Bytes ProgressiveScans(int side, int scans) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = c.image_height = JDIMENSION(side);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(side), 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes data(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    size_t last = 0;
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xDA) last = i;
    const size_t eoi = data.size() - 2;
    Bytes file(data.begin(), data.begin() + long(eoi));
    for (int i = 0; i < scans; ++i) file.insert(file.end(), data.begin() + long(last), data.begin() + long(eoi));
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

Bytes EightLargeGifScreens() {
    TBitmap dot(1, 1);
    Bytes gif = EncodeGif(dot);
    gif[6] = gif[8] = 0x00, gif[7] = gif[9] = 0x20;  // 8192 x 8192
    QstBytes f = QstFile(8);
    for (int i = 0; i < 8; ++i) f.Raw(QstBytes().Head(3, gfGIF, 0x01).Str("q").I32(0).Picture(gif).B);
    return f.B;
}

// Reads a question file and shows each picture it kept as the test window does.
void LoadAndShowQuestions(const Bytes& file) {
    TMemoryStream s(file);
    TStringList list;
    try {
        ReadQuestions(list, s, {});
    } catch (const Exception&) {
    }
    TBitmap box(200, 150);
    for (int i = 0; i < list.Count(); ++i) {
        auto* q = static_cast<TQuestion*>(list.Objects(i));
        if (TPicture* p = q->GetPicture(); p && p->Graphic()) box.Canvas()->StretchDraw(Rect(0, 0, 200, 150), *p->Graphic());
        delete q;
    }
}

// A topic page's picture: decoded at its own size, as the viewer shows it.
void LoadPagePicture(const Bytes& file) {
    TMemoryStream s(file);
    TJPEGImage jpeg;
    try {
        jpeg.LoadFromStream(s);
    } catch (const Exception&) {
    }
}

struct Outcome {
    double Seconds = 0;
    double PeakMiB = 0;
};

// Runs work in a fresh child that first starts what the program starts.
Outcome InChild(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int argc = 1;
        char name[] = "hostile";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        InitTopicTest();
        auto t0 = Clock::now();
        work();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        (void)!write(fds[1], &s, sizeof s);
        _exit(0);
    }
    close(fds[1]);
    Outcome o;
    if (read(fds[0], &o.Seconds, sizeof o.Seconds) != sizeof o.Seconds) o.Seconds = -1;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    o.PeakMiB = double(usage.ru_maxrss) / 1024;
    return o;
}

double BaselineMiB = 0;

void BM_Fixture(benchmark::State& state, std::function<void()> work) {
    Outcome o;
    for (auto _ : state) {
        o = InChild(work);
        state.SetIterationTime(o.Seconds);
    }
    state.counters["seconds"] = o.Seconds;
    state.counters["peak_MiB"] = o.PeakMiB;
    state.counters["above_baseline_MiB"] = o.PeakMiB - BaselineMiB;
    state.counters["within_goal"] = o.Seconds >= 0 && o.Seconds <= 1 && o.PeakMiB - BaselineMiB <= 256;
}

Bytes ReadAll(const std::string& path) {
    TFileStream f(path, fmOpenRead);
    Bytes b(size_t(f.Size()));
    f.ReadBuffer(b.data(), f.Size());
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    char self[4096];
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    self[len] = 0;
    std::string dir(self);
    QuestionFile = dir.substr(0, dir.rfind('/')) + "/data/testdata.qst";
    BaselineMiB = InChild([] {}).PeakMiB;
    std::printf("baseline peak %.1f MiB\n", BaselineMiB);

    const Bytes real = ReadAll(QuestionFile);
    struct Fixture {
        const char* Name;
        std::function<void()> Work;
    } fixtures[] = {
        {"real_question_file", [real] { LoadAndShowQuestions(real); }},
        {"metafile_bounds_at_largest_coordinate", [f = BoundsAtTheLargestCoordinate()] { LoadAndShowQuestions(f); }},
        {"metafile_polygon_100000_points", [f = PolygonOfManyPoints()] { LoadAndShowQuestions(f); }},
        {"metafile_4096_1000_rectangles", [f = ManyRectangles()] { LoadAndShowQuestions(f); }},
        {"metafile_4096_100000_wide_segments", [f = ManyWideSegments()] { LoadAndShowQuestions(f); }},
        {"metafile_4096_10000_huge_glyphs", [f = ManyHugeGlyphs()] { LoadAndShowQuestions(f); }},
        {"jpeg_8192_999_scans_in_a_question", [f = OneQuestion(gfJPEG, ProgressiveScans(8192, 999))] { LoadAndShowQuestions(f); }},
        {"jpeg_8192_999_scans_on_a_page", [f = ProgressiveScans(8192, 999)] { LoadPagePicture(f); }},
        {"gif_eight_8192_screens", [f = EightLargeGifScreens()] { LoadAndShowQuestions(f); }},
    };
    for (const Fixture& f : fixtures)
        benchmark::RegisterBenchmark(f.Name, BM_Fixture, f.Work)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
