/*
 * Shows a picture in a window built from its layout resource and offers a right-click menu that
 * copies it to the clipboard.
 */
#include "BigPic.h"

#include "Clipbrd.h"
#include "Layout.h"

TBigPicFrm::TBigPicFrm(TComponent* owner) : TForm(owner) {
    LoadLayoutResource(this,
                       "LAYOUT_BigPicFrm",
                       {{"MagPicMouseDown", Bind(this, &TBigPicFrm::MagPicMouseDown)},
                        {"PopupMenuPopup", Bind(this, &TBigPicFrm::PopupMenuPopup)},
                        {"copyimage1Click", Bind(this, &TBigPicFrm::copyimage1Click)}},
                       [this] {
                           MagPic = ComponentOf<TImage>(this, "MagPic");
                           PopupMenu = ComponentOf<TPopupMenu>(this, "PopupMenu");
                           copyimage1 = ComponentOf<TMenuItem>(this, "copyimage1");
                       });
}

void TBigPicFrm::MagPicMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbRight) return;
    // The menu is placed in screen coordinates, so the cursor position is read instead of the
    // handler's X and Y.
    TPoint at = MouseCursorPos();
    PopupMenu->Popup(at.X, at.Y);
}

// Runs as the menu opens, so the copy item is greyed while there is no picture.
void TBigPicFrm::PopupMenuPopup(TObject*) { copyimage1->SetEnabled(!MagPic->Picture()->Empty()); }

void TBigPicFrm::copyimage1Click(TObject*) {
    TGraphic* g = MagPic->Picture()->Graphic();
    if (!g) return;
    // Drawing the graphic into a bitmap puts a bitmap on the clipboard whatever format was loaded.
    TBitmap b;
    b.Assign(*g);
    Clipboard()->Assign(b);
}
