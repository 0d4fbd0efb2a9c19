// Shared by the decoder tests.
#pragma once

#include <cstdint>
#include <vector>

#include "SysUtils.h"

// Loads every one-byte corruption of data into a fresh Graphic: each must decode or raise
// EInvalidGraphic (anything else escapes the caller's test); the sanitizer build checks the reads.
template <class Graphic>
void LoadEveryByteFlip(const std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); ++i) {
        TMemoryStream s(data);
        s.Data[i] ^= 0x5A;
        Graphic g;
        try {
            g.LoadFromStream(s);
        } catch (const EInvalidGraphic&) {
        }
    }
}
