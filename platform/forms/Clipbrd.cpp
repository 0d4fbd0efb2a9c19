/*
 * Passes text and pictures between the program and Qt's clipboard, converting strings and bitmaps
 * on the way. Nothing is kept here: each call asks the application's clipboard afresh, so the Qt
 * application object must exist.
 */
#include "Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "QtBridge.h"

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

void TClipboard::SetAsText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string TClipboard::AsText() const { return QGuiApplication::clipboard()->text().toStdString(); }

void TClipboard::Assign(const TBitmap& b) {
    // copy() gives the image pixels of its own, so the clipboard's picture does not depend on b
    // afterwards.
    QImage img = ImageView(b).copy();
    // An Indexed8 pixel is one byte, so a table can hold at most 256 colours.
    if (!b.Palette.empty() && b.Palette.size() <= 256) {
        QList<QRgb> table;
        for (TColor c : b.Palette) table.push_back(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        // Only when every pixel is one of the table's colours, so nothing changes on the way.
        QImage indexed = img.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
        if (indexed.convertToFormat(QImage::Format_RGB32) == img) img = indexed;
    }
    QGuiApplication::clipboard()->setImage(img);
}

bool TClipboard::HasBitmap() const {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasImage();
}

bool TClipboard::GetBitmap(TBitmap& out) const {
    QImage img = QGuiApplication::clipboard()->image();
    if (img.isNull()) return false;
    BitmapFromImage(img, out);
    return true;
}

// Only an indexed image has a colour table; a true-colour picture gives an empty palette, and so
// does an empty clipboard.
TPalette TClipboard::Palette() const {
    QImage img = QGuiApplication::clipboard()->image();
    TPalette p;
    for (QRgb c : img.colorTable()) p.push_back(RGB(qRed(c), qGreen(c), qBlue(c)));
    return p;
}
