/*
 * Drives the main window's print and copy commands end to end and checks what comes out: PDF files
 * read back page by page, the bitmap on the clipboard and the messages shown. The fixture makes
 * the system printer write PDF and names a file for each job as it starts, so a test queues an
 * answer for the print dialog, clicks a command and then reads the files in Jobs. The answer has
 * to be queued first, because the dialog runs inside the click. Expected pictures come from the
 * panel's own widgets, framed by the rule the capture follows.
 */
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Clipbrd.h"
#include "PageFixture.h"
#include "PdfTesting.h"
#include "QtBridge.h"
#include "Printers.h"

namespace fs = std::filesystem;

namespace {

// A long page the viewer lays out on several printed pages.
std::string LongPage() {
    // Numbered paragraphs give the pages the word "Paragraph" to search for, and 400 of them are
    // meant to fill the four pages or more that the range test asks for.
    std::string s = "<html><body><h1>Long</h1>";
    for (int i = 0; i < 400; ++i) s += "<p>Paragraph " + std::to_string(i) + " of the long page.</p>";
    return s + "</body></html>";
}

// Letter paper at 600 pixels per inch with quarter-inch margins: 4800 printable pixels across, the
// unprintable margin 150.
void UseLetterAt600(QPrinter& p, double widthInches = 8.5) {
    // Letter is 8.5 * 600 = 5100 pixels wide, less 150 on each side. A width of 2 inches leaves
    // 900 printable pixels and 1 inch leaves 300.
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setResolution(600);
    QPageSize size = widthInches == 8.5 ? QPageSize(QPageSize::Letter)
                                        : QPageSize(QSizeF(widthInches, 11.0), QPageSize::Inch, "narrow");
    // Replaces the whole layout, orientation included, so a landscape setting from an earlier test
    // does not survive.
    p.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
}

// The main window on the extrusion page, printing to PDF files: one file per job, in order.
struct Printing : ExtrusionPage {
    // The paper and the hook are ready before the base fixture sets up; TearDown goes the other
    // way round and lets the base finish first.
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        Dir = fs::temp_directory_path() / ("tarnwick-print-" + std::to_string(::getpid()) + "-" + std::to_string(++Count));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        UseLetterAt600(SystemPrinter());
        PrintStepHook = [this](QPrinter& p, TPrintStep step) {
            // The file is named from the size before the push, so the first job is job1.pdf. A
            // test that clears Jobs starts again at job1.pdf and overwrites the earlier file, so
            // it must read a job before clearing.
            if (step == pjStart) {
                JobCopyCounts.push_back(p.copyCount());
                Jobs.push_back((Dir / ("job" + std::to_string(Jobs.size() + 1) + ".pdf")).string());
                p.setOutputFileName(QString::fromStdString(Jobs.back()));
            }
            // Asked at each step, after the naming above, so a job that fails is still listed in
            // Jobs. The exception leaves through the printing code, as a printer's own error
            // would.
            if (Fault && Fault(step)) throw EPrinter("The printer is out of paper");
        };
        ExtrusionPage::SetUp();
    }
    void TearDown() override {
        ExtrusionPage::TearDown();
        // The hook holds a pointer to this fixture and must not outlive it.
        PrintStepHook = nullptr;
        SystemPrinter().setOutputFileName(QString());
        SystemPrinter().setCopyCount(1);
        fs::remove_all(Dir);
    }
    // An answer to the print dialog: checks the range it offers, then confirms with copies.
    void AnswerPrint(int copies, int offeredMax, TPrintRange range = prAllPages, int from = 0, int to = 0) {
        // Captures by value, since the lambda runs only when a command opens the dialog, long
        // after this call has returned.
        Dialogs.DialogAnswers.push_back([=](TCommonDialog& d) {
            auto& p = dynamic_cast<TPrintDialog&>(d);
            EXPECT_EQ(p.MinPage, 1);
            EXPECT_EQ(p.FromPage, 1);
            EXPECT_EQ(p.MaxPage, offeredMax);
            EXPECT_EQ(p.ToPage, offeredMax);
            p.PrintRange = range;
            // For all pages the answer leaves FromPage and ToPage alone: the topic command then
            // takes its range from MinPage and MaxPage.
            if (range == prPageNums) {
                p.FromPage = from;
                p.ToPage = to;
            }
            // The real dialog leaves the chosen count on the printer as well.
            SystemPrinter().setCopyCount(copies);
            // The commands read this count. If the printer's own count of 3 also applied to three
            // jobs, nine copies would come out, which is what JobCopyCounts is there to catch.
            p.Copies = copies;
            return true;
        });
    }
    // A panel as its widgets paint it, less the 3 pixels of border on each side.
    static QImage Painted(const TPanel* panel) {
        // Grabbing the widget paints it off screen, so a window lying over the panel does not show
        // here, though it does in the real capture. The 32-bit format without alpha lets the
        // images be compared directly.
        QImage shot = panel->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.copy(3, 3, shot.width() - 6, shot.height() - 6);
    }
    // Paints anew at each call, so the result is the frame on view at that moment and the place of
    // the call in a test matters.
    QImage PanelPainted() const { return Painted(F->ExtrudePnl); }
    // The framed capture of what the panel paints: black left and top lines, right and bottom lines
    // one pixel inside, the last column and row as painted.
    static QImage Framed(QImage img) {
        // Follows the capture's Rectangle, whose right and bottom edges are exclusive and already
        // one less than the size. At 412 x 213 the lines fall on columns 0 and 410 and rows 0 and
        // 211; column 411 and row 212 keep their paint.
        const int w = img.width(), h = img.height();
        for (int y = 0; y < h - 1; ++y)
            for (int x = 0; x < w - 1; ++x)
                if (x == 0 || y == 0 || x == w - 2 || y == h - 2) img.setPixel(x, y, qRgb(0, 0, 0));
        return img;
    }
    // Leaves out messages of other types, such as the information about an unsuitable printer, and
    // returns copies that outlast a clearing of Messages.
    std::vector<TMessageRequest> Errors() const {
        std::vector<TMessageRequest> out;
        for (const TMessageRequest& m : Dialogs.Messages)
            if (m.Type == mtError) out.push_back(m);
        return out;
    }

    fs::path Dir;
    std::vector<std::string> Jobs;
    std::vector<int> JobCopyCounts;
    // Returns true for the step that is to fail; left unset, no step does.
    std::function<bool(TPrintStep)> Fault;
    static inline int Count = 0;
};

struct PrintingBeforeAnyTopic : Printing {
    // Set in the constructor because GoogleTest calls SetUp only after it.
    PrintingBeforeAnyTopic() { ChooseTopic = false; }
};

// A deep copy, so the image stays valid when the bitmap changes or goes.
QImage ToImage(const TBitmap& b) { return ImageView(b).copy(); }

// ---------------------------------------------------------------------------------------------
TEST_F(Printing, TopicPrintsTheRangeChosenOnceForEachCopy) {
    const fs::path page = Dir / "long.htm";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // viewer loads it.
    std::ofstream(page) << LongPage();
    F->Viewer->LoadFromFile(page.string());
    const int n = F->Viewer->PageCount();
    // With four pages or more, 2 to 3 is a real part of the document, distinct from printing it
    // all.
    ASSERT_GE(n, 4);

    AnswerPrint(1, n, prPageNums, 2, 3);
    F->Printtopic1->Click();
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(pdf::Pages(Jobs[0]), 2) << "pages 2 to 3";
    EXPECT_NE(pdf::Text(Jobs[0], 1).find("Paragraph"), std::string::npos);

    Jobs.clear();
    // The answer also checks that the dialog offers 1 to n again, not the 2 to 3 chosen last time.
    AnswerPrint(1, n);
    F->printtopic2->Click();
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(pdf::Pages(Jobs[0]), n) << "All";

    Jobs.clear();
    JobCopyCounts.clear();
    AnswerPrint(3, n, prPageNums, 1, 1);
    F->Printtopic1->Click();
    ASSERT_EQ(Jobs.size(), 3u) << "a job for each copy";
    for (const std::string& job : Jobs) EXPECT_EQ(pdf::Pages(job), 1);
    EXPECT_EQ(JobCopyCounts, (std::vector<int>{1, 1, 1})) << "the printer itself prints each job once";
    EXPECT_EQ(F->PrintDlg->Copies, 3) << "the dialog keeps its count for the next time";

    Jobs.clear();
    Dialogs.DialogAnswers.push_back([](TCommonDialog&) { return false; });
    F->Printtopic1->Click();
    EXPECT_TRUE(Jobs.empty()) << "cancelled";
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Printing, TopicPrintOnAPrinterThatCannotStartReachesTheErrorHandler) {
    // Takes the place of the fixture's hook, so Jobs stays empty; a file in a folder that does not
    // exist cannot be opened.
    PrintStepHook = [](QPrinter& p, TPrintStep) { p.setOutputFileName("/nonexistent-folder/out.pdf"); };
    AnswerPrint(1, F->Viewer->PageCount());
    F->Printtopic1->Click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    // The topic command catches nothing itself, so the exception reaches the application's
    // handler, which shows it under the application's caption.
    EXPECT_EQ(Dialogs.Messages[0].Text, "The printer could not start the print job.");
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Tarnwick");
}

TEST_F(Printing, AnimationPrintsOneJobOfAPagePerCopyWithTitleAndCapturedPicture) {
    Park(700);
    // Lets pending paints finish before the expected picture is taken.
    QApplication::processEvents();
    const QImage expected = Framed(PanelPainted());
    ASSERT_EQ(expected.size(), QSize(412, 213)) << "the 418 x 219 panel less 3 on each side";
    // Starts from the wrong orientation to show that CalcPrintRect sets portrait before it
    // measures. In landscape the printable width would be 6300 and the enlargement 5400 / 412 = 13
    // instead of 9.
    SystemPrinter().setPageOrientation(QPageLayout::Landscape);
    AnswerPrint(3, 1);
    F->Printanimation1->Click();
    EXPECT_TRUE(Errors().empty());
    // Unlike the topic, the picture's copies are pages of a single job, which PrintBitmap
    // separates with NewPage.
    ASSERT_EQ(Jobs.size(), 1u) << "one job";
    EXPECT_EQ(JobCopyCounts, (std::vector<int>{1}));
    EXPECT_EQ(SystemPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    ASSERT_EQ(pdf::Pages(Jobs[0]), 3);
    const std::vector<pdf::ImageEntry> list = pdf::ImageList(Jobs[0]);
    ASSERT_EQ(list.size(), 3u);
    const std::vector<QImage> images = pdf::Images(Jobs[0]);
    ASSERT_EQ(images.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_NE(pdf::Text(Jobs[0], page).find("Extrusion"), std::string::npos);
        EXPECT_EQ(list[size_t(page - 1)].Page, page);
        EXPECT_EQ(list[size_t(page - 1)].Encoding, "image") << "stored losslessly";
        EXPECT_EQ(list[size_t(page - 1)].Interpolate, "no");
        // 600 / 9 is 66.7, rounded to 67.
        EXPECT_EQ(list[size_t(page - 1)].XPpi, 67) << "enlarged 9 times at 600 pixels per inch";
        EXPECT_TRUE(images[size_t(page - 1)] == expected) << "the printed pixels are the captured panel's";
        // The title is centred over the picture (546..4254 across, from the printable area's 150),
        // its cell's bottom on the picture's top edge at 600 + 150: in points, 72 to the inch.
        pdf::Box title;
        ASSERT_TRUE(pdf::WordBox(Jobs[0], page, "Extrusion", title));
        // Gives 306 points, the middle of a sheet 612 points wide. The 150 is added because
        // drawing coordinates start at the printable area while the PDF measures from the paper's
        // edge.
        EXPECT_NEAR((title.XMin + title.XMax) / 2, (2400 + 150) * 72.0 / 600, 1.5);
        EXPECT_NEAR(title.YMax, 750 * 72.0 / 600, 4.0);
        EXPECT_LT(title.YMax - title.YMin, 16.0) << "12 point";
        EXPECT_GT(title.YMax - title.YMin, 8.0) << "12 point";
    }
}

TEST_F(Printing, PrintRectangleIsTheLargestWholeEnlargementBetweenInchMargins) {
    TPrinter* p = Printer();
    // The expected rectangles below rest on these four numbers, so they are checked first.
    EXPECT_EQ(GetDeviceCaps(p->Handle(), LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(p->Handle(), LOGPIXELSY), 600);
    EXPECT_EQ(GetDeviceCaps(p->Handle(), PHYSICALOFFSETX), 150);
    EXPECT_EQ(p->PageWidth(), 4800);
    // The margins take 2 * (600 - 150) = 900 pixels. On letter 4800 - 900 = 3900 fits 412 nine
    // times, 3708 wide, so the left is (4800 - 3708) / 2 = 546 and the bottom 600 + 213 * 9 =
    // 2517. Two inches leave 900 - 900 = 0. One inch leaves 300 - 900 = -600, a scale of -1 that
    // would put the right edge left of the left one if it were not clamped.
    struct Case {
        double PaperInches;
        TRect Source, Expected;
        const char* What;
    } cases[] = {
        {8.5, Rect(0, 0, 412, 213), Rect(546, 600, 4254, 2517), "S = 3900 div 412 = 9"},
        {8.5, Rect(10, 20, 422, 233), Rect(546, 600, 4254, 2517), "only the size counts"},
        {8.5, Rect(0, 0, 411, 213), Rect(550, 600, 4249, 2517), "(4800 - 3699) div 2 truncates"},
        {2.0, Rect(0, 0, 412, 213), Rect(450, 600, 450, 600), "no room beyond the margins: S = 0"},
        {1.0, Rect(0, 0, 412, 213), Rect(150, 600, 150, 600), "narrower than the margins: S clamped to 0"},
    };
    for (const Case& c : cases) {
        UseLetterAt600(SystemPrinter(), c.PaperInches);
        EXPECT_EQ(F->CalcPrintRect(c.Source), c.Expected) << c.What;
    }
}

TEST_F(Printing, APageTooNarrowForScaleOnePrintsTheTitleOnly) {
    UseLetterAt600(SystemPrinter(), 1.0);
    AnswerPrint(1, 1);
    F->Printanimation1->Click();
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(pdf::Pages(Jobs[0]), 1);
    EXPECT_TRUE(pdf::ImageList(Jobs[0]).empty()) << "no picture, not a mirrored one";
    EXPECT_NE(pdf::Text(Jobs[0], 1).find("Extrusion"), std::string::npos);
}

TEST_F(Printing, AnimationPrintDuringARunStopsItOnTheFrameOnViewAndPrintsThatFrame) {
    Park(0);
    int printedAt = -1;
    // Runs in the middle of the Press below, while the animation plays. The -1 in printedAt shows
    // up in the later check if the script never ran.
    Script[40] = [&] {
        AnswerPrint(1, 1);
        printedAt = Bar->Position();
        // The handler sets StopAnimation before it captures, so the run ends at this position once
        // the click returns.
        F->printanimation2->Click();
    };
    Press(F->ExStartBtn);
    ASSERT_GT(printedAt, 0);
    EXPECT_EQ(StopAnimation, True32);
    EXPECT_EQ(Bar->Position(), printedAt) << "stopped where it was, not moved to the last frame";
    EXPECT_EQ(Shown.back(), printedAt);
    ASSERT_EQ(Jobs.size(), 1u);
    const std::vector<QImage> images = pdf::Images(Jobs[0]);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0] == Framed(PanelPainted())) << "the frame on view";
    // The machine of that frame, not of the first: the picture moved on during the run.
    Park(0);
    // Guards the comparison above: it would prove nothing if the two frames looked alike.
    EXPECT_FALSE(images[0] == Framed(PanelPainted()));
}

TEST_F(Printing, PrinterWithoutStretchedBitmapsIsToldAndNothingPrints) {
    // The raster check comes before the dialog and before StopAnimation is set, so a refusal
    // leaves both untouched.
    TMissingRasterCaps noStretch(RC_STRETCHDIB);
    StopAnimation = False32;  // as while a run plays
    F->Printanimation1->Click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "Your printer will not support this print operation");
    EXPECT_EQ(Dialogs.Messages[0].Type, mtInformation);
    EXPECT_EQ(Dialogs.Messages[0].Buttons, Buttons({mbOK}));
    EXPECT_TRUE(Dialogs.Dialogs.empty()) << "no print dialog";
    EXPECT_TRUE(Jobs.empty());
    EXPECT_EQ(StopAnimation, False32) << "the run goes on";
    StopAnimation = True32;
}

TEST_F(Printing, CancelledAnimationPrintTouchesNothing) {
    StopAnimation = False32;
    // Returning false stands for Cancel. StopAnimation is set only after the dialog is confirmed.
    Dialogs.DialogAnswers.push_back([](TCommonDialog&) { return false; });
    F->Printanimation1->Click();
    EXPECT_EQ(Dialogs.Dialogs.size(), 1u);
    EXPECT_TRUE(Jobs.empty());
    EXPECT_EQ(StopAnimation, False32);
    StopAnimation = True32;
}

TEST_F(Printing, PrinterThatCannotStartIsAnErrorNotASilentSuccess) {
    // The same failed start as for the topic, but this command catches the error and shows it in
    // its own message. BeginDoc fails before a job exists, so PrintBitmap skips the abort and
    // passes the first error on.
    PrintStepHook = [](QPrinter& p, TPrintStep) { p.setOutputFileName("/nonexistent-folder/out.pdf"); };
    AnswerPrint(1, 1);
    F->Printanimation1->Click();
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, "The printer could not start the print job") << "the start's error, not the abort's";
    EXPECT_EQ(errors[0].Buttons, Buttons({mbOK}));
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(Printing, AFailureDuringTheJobAbortsItAndShowsThatFailure) {
    // Needs two copies, because NewPage is called only between copies. By then the first page is
    // drawn and the job is under way, so PrintBitmap has to abort it.
    Fault = [](TPrintStep step) { return step == pjNewPage; };
    AnswerPrint(2, 1);
    F->Printanimation1->Click();
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, "The printer is out of paper");
    EXPECT_FALSE(Printer()->Printing()) << "aborted";
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_FALSE(fs::exists(Jobs[0])) << "nothing of the aborted job is printed";
    // The printer takes the next job.
    Fault = nullptr;
    Jobs.clear();
    Dialogs.Messages.clear();
    AnswerPrint(1, 1);
    F->Printanimation1->Click();
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(pdf::Pages(Jobs[0]), 1);
}

TEST_F(Printing, CopyPutsTheFramedCaptureWithThePaletteOnTheClipboard) {
    Park(900);
    QApplication::processEvents();
    const QImage painted = PanelPainted();
    F->Copyanimation1->Click();
    TBitmap copied;
    ASSERT_TRUE(Clipboard()->GetBitmap(copied));
    ASSERT_EQ(copied.Width(), 412);
    ASSERT_EQ(copied.Height(), 213);
    const int w = copied.Width(), h = copied.Height();
    const TCanvas& c = *copied.Canvas();
    for (int y = 0; y <= h - 2; ++y) {
        EXPECT_EQ(c.Pixel(0, y), clBlack) << "left line, row " << y;
        EXPECT_EQ(c.Pixel(w - 2, y), clBlack) << "right line one inside, row " << y;
    }
    for (int x = 0; x <= w - 2; ++x) {
        EXPECT_EQ(c.Pixel(x, 0), clBlack) << "top line, column " << x;
        EXPECT_EQ(c.Pixel(x, h - 2), clBlack) << "bottom line one inside, column " << x;
    }
    // The frame stops one short of the last column and row, so these must still hold the panel's
    // own pixels.
    for (int y = 0; y < h; ++y) EXPECT_EQ(ColorToPixel(c.Pixel(w - 1, y)), painted.pixel(w - 1, y) | 0xFF000000u) << y;
    for (int x = 0; x < w; ++x) EXPECT_EQ(ColorToPixel(c.Pixel(x, h - 1)), painted.pixel(x, h - 1) | 0xFF000000u) << x;
    EXPECT_TRUE(ToImage(copied) == Framed(painted));
    TBitmap pal;
    pal.LoadFromResourceName("PAL256");
    // Makes sure the comparison below is not between two empty palettes.
    ASSERT_EQ(pal.Palette.size(), 256u);
    EXPECT_EQ(Clipboard()->Palette(), pal.Palette) << "the picture's palette is PAL256";
}

TEST_F(Printing, CopyDuringARunTakesTheFrameOnViewAndLetsTheRunGoOn) {
    Park(0);
    QImage atCopy;
    int copiedAt = -1;
    Script[10] = [&] {
        copiedAt = Bar->Position();
        F->Copyanimation1->Click();
        // Painted within the same script step, before the run moves on to another frame.
        atCopy = Framed(PanelPainted());
    };
    FrameStep = 50;
    Press(F->ExStartBtn);
    FrameStep = 1;
    // Copying, unlike printing, does not set StopAnimation.
    EXPECT_EQ(Bar->Position(), Bar->Max()) << "the run played to its end";
    TBitmap copied;
    ASSERT_TRUE(Clipboard()->GetBitmap(copied));
    ASSERT_GT(copiedAt, 0);
    EXPECT_TRUE(ToImage(copied) == atCopy) << "frame " << copiedAt << " with its machine";
    Park(0);
    EXPECT_FALSE(ToImage(copied) == Framed(PanelPainted())) << "not the first frame";
}

TEST_F(Printing, CaptureShowsAWindowThatCoversThePanel) {
    const TPoint panel = F->ExtrudePnl->ClientToScreen(Point(0, 0));
    TForm cover(Application);
    // Without a border the client area starts at the window's bounds, which keeps the arithmetic
    // below exact. The 60 x 40 window lies wholly inside the panel.
    cover.SetBorderStyle(bsNone);
    cover.SetColor(clRed);
    cover.SetBounds(panel.X + 100, panel.Y + 50, 60, 40);
    cover.Show();
    QApplication::processEvents();
    F->Copyanimation1->Click();
    TBitmap copied;
    ASSERT_TRUE(Clipboard()->GetBitmap(copied));
    const TPoint inside = cover.ClientToScreen(Point(30, 20));
    // The bitmap starts 3 pixels inside the panel, so the window's middle is at 100 + 30 - 3 = 127
    // across and 50 + 20 - 3 = 67 down.
    EXPECT_EQ(copied.Canvas()->Pixel(inside.X - panel.X - 3, inside.Y - panel.Y - 3), clRed);
    cover.Hide();
}

TEST_F(PrintingBeforeAnyTopic, AnimationCommandsDoNothingWithoutATopic) {
    Clipboard()->SetAsText("before");
    // Calls the handler directly, because the menu item is disabled without a topic.
    F->Copyanimation1Click(F->Copyanimation1);
    EXPECT_EQ(Clipboard()->AsText(), "before") << "the clipboard is unchanged";
    EXPECT_FALSE(Clipboard()->HasBitmap());
    AnswerPrint(1, 1);
    F->Printanimation1Click(F->Printanimation1);
    EXPECT_EQ(Dialogs.Dialogs.size(), 1u) << "the dialog comes first";
    EXPECT_TRUE(Jobs.empty());
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(F->GetProcessTitle(), "");
}

// The three places the commands are offered, opened as a user opens them.
struct Offered {
    // DropDownAnimation means something only when DropDownOpens is true, since opening the
    // drop-down is what refreshes that item.
    bool PrintTopic, PrintAnimation, CopyAnimation, DropDownAnimation, DropDownOpens;
};

Offered OpenMenus(TMainFrm* f) {
    // Starts with every flag false, so DropDownOpens stays false if the popup hook is never
    // called.
    Offered o{};
    auto open = [](TMenuItem* menu) {
        // popup returns at once, where exec would wait for a choice. Opening File also runs
        // File1Click, which sets the enabled states read afterwards.
        menu->QtMenu()->popup(QPoint(0, 0));
        QApplication::processEvents();
        menu->QtMenu()->hide();
    };
    open(f->File1);
    o.PrintTopic = f->Printtopic1->QtAction()->isEnabled();
    o.PrintAnimation = f->Printanimation1->QtAction()->isEnabled();
    open(f->Edit1);
    o.CopyAnimation = f->Copyanimation1->QtAction()->isEnabled();
    TPopupMenu::PopupHook = [&](TPopupMenu* m) { o.DropDownOpens = m == f->PrintPopup; };
    f->PrintBtn->MouseDown(mbLeft, 0, 5, 5);
    f->PrintBtn->MouseUp(mbLeft, 0, 5, 5);
    // The hook refers to the local result, so it is cleared before this function returns.
    TPopupMenu::PopupHook = nullptr;
    o.DropDownAnimation = f->printanimation2->Enabled();
    EXPECT_TRUE(f->printtopic2->Enabled()) << "always";
    return o;
}

TEST_F(PrintingBeforeAnyTopic, CommandsAreOfferedByTopic) {
    // One window goes through the cases in order: -1 must come first, while no topic has been
    // chosen, and the return to topic 0 shows that the commands are enabled again after topic 2
    // disabled them.
    struct Case {
        int Topic;  // -1: before any topic
        Offered Want;
    } cases[] = {
        {-1, {false, false, false, false, false}},
        {0, {true, true, true, true, true}},
        {2, {true, false, false, false, true}},
        {0, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("topic " + std::to_string(c.Topic));
        if (c.Topic >= 0) F->SelectTopic(c.Topic);
        Offered o = OpenMenus(F);
        EXPECT_EQ(o.PrintTopic, c.Want.PrintTopic);
        EXPECT_EQ(o.PrintAnimation, c.Want.PrintAnimation);
        EXPECT_EQ(o.CopyAnimation, c.Want.CopyAnimation);
        EXPECT_EQ(o.DropDownOpens, c.Want.DropDownOpens) << "the print button is disabled before any topic";
        if (o.DropDownOpens) {
            EXPECT_EQ(o.DropDownAnimation, c.Want.DropDownAnimation);
        }
    }
}

TEST_F(PrintingBeforeAnyTopic, EveryProcessPrintsItsPanelUnderItsTitleOrReportsAMissingPanel) {
    // Both lists are indexed by topic, from 0; the picture table holds the same entries one place
    // later, after the one for no process.
    const char* titles[] = {"Extrusion", "Injection moulding", "Blow moulding", "Vacuum forming",
                            "Compression moulding", "Calendering", "Line bending", "Rotational moulding"};
    const char* panels[] = {"ExtrudePnl", "InjectPnl", "BlowPnl", "VacPnl", "CompPnl", "CalenderPnl", "StripPnl", "RotPnl"};
    for (int topic = 0; topic < 8; ++topic) {
        SCOPED_TRACE(titles[topic]);
        F->SelectTopic(topic);
        QApplication::processEvents();
        EXPECT_EQ(F->GetProcessTitle(), titles[topic]);
        Jobs.clear();
        Dialogs.Messages.clear();
        // Queued even for a missing panel, because the dialog is confirmed before the panel is
        // looked up.
        AnswerPrint(1, 1);
        // Called directly, since the menu item is enabled for extrusion alone.
        F->Printanimation1Click(F->Printanimation1);
        auto* panel = dynamic_cast<TPanel*>(F->FindComponent(panels[topic]));
        if (!panel) {
            // A page the layout does not hold yet: a failed capture, reported.
            ASSERT_EQ(Dialogs.Messages.size(), 1u);
            EXPECT_EQ(Dialogs.Messages[0].Type, mtError);
            EXPECT_EQ(Dialogs.Messages[0].Text, std::string("There is no animation picture of ") + titles[topic]);
            // The capture comes before BeginDoc, so a missing panel starts no job.
            EXPECT_TRUE(Jobs.empty());
            continue;
        }
        EXPECT_TRUE(Dialogs.Messages.empty());
        ASSERT_EQ(Jobs.size(), 1u);
        EXPECT_NE(pdf::Text(Jobs[0], 1).find(titles[topic]), std::string::npos);
        const std::vector<QImage> images = pdf::Images(Jobs[0]);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].size(), QSize(panel->Width() - 6, panel->Height() - 6));
        EXPECT_TRUE(images[0] == Framed(Painted(panel))) << "the panel where it stands on its page";
    }
}

TEST_F(Printing, AMissingPanelFailsTheCaptureWithAMessage) {
    // FindComponent looks the panel up by name and no longer finds it, while the pointer still
    // works and lets the name be put back at the end.
    F->ExtrudePnl->Name = "ExtrudePnlGone";  // as a layout without the page's block
    AnswerPrint(1, 1);
    F->Printanimation1->Click();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].Text, "There is no animation picture of Extrusion");
    EXPECT_TRUE(Jobs.empty());
    Dialogs.Messages.clear();
    Clipboard()->SetAsText("before");
    F->Copyanimation1->Click();
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << "the copy's error reaches the application's handler";
    // Copying catches nothing itself. The handler's text ends in a full stop that the print
    // command's own message lacks.
    EXPECT_EQ(Dialogs.Messages[0].Text, "There is no animation picture of Extrusion.");
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Tarnwick");
    // The exception is thrown before the clipboard is assigned, so the earlier text remains.
    EXPECT_EQ(Clipboard()->AsText(), "before");
    F->ExtrudePnl->Name = "ExtrudePnl";
}

}  // namespace
