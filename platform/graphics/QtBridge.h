// The few places where the graphics layer meets Qt: used by the forms layer and the viewer only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include "Graphics.h"

// The face the canvas draws a font with: the same family mapping and size rules, without antialiasing.
QFont QFontFor(const std::string& name, int height, TFontStyles style, int pixelsPerInch);
// A view of the bitmap's pixels (no copy): valid while the bitmap is unchanged in size.
QImage ImageView(const TBitmap& b);
// Part of a bitmap with its transparent colour made clear: glyph index of count images side by side.
QImage TransparentImage(const TBitmap& b, int index = 0, int count = 1);
// A copy of a QImage into a bitmap (alpha dropped, onto white).
void BitmapFromImage(const QImage& img, TBitmap& out);
inline QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline TColor FromQColor(const QColor& q) { return RGB(q.red(), q.green(), q.blue()); }
