// Bitmaps and the canvas that draws on them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "Types.h"

class TCanvas;
class TBitmap;

// Anything that can be loaded, drawn and measured: bitmaps, icons, JPEG, GIF, PNG, metafiles.
class TGraphic : public TObject {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Draws the graphic scaled into dest on canvas.
    virtual void Draw(TCanvas& canvas, const TRect& dest) const = 0;
    // A decoder that cannot decode raises EInvalidGraphic; nothing is changed then.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) const;
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;
    // Fills target with the picture as it would be drawn on white.
    virtual void AssignTo(TBitmap& target) const;
};

// Up to 256 colours; entries are TColor values.
using TPalette = std::vector<TColor>;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const override { return W; }
    int Height() const override { return H; }
    // Resizing keeps the pixels that stay inside and makes new ones white.
    void SetWidth(int w) { SetSize(w, H); }
    void SetHeight(int h) { SetSize(W, h); }
    void SetSize(int w, int h);

    // Copies pixels, palette, format and transparency of source.
    void Assign(const TBitmap& source);
    void Assign(const TGraphic& source);

    void Draw(TCanvas& canvas, const TRect& dest) const override;
    // BMP files of 1, 4, 8, 24 or 32 bits per pixel; the colour table is kept as the palette.
    void LoadFromStream(TStream& stream) override;
    // Writes in PixelFormat (with Palette for 1, 4 and 8 bits; 24 bits for pfDevice).
    void SaveToStream(TStream& stream) const override;
    // Loads a bitmap resource; raises EResNotFound for an unknown one.
    void LoadFromResourceName(const std::string& name);
    void LoadFromResourceID(int id);

    TCanvas* Canvas() const { return FCanvas.get(); }

    uint32_t* ScanLine(int y) { return Pixels.data() + size_t(y) * size_t(W); }
    const uint32_t* ScanLine(int y) const { return Pixels.data() + size_t(y) * size_t(W); }
    uint32_t* Bits() { return Pixels.data(); }
    const uint32_t* Bits() const { return Pixels.data(); }

    // The colour table read from or written to a BMP; empty when there is none.
    TPalette Palette;
    // Gives up the palette (the pixels keep their colours).
    void ReleasePalette() { Palette.clear(); }
    TPixelFormat PixelFormat = pfDevice;

    // Drawn with TransparentColor left out (the bottom-left pixel's colour when clDefault).
    bool Transparent = false;
    TColor TransparentColor = clNone;
    TColor EffectiveTransparentColor() const;

    // The largest bitmap any decoder will allocate, so a damaged header cannot exhaust memory.
    static constexpr int64_t MaxPixels = int64_t(1) << 26;

private:
    int W = 0;
    int H = 0;
    std::vector<uint32_t> Pixels;
    std::unique_ptr<TCanvas> FCanvas;
};

// Every picture decoder claims the pixels of the picture it is about to make, before it allocates
// them; the claim raises EInvalidGraphic when the picture is larger than the innermost limit allows.
// Outside any limit a picture may have TBitmap::MaxPixels.
void ClaimDecodedPixels(int64_t width, int64_t height);

// Narrows what pictures decoded within its scope may cost: each at most perPicture pixels, all of
// them together at most inAll. Scopes nest; every enclosing scope's bounds still hold.
class TDecodeLimit {
public:
    TDecodeLimit(int64_t perPicture, int64_t inAll);
    ~TDecodeLimit();
    TDecodeLimit(const TDecodeLimit&) = delete;
    TDecodeLimit& operator=(const TDecodeLimit&) = delete;
    int64_t Left() const { return FLeft; }

private:
    friend void ClaimDecodedPixels(int64_t, int64_t);
    TDecodeLimit* FOuter;
    int64_t FPerPicture;
    int64_t FLeft;
};

enum TPenStyle { psSolid, psClear };
enum TPenMode { pmCopy, pmXor, pmNot };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

class TBrush {
public:
    TColor Color() const { return FColor; }
    // Assigning a colour makes a clear brush solid again.
    void SetColor(TColor c) {
        FColor = c;
        if (Style == bsClear) Style = bsSolid;
    }
    TBrushStyle Style = bsSolid;
    // The pattern is copied at assignment (8 x 8 from the bitmap's top left); nullptr returns to the colour.
    void SetBitmap(const TBitmap* bitmap);
    const TBitmap* Bitmap() const { return FBitmap; }
    bool HasPattern() const { return FBitmap != nullptr; }
    const std::array<uint32_t, 64>& Pattern() const { return FPattern; }

private:
    TColor FColor = clWhite;
    const TBitmap* FBitmap = nullptr;
    std::array<uint32_t, 64> FPattern{};
};

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

class TFont {
public:
    std::string Name = "MS Sans Serif";
    TColor Color = clBlack;
    TFontStyles Style = 0;
    int PixelsPerInch = 96;
    // Below 0: the character height in pixels; above 0: the cell height (internal leading included).
    int Height() const { return FHeight; }
    void SetHeight(int h) { FHeight = h; }
    // Points at PixelsPerInch.
    int Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }
    void SetSize(int points) { FHeight = -MulDiv(points, PixelsPerInch, 72); }
    void Assign(const TFont& f) { *this = f; }

private:
    int FHeight = -11;
};

// The pixels per inch that new canvases and fonts take (the screen's).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

struct TTextMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;  // Ascent + Descent
    int InternalLeading = 0;
};

class TCanvas {
public:
    explicit TCanvas(TBitmap* target);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    TBitmap* Target() const { return FTarget; }
    int PixelsPerInch() const { return Font.PixelsPerInch; }
    // The whole bitmap.
    TRect ClipRect() const;

    TPoint PenPos() const { return FPenPos; }
    void MoveTo(int x, int y) { FPenPos = TPoint{x, y}; }
    // Draws from the pen position to (x, y), leaving out the end pixel.
    void LineTo(int x, int y);

    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(int x1, int y1, int x2, int y2);
    void FillRect(const TRect& r) { FillRect(r.Left, r.Top, r.Right, r.Bottom); }
    void FrameRect(const TRect& r);
    void Ellipse(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Fills with the alternate rule, then outlines with the pen (closing edge included).
    void Polygon(const TPoint* points, int count);
    void Polygon(const TPointArray& points) { Polygon(points.data(), int(points.size())); }
    // Several closed outlines filled together with the alternate rule.
    void PolyPolygon(const TPoint* points, const int* counts, int polygons);
    void Polyline(const TPoint* points, int count);
    void Polyline(const TPointArray& points) { Polyline(points.data(), int(points.size())); }

    TColor Pixel(int x, int y) const;  // clNone outside the bitmap
    void SetPixel(int x, int y, TColor c);

    void TextOut(int x, int y, const std::string& text);
    // Text clipped to r; the brush fills r first unless clear.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    TTextMetrics TextMetrics();

    // Draws graphic with its top left at (x, y), unscaled.
    void Draw(int x, int y, const TGraphic& graphic);
    void StretchDraw(const TRect& dest, const TGraphic& graphic);
    // Copies source's sourceRect into dest, stretched when the sizes differ.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

    // The blit every Draw, StretchDraw and CopyRect ends in; mask bytes that are 0 leave the target alone.
    void StretchBlt(const TRect& dest, const TBitmap& source, const TRect& sourceRect,
                    const uint8_t* mask = nullptr);

private:
    TBitmap* FTarget;
    TPoint FPenPos{};
};

// A bitmap resource as a canvas's brush pattern for the life of the object: the brush gives the
// pattern up again when it ends, also when the drawing in between fails.
class TPatternBrush {
public:
    TPatternBrush(TCanvas& c, const char* resource) : C(c) {
        Tile.LoadFromResourceName(resource);
        C.Brush.SetBitmap(&Tile);
    }
    ~TPatternBrush() { C.Brush.SetBitmap(nullptr); }
    TPatternBrush(const TPatternBrush&) = delete;
    TPatternBrush& operator=(const TPatternBrush&) = delete;

private:
    TCanvas& C;
    TBitmap Tile;
};
