// The title window shown while the program starts.
#pragma once

#include "Forms.h"

class TSplashFrm : public TForm {
public:
    explicit TSplashFrm(TComponent* owner);
};

extern TSplashFrm* SplashFrm;
