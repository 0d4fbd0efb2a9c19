#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) into
# build-fuzz/ and runs each for the given seconds (20 by default) on a seed corpus of the build's own
# pictures, question file and help file. Any finding (crash, sanitizer report, an input over 10 s or
# over 2 GB) fails the run; libFuzzer leaves the input as crash-*/timeout-*/oom-* in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
source scripts/setup.sh
ensure_packages clang libclang-rt-14-dev

# The seeds come from the normal build.
[ -f build/data/testdata.qst ] || build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_FUZZ=ON \
  -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzzers

corpus=build-fuzz/corpus
rm -rf "$corpus"
seed() {  # seed <fuzzer> <file>...
  local dir=$corpus/$1
  shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/"; done
  return 0
}
pics=build/questions/pictures images=build/data/images
seed bitmap_fuzzer "$pics"/*.bmp "$images"/pellets.bmp build/art/TICKPIC.bmp build/art/GLYPH_TestBtn.bmp
seed jpeg_fuzzer "$pics"/*.jpg "$images"/*.jpg
seed gif_fuzzer "$pics"/*.gif "$images"/*.gif
seed metafile_fuzzer "$pics"/*.emf
seed question_fuzzer build/data/testdata.qst
seed help_fuzzer build/vosk2.hlp
mkdir -p "$corpus/icon_fuzzer" "$corpus/png_fuzzer"
convert build/art/GLYPH_TestBtn.bmp "$corpus/icon_fuzzer/glyph.ico"
convert build/art/TICKPIC.bmp "$corpus/png_fuzzer/tick.png"
convert "$images"/pellets.bmp "$corpus/png_fuzzer/pellets.png"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for dir in "$corpus"/*; do
  name=$(basename "$dir")
  echo "== $name: $seconds s on $(ls "$dir" | wc -l) seeds"
  (cd build-fuzz && "./$name" -max_total_time="$seconds" -seed=1 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "corpus/$name" 2>"$name.log") || { tail -n 60 "build-fuzz/$name.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "build-fuzz/$name.log" || true
done
echo "Fuzzing found nothing."
