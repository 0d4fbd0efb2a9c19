#include "PuzzleRandom.h"

uint64_t RandSeed = RandStartSeed;

int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    // splitmix64: one step per number, well spread in every bit.
    uint64_t z = (RandSeed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return int32_t((z >> 32) * uint64_t(n) >> 32);
}
