/*
 * Ties each picture's file name and pixel size to the function that draws it, and encodes an entry
 * in memory. EncodePicture has DrawPicture paint a new bitmap, then picks the encoder from the
 * name's extension, so renaming an entry can change its format.
 */
#include "PagePictures.h"

#include <filesystem>

#include "Encoders.h"

namespace pagepics {

const std::vector<TPagePicture>& PagePictures() {
    // Sizes follow the drawing's design proportions: the extruder's 200 by 100 units become 300 by
    // 150 or 760 by 380 pixels.
    static const std::vector<TPagePicture> list = {
        {"extruder.gif", 300, 150, DrawExtruderSection, false},
        {"extruder_big.bmp", 760, 380, DrawExtruderSection, true},
        {"screw.jpg", 300, 105, DrawScrewZones, false},
        {"screw_big.gif", 760, 266, DrawScrewZones, true},
        {"pipedie.bmp", 300, 138, DrawPipeDie, false},
        {"pipedie_big.jpg", 720, 330, DrawPipeDie, true},
        {"sizing.gif", 300, 88, DrawSizingLine, false},
        {"sizing_big.bmp", 780, 228, DrawSizingLine, true},
        {"pipes.jpg", 240, 160, DrawPipeStack, false},
        {"pipes_big.jpg", 600, 400, DrawPipeStack, true},
        {"pellets.bmp", 200, 130, DrawPellets, false},
        {"pellets_big.gif", 520, 338, DrawPellets, true},
    };
    return list;
}

void DrawPicture(const TPagePicture& p, TBitmap& out) {
    // The caller may pass a used bitmap, so size and canvas tools are reset before drawing.
    out.SetSize(0, 0);
    out.SetSize(p.Width, p.Height);
    TCanvas& c = *out.Canvas();
    c.Pen = TPen();
    c.Brush = TBrush();
    c.Font = TFont();
    c.Font.PixelsPerInch = 96;
    p.Draw(out, p.Full);
}

std::vector<uint8_t> EncodePicture(const TPagePicture& p) {
    TBitmap b;
    DrawPicture(p, b);
    // The match is case-sensitive and includes the dot: ".JPG" or ".jpeg" would end in the
    // exception.
    const std::string ext = std::filesystem::path(p.File).extension().string();
    if (ext == ".bmp") return EncodeBmp(b);
    if (ext == ".jpg") return EncodeJpeg(b, 90);
    if (ext == ".gif") return EncodeGif(b);
    throw Exception(std::string("no writer for ") + p.File);
}

}  // namespace pagepics
