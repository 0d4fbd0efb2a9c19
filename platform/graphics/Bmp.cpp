// Placeholder until the decoder lands.
#include "Picture.h"
void TBitmap::LoadFromStream(TStream&) { throw EInvalidGraphic("Bitmap image is not valid"); }
void TBitmap::SaveToStream(TStream&) const { throw EInvalidGraphic("Cannot save"); }
void TIcon::LoadFromStream(TStream&) { throw EInvalidGraphic("Icon image is not valid"); }
void TPngImage::LoadFromStream(TStream&) { throw EInvalidGraphic("PNG image is not valid"); }
