// Picture files written from a bitmap, for the question file's pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics.h"

// A 24-bit BMP file.
std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap);
// A baseline JFIF file.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality = 88);
// A GIF89a file with the bitmap's own colours; raises Exception when it has more than 256.
std::vector<uint8_t> EncodeGif(const TBitmap& bitmap);
