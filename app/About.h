// The About box.
#pragma once

#include "Forms.h"

// Shown modally: its click handler sets the result that ends ShowModal.
class TAboutFrm : public TForm {
public:
    explicit TAboutFrm(TComponent* owner);
    void SpeedButton1Click(TObject* Sender);
};
