// The picture formats beside TBitmap, and TPicture, which holds one of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"

// A decoded image kept as a bitmap plus an optional mask (1 = drawn, 0 = transparent).
class TMaskedImage : public TGraphic {
public:
    int Width() const override { return Image.Width(); }
    int Height() const override { return Image.Height(); }
    void Draw(TCanvas& canvas, const TRect& dest) const override;
    void AssignTo(TBitmap& target) const override;
    TBitmap Image;
    std::vector<uint8_t> Mask;  // empty, or one byte per pixel
};

// .ico files: the largest image of the directory, with its AND mask.
class TIcon : public TMaskedImage {
public:
    void LoadFromStream(TStream& stream) override;
};

// JPEG, decoded with libjpeg.
class TJPEGImage : public TMaskedImage {
public:
    void LoadFromStream(TStream& stream) override;
};

// GIF87a/89a: the first image, its transparent colour left out.
class TGIFImage : public TMaskedImage {
public:
    void LoadFromStream(TStream& stream) override;
};

class TPngImage : public TMaskedImage {
public:
    void LoadFromStream(TStream& stream) override;
};

// Enhanced metafiles and placeable Windows metafiles, played onto a TCanvas.
class TMetafile : public TGraphic {
public:
    TMetafile();
    ~TMetafile() override;
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void Draw(TCanvas& canvas, const TRect& dest) const override;
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    bool Enhanced() const { return FEnhanced; }

private:
    std::vector<uint8_t> Data;  // the records as loaded, validated
    bool FEnhanced = false;
    int FWidth = 0;
    int FHeight = 0;
    // Frame in logical units of the records, mapped onto dest when drawn.
    TRect FFrame{};
    friend class TMetafilePlayer;
};

enum class TGraphicKind { Bitmap, Icon, Jpeg, Gif, Png, Metafile };

// Creates an empty graphic of a kind.
std::unique_ptr<TGraphic> NewGraphic(TGraphicKind kind);
// The kind for a file extension (".bmp", "jpeg", ...; case ignored); raises EInvalidGraphic for an unknown one.
TGraphicKind GraphicKindForExtension(const std::string& ext);

class TPicture : public TObject {
public:
    // Picks the format from the extension; raises EInvalidGraphic (unknown extension or bad data)
    // or EInOutError (file missing). The picture is unchanged on failure.
    void LoadFromFile(const std::string& path);
    void LoadFromStream(TStream& stream, TGraphicKind kind);
    void SaveToFile(const std::string& path) const;
    void Assign(const TGraphic* graphic);  // copies; nullptr empties
    void SetGraphic(std::unique_ptr<TGraphic> graphic) { FGraphic = std::move(graphic); }
    TGraphic* Graphic() const { return FGraphic.get(); }
    // The graphic when it is a TBitmap, else nullptr.
    TBitmap* Bitmap() const { return dynamic_cast<TBitmap*>(FGraphic.get()); }
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    bool Empty() const { return !FGraphic || FGraphic->Empty(); }

private:
    std::unique_ptr<TGraphic> FGraphic;
};
