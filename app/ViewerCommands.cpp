// Commands on the topic page: font size, background, the Edit menu, find and picture copies.
#include "Clipbrd.h"
#include "HTMLViewer.h"
#include "Main.h"

namespace {
// View > Text background, by Tag.
TColor BackgroundFor(int tag) {
    switch (tag) {
        case 1: return TColor(0xFFFFFF);
        // A TColor keeps blue in the high byte and red in the low one, so 0xBFFFFF is a pale
        // yellow.
        case 2: return TColor(0xBFFFFF);
        case 3: return TColor(0xFFEAD9);
        case 4: return TColor(0xC1E0FF);
        // clNone marks a Tag with no colour of its own; SetViewerBackground then leaves the page
        // as it is.
        default: return clNone;
    }
}
}  // namespace

// The size is the item's Tag, while FontMenuPopup ticks by position, so the two must agree: item 0
// stands for 8, item 3 for 8 + 2 * 3 = 14.
void TMainFrm::N8point1Click(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) Viewer->SetDefFontSize(item->Tag);
}

void TMainFrm::FontMenuPopup(TObject*) {
    TMenuItem* items = FontMenu->Items();
    for (int i = 0; i < items->Count(); ++i) items->Items(i)->SetChecked(Viewer->DefFontSize() == 8 + 2 * i);
}

void TMainFrm::SetViewerBackground(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    TColor c = BackgroundFor(item->Tag);
    if (c != clNone) Viewer->SetDefBackground(c);
}

void TMainFrm::Textbackground1Click(TObject*) {
    // Clearing all four first means that a background matching none of them leaves no tick behind.
    for (TMenuItem* item : {WhiteBgn1, YellowBgn1, BlueBgn1, BrownBgn1}) item->SetChecked(false);
    for (TMenuItem* item : {WhiteBgn1, YellowBgn1, BlueBgn1, BrownBgn1})
        if (BackgroundFor(item->Tag) == Viewer->DefBackground()) {
            item->SetChecked(true);
            break;
        }
}

void TMainFrm::Edit1Click(TObject*) {
    bool topic = CurrentProcess != pcNone;
    // ViewerMouseUp applies the same rule to CopyBtn, so change both together.
    Copytext1->SetEnabled(Viewer->SelLength() > 0 && topic);
    Selectall1->SetEnabled(topic);
    Find1->SetEnabled(topic);
    Copyanimation1->SetEnabled(CurrentProcess == pcExtrude);
}

void TMainFrm::Copytext1Click(TObject*) { Viewer->CopyToClipboard(); }

void TMainFrm::Selectall1Click(TObject*) { Viewer->SelectAll(); }

void TMainFrm::Find1Click(TObject*) {
    // The dialog is placed in screen coordinates, hence the conversion of the page control's top
    // left corner.
    FindDialog->Position = MainPC->ClientToScreen(Point(0, 0));
    FindDialog->Execute();
}

void TMainFrm::FindDialogFind(TObject*) {
    if (!Viewer->Find(FindDialog->FindText, (FindDialog->Options & frMatchCase) != 0))
        MessageDlg("No further occurances of \"" + FindDialog->FindText + "\"", mtInformation, Buttons({mbOK}), 0);
}

void TMainFrm::ViewerMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    CopyBtn->SetEnabled(Viewer->SelLength() > 0 && CurrentProcess != pcNone);
}

void TMainFrm::ViewerRightClick(TObject*, const THtmlRightClickParams& Parameters) {
    // Kept for Copyimage1Click, which runs later from the popup menu; it goes back to null when
    // the image has no bitmap to copy.
    FClickedImage = Parameters.Image;
    bool copyable = FClickedImage && Viewer->ImageBitmap(FClickedImage);
    Copyimage1->SetEnabled(copyable);
    if (!copyable) {
        FClickedImage = nullptr;
        return;
    }
    TPoint at = MouseCursorPos();
    PopupMenu->Popup(at.X, at.Y);
}

void TMainFrm::Copyimage1Click(TObject*) {
    // The bitmap is looked up again at the click, and a null result leaves the clipboard
    // untouched.
    if (TBitmap* b = Viewer->ImageBitmap(FClickedImage)) Clipboard()->Assign(*b);
}
