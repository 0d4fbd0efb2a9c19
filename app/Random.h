// The program's one pseudo-random generator. Until Randomize is first called it runs from a fixed
// start seed, so everything drawn before then comes out the same on every run.
#pragma once

#include <cstdint>

// The generator's state; a test may set it to repeat a sequence.
extern uint64_t RandSeed;
constexpr uint64_t RandStartSeed = 0x2545F4914F6CDD1Dull;

// Seeds the generator from the clock.
void Randomize();
// A whole number in 0 .. n-1, evenly spread; 0 when n is 0 or less.
int32_t Random(int32_t n);

// Where Randomize takes its seed from (the clock); tests replace it.
extern uint64_t (*RandomizeSource)();
