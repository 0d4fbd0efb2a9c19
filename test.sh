#!/usr/bin/env bash
# Sets everything up, then builds and runs every test: once normally, once under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
jobs=$(nproc)

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$jobs"

# -O1: the sanitizers still see every fault, and the frame-by-frame page tests run several times faster.
build build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
# The decoders and readers of outside files under libFuzzer, 20 s each.
scripts/fuzz.sh 20
echo "All tests passed (normal, sanitized and fuzzed)."
