// One drawing, two targets: our canvas (for BMP, JPEG and GIF) or enhanced metafile records.
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics.h"

class TSketch {
public:
    virtual ~TSketch() = default;
    // The default width applies to calls through TSketch, as the product drawings make them; the
    // overrides declare none, so a call on a derived type must pass it.
    virtual void Pen(TColor color, int width = 1) = 0;
    virtual void NoPen() = 0;
    virtual void Brush(TColor color) = 0;
    virtual void NoBrush() = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void RoundRect(int x1, int y1, int x2, int y2, int w, int h) = 0;
    virtual void Polygon(const TPointArray& points) = 0;
    virtual void Polyline(const TPointArray& points) = 0;
};

// Draws at once by passing each call to the canvas, so nothing has to be finished afterwards.
class TCanvasSketch : public TSketch {
public:
    explicit TCanvasSketch(TCanvas& canvas) : C(canvas) {}
    void Pen(TColor color, int width) override;
    // Changes the style alone; Pen sets it back to solid, so lines show again after the next Pen
    // call.
    void NoPen() override { C.Pen.Style = psClear; }
    void Brush(TColor color) override { C.Brush.SetColor(color); }
    void NoBrush() override { C.Brush.Style = bsClear; }
    void Rectangle(int x1, int y1, int x2, int y2) override { C.Rectangle(x1, y1, x2, y2); }
    void Ellipse(int x1, int y1, int x2, int y2) override { C.Ellipse(x1, y1, x2, y2); }
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h) override { C.RoundRect(x1, y1, x2, y2, w, h); }
    void Polygon(const TPointArray& points) override { C.Polygon(points); }
    void Polyline(const TPointArray& points) override { C.Polyline(points); }

private:
    // Not owned: the canvas must outlive this object.
    TCanvas& C;
};

// Records the drawing as an enhanced metafile of width x height pixels at 96 pixels per inch.
class TEmfSketch : public TSketch {
public:
    // The size goes into the header and seeds the bounds of polygons; shapes are not clipped to
    // it.
    TEmfSketch(int width, int height);
    void Pen(TColor color, int width) override;
    void NoPen() override;
    void Brush(TColor color) override;
    void NoBrush() override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h) override;
    void Polygon(const TPointArray& points) override;
    void Polyline(const TPointArray& points) override;
    // The whole file: header, records, end record.
    std::vector<uint8_t> Finish();

private:
    // Opens a record of 8 bytes, type and size. Every Put until the next Begin belongs to it and
    // raises its size by 4, so Begin must come first and records stay multiples of four bytes.
    void Begin(uint32_t type);
    void Put(uint32_t v);
    void Box(int x1, int y1, int x2, int y2);
    void Poly(uint32_t type, const TPointArray& points);
    void Select(bool pen, uint32_t style, uint32_t width, TColor color);

    int W, H;
    // The records back to back, without the header, which Finish puts in front.
    std::vector<uint8_t> Records;
    size_t RecordStart = 0;
    // Records begun so far, the header not included.
    uint32_t Count = 0;
    uint32_t PenSlot = 0, BrushSlot = 0;  // object slots in use, 0 for none
};
