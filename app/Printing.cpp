// Printing the topic page, and printing or copying the animation picture of the process on view.
#include <algorithm>

#include "Clipbrd.h"
#include "HTMLViewer.h"
#include "Main.h"
#include "Printers.h"

namespace {

// The picture panel of each process, by TProcess, and the title printed above it. The panels are
// looked up by their layout names: a page the layout does not hold yet has none.
struct TProcessPicture {
    const char* Panel;
    const char* Title;
};
constexpr TProcessPicture kPictures[] = {
    {nullptr, ""},
    {"ExtrudePnl", "Extrusion"},
    {"InjectPnl", "Injection moulding"},
    {"BlowPnl", "Blow moulding"},
    {"VacPnl", "Vacuum forming"},
    {"CompPnl", "Compression moulding"},
    {"CalenderPnl", "Calendering"},
    {"StripPnl", "Line bending"},
    {"RotPnl", "Rotational moulding"},
};

const TProcessPicture& PictureOf(TProcess p) { return kPictures[p < std::size(kPictures) ? p : pcNone]; }

}  // namespace

void TMainFrm::BindPrinting() {
    printtopic2 = ComponentOf<TMenuItem>(this, "printtopic2");
    printanimation2 = ComponentOf<TMenuItem>(this, "printanimation2");
}

std::string TMainFrm::GetProcessTitle() { return PictureOf(CurrentProcess).Title; }

void TMainFrm::File1Click(TObject*) {
    Printtopic1->SetEnabled(PrintBtn->Enabled());
    Printanimation1->SetEnabled(CurrentProcess == pcExtrude);
}

void TMainFrm::PrintPopupPopup(TObject*) { printanimation2->SetEnabled(CurrentProcess == pcExtrude); }

void TMainFrm::PrintBtnClick(TObject*) {
    const int n = Viewer->PageCount();
    PrintDlg->FromPage = 1;
    PrintDlg->MinPage = 1;
    PrintDlg->ToPage = n;
    PrintDlg->MaxPage = n;
    if (!PrintDlg->Execute()) return;
    int from = PrintDlg->MinPage, to = PrintDlg->MaxPage;
    if (PrintDlg->PrintRange == prPageNums) {
        from = PrintDlg->FromPage;
        to = PrintDlg->ToPage;
    }
    // A job for each copy.
    for (int i = 0; i < PrintDlg->Copies; ++i) Viewer->PrintPages(from, to);
}

void TMainFrm::Printanimation1Click(TObject*) {
    if (!(GetDeviceCaps(Printer()->Handle(), RASTERCAPS) & RC_STRETCHDIB)) {
        MessageDlg("Your printer will not support this print operation", mtInformation, Buttons({mbOK}), 0);
        return;
    }
    PrintDlg->FromPage = 1;
    PrintDlg->MinPage = 1;
    PrintDlg->ToPage = 1;
    PrintDlg->MaxPage = 1;
    if (!PrintDlg->Execute()) return;
    StopAnimation = True32;
    if (CurrentProcess == pcNone) return;
    try {
        PrintScreenArea(AnimationScreenRect(), PrintDlg->Copies);
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, Buttons({mbOK}), 0);
    }
}

void TMainFrm::Copyanimation1Click(TObject*) {
    if (CurrentProcess == pcNone) return;
    TBitmap capture;
    CaptureScreenArea(AnimationScreenRect(), capture);
    Clipboard()->Assign(capture);
}

TRect TMainFrm::AnimationScreenRect() {
    const TProcessPicture& picture = PictureOf(CurrentProcess);
    auto* panel = picture.Panel ? dynamic_cast<TPanel*>(FindComponent(picture.Panel)) : nullptr;
    if (!panel) throw Exception("There is no animation picture of " + std::string(picture.Title));
    TRect r = panel->BoundsRect();
    // The panel and its paint boxes show the frame on view before anything is grabbed.
    panel->Invalidate();
    panel->Update();
    TTabSheet* page = MainPC->ActivePage();
    const TPoint topLeft = page->ClientToScreen(Point(r.Left, r.Top));
    const TPoint bottomRight = page->ClientToScreen(Point(r.Right, r.Bottom));
    r = Rect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
    // Leaves out the panel's border and bevel.
    InflateRect(r, -3, -3);
    return r;
}

void TMainFrm::CaptureScreenArea(const TRect& R, TBitmap& Capture) {
    {
        TBitmap palette;
        palette.LoadFromResourceName("PAL256");
        Capture.Palette = palette.Palette;
        palette.ReleasePalette();
    }
    Screen->GrabRect(R, Capture);
    const TRect D = Capture.Canvas()->ClipRect();
    TCanvas& c = *Capture.Canvas();
    c.Brush.Style = bsClear;
    c.Pen = TPen();
    c.Rectangle(0, 0, D.Right - 1, D.Bottom - 1);
}

void TMainFrm::PrintScreenArea(const TRect& R, int Copies) {
    TBitmap capture;
    CaptureScreenArea(R, capture);
    PrintBitmap(capture, CalcPrintRect(capture.Canvas()->ClipRect()), Copies);
}

TRect TMainFrm::CalcPrintRect(const TRect& Source) {
    TPrinter* printer = Printer();
    printer->SetOrientation(poPortrait);
    const int LX = GetDeviceCaps(printer->Handle(), LOGPIXELSX);
    const int LY = GetDeviceCaps(printer->Handle(), LOGPIXELSY);
    const int OX = GetDeviceCaps(printer->Handle(), PHYSICALOFFSETX);
    const int PW = printer->PageWidth();
    const int W = Source.Right - Source.Left, H = Source.Bottom - Source.Top;
    // The largest whole enlargement between margins an inch from each edge of the paper. A page
    // narrower than its margins gets the title alone, not a picture mirrored by a negative scale.
    const int S = W > 0 ? std::max((PW - 2 * (LX - OX)) / W, 0) : 0;
    TRect r;
    r.Left = (PW - W * S) / 2;
    r.Top = LY;
    r.Right = r.Left + W * S;
    r.Bottom = r.Top + H * S;
    return r;
}

void TMainFrm::PrintBitmap(const TBitmap& Bitmap, const TRect& R, int Copies) {
    const std::string Title = GetProcessTitle();
    TPrinter* printer = Printer();
    try {
        printer->BeginDoc();
        TPrinterCanvas& c = *printer->Canvas();
        c.Font.Name = "arial";
        c.Font.SetSize(12);
        for (int i = 1; i <= Copies; ++i) {
            c.StretchDraw(R, Bitmap);
            // Centred over the picture, its cell's bottom on the picture's top edge.
            c.TextOut((R.Left + R.Right - c.TextWidth(Title)) / 2, R.Top - c.TextHeight(Title), Title);
            if (i < Copies) printer->NewPage();
        }
        printer->EndDoc();
    } catch (...) {
        // A job that never began has nothing to abort, and the error it raised is the one to show.
        if (printer->Printing()) printer->Abort();
        throw;
    }
}
