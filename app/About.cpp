/*
 * Builds the box from its layout resource; a click on the button ends it with mrOk.
 */
#include "About.h"

#include "Layout.h"

TAboutFrm::TAboutFrm(TComponent* owner) : TForm(owner) {
    LoadLayoutResource(this, "LAYOUT_AboutFrm", {{"SpeedButton1Click", Bind(this, &TAboutFrm::SpeedButton1Click)}});
}

void TAboutFrm::SpeedButton1Click(TObject*) { SetModalResult(mrOk); }
