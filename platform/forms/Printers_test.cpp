/*
 * Drives a TPrinter that writes to a temporary PDF and reads the result back, covering the life of
 * a job, a failed start, the copy count and the device capabilities; a separate test grabs the
 * screen around a shown form. The fixture gives each test a fresh QPrinter and a TPrinter built on
 * it. A job runs from BeginDoc to EndDoc or Abort, and the canvas refuses to draw outside that
 * span. What was printed is judged from the finished file's pages, text and images.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <filesystem>
#include <unistd.h>

#include "Forms.h"
#include "PdfTesting.h"
#include "Printers.h"

namespace fs = std::filesystem;

namespace {

// The process id in the file name keeps test processes running at the same time apart. Qt is
// declared before P because members are built in that order and P is constructed from it.
struct PrinterJobs : ::testing::Test {
    void SetUp() override {
        File = (fs::temp_directory_path() / ("tarnwick-printer-" + std::to_string(::getpid()) + ".pdf")).string();
        Qt.setOutputFormat(QPrinter::PdfFormat);
        Qt.setResolution(300);
        Qt.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.5, 1, 0.5, 1),
                                     QPageLayout::Inch));
        Qt.setOutputFileName(QString::fromStdString(File));
    }
    void TearDown() override { fs::remove(File); }
    QPrinter Qt{QPrinter::HighResolution};
    TPrinter P{Qt};
    std::string File;
};

TEST_F(PrinterJobs, AbortAndDrawingNeedARunningJobAndAnAbortedJobLeavesThePrinterReady) {
    EXPECT_FALSE(P.Printing());
    EXPECT_THROW(P.Abort(), EPrinter) << "no job to abort";
    EXPECT_THROW(P.Canvas()->TextOut(0, 0, "x"), EPrinter);
    P.BeginDoc();
    EXPECT_TRUE(P.Printing());
    EXPECT_EQ(P.Canvas()->Font.PixelsPerInch, 300) << "the canvas measures at the printer's resolution";
    EXPECT_THROW(P.BeginDoc(), EPrinter) << "one job at a time";
    P.Abort();
    EXPECT_FALSE(P.Printing());
    EXPECT_FALSE(fs::exists(File)) << "the aborted job leaves nothing";

    P.BeginDoc();
    TBitmap pic(4, 3);
    pic.Canvas()->SetPixel(1, 1, clRed);
    P.Canvas()->Font.Name = "arial";
    P.Canvas()->Font.SetSize(12);
    // 12 points at 300 pixels per inch are 12 * 300 / 72 = 50 pixels; the height carries a minus
    // sign.
    EXPECT_EQ(P.Canvas()->Font.Height(), -50);
    P.Canvas()->TextOut(100, 100, "Title");
    P.Canvas()->StretchDraw(Rect(100, 200, 500, 500), pic);
    P.Canvas()->StretchDraw(Rect(100, 600, 100, 900), pic);  // empty: nothing
    P.NewPage();
    P.EndDoc();
    EXPECT_FALSE(P.Printing());
    EXPECT_EQ(pdf::Pages(File), 2);
    EXPECT_NE(pdf::Text(File, 1).find("Title"), std::string::npos);
    const std::vector<QImage> images = pdf::Images(File);
    // One image for two StretchDraw calls proves that the empty rectangle added none. The image
    // keeps its 4 x 3 source pixels although it is shown 400 x 300.
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(images[0].size(), QSize(4, 3));
    EXPECT_EQ(images[0].pixel(1, 1), qRgb(255, 0, 0));
    // A pixel nobody set is white, so a new bitmap starts out white.
    EXPECT_EQ(images[0].pixel(2, 1), qRgb(255, 255, 255));
}

TEST_F(PrinterJobs, EveryJobStartsWithTheCopyCountOfOne) {
    std::vector<int> counts;
    // The hook outlives this test unless it is cleared, and it captures the local counts by
    // reference, so it is reset before the function ends.
    PrintStepHook = [&](QPrinter& p, TPrintStep step) {
        if (step == pjStart) counts.push_back(p.copyCount());
    };
    // Three copies are requested beforehand, so a count of one seen at pjStart must have been set
    // by BeginDoc.
    Qt.setCopyCount(3);
    P.BeginDoc();
    P.EndDoc();
    PrintStepHook = nullptr;
    EXPECT_EQ(counts, std::vector<int>{1});
}

TEST_F(PrinterJobs, APrinterThatCannotStartRaises) {
    Qt.setOutputFileName("/nonexistent-folder/out.pdf");
    EXPECT_THROW(P.BeginDoc(), EPrinter);
    EXPECT_FALSE(P.Printing());
}

TEST_F(PrinterJobs, CapabilitiesAreTheResolutionAndThePrintableArea) {
    // Letter at 300 pixels per inch: 2550 x 3300, margins half an inch (150) and an inch (300).
    const TPrinter* h = P.Handle();
    EXPECT_EQ(GetDeviceCaps(h, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(h, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(h, PHYSICALOFFSETX), 150);
    EXPECT_EQ(GetDeviceCaps(h, PHYSICALOFFSETY), 300);
    EXPECT_EQ(GetDeviceCaps(h, HORZRES), P.PageWidth());
    EXPECT_EQ(GetDeviceCaps(h, VERTRES), P.PageHeight());
    EXPECT_EQ(P.PageWidth(), 2550 - 2 * 150);
    EXPECT_EQ(P.PageHeight(), 3300 - 2 * 300);
    P.SetOrientation(poLandscape);
    EXPECT_EQ(P.Orientation(), poLandscape);
    EXPECT_EQ(P.PageWidth(), 3300 - 2 * 150) << "the paper turned, the margins stay at its sides";
    P.SetOrientation(poPortrait);
    EXPECT_EQ(P.PageWidth(), 2550 - 2 * 150);

    EXPECT_TRUE(GetDeviceCaps(h, RASTERCAPS) & RC_STRETCHDIB);
    {
        // Each of these objects hides a capability for as long as it lives. Nested ones add up,
        // and leaving the inner scope gives back RC_BITBLT alone.
        TMissingRasterCaps noStretch(RC_STRETCHDIB);
        EXPECT_FALSE(GetDeviceCaps(h, RASTERCAPS) & RC_STRETCHDIB);
        EXPECT_TRUE(GetDeviceCaps(h, RASTERCAPS) & RC_BITBLT);
        {
            TMissingRasterCaps noBlt(RC_BITBLT);
            EXPECT_FALSE(GetDeviceCaps(h, RASTERCAPS) & (RC_BITBLT | RC_STRETCHDIB));
        }
        EXPECT_TRUE(GetDeviceCaps(h, RASTERCAPS) & RC_BITBLT);
        EXPECT_FALSE(GetDeviceCaps(h, RASTERCAPS) & RC_STRETCHDIB);
    }
    EXPECT_TRUE(GetDeviceCaps(h, RASTERCAPS) & RC_STRETCHDIB);
}

TEST(ScreenGrab, IsWhatTheWindowsShowWithBlackBeyondTheScreen) {
    TForm form(Application);
    form.SetBorderStyle(bsNone);
    form.SetColor(clLime);
    form.SetBounds(0, 0, 120, 80);
    form.Show();
    QApplication::processEvents();
    const TPoint at = form.ClientToScreen(Point(0, 0));
    TBitmap shot;
    shot.Palette = {clBlack, clWhite};
    Screen->GrabRect(Rect(at.X - 10, at.Y - 10, at.X + 30, at.Y + 20), shot);
    EXPECT_EQ(shot.Width(), 40);
    EXPECT_EQ(shot.Height(), 30);
    EXPECT_EQ(shot.Palette.size(), 2u) << "the palette stays";
    // The grab starts 10 pixels outside the client corner, so (20, 20) in the shot is (10, 10)
    // inside the form.
    EXPECT_EQ(shot.Canvas()->Pixel(20, 20), clLime);
    // Column 0 of the shot lies at at.X - 10, which is off the screen if at.X is below 10.
    ASSERT_LT(at.X, 10);
    EXPECT_EQ(shot.Canvas()->Pixel(0, 20), clBlack) << "left of the screen";
    Screen->GrabRect(Rect(5, 5, 5, 9), shot);
    EXPECT_EQ(shot.Width(), 0) << "an empty rectangle grabs nothing";
    form.Hide();
}

}  // namespace
