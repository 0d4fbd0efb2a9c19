// Types and globals shared by every window of the program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Types.h"

// The main window's numbering of the processes.
enum TProcess : uint8_t {
    pcNone = 0,
    pcExtrude = 1,
    pcInject = 2,
    pcBlow = 3,
    pcVac = 4,
    pcComp = 5,
    pcCalender = 6,
    pcStripBend = 7,
    pcRotMold = 8,
};

// The question file's numbering; differs from TProcess at the last two.
enum TTopic : uint8_t {
    tpExtrude = 0,
    tpInject = 1,
    tpBlow = 2,
    tpVac = 3,
    tpComp = 4,
    tpCalender = 5,
    tpRotMold = 6,
    tpStripBend = 7,
};

// A set of topics in 13 bytes: topic t is bit t mod 8 of byte t div 8. Empty means all topics.
struct TTopicSet {
    std::array<uint8_t, 13> Bytes{};
    bool Contains(int t) const { return t >= 0 && t < 104 && (Bytes[size_t(t / 8)] >> (t % 8)) & 1; }
    void Include(int t) {
        if (t >= 0 && t < 104) Bytes[size_t(t / 8)] |= uint8_t(1u << (t % 8));
    }
    bool Empty() const {
        for (uint8_t b : Bytes)
            if (b) return false;
        return true;
    }
    // Every topic of this set is also in other.
    bool SubsetOf(const TTopicSet& other) const {
        for (size_t i = 0; i < Bytes.size(); ++i)
            if (Bytes[i] & ~other.Bytes[i]) return false;
        return true;
    }
    friend bool operator==(const TTopicSet&, const TTopicSet&) = default;
};

inline TTopicSet TopicSetOf(std::initializer_list<int> topics) {
    TTopicSet s;
    for (int t : topics) s.Include(t);
    return s;
}

// 32-bit flags shared between windows: true is -1.
constexpr int32_t True32 = -1;
constexpr int32_t False32 = 0;

extern TProcess CurrentProcess;
extern TProcess PuzzleNo;
extern int32_t TestOpen;

// Starts the shared globals' module: the first of the program's modules.
void InitGlobDecs();
