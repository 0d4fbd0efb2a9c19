/*
 * Turns a file extension into a graphic kind, a kind into an empty object, and lets that object
 * decode itself from a stream. Loading from a file takes the same path as loading from a stream,
 * so both replace the held graphic in one place. Masked images share the drawing and flattening
 * code here.
 */
#include "Picture.h"

void TMaskedImage::Draw(TCanvas& canvas, const TRect& dest) const {
    canvas.StretchBlt(dest, Image, Rect(0, 0, Image.Width(), Image.Height()),
                      Mask.empty() ? nullptr : Mask.data());
}

void TMaskedImage::AssignTo(TBitmap& target) const {
    target.Assign(Image);
    if (Mask.empty()) return;
    // Masked-out pixels become white, as the picture would show on a white page.
    for (int y = 0; y < Image.Height(); ++y) {
        uint32_t* row = target.ScanLine(y);
        // Mask rows are packed without padding: with a width of 10, row 3 starts at byte 30. A
        // mask that isn't empty must therefore hold width times height bytes.
        const uint8_t* m = Mask.data() + size_t(y) * size_t(Image.Width());
        for (int x = 0; x < Image.Width(); ++x)
            if (!m[x]) row[x] = ColorToPixel(clWhite);
    }
}

std::unique_ptr<TGraphic> NewGraphic(TGraphicKind kind) {
    switch (kind) {
        case TGraphicKind::Bitmap: return std::make_unique<TBitmap>();
        case TGraphicKind::Icon: return std::make_unique<TIcon>();
        case TGraphicKind::Jpeg: return std::make_unique<TJPEGImage>();
        case TGraphicKind::Gif: return std::make_unique<TGIFImage>();
        case TGraphicKind::Png: return std::make_unique<TPngImage>();
        case TGraphicKind::Metafile: return std::make_unique<TMetafile>();
    }
    throw EInvalidGraphic("Unknown picture format");
}

TGraphicKind GraphicKindForExtension(const std::string& ext) {
    std::string e = LowerCase(ext);
    // One leading dot is dropped, so ".bmp" and "bmp" match alike. An empty extension falls
    // through to the exception.
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    if (e == "bmp" || e == "dib") return TGraphicKind::Bitmap;
    if (e == "ico") return TGraphicKind::Icon;
    if (e == "jpg" || e == "jpeg") return TGraphicKind::Jpeg;
    if (e == "gif") return TGraphicKind::Gif;
    if (e == "png") return TGraphicKind::Png;
    if (e == "wmf" || e == "emf") return TGraphicKind::Metafile;
    throw EInvalidGraphic("Unknown picture file extension (." + e + ")");
}

void TPicture::LoadFromFile(const std::string& path) {
    // An unknown extension raises here, before the file is read.
    TGraphicKind kind = GraphicKindForExtension(ExtractFileExt(path));
    TMemoryStream s(ReadFileBytes(path));
    LoadFromStream(s, kind);
}

void TPicture::LoadFromStream(TStream& stream, TGraphicKind kind) {
    std::unique_ptr<TGraphic> g = NewGraphic(kind);
    g->LoadFromStream(stream);
    // Reached only once decoding has succeeded; an exception above leaves the old graphic in
    // place.
    FGraphic = std::move(g);
}

void TPicture::SaveToFile(const std::string& path) const {
    if (!FGraphic) throw EInvalidGraphic("The picture is empty");
    FGraphic->SaveToFile(path);
}

void TPicture::Assign(const TGraphic* graphic) {
    if (!graphic) {
        FGraphic.reset();
        return;
    }
    // Whatever the source format, the copy is a TBitmap. It is filled before the old graphic is
    // released, so the picture's own graphic may be passed in.
    auto b = std::make_unique<TBitmap>();
    b->Assign(*graphic);
    FGraphic = std::move(b);
}
