/*
 * Steps one shared 64-bit state and scales its high half to the asked range; Randomize replaces
 * that state.
 */
#include "Random.h"

#include <chrono>

uint64_t RandSeed = RandStartSeed;

static uint64_t ClockSeed() {
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

uint64_t (*RandomizeSource)() = ClockSeed;

void Randomize() { RandSeed = RandomizeSource ? RandomizeSource() : ClockSeed(); }

int32_t Random(int32_t n) {
    // Knuth's 64-bit linear congruential step; its high half is the well-mixed part.
    RandSeed = RandSeed * 6364136223846793005ull + 1442695040888963407ull;
    if (n <= 0) return 0;
    // With n = 6 a high half of 0x80000000 gives 3; the result stays below n.
    return int32_t((uint64_t(uint32_t(RandSeed >> 32)) * uint64_t(n)) >> 32);
}
