// The program's one pseudo-random generator, as the puzzle uses it: the scramble draws from it and
// never seeds it. A stand-in with the shared generator's interface until that module joins the
// build; then this file and PuzzleRandom.cpp go and puzzle.cpp includes "Random.h".
#pragma once

#include <cstdint>

// The generator's state; a test may set it to repeat a sequence.
extern uint64_t RandSeed;
// The state every run of the program starts from.
constexpr uint64_t RandStartSeed = 0x9E3779B97F4A7C15ull;

// A whole number in 0 .. n-1; 0 when n is 0 or less.
int32_t Random(int32_t n);
