/*
 * Runs print jobs by painting on a QPrinter. TPrinter owns a painter from BeginDoc until EndDoc or
 * Abort and lends it to its canvas; that pointer being set is what marks a job as running, and
 * drawing, NewPage, EndDoc and Abort raise EPrinter without it. Text is measured on a bitmap's
 * canvas, so measuring works outside a job as well. Page sizes and device capabilities are read
 * from the printer's current page layout at each call.
 */
#include "Printers.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "CommonDialogs.h"
#include "Controls.h"
#include "Forms.h"
#include "QtBridge.h"

namespace {
// Capability bits that GetDeviceCaps leaves out of RASTERCAPS; 0 hides none.
int gMissingRasterCaps = 0;

QRect PaintRect(const QPrinter& p) { return p.pageLayout().paintRectPixels(p.resolution()); }
QRect FullRect(const QPrinter& p) { return p.pageLayout().fullRectPixels(p.resolution()); }
}  // namespace

std::function<void(QPrinter&, TPrintStep)> PrintStepHook;

void BeginPrintJob(QPainter& painter, QPrinter& printer) {
    printer.setCopyCount(1);
    // The hook comes before begin so that it can still choose the output file. If it raises, the
    // painter has not been started.
    if (PrintStepHook) PrintStepHook(printer, pjStart);
    if (!painter.begin(&printer)) throw EPrinter("The printer could not start the print job");
}

void AbortPrintJob(QPainter& painter, QPrinter& printer) {
    // The result is kept because the file may be removed only after the painter has ended and
    // finished writing it. Nothing is removed when the abort succeeded or the job has no file
    // name.
    const bool aborted = printer.abort();
    if (painter.isActive()) painter.end();
    if (!aborted && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
}

void NextPrintPage(QPrinter& printer) {
    if (PrintStepHook) PrintStepHook(printer, pjNewPage);
    if (!printer.newPage()) throw EPrinter("The printer could not start a new page");
}

// ---------------------------------------------------------------------------------------------
QPainter& TPrinterCanvas::Painter() {
    if (!FPainter) throw EPrinter("Printing not in progress");
    return *FPainter;
}

int TPrinterCanvas::TextWidth(const std::string& text) {
    // Font is a public field that may change between calls, so it is copied to the measuring
    // canvas each time.
    FMeasure.Canvas()->Font = Font;
    return FMeasure.Canvas()->TextWidth(text);
}

int TPrinterCanvas::TextHeight(const std::string& text) {
    FMeasure.Canvas()->Font = Font;
    return FMeasure.Canvas()->TextHeight(text);
}

void TPrinterCanvas::TextOut(int x, int y, const std::string& text) {
    QPainter& p = Painter();
    FMeasure.Canvas()->Font = Font;
    const int ascent = FMeasure.Canvas()->TextMetrics().Ascent;
    p.setFont(QFontFor(Font.Name, Font.Height(), Font.Style, Font.PixelsPerInch));
    p.setPen(ToQColor(ColorToRGB(Font.Color)));
    // Qt places text by its baseline while y is the top of the cell: with y 100 and an ascent of
    // 40, the baseline is at 140.
    p.drawText(QPoint(x, y + ascent), QString::fromStdString(text));
}

void TPrinterCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    // The painter is fetched before the size test, so a call outside a job raises even when there
    // is nothing to draw.
    QPainter& p = Painter();
    if (dest.Width() <= 0 || dest.Height() <= 0 || bitmap.Width() == 0 || bitmap.Height() == 0) return;
    p.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), ImageView(bitmap));
}

// ---------------------------------------------------------------------------------------------
TPrinter::TPrinter(QPrinter& printer) : FPrinter(printer) {}

// A job still running at this point is dropped, not printed.
TPrinter::~TPrinter() {
    if (FPainter) AbortPrintJob(*FPainter, FPrinter);
}

TPrinterOrientation TPrinter::Orientation() const {
    return FPrinter.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
    FPrinter.setPageOrientation(o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TPrinter::PageWidth() const { return PaintRect(FPrinter).width(); }

int TPrinter::PageHeight() const { return PaintRect(FPrinter).height(); }

void TPrinter::BeginDoc() {
    if (FPainter) throw EPrinter("Printing in progress");
    // The painter stays local until the job has started. If BeginPrintJob raises, FPainter is
    // still null and Printing() stays false.
    auto painter = std::make_unique<QPainter>();
    BeginPrintJob(*painter, FPrinter);
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    FPainter = std::move(painter);
    FCanvas.FPainter = FPainter.get();
    // Set after the start, so it follows the resolution this job really has.
    FCanvas.Font.PixelsPerInch = FPrinter.resolution();
}

void TPrinter::NewPage() {
    if (!FPainter) throw EPrinter("Printing not in progress");
    NextPrintPage(FPrinter);
}

void TPrinter::EndDoc() {
    if (!FPainter) throw EPrinter("Printing not in progress");
    // The result is saved and Finish runs before the raise, so a failed job does not block the
    // next BeginDoc.
    bool done = FPainter->end();
    Finish();
    if (!done) throw EPrinter("The printer could not finish the print job");
}

void TPrinter::Abort() {
    if (!FPainter) throw EPrinter("Printing not in progress");
    AbortPrintJob(*FPainter, FPrinter);
    Finish();
}

// The canvas pointer is cleared with the painter, so later drawing raises instead of using a
// destroyed object.
void TPrinter::Finish() {
    FPainter.reset();
    FCanvas.FPainter = nullptr;
}

// Created on the first call and kept until the program ends, bound to the QPrinter that
// SystemPrinter gave at that call.
TPrinter* Printer() {
    static TPrinter printer(SystemPrinter());
    return &printer;
}

// Gives 0 for a null printer and for an index it does not know.
int GetDeviceCaps(const TPrinter* printer, int index) {
    if (!printer) return 0;
    const QPrinter& p = printer->QtPrinter();
    switch (index) {
        case LOGPIXELSX: case LOGPIXELSY: return p.resolution();
        // The margin is the distance between the two rectangles: at 600 dpi, a quarter inch margin
        // gives 150 pixels.
        case PHYSICALOFFSETX: return PaintRect(p).left() - FullRect(p).left();
        case PHYSICALOFFSETY: return PaintRect(p).top() - FullRect(p).top();
        case HORZRES: return PaintRect(p).width();
        case VERTRES: return PaintRect(p).height();
        case RASTERCAPS: return (RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB) & ~gMissingRasterCaps;
        default: return 0;
    }
}

// Scopes may nest: each adds its bits to those already hidden and restores the earlier mask when
// it ends, so they must end in reverse order.
TMissingRasterCaps::TMissingRasterCaps(int caps) : FOuter(gMissingRasterCaps) { gMissingRasterCaps |= caps; }

TMissingRasterCaps::~TMissingRasterCaps() { gMissingRasterCaps = FOuter; }
