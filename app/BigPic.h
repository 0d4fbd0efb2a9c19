// The full-size picture window opened by a "$" link of a topic page.
#pragma once

#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

class TBigPicFrm : public TForm {
public:
    explicit TBigPicFrm(TComponent* owner);
    void MagPicMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PopupMenuPopup(TObject* Sender);
    void copyimage1Click(TObject* Sender);

    TImage* MagPic = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* copyimage1 = nullptr;
};
