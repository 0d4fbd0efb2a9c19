// The pictures of the topic pages in data/images: drawn with our canvas at build time and written
// as BMP, JPEG or GIF by the file's extension. A page shows the small one and links to the large one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics.h"

namespace pagepics {

struct TPagePicture {
    const char* File;  // name in data/images; the extension picks the writer
    int Width, Height;
    // Draws on a white bitmap of the picture's size; `full` adds the labels a small picture has
    // no room for.
    void (*Draw)(TBitmap& b, bool full);
    bool Full;
};

const std::vector<TPagePicture>& PagePictures();

// The drawn pixels, and the file's bytes.
void DrawPicture(const TPagePicture& p, TBitmap& out);
std::vector<uint8_t> EncodePicture(const TPagePicture& p);

// The drawings (Diagrams.cpp).
void DrawExtruderSection(TBitmap& b, bool full);
void DrawScrewZones(TBitmap& b, bool full);
void DrawPipeDie(TBitmap& b, bool full);
void DrawSizingLine(TBitmap& b, bool full);
void DrawPipeStack(TBitmap& b, bool full);
void DrawPellets(TBitmap& b, bool full);

}  // namespace pagepics
