// Loading a question file of 10,000 questions, a quarter of them with pictures, against a plain read
// of the same file into memory. Records are taken from the compiled data/testdata.qst beside us.
// The "no decoding" file is the same file with each picture's format set to one that no decoder
// reads, so the reader copies the picture bytes but does not decode them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "Dialogs.h"
#include "TopicTest.h"

namespace {

namespace fs = std::filesystem;

struct BenchFiles {
    std::string WithPictures, NoDecoding;
    int64_t Bytes = 0;
};

fs::path ExeDir() {
    char exe[4096] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return fs::path(std::string(exe, size_t(n > 0 ? n : 0))).parent_path();
}

void Put32(std::vector<uint8_t>& v, int32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(uint32_t(x) >> (8 * i)));
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    TFileStream f(path, fmCreate);
    f.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

const BenchFiles& Files() {
    static BenchFiles files = [] {
        // Split the compiled file into its records.
        TMemoryStream src(ReadFileBytes((ExeDir() / "data" / "testdata.qst").string()));
        src.SetPosition(8);
        std::vector<std::vector<uint8_t>> plain, pictured;
        while (src.Remaining() > 0) {
            int64_t start = src.Position();
            TQuestion q;
            q.LoadFromStream(src);
            std::vector<uint8_t> r(src.Data.begin() + start, src.Data.begin() + src.Position());
            (q.GetPicture() ? pictured : plain).push_back(std::move(r));
        }
        std::vector<uint8_t> out, undecoded;
        out = {0x25, 0x3F, 0x01, 0x00};
        Put32(out, 10000);
        undecoded = out;
        for (int i = 0; i < 10000; ++i) {
            const std::vector<uint8_t>& r = i % 4 == 0 ? pictured[size_t(i / 4) % pictured.size()]
                                                       : plain[size_t(i) % plain.size()];
            out.insert(out.end(), r.begin(), r.end());
            size_t at = undecoded.size();
            undecoded.insert(undecoded.end(), r.begin(), r.end());
            if (i % 4 == 0) undecoded[at + 1] = 5;  // GraphicFormat: no decoder
        }
        BenchFiles f;
        const fs::path tmp = fs::temp_directory_path();
        f.WithPictures = (tmp / "tarnwick_bench_questions.qst").string();
        f.NoDecoding = (tmp / "tarnwick_bench_questions_undecoded.qst").string();
        Save(f.WithPictures, out);
        Save(f.NoDecoding, undecoded);
        f.Bytes = int64_t(out.size());
        return f;
    }();
    return files;
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadFileBytes(Files().WithPictures));
    state.SetBytesProcessed(state.iterations() * Files().Bytes);
}

void Load(benchmark::State& state, const std::string& path) {
    TScriptedResponder dialogs;  // a malformed record must not open a box; it is counted below
    for (auto _ : state) {
        TStringList list;
        LoadQuestions(list, path, {});
        state.PauseTiming();
        if (list.Count() != 10000 || !dialogs.Messages.empty()) state.SkipWithError("the file did not load whole");
        for (int i = 0; i < list.Count(); ++i) delete list.Objects(i);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Files().Bytes);
}

void BM_LoadNoDecoding(benchmark::State& state) { Load(state, Files().NoDecoding); }
void BM_LoadWithDecoding(benchmark::State& state) { Load(state, Files().WithPictures); }

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNoDecoding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithDecoding)->Unit(benchmark::kMillisecond);

// Keeps each run's time so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) Times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv) {
    InitTopicTest();
    benchmark::Initialize(&argc, argv);
    Files();  // written before any timing starts
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.Times;
    if (t.count("BM_PlainRead") && t.count("BM_LoadNoDecoding") && t.count("BM_LoadWithDecoding")) {
        std::printf("\nfile: %.1f MB, 10000 questions, 2500 with pictures\n", Files().Bytes / 1e6);
        std::printf("loading / plain read, no decoding:   %6.2f (goal 5 or less)\n",
                    t["BM_LoadNoDecoding"] / t["BM_PlainRead"]);
        std::printf("loading / plain read, with decoding: %6.2f (goal 25 or less)\n",
                    t["BM_LoadWithDecoding"] / t["BM_PlainRead"]);
    }
    std::remove(Files().WithPictures.c_str());
    std::remove(Files().NoDecoding.c_str());
    benchmark::Shutdown();
    return 0;
}
