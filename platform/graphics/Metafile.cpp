// Placeholder until the player lands.
#include "Picture.h"
TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;
void TMetafile::Draw(TCanvas&, const TRect&) const {}
void TMetafile::LoadFromStream(TStream&) { throw EInvalidGraphic("Metafile is not valid"); }
void TMetafile::SaveToStream(TStream&) const { throw EInvalidGraphic("Cannot save"); }
