// The system clipboard: text and bitmaps.
#pragma once

#include <string>

#include "Graphics.h"

class TClipboard {
public:
    void SetAsText(const std::string& text);
    std::string AsText() const;
    // An 8-bit bitmap with a palette goes as an indexed picture with that colour table.
    void Assign(const TBitmap& bitmap);
    bool HasBitmap() const;
    // The clipboard's picture in a bitmap; false when it holds none.
    bool GetBitmap(TBitmap& out) const;
    // The colour table of the clipboard's picture (empty when it has none).
    TPalette Palette() const;
};

TClipboard* Clipboard();
