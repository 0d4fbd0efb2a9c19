// Question file bytes for the reader's tests, written field by field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct QstBytes {
    Bytes B;
    QstBytes& U8(int v) {
        B.push_back(uint8_t(v));
        return *this;
    }
    QstBytes& I32(int64_t v) {
        for (int i = 0; i < 4; ++i) B.push_back(uint8_t(uint64_t(v) >> (8 * i)));
        return *this;
    }
    QstBytes& Str(const std::string& s) {
        I32(int64_t(s.size()));
        B.insert(B.end(), s.begin(), s.end());
        return *this;
    }
    QstBytes& Raw(const Bytes& b) {
        B.insert(B.end(), b.begin(), b.end());
        return *this;
    }
    // Kind, GraphicFormat, the 13 topic bytes (byte 0 given) and HeaderValue.
    QstBytes& Head(int kind, int format, int topics0) {
        U8(kind).U8(format).U8(topics0);
        for (int i = 0; i < 12; ++i) U8(0);
        return I32(0);
    }
    QstBytes& Answers(std::initializer_list<std::pair<std::string, int>> answers, int correct) {
        I32(int64_t(answers.size()));
        for (auto& [text, flag] : answers) Str(text).U8(flag);
        return I32(correct);
    }
    QstBytes& Picture(const Bytes& data) { return I32(int64_t(data.size())).Raw(data); }
};

// The file header with the magic and a question count.
inline QstBytes QstFile(int64_t count) { return QstBytes().U8(0x25).U8(0x3F).U8(0x01).U8(0x00).I32(count); }

// A kind-0 record "q<n>" with answers a (flag 1) and b (flag 0), b right.
inline Bytes McRecord(int n, int topics0) {
    return QstBytes().Head(0, 0, topics0).Str("q" + std::to_string(n)).Answers({{"a", 1}, {"b", 0}}, 1).B;
}

#include "Encoders.h"
#include "Sketch.h"
#include "question.h"

// A small picture file of w x h pixels in a question file's format: a blue block with a red
// ring on white.
inline Bytes PictureFile(TGraphicFormat format, int w, int h) {
    auto draw = [&](TSketch& s) {
        s.Pen(clRed, 1);
        s.Brush(clBlue);
        s.Rectangle(1, 1, w / 2, h / 2);
        s.NoBrush();
        s.Ellipse(w / 4, h / 4, w - 1, h - 1);
    };
    if (format == gfMetafile) {
        TEmfSketch emf(w, h);
        draw(emf);
        return emf.Finish();
    }
    TBitmap b(w, h);
    TCanvasSketch canvas(*b.Canvas());
    draw(canvas);
    switch (format) {
        case gfBitmap: return EncodeBmp(b);
        case gfJPEG: return EncodeJpeg(b);
        case gfGIF: return EncodeGif(b);
        default: return Bytes(16, 0xAB);  // no decoder reads these
    }
}
