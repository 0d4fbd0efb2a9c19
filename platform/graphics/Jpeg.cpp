// Placeholder until the decoder lands.
#include "Picture.h"
void TJPEGImage::LoadFromStream(TStream&) { throw EInvalidGraphic("JPEG image is not valid"); }
void TGIFImage::LoadFromStream(TStream&) { throw EInvalidGraphic("GIF image is not valid"); }
