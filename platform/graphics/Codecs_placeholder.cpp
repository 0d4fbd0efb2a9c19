// Temporary until the decoders land.
#include "Picture.h"
// The stream is not touched before the exception, so its position and the bitmap's contents stay
// as they were; the other loaders here do the same.
void TBitmap::LoadFromStream(TStream&) { throw EInvalidGraphic("Bitmap image is not valid"); }
void TBitmap::SaveToStream(TStream&) const { throw EInvalidGraphic("Cannot save"); }
void TIcon::LoadFromStream(TStream&) { throw EInvalidGraphic("Icon image is not valid"); }
void TJPEGImage::LoadFromStream(TStream&) { throw EInvalidGraphic("JPEG image is not valid"); }
void TGIFImage::LoadFromStream(TStream&) { throw EInvalidGraphic("GIF image is not valid"); }
void TPngImage::LoadFromStream(TStream&) { throw EInvalidGraphic("PNG image is not valid"); }
TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;
// Unlike loading and saving, drawing does not raise: it returns with the canvas unchanged.
void TMetafile::Draw(TCanvas&, const TRect&) const {}
void TMetafile::LoadFromStream(TStream&) { throw EInvalidGraphic("Metafile is not valid"); }
void TMetafile::SaveToStream(TStream&) const { throw EInvalidGraphic("Cannot save"); }
