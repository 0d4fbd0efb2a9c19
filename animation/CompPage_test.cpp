/*
 * Checks the compression-moulding page from single pixels up to mouse clicks. The first tests draw
 * chosen frames and read CompMoldBuffer; the later ones work the bar and the buttons and compare
 * the frames shown, the caption and the paint box's own picture. They share the CompPage fixture,
 * apart from CompMoldModule, which creates and frees the buffer itself. Expected colours, frame
 * numbers and captions are written out here, so a change to the script or the drawing has to be
 * repeated in these tables.
 */
#include <QMouseEvent>
#include <algorithm>
#include <QWidget>

#include "CompMold.h"
#include "PageFixture.h"

namespace {

// Repeated because the renderer keeps its own constants in an unnamed namespace, out of reach from
// here.
constexpr TColor kCold = 0x80FFFF, kHot = 0x0000FF, kInsulation = 0x80FF80, kPowder = 0xFFDF00,
                 kMoulding = 0xFF0000, kRam = 0xE2E2E2, kGuide = 0xC0C0C0;
constexpr int kLast = 667;

// Frame f as the renderer leaves it in its buffer (drawn onto a bitmap of its own).
TColor Rendered(int f, int x, int y) {
    // DrawCompMoldFrame needs a canvas to copy to, but the pixel is read from the shared buffer,
    // so this checks the composing and not the copy.
    TBitmap target(300, 151);
    DrawCompMoldFrame(*target.Canvas(), f);
    return CompMoldBuffer->Canvas()->Pixel(x, y);
}

// The pixels come row by row, so (x, y) is at index y * 300 + x.
std::vector<TColor> FramePixels(int f) {
    TBitmap target(300, 151);
    DrawCompMoldFrame(*target.Canvas(), f);
    return AllPixels(*CompMoldBuffer);
}

struct CompPage : ProcessPage {
    CompPage() : ProcessPage(4, &TMainFrm::CompMoldHsb) {}
    TColor PicturePixel(int x, int y) const { return PixelOf(F->CompPic, x, y); }
    std::string Caption() const { return F->StatLabel->Caption(); }
    // Shows frame f the way the bar does.
    void Show(int f) {
        // Moves to another position first, so that the second call is a real change whatever the
        // bar held before. Frame 0 goes by way of 1, the others by way of 0.
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    // Covering and uncovering the page: the page control shows another page and comes back.
    void Uncover() {
        // Leaving the page and returning makes it due for a repaint, and grab() renders the widget
        // at once instead of waiting for the event loop.
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[5]);
        F->Tabs[5]->Widget()->grab();
    }
    // Fills the paint box's picture with a colour that no frame uses. If fuchsia is still there
    // later, nothing has drawn the picture in between.
    void Mark() {
        TCanvas& c = *F->CompPic->Buffer().Canvas();
        c.Brush.SetColor(clFuchsia);
        c.FillRect(0, 0, 300, 151);
    }
};

// The buffer at edge frames of the script -------------------------------------------------------

TEST_F(CompPage, EdgeFramesShowTheirStage) {
    // Many probes come in pairs on the two sides of an edge, so a shift of one pixel fails. The
    // preform at (270, 79) is 30 by 20: (299, 98) is its last pixel and (285, 99) is already
    // white. Most frames are the first or last of a stage, where a wrong bound in the script would
    // show.
    struct Probe {
        int Frame, X, Y;
        TColor Colour;
        const char* What;
    } probes[] = {
        {0, 160, 5, kInsulation, "the upper insulating plate"},
        {0, 100, 5, clBlack, "its outline"},
        {0, 160, 20, kCold, "the punch, cold"},
        {0, 130, 32, kCold, "the punch's step"},
        {0, 160, 45, kCold, "the nose"},
        {0, 139, 45, clWhite, "beside the nose"},
        {0, 160, 51, clWhite, "below the nose"},
        {0, 110, 33, clWhite, "below the punch's block"},
        {0, 94, 15, kGuide, "the left guide block"},
        {0, 99, 15, clWhite, "between guide block and punch"},
        {0, 226, 15, kGuide, "the right guide block"},
        {0, 110, 120, kCold, "the cavity's left rim, cold"},
        {0, 210, 104, kCold, "its right rim"},
        {0, 160, 132, kCold, "below the recess"},
        {0, 160, 145, kInsulation, "the lower insulating plate"},
        {0, 160, 140, clBlack, "its top"},
        {0, 160, 115, clWhite, "the empty recess"},
        {0, 127, 104, clWhite, "the recess's upper step"},
        {0, 190, 104, clWhite, "the recess's upper step"},
        {0, 75, 130, clBlack, "the leader line"},
        {0, 50, 149, clBlack, "the leader's foot"},
        {0, 50, 150, clWhite, "the leader leaves out its end"},
        {0, 270, 79, kPowder, "the preform's corner"},
        {0, 299, 98, kPowder, "the preform reaches the right edge"},
        {0, 269, 85, clWhite, "left of the preform"},
        {0, 285, 99, clWhite, "below the preform"},
        {0, 285, 78, clWhite, "above the preform"},
        {125, 145, 79, kPowder, "the first preform over the cavity"},
        {125, 144, 85, clWhite, "left of it"},
        {125, 174, 98, kPowder, "its far corner"},
        {125, 175, 85, clWhite, "right of it"},
        {125, 275, 85, kPowder, "the second preform at 275"},
        {125, 274, 85, clWhite, "left of it"},
        {126, 145, 79, kPowder, "the first preform, about to drop"},
        {126, 270, 85, kPowder, "the second preform at 270"},
        {126, 269, 85, clWhite, "left of it"},
        {152, 160, 105, kPowder, "the preform on the cavity floor"},
        {152, 160, 124, kPowder, "its bottom row"},
        {152, 160, 125, clBlack, "the floor"},
        {152, 160, 104, clWhite, "above it"},
        {152, 160, 85, clWhite, "nothing left where it fell from"},
        {152, 270, 85, kPowder, "the second one waits"},
        {153, 160, 0, clBlack, "the ram: two rows of outline"},
        {153, 160, 1, clBlack, "the punch one pixel down: its top edge"},
        {153, 160, 9, kInsulation, "its insulating plate one pixel lower"},
        {153, 160, 115, kPowder, "the preform stays in the cavity"},
        {208, 150, 30, kRam, "the ram above the punch"},
        {208, 94, 15, kGuide, "the guide blocks stay at the top"},
        {208, 160, 106, clBlack, "the nose at y 56 + 50"},
        {208, 160, 107, kPowder, "the preform under the nose"},
        {222, 160, 120, clBlack, "the nose at y 70 + 50"},
        {222, 160, 122, kPowder, "the squashed charge under it"},
        {223, 160, 119, clBlack, "the nose at y 69 + 50: one pixel higher"},
        {223, 160, 122, kPowder, "curing starts in the powder's colour"},
        {223, 137, 110, kPowder, "the charge in the wall of the gap"},
        {300, 160, 122, RGB(0, 146, 255), "curing, step 77"},
        {446, 160, 122, kMoulding, "curing ends in the moulding's blue"},
        {446, 130, 105, kMoulding, "the flange"},
        {447, 160, 90, kHot, "the punch at y 69, red"},
        {447, 160, 72, kInsulation, "its insulating plate"},
        {447, 160, 122, kMoulding, "the moulding's bottom"},
        {447, 137, 110, kMoulding, "its wall"},
        {447, 130, 105, kMoulding, "its flange"},
        {516, 160, 51, clWhite, "the punch back at y 0"},
        {516, 160, 122, kMoulding, "the moulding still in the cavity"},
        {547, 160, 122 - 30, kMoulding, "the moulding lifted 30 pixels"},
        {547, 160, 122, clWhite, "the emptied recess"},
        {548, 160, 92, kMoulding, "the moulding above the cavity, about to slide"},
        {667, 1, 75, clBlack, "the flange starts at x 1"},
        {667, 0, 75, clWhite, "nothing left of it"},
        {667, 2, 75, kMoulding, "the flange"},
        {667, 40, 92, kMoulding, "the bottom"},
        {667, 40, 80, clWhite, "the hollow"},
        {667, 270, 85, kPowder, "the second preform still waits"},
        {667, 160, 115, clWhite, "the recess empty again"},
    };
    // EXPECT lets the loop go on, so one run reports all the probes that fail, each with its
    // description.
    for (const Probe& p : probes)
        EXPECT_EQ(Rendered(p.Frame, p.X, p.Y), p.Colour)
            << "frame " << p.Frame << " at " << p.X << "," << p.Y << ": " << p.What;
}

// The cases lie on both sides of the heating stage, 153 to 208, and include heats whose blue share
// ends in a half. Heat 35 takes 161 from green, leaving 94, and 80.5 rounded to 81 from blue,
// leaving 47.
TEST_F(CompPage, MouldsHeatFromPaleYellowToRedAndStayRed) {
    // The cavity's left rim, and the punch 20 rows below its top (y = frame - 152 while it lowers).
    struct Case {
        int Frame, PunchY;
        TColor Colour;
    } cases[] = {
        {152, 0, kCold},
        {153, 1, kCold},                  // heat 0 is the cold colour
        {154, 2, RGB(255, 250, 126)},     // heat 1: 4.6 and 2.3 round to 5 and 2
        {168, 16, RGB(255, 186, 93)},     // heat 15: 34.5 rounds away from zero to 35
        {188, 36, RGB(255, 94, 47)},      // heat 35: 80.5 to 81
        {208, 56, RGB(255, 2, 1)},        // heat 55
        {209, 57, kHot},
        {300, 69, kHot},
        {516, 0, kHot},
        {kLast, 0, kHot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rendered(c.Frame, 110, 120), c.Colour) << "lower mould, frame " << c.Frame;
        // Twenty rows below its top the punch is still in its wide block, under the ten rows of
        // insulating plate, so column 110 shows the heat colour at any height.
        EXPECT_EQ(Rendered(c.Frame, 110, c.PunchY + 20), c.Colour) << "upper mould, frame " << c.Frame;
    }
}

TEST_F(CompPage, MouldingFillsTheGapBetweenPunchAndCavity) {
    // Between the guide blocks, from the top down to the cavity's floor, nothing is left white
    // while the press is closed or the punch has just left it.
    for (int f : {223, 446, 447}) {
        std::vector<TColor> frame = FramePixels(f);
        // Columns 100 to 220 are the full width of both outlines. ASSERT stops at the first white
        // pixel, where EXPECT could print thousands of lines for a single gap.
        for (int y = 0; y < 151; ++y)
            for (int x = 100; x <= 220; ++x)
                ASSERT_NE(frame[size_t(y * 300 + x)], clWhite) << "frame " << f << " at " << x << "," << y;
    }
}

TEST_F(CompPage, FramesOutsideTheScriptAreWhite) {
    for (int f : {-1, kLast + 1, 100000}) {
        std::vector<TColor> frame = FramePixels(f);
        // All 45,300 pixels must be white: a frame that matches no stage keeps only what
        // ClearCompMoldBuffer painted.
        EXPECT_EQ(std::count(frame.begin(), frame.end(), clWhite), 300 * 151) << "frame " << f;
    }
}

TEST_F(CompPage, EveryFrameIsComposedInTheBufferAndCopiedWhole) {
    TBitmap target(300, 151);
    // Starts one frame before the script and ends one after it, so blank frames are checked for
    // copying too.
    for (int f = -1; f <= kLast + 1; ++f) {
        // The target begins in a colour the renderer does not use, so a pixel that the copy left
        // out would differ from the buffer.
        target.Canvas()->Brush.SetColor(clFuchsia);
        target.Canvas()->FillRect(0, 0, 300, 151);
        DrawCompMoldFrame(*target.Canvas(), f);
        ASSERT_TRUE(AllPixels(target) == AllPixels(*CompMoldBuffer)) << "frame " << f;
        // The lower plate is in every frame of the script.
        ASSERT_EQ(target.Canvas()->Pixel(160, 145), f < 0 || f > kLast ? clWhite : kInsulation) << "frame " << f;
    }
}

TEST_F(CompPage, AFrameIsTheSameWhateverFrameCameBefore) {
    // The buffer keeps its canvas from frame to frame: no pen or brush may leak into the next.
    const int frames[] = {-1, 0, 1, 125, 126, 152, 153, 208, 209, 222, 223, 446, 447, 516, 517, 547, 548, kLast, kLast + 1};
    // Reference pictures, each drawn straight after frame 0, so that they share the same history.
    std::map<int, std::vector<TColor>> afterZero;
    for (int f : frames) {
        FramePixels(0);
        afterZero[f] = FramePixels(f);
    }
    // Tries all 361 ordered pairs of the 19 frames, including a frame after itself. A step that
    // relied on the brush left by an earlier frame would differ for some predecessor.
    for (int before : frames)
        for (int f : frames) {
            // Drawn only for the state it leaves on the canvas; the returned pixels are dropped.
            FramePixels(before);
            ASSERT_TRUE(FramePixels(f) == afterZero[f]) << "frame " << f << " after frame " << before;
        }
    // A pen altered in the same way by every frame would pass the comparisons above, so its values
    // are checked directly as well.
    EXPECT_EQ(CompMoldBuffer->Canvas()->Pen.Color, clBlack);
    EXPECT_EQ(CompMoldBuffer->Canvas()->Pen.Width, 1);
    EXPECT_EQ(CompMoldBuffer->Canvas()->Pen.Style, psSolid);
}

// A plain TEST, because here the test itself owns the buffer: each round must pair InitCompMold
// with DoneCompMold before the next one allocates again.
TEST(CompMoldModule, StartsAndEndsAgainAndAgain) {
    for (int i = 0; i < 3; ++i) {
        InitCompMold();
        ASSERT_NE(CompMoldBuffer, nullptr);
        EXPECT_EQ(CompMoldBuffer->Width(), 300);
        EXPECT_EQ(CompMoldBuffer->Height(), 151);
        TBitmap target(300, 151);
        DrawCompMoldFrame(*target.Canvas(), 0);
        // This is the last pixel of the preform in frame 0, read from the target, so the new
        // buffer has been both drawn and copied.
        EXPECT_EQ(target.Canvas()->Pixel(299, 98), kPowder);
        DoneCompMold();
        // The pointer must be null again, not just freed, so that nothing is left pointing at the
        // deleted bitmap.
        EXPECT_EQ(CompMoldBuffer, nullptr);
    }
}

// The caption --------------------------------------------------------------------------------

TEST_F(CompPage, CaptionNamesTheStageOfTheFrameOnView) {
    const char* placed = "Plastic powder preform is placed in the mould";
    const char* lowered = "Press is lowered closing the mould";
    const char* compressed = "Plastic powder is compressed into shape and melted";
    const char* cured = "Polymer cross linking occurs";
    const char* removed = "The mould is opened and the product removed";
    // Holds the first and last frame of each caption's range, so a bound that is off by one gives
    // the neighbouring caption.
    struct Case {
        int Frame;
        const char* Caption;
    } cases[] = {{0, ""},           {1, placed},   {152, placed}, {153, lowered}, {208, lowered},
                 {209, compressed}, {222, compressed}, {223, cured}, {446, cured}, {447, removed},
                 {kLast, removed}};
    for (const Case& c : cases) {
        Show(c.Frame);
        EXPECT_EQ(Caption(), c.Caption) << "frame " << c.Frame;
    }
    // Outside the frames the caption keeps its text.
    Show(300);
    for (int f : {-1, kLast + 1}) {
        // Called directly because the bar runs from 0 to 667 and cannot deliver these numbers.
        // Frame 300 was shown just before, so its curing caption must still be there.
        F->ShowCompStage(f);
        EXPECT_EQ(Caption(), cured) << "frame " << f;
    }
}

TEST_F(CompPage, CaptionIsEmptyOnceTheWindowIsBuilt) {
    // The layout carries a placeholder the window clears.
    const TResourceEntry& e = FindResource("LAYOUT_MainFrm");
    // The text is built from pointer and size, so the resource needs no terminating zero.
    TLayoutObject top = ParseLayout(std::string(reinterpret_cast<const char*>(e.Data), e.Size), "MainFrm");
    // Searches the layout tree depth first. It is a std::function captured by reference so that
    // the lambda can call itself. The result points into top, which must outlive it, and is null
    // when no object has the name.
    std::function<const TLayoutObject*(const TLayoutObject&)> find = [&](const TLayoutObject& o) -> const TLayoutObject* {
        if (o.Name == "StatLabel") return &o;
        for (const TLayoutObject& c : o.Children)
            if (const TLayoutObject* r = find(c)) return r;
        return nullptr;
    };
    const TLayoutObject* label = find(top);
    // ASSERT, because the label is dereferenced just below.
    ASSERT_NE(label, nullptr);
    std::string placeholder;
    for (auto& [name, value] : label->Properties)
        if (name == "Caption") placeholder = value.Text;
    // Without this check the empty caption could simply come from the layout, and the test would
    // say nothing about the window clearing it.
    EXPECT_EQ(placeholder, "StatLabel");
    EXPECT_EQ(Caption(), "");
}

// The buttons --------------------------------------------------------------------------------

TEST_F(CompPage, EachButtonPlaysItsRange) {
    // Each case gives the frame to start from, the step, the frames that must be shown and the one
    // the bar must end on. The stage buttons begin at their own first frame wherever the bar
    // stands, while the start button goes on with the frame after the current one, or from 0 when
    // it is on the last.
    std::vector<TButtonRun> cases = {
        {"add from the middle", &TMainFrm::CompBtn1, 300, 1, Frames(0, 152), 152},
        {"lower from the start", &TMainFrm::CompBtn2, 0, 1, Frames(153, 446), 446},
        {"lower from the end", &TMainFrm::CompBtn2, kLast, 1, Frames(153, 446), 446},
        {"remove at frame 0 jumps to 447", &TMainFrm::CompBtn3, 0, 1, Frames(447, kLast), kLast},
        {"start on the last frame replays from 0", &TMainFrm::CompBtn4, kLast, 1, Frames(0, kLast), kLast},
        {"start in the middle goes on from there", &TMainFrm::CompBtn4, 300, 1, Frames(301, kLast), kLast},
        {"start with step 2 ends on the last frame", &TMainFrm::CompBtn4, 0, 2, Frames(2, 666, 2), kLast},
        {"lower with step 2 ends on 446", &TMainFrm::CompBtn2, 0, 2, Frames(153, 445, 2), 446},
        {"remove with step 2 meets 667", &TMainFrm::CompBtn3, 0, 2, Frames(447, kLast, 2), kLast},
    };
    // With step 2 the run reaches 666, and the next frame would be 668, so it finishes on 667,
    // which lies off the even grid. Likewise 445 is followed by 446, not 447. Cases 6 and 8 differ
    // here: 447 plus 110 steps of 2 meets 667 exactly. The indices follow the order of the table,
    // so a case inserted earlier must shift them.
    cases[6].Shown.push_back(kLast);
    cases[7].Shown.push_back(446);
    ExpectRuns(cases);
}

TEST_F(CompPage, StopAndResetEndARun) {
    struct Case {
        const char* Name;
        // A pointer to member, so the table names a button without a window and F->*c.Button finds
        // it in the fixture's own.
        TSpeedButton* TMainFrm::*Button;
        int Final;
    } cases[] = {{"stop keeps the frame", &TMainFrm::CompStopBtn, 99}, {"reset shows frame 0", &TMainFrm::CompResetBtn, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Park(0);
        // The start button's press returns only when the run is over, so the second press has to
        // come from inside it. At count 100 the run has shown 99 frames, which is why stop leaves
        // the bar on 99.
        Script = {{100, [&] { Press(F->*c.Button); }}};
        Press(F->CompBtn4);
        EXPECT_EQ(Bar->Position(), c.Final);
        EXPECT_EQ(Shown.back(), c.Final);
        // The count must stay where the command was given; one more would mean that the run went
        // on after it.
        EXPECT_EQ(Pumps, 100) << "no frame after the command";
        EXPECT_EQ(StopAnimation, True32);
        EXPECT_EQ(Caption(), c.Final == 0 ? "" : "Plastic powder preform is placed in the mould");
    }
    // Reset outside a run.
    Park(500);
    Press(F->CompResetBtn);
    // A reset shows frame 0 once and passes through no frames between 500 and 0.
    EXPECT_EQ(Shown, std::vector<int>{0});
    EXPECT_EQ(PicturePixel(160, 115), clWhite);
}

TEST_F(CompPage, RepaintsDrawThePictureOnlyWhileNoRunPlaysAndLeaveTheCaption) {
    Park(300);
    // Starts as a value the picture cannot hold, so the check below fails if the scripted step
    // never runs.
    TColor during = clNone;
    // Runs in the middle of playing, with StopAnimation at False32, so CompPicPaint must leave the
    // fuchsia alone. The colour is read before stop is pressed, since a repaint after that would
    // draw the frame.
    Script[5] = [&] {
        Mark();
        Uncover();
        during = PicturePixel(160, 122);
        Press(F->CompStopBtn);
    };
    Press(F->CompBtn4);
    EXPECT_EQ(during, clFuchsia) << "the picture waits for the run's next frame";
    // Four frames were shown after 300 before the fifth scripted turn stopped the run. It is an
    // ASSERT because the colour expected below is worked out for frame 304.
    ASSERT_EQ(Bar->Position(), 304);
    F->StatLabel->SetCaption("marker");
    Mark();
    Uncover();
    // Frame 304 is curing step 304 - 223 = 81, so green is 142.
    EXPECT_EQ(PicturePixel(160, 122), RGB(0, 223 - 81, 255)) << "frame 304 on view again";
    EXPECT_EQ(PicturePixel(0, 0), clWhite);
    EXPECT_EQ(Caption(), "marker") << "a repaint draws the picture only";
}

TEST_F(CompPage, DraggingToAFrameShowsWhatPlayingReachesThere) {
    // The first and last frames of the stages. Frame 0 is left out because the run starts from it,
    // and the last frame is added after the run.
    const std::vector<int> frames = {1, 125, 126, 152, 153, 208, 209, 222, 223, 446, 447, 516, 517, 547, 548, 666};
    std::map<int, std::pair<std::vector<TColor>, std::string>> played;
    Park(0);
    // Called while the run plays, with the frame at the bar's position already on view, so picture
    // and caption are saved together under that number.
    Application->ProcessMessagesHook = [&] {
        int f = Bar->Position();
        if (std::find(frames.begin(), frames.end(), f) != frames.end()) played[f] = {AllPixels(F->CompPic->Buffer()), Caption()};
    };
    Press(F->CompBtn4);
    // A frame the run skipped would be missing from the map, and the loop below would pass without
    // ever comparing it.
    ASSERT_EQ(played.size(), frames.size());
    played[kLast] = {AllPixels(F->CompPic->Buffer()), Caption()};
    for (auto& [f, shown] : played) {
        // Qt reports a new value only when it differs from the old one, so the bar goes to 300
        // first, or to 0 if 300 itself is wanted. Setting the inner Qt bar takes the route of user
        // input instead of SetPosition.
        Bar->Bar()->setValue(f == 300 ? 0 : 300);  // as a user drags the thumb
        Bar->Bar()->setValue(f);
        ASSERT_EQ(Bar->Position(), f);
        EXPECT_TRUE(AllPixels(F->CompPic->Buffer()) == shown.first) << "picture at frame " << f;
        EXPECT_EQ(Caption(), shown.second) << "caption at frame " << f;
    }
}

// The page as a user meets it ----------------------------------------------------------------

TEST_F(CompPage, ChoosingTheTopicShowsFrameZeroWithAnEmptyCaption) {
    // The body performs no action first: what it checks is the state the fixture's set-up leaves
    // behind.
    EXPECT_EQ(CurrentProcess, pcComp);
    EXPECT_EQ(F->MainPC->ActivePage(), F->Tabs[5]);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_GT(F->CompPic->PaintCount(), 0);
    // Compares the paint box's own picture with a fresh rendering. FramePixels redraws
    // CompMoldBuffer but does not touch the paint box.
    EXPECT_TRUE(AllPixels(F->CompPic->Buffer()) == FramePixels(0));
    EXPECT_EQ(Caption(), "");
}

TEST_F(CompPage, PressHeadLabelShowsTheSilverShapeThroughIt) {
    // Grabbing the panel includes its children, and the label's bounds are relative to the panel,
    // so they can be used directly as coordinates in the image.
    QImage panel = F->CompPnl->Widget()->grab().toImage();
    TRect r = F->Label12->BoundsRect();
    ASSERT_GT(r.Width(), 0);
    int silver = 0, ink = 0, white = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            QRgb p = panel.pixel(x, y);
            // QRgb keeps blue in the lowest byte and TColor keeps red there, so the channels are
            // taken apart and put together again before comparing.
            TColor c = RGB(qRed(p), qGreen(p), qBlue(p));
            // Each comparison adds 0 or 1. Smoothed edges of letters match none of the three
            // colours, so the counts need not add up to the label's area.
            silver += c == clSilver;
            ink += c == clBlack;
            white += c == clWhite;
        }
    EXPECT_GT(silver, r.Width() * r.Height() / 2) << "the shape shows around the letters";
    EXPECT_GT(ink, 20) << "the caption's letters";
    EXPECT_EQ(white, 0) << "no panel colour painted over the shape";
}

TEST_F(CompPage, AClickOnTheDisabledPageChangesNothing) {
    EXPECT_FALSE(F->Tabs[5]->Enabled());
    Park(0);
    // Press starts runs in the other tests even though this tab is disabled. Here the click has to
    // travel through the window, where a disabled page keeps mouse input from its buttons.
    for (TSpeedButton* b : {F->CompBtn4, F->CompBtn3, F->CompBtn1, F->CompBtn2}) {
        ClickThroughTheWindow(b);
        EXPECT_TRUE(Shown.empty()) << b->Name;
        EXPECT_EQ(Bar->Position(), 0) << b->Name;
    }
    // True32 means that no run is playing, so the clicks did not start one that merely showed
    // nothing yet.
    EXPECT_EQ(StopAnimation, True32);
    EXPECT_EQ(Caption(), "");
    // The same click reaches the page once it is enabled: the run plays to the end.
    F->Tabs[5]->SetEnabled(true);
    // Shows that the clicks above really were aimed at a button; otherwise a click that missed
    // would pass as one that was blocked.
    ClickThroughTheWindow(F->CompBtn4);
    EXPECT_EQ(Bar->Position(), kLast);
    EXPECT_EQ(Shown, Frames(1, kLast));
}

TEST_F(CompPage, PageIsLaidOutWithItsControls) {
    // Each entry gives a control, its parent, its bounds inside that parent, its caption and its
    // hint. In a hint the text before the bar is the short form and the text after it the long
    // one.
    const std::vector<TPlace> places = {
        {F->CompPnl, F->Tabs[5], Bounds(4, 4, 419, 210), "CompPnl", ""},
        {F->CompPic, F->CompPnl, Bounds(51, 34, 300, 151), "", ""},
        {F->Shape1, F->CompPnl, Bounds(119, 3, 185, 31), "", ""},
        {F->StatLabel, F->Tabs[5], Bounds(3, 217, 405, 16), "", ""},
        {F->CompMoldHsb, F->Tabs[5], Bounds(12, 239, 362, 15), "",
         "scroll frames|Use the scroll bar to scroll through the animation a frame at a time"},
        {F->CompResetBtn, F->Tabs[5], Bounds(9, 260, 60, 45), "reset", "reset|Reset to the start of the animation"},
        {F->CompBtn1, F->Tabs[5], Bounds(70, 260, 60, 45), "add ", "add preform|Add plastic powder preform to the press"},
        {F->CompBtn2, F->Tabs[5], Bounds(131, 260, 60, 45), "lower", "Lower press|Lower the press"},
        {F->CompBtn3, F->Tabs[5], Bounds(191, 260, 60, 45), "remove", "Remove product|Remove the finished product from the press"},
        {F->CompBtn4, F->Tabs[5], Bounds(252, 260, 60, 45), "start", "start|Start the animation from the current position."},
        {F->CompStopBtn, F->Tabs[5], Bounds(313, 260, 60, 45), "stop", "stop|Stop the animation"},
    };
    ExpectPlaces(places);
    // For these labels only the top left corner is compared, not the width or height.
    struct Label {
        TLabel* Control;
        int Left, Top;
        const char* Caption;
    } labels[] = {
        {F->Label12, 149, 10, "hydraulic press"},
        {F->Label13, 61, 185, "heated mould"},
        {F->Label14, 171, 185, "insulating plate"},
        {F->Label15, 351, 101, "Preform of \npowdered\nplastic"},
        {F->Label16, 2, 102, "Finished\nproduct"},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.Control->Name);
        EXPECT_EQ(l.Control->Parent(), F->CompPnl);
        EXPECT_EQ(l.Control->BoundsRect().Left, l.Left);
        EXPECT_EQ(l.Control->BoundsRect().Top, l.Top);
        EXPECT_EQ(l.Control->Caption(), l.Caption);
        EXPECT_TRUE(l.Control->Transparent());
        EXPECT_EQ(l.Control->ParentFont, l.Control != F->Label12) << "the window's font but for the press head";
    }
    for (TLabel* l : {F->Label12, F->StatLabel}) {
        EXPECT_EQ(l->Font.Name, "Arial");
        // A negative height sets the size of the characters themselves in pixels, without the
        // extra spacing above them.
        EXPECT_EQ(l->Font.Height, -13);
        EXPECT_EQ(l->Font.Style, fsBold);
    }
    EXPECT_EQ(F->StatLabel->Alignment, taCenter);
    // With a fixed width of 405 the centred captions stay in the middle whatever their length; a
    // label that sized itself to its text would leave nothing to centre in.
    EXPECT_FALSE(F->StatLabel->AutoSize);
    EXPECT_EQ(F->Shape1->Brush.Color(), clSilver);
    EXPECT_EQ(F->Shape1->Shape, stRectangle);
    EXPECT_EQ(F->CompPnl->Color(), clWhite);
    EXPECT_EQ(F->CompPnl->BevelInner, bvLowered);
    EXPECT_EQ(F->CompPnl->BevelOuter, bvNone);
    EXPECT_EQ(F->CompPnl->BorderStyle, bsSingleBorder);
    EXPECT_EQ(F->Tabs[5]->Caption(), "Compression moulding");
    EXPECT_FALSE(F->Tabs[5]->TabVisible);
    EXPECT_EQ(Bar->Min(), 0);
    // The bar's end must be the script's last frame: a larger maximum would let the user reach
    // blank frames, a smaller one would hide the end.
    EXPECT_EQ(Bar->Max(), kLast);
    EXPECT_EQ(Bar->SmallChange(), 1);
    // Clicking beside the thumb also moves by a single frame, as the bar's hint promises.
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    struct Glyph {
        TSpeedButton* Button;
        int Width, Height, Spacing;
    } glyphs[] = {
        {F->CompResetBtn, 20, 20, 0}, {F->CompBtn1, 28, 11, 4}, {F->CompBtn2, 18, 25, 0},
        {F->CompBtn3, 28, 22, 0},     {F->CompBtn4, 16, 16, 0}, {F->CompStopBtn, 32, 16, 0},
    };
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(g.Button->Name);
        // Width and height are those of the whole glyph bitmap, including any further images it
        // holds side by side.
        EXPECT_EQ(g.Button->Glyph().Width(), g.Width);
        EXPECT_EQ(g.Button->Glyph().Height(), g.Height);
        EXPECT_EQ(g.Button->Layout, blGlyphTop);
        EXPECT_EQ(g.Button->Spacing, g.Spacing);
        EXPECT_TRUE(g.Button->ShowHint());
        // The stop button's 32 by 16 bitmap holds two images of 16 by 16; the other buttons have a
        // single one.
        EXPECT_EQ(g.Button->NumGlyphs, g.Button == F->CompStopBtn ? 2 : 1);
    }
}

}  // namespace
