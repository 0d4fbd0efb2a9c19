/*
 * Builds the title window from its layout resource and holds its global pointer.
 */
#include "splash.h"

#include "Layout.h"

TSplashFrm* SplashFrm = nullptr;

TSplashFrm::TSplashFrm(TComponent* owner) : TForm(owner) { LoadLayoutResource(this, "LAYOUT_SplashFrm", {}); }
