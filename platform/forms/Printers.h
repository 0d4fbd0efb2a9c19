// The printer: print jobs on Qt's printer (the one the print dialog chooses), its canvas and its
// device capabilities.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Graphics.h"

class QPainter;
class QPrinter;

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// Draws on the page of a running job, in printer pixels from the top left of the printable area.
class TPrinterCanvas {
public:
    // Its PixelsPerInch is the printer's resolution from BeginDoc on.
    TFont Font;
    // Text with the top of its cell at y, in Font.Color, on the page as it is (no background).
    void TextOut(int x, int y, const std::string& text);
    // The same measures a bitmap's canvas gives for this font at the printer's resolution.
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    // Every pixel of bitmap scaled into dest, unsmoothed and stored losslessly, so the printed
    // picture keeps the bitmap's exact pixels. An empty dest draws nothing.
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);

private:
    friend class TPrinter;
    QPainter& Painter();
    QPainter* FPainter = nullptr;  // the running job's, or nullptr
    TBitmap FMeasure;              // whose canvas measures text
};

class TPrinter {
public:
    explicit TPrinter(QPrinter& printer);
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // What GetDeviceCaps asks about.
    const TPrinter* Handle() const { return this; }
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation o);
    // The printable area in printer pixels.
    int PageWidth() const;
    int PageHeight() const;
    bool Printing() const { return FPainter != nullptr; }

    // Starts a job; raises EPrinter when the printer cannot start one (nothing is printing then).
    void BeginDoc();
    TPrinterCanvas* Canvas() { return &FCanvas; }
    void NewPage();
    // Ends the job and hands it to the printer; raises EPrinter when the printer could not take it.
    void EndDoc();
    // Drops the running job; raises EPrinter when no job is running.
    void Abort();

    QPrinter& QtPrinter() const { return FPrinter; }

private:
    QPrinter& FPrinter;
    std::unique_ptr<QPainter> FPainter;
    TPrinterCanvas FCanvas;
    void Finish();
};

// The printer on the print dialogs' choice of printer.
TPrinter* Printer();

// Capabilities of a printer: LOGPIXELSX, LOGPIXELSY (its resolution), PHYSICALOFFSETX,
// PHYSICALOFFSETY (the unprintable margin at the left and top, in its pixels), HORZRES, VERTRES
// (the printable area) and RASTERCAPS. The constants are in Forms.h.
int GetDeviceCaps(const TPrinter* printer, int index);

// For tests: while one exists, every printer reports its raster capabilities less these, as the
// driver of a printer without them would (RC_STRETCHDIB: no stretched bitmaps).
class TMissingRasterCaps {
public:
    explicit TMissingRasterCaps(int caps);
    ~TMissingRasterCaps();
    TMissingRasterCaps(const TMissingRasterCaps&) = delete;
    TMissingRasterCaps& operator=(const TMissingRasterCaps&) = delete;

private:
    int FOuter;
};

// Every print job of the program, ours and the viewer's, starts and turns its pages through these.
enum TPrintStep { pjStart, pjNewPage };
// Starts a job on printer: the printer's own copy count goes back to 1 (the program repeats a job
// for each copy itself, so a printer that honours copies would print copies x copies), then the
// painter begins; raises EPrinter when the printer cannot start.
void BeginPrintJob(QPainter& painter, QPrinter& printer);
void NextPrintPage(QPrinter& printer);
// Drops the running job and ends the painter. Qt's PDF output cannot abort a job: a file it was
// writing is removed, so that nothing of the job is left (a job for a system printer is handed on).
void AbortPrintJob(QPainter& painter, QPrinter& printer);
// For tests: runs before each job starts (with the copy count already 1) and before each new page,
// to give each job a file of its own, count pages, or fail as a printer can (by raising).
extern std::function<void(QPrinter& printer, TPrintStep step)> PrintStepHook;
