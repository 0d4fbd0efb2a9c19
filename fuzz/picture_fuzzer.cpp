// One picture decoder (TARNWICK_FUZZ_KIND): the bytes are loaded, and what loads is drawn into a
// box as the test window shows a question picture.
#include "FuzzTarget.h"
#include "Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzing();
    TMemoryStream s(std::vector<uint8_t>(data, data + size));
    std::unique_ptr<TGraphic> g = NewGraphic(TGraphicKind::TARNWICK_FUZZ_KIND);
    try {
        g->LoadFromStream(s);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    TBitmap box(200, 150);
    try {
        box.Canvas()->StretchDraw(Rect(0, 0, 200, 150), *g);
    } catch (const Exception&) {
        // A picture that loads but cannot be drawn fails in the window that shows it.
    }
    return 0;
}
