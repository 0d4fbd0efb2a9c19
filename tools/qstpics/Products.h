// The products shown in the picture questions, drawn by code so the pictures are reproducible.
#pragma once

#include <vector>

#include "Sketch.h"

struct TProduct {
    const char* File;  // the name the question source uses; its extension picks the format
    int Width, Height;
    void (*Draw)(TSketch& s, int w, int h);
};

const std::vector<TProduct>& Products();
