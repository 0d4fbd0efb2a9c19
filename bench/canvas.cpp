// Our canvas against QPainter (aliased, on a QImage of the same size), primitive by primitive.
// Prints each time, then the ratio ours / QPainter, and for FillRect the ratio to a plain fill.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Graphics.h"
#include "RatioReporter.h"

namespace {

std::vector<TPoint> Polygon30() {
    // A jagged closed outline over most of 260 x 140, as the machine outlines are.
    std::vector<TPoint> p;
    // Even points reach 0.95 of the half size and odd ones 0.55, which makes the spikes. Point 0
    // is at 130 + int(118.75) = 248, 70; point 15, at half a turn, is at 130 - 68 = 62, 70. All
    // points stay inside the 260 x 140 bitmap.
    for (int i = 0; i < 30; ++i) {
        double a = i * 2 * M_PI / 30;
        double r = (i % 2 ? 0.55 : 0.95);
        p.push_back(Point(130 + int(125 * r * std::cos(a)), 70 + int(65 * r * std::sin(a))));
    }
    return p;
}

// Carries the same points over to Qt, so both sides draw one outline. The first point is not
// repeated at the end, since drawPolygon closes the shape itself.
QPolygon ToQ(const std::vector<TPoint>& p) {
    QPolygon q;
    for (TPoint t : p) q << QPoint(t.X, t.Y);
    return q;
}

// Bitmap, pen and brush for one of our benchmarks, made before the timed loop so that only the
// drawing is measured.
struct Ours {
    explicit Ours(int w, int h) : B(w, h), C(*B.Canvas()) {
        C.Pen.Color = clBlack;
        C.Brush.SetColor(clSilver);
    }
    // B must stay declared before C: members are initialised in this order, and C refers to B's
    // canvas.
    TBitmap B;
    TCanvas& C;
};

// The QPainter side with the same look as Ours: black one-pixel outline, silver (192, 192, 192)
// fill, no smoothing.
struct Theirs {
    Theirs(int w, int h) : Img(w, h, QImage::Format_RGB32), P(&Img) {
        Img.fill(Qt::white);
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setRenderHint(QPainter::TextAntialiasing, false);
        // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
        P.setPen(QPen(Qt::black, 0));
        P.setBrush(QColor(192, 192, 192));
    }
    // Img must stay declared before P: the painter opens on it, and is destroyed first, as Qt
    // requires of a painter and its device.
    QImage Img;
    QPainter P;
};

TBitmap& PatternBitmap() {
    // Static because the brush is given its address, so the bitmap has to outlive the benchmark's
    // setup.
    static TBitmap b(8, 8);
    // White where x + y divides by 3, blue elsewhere: (0, 0) and (2, 1) are white, (1, 0) is blue.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.Canvas()->SetPixel(x, y, ((x + y) % 3) ? clBlue : clWhite);
    return b;
}

QFont QtArial8() {
    QFont f("Liberation Sans");
    // 8 points at 96 dots an inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11, to match the size
    // 8 set in BM_TextOut_Ours.
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void BM_FillRect_Ours(benchmark::State& s) {
    Ours o(300, 151);
    for (auto _ : s) {
        o.C.FillRect(0, 0, 300, 151);
        // Makes the pixels count as used, so the compiler cannot drop the drawing; the other loops
        // do the same.
        benchmark::DoNotOptimize(o.B.Bits());
    }
}
void BM_FillRect_QPainter(benchmark::State& s) {
    Theirs t(300, 151);
    for (auto _ : s) {
        t.P.fillRect(QRect(0, 0, 300, 151), QColor(192, 192, 192));
        benchmark::DoNotOptimize(t.Img.constBits());
    }
}
// The floor for FillRect: the same 300 x 151 = 45300 pixels of opaque silver written by std::fill,
// with no canvas in between.
void BM_FillRect_Plain(benchmark::State& s) {
    std::vector<uint32_t> px(300 * 151);
    for (auto _ : s) {
        std::fill(px.begin(), px.end(), 0xFFC0C0C0u);
        benchmark::DoNotOptimize(px.data());
        // Forces the writes to count as seen in each pass; otherwise repeated identical fills
        // could be merged.
        benchmark::ClobberMemory();
    }
}

void BM_Polygon30_Ours(benchmark::State& s) {
    Ours o(260, 140);
    auto pts = Polygon30();
    for (auto _ : s) {
        o.C.Polygon(pts);
        benchmark::DoNotOptimize(o.B.Bits());
    }
}
void BM_Polygon30_QPainter(benchmark::State& s) {
    Theirs t(260, 140);
    // Converted once, outside the loop, so the conversion is not charged to QPainter.
    QPolygon q = ToQ(Polygon30());
    for (auto _ : s) {
        t.P.drawPolygon(q, Qt::OddEvenFill);
        benchmark::DoNotOptimize(t.Img.constBits());
    }
}

void BM_Ellipse30_Ours(benchmark::State& s) {
    Ours o(260, 140);
    for (auto _ : s) {
        o.C.Ellipse(100, 50, 130, 80);
        benchmark::DoNotOptimize(o.B.Bits());
    }
}
void BM_Ellipse30_QPainter(benchmark::State& s) {
    Theirs t(260, 140);
    for (auto _ : s) {
        t.P.drawEllipse(QRect(100, 50, 29, 29));  // QPainter's rect includes its right and bottom
        benchmark::DoNotOptimize(t.Img.constBits());
    }
}

void BM_Line1_Ours(benchmark::State& s) {
    Ours o(260, 140);
    for (auto _ : s) {
        // LineTo leaves the pen position at its end, so each pass has to go back to the start or
        // the next line would have no length.
        o.C.MoveTo(5, 3);
        o.C.LineTo(250, 130);
        benchmark::DoNotOptimize(o.B.Bits());
    }
}
void BM_Line1_QPainter(benchmark::State& s) {
    Theirs t(260, 140);
    for (auto _ : s) {
        t.P.drawLine(5, 3, 250, 130);
        benchmark::DoNotOptimize(t.Img.constBits());
    }
}

void BM_Line3_Ours(benchmark::State& s) {
    Ours o(260, 140);
    o.C.Pen.Width = 3;
    for (auto _ : s) {
        o.C.MoveTo(5, 3);
        o.C.LineTo(250, 130);
        benchmark::DoNotOptimize(o.B.Bits());
    }
}
void BM_Line3_QPainter(benchmark::State& s) {
    Theirs t(260, 140);
    // Round caps and joins are asked for because Qt's defaults are a square cap and a bevel join.
    t.P.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (auto _ : s) {
        t.P.drawLine(5, 3, 250, 130);
        benchmark::DoNotOptimize(t.Img.constBits());
    }
}

void BM_PatternPolygon_Ours(benchmark::State& s) {
    Ours o(260, 140);
    o.C.Brush.SetBitmap(&PatternBitmap());
    // Without an outline the time is that of the pattern fill alone; Qt::NoPen does this on the
    // other side.
    o.C.Pen.Style = psClear;
    auto pts = Polygon30();
    for (auto _ : s) {
        o.C.Polygon(pts);
        benchmark::DoNotOptimize(o.B.Bits());
    }
}
void BM_PatternPolygon_QPainter(benchmark::State& s) {
    Theirs t(260, 140);
    QImage pat(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pat.setPixel(x, y, ((x + y) % 3) ? 0xFF0000FFu : 0xFFFFFFFFu);
    t.P.setBrush(QBrush(pat));
    t.P.setPen(Qt::NoPen);
    QPolygon q = ToQ(Polygon30());
    for (auto _ : s) {
        t.P.drawPolygon(q, Qt::OddEvenFill);
        benchmark::DoNotOptimize(t.Img.constBits());
    }
}

void BM_TextOut_Ours(benchmark::State& s) {
    Ours o(260, 140);
    o.C.Font.Name = "arial";
    o.C.Font.SetSize(8);
    // A clear brush leaves the text's background unpainted, as drawText does, so both sides draw
    // glyphs only.
    o.C.Brush.Style = bsClear;
    for (auto _ : s) {
        o.C.TextOut(40, 60, "heater");
        benchmark::DoNotOptimize(o.B.Bits());
    }
}
void BM_TextOut_QPainter(benchmark::State& s) {
    Theirs t(260, 140);
    t.P.setFont(QtArial8());
    for (auto _ : s) {
        // drawText takes the baseline while TextOut takes the top of the text, so y is 70 here
        // against 60 there, about the ascent of an 11 pixel font.
        t.P.drawText(40, 70, QStringLiteral("heater"));
        benchmark::DoNotOptimize(t.Img.constBits());
    }
}

// Each repetition has to be reported by itself, because RatioReporter skips aggregates and keeps
// the fastest single run. With aggregates only, Times would stay empty and main would print no
// ratios. The benchmarks register themselves before main starts.
BENCHMARK(BM_FillRect_Ours)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_FillRect_QPainter)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_FillRect_Plain)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Polygon30_Ours)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Polygon30_QPainter)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Ellipse30_Ours)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Ellipse30_QPainter)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Line1_Ours)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Line1_QPainter)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Line3_Ours)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Line3_QPainter)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_PatternPolygon_Ours)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_PatternPolygon_QPainter)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_TextOut_Ours)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_TextOut_QPainter)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QGuiApplication, which reads the variable when it is built. The final 0
    // keeps a platform the user has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // Takes the benchmark library's own flags, such as a filter, out of argc and argv.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-16s %12s %12s %8s\n", "primitive", "ours ns", "QPainter ns", "ratio");
    // Each name is put between BM_ and _Ours or _QPainter to find its times, so a renamed
    // benchmark needs its new name here too.
    for (const char* name : {"FillRect", "Polygon30", "Ellipse30", "Line1", "Line3", "PatternPolygon", "TextOut"}) {
        std::string n = name;
        auto o = reporter.Times.find("BM_" + n + "_Ours"), q = reporter.Times.find("BM_" + n + "_QPainter");
        // A filter on the command line can leave out either side; the row is then skipped.
        if (o == reporter.Times.end() || q == reporter.Times.end()) continue;
        // Above 1 means our canvas is slower: 300 ns against 200 ns prints 1.50. The headings say
        // ns, which holds while no benchmark here sets another unit.
        std::printf("%-16s %12.1f %12.1f %8.2f\n", name, o->second, q->second, o->second / q->second);
    }
    auto o = reporter.Times.find("BM_FillRect_Ours"), p = reporter.Times.find("BM_FillRect_Plain");
    if (o != reporter.Times.end() && p != reporter.Times.end())
        std::printf("FillRect / plain fill of the same bytes: %.2f\n", o->second / p->second);
    benchmark::Shutdown();
    return 0;
}
