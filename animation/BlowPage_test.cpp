/*
 * Runs the blow-moulding page inside its main window and checks the picture, the caption, the
 * scroll bar and the layout. Moving the bar draws a frame into the paint box's buffer and sets the
 * caption, and the pixel checks read that buffer. The button tests park the bar, press a button
 * and compare the frames recorded on the way with the expected list, then look at where the bar,
 * the caption and the stop flag ended. A hook called between frames lets a test act in the middle
 * of a run. The last tests send real clicks through the window instead of calling the button.
 */
#include <QMouseEvent>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>

#include "BlowMold.h"
#include "PageFixture.h"

namespace {

// A copy of the drawing code's fill colour, which is private to that code; the two have to change
// together.
constexpr TColor kAir = 0xFFFFBF;

// The stage table is private to the page's code, so its four captions are repeated here, and they
// are compared to the letter.
const char* const kLower = "A tube of plastic (parison) is extruded";
const char* const kClosed = "The mould is closed";
const char* const kBlown = "Air is blown in to inflate the parison";
const char* const kOpen = "Mould opens and the moulding is removed";

// Hands the fixture topic 2 and this page's bar. The topic's number is not the tab's index: the
// page itself is Tabs[3].
struct BlowPage : ProcessPage {
    BlowPage() : ProcessPage(2, &TMainFrm::BlowHsb) {}
    const TBitmap& Picture() const { return F->BlowPic->Buffer(); }
    TColor At(int x, int y) const { return PixelOf(F->BlowPic, x, y); }
    std::string Caption() const { return F->BlowStatLabel->Caption(); }
    // Shows frame f the way the bar does.
    void Show(int f) {
        // Goes to another frame first, so that the move to f is a change whatever frame the bar
        // stood on; without a change there might be no redraw. Frame 0 takes the detour over 1,
        // the others over 0.
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    // Runs command once, in the pass of the queue after frame `at` was drawn.
    void AtFrame(int at, std::function<void()> command) {
        // Replaces the hook of any earlier call. The lambda is mutable because it keeps its own
        // done flag between passes.
        Application->ProcessMessagesHook = [this, at, command, done = false]() mutable {
            if (!done && Bar->Position() == at) {
                // Set before the command runs: a command that handles messages itself can lead
                // back into this hook while the bar still stands on the same frame.
                done = true;
                command();
            }
        };
    }
};

// What a frame shows at one pixel.
struct Probe {
    int Frame, X, Y;
    TColor Colour;
    std::string What;
};

// A half's inner edge stands above its cavity, at rows 12..20: black, yellow outside it.
void AddHalves(std::vector<Probe>& probes, int frame, int left, int right) {
    const int y = 15;
    probes.push_back({frame, left, y, clBlack, "left half's inner edge"});
    probes.push_back({frame, left - 1, y, clYellow, "left half"});
    probes.push_back({frame, right, y, clBlack, "right half's inner edge"});
    probes.push_back({frame, right + 1, y, clYellow, "right half"});
    // With the halves at 140 and 160, as at frames 205 and 206, the tube's walls, 3 wide, cover x
    // 141 and 159, so the pixels beside the halves are not white. The gap is then exactly 20 and
    // these two probes are left out.
    if (right - left > 20) {
        probes.push_back({frame, left + 1, y, clWhite, "open beside the left half"});
        probes.push_back({frame, right - 1, y, clWhite, "open beside the right half"});
    }
}

// The blow pin's two blocks, 142..148 and 152..158, lowered by drop.
void AddPin(std::vector<Probe>& probes, int frame, int drop) {
    // The blocks cover y 125..149 at rest, as Rectangle leaves out its bottom coordinate 150.
    probes.push_back({frame, 142, 125 + drop, clBlack, "pin's top"});
    probes.push_back({frame, 158, 149 + drop, clBlack, "pin's bottom"});
    probes.push_back({frame, 145, 137 + drop, clSilver, "pin's left block"});
    probes.push_back({frame, 155, 137 + drop, clSilver, "pin's right block"});
    // Holds for frames without air. From 217 to 286 the filled neck, y 124 to 140, lies behind the
    // pin and its colour shows in the channel.
    probes.push_back({frame, 150, 137 + drop, clWhite, "the pin's channel"});
    probes.push_back({frame, 145, 124 + drop, clWhite, "above the pin"});
}

TEST_F(BlowPage, EdgeFramesShowTheirStage) {
    // The tube is f + 10 long: 10 at frame 0 and 140 at frame 130. The probes for its end stand a
    // few rows further down, clear of the pen's width. Inflating scales the width by (f - 187) /
    // 100, so the half-width of 32 becomes 10 at frame 217 and, from 31.68, 32 at 286. The closed
    // halves are drawn over the bottle and their edge covers x 118 and 182, so frames 286 and 287
    // are probed one pixel further in, at 119 and 181; at 403 the halves stand away.
    std::vector<Probe> probes = {
        {0, 140, 0, clBlue, "a 10-pixel stub"},
        {0, 140, 9, clBlue, "a 10-pixel stub"},
        {0, 139, 9, clBlue, "the wall 3 wide"},
        {0, 141, 9, clBlue, "the wall 3 wide"},
        {0, 160, 9, clBlue, "a 10-pixel stub"},
        {0, 140, 14, clWhite, "the stub ends"},
        {0, 160, 14, clWhite, "the stub ends"},
        {0, 150, 5, clWhite, "between the walls"},
        {0, 145, 150, clWhite, "below the pin"},
        {130, 140, 139, clBlue, "a 140-pixel tube"},
        {130, 160, 139, clBlue, "a 140-pixel tube"},
        {130, 140, 144, clWhite, "the tube ends"},
        {131, 140, 139, clBlue, "a 140-pixel tube"},
        {205, 141, 15, clBlue, "the wall at the half's edge"},
        {206, 141, 15, clBlue, "the wall at the half's edge"},
        {205, 150, 15, clWhite, "the tube's inside"},
        {206, 150, 15, clWhite, "the tube's inside"},
        {206, 140, 5, clBlue, "the wall not pinched yet"},
        {206, 160, 5, clBlue, "the wall not pinched yet"},
        {216, 150, 10, clBlue, "both walls at x 150"},
        {216, 150, 11, clBlue, "both walls at x 150"},
        {216, 145, 5, clBlue, "the left wall bends in"},
        {216, 155, 5, clBlue, "the right wall bends in"},
        {216, 140, 5, clWhite, "nothing left at x 140 above the pinch"},
        {216, 140, 60, clBlue, "the walls below the pinch"},
        // Inflating: half-width 10 at frame 217, nearly the whole cavity at 286.
        {217, 139, 80, clBlue, "the parison's side"},
        {217, 141, 80, clBlue, "the parison's side"},
        {217, 159, 80, clBlue, "the parison's side"},
        {217, 161, 80, clBlue, "the parison's side"},
        {217, 142, 80, kAir, "air inside"},
        {217, 150, 80, kAir, "air inside"},
        {217, 158, 80, kAir, "air inside"},
        {217, 138, 80, clWhite, "the cavity outside the parison"},
        {217, 162, 80, clWhite, "the cavity outside the parison"},
        {217, 150, 150, clBlack, "the arrow's tip"},
        {217, 150, 155, clRed, "the arrow"},
        {217, 150, 165, clRed, "the arrow's shaft"},
        {286, 119, 80, clBlue, "nearly the cavity's width"},
        {286, 181, 80, clBlue, "nearly the cavity's width"},
        {286, 150, 80, kAir, "air inside"},
        {286, 150, 155, clRed, "the arrow"},
        {287, 119, 80, clBlue, "the bottle at full width"},
        {287, 181, 80, clBlue, "the bottle at full width"},
        {287, 150, 80, clWhite, "no longer filled"},
        {287, 150, 155, clWhite, "no arrow"},
        {403, 150, 80, clWhite, "the unfilled bottle"},
        {403, 118, 80, clBlue, "the bottle at full width"},
        {403, 182, 80, clBlue, "the bottle at full width"},
        {403, 140, 5, clBlue, "the stub from the extruder"},
        {403, 140, 14, clWhite, "the stub ends"},
    };
    // Worked from the frame's formulas: 131 gives 131 - 65 = 66 and 365 - 131 = 234. At 206 the
    // offsets change to 66 and 366, so the halves stand still for one frame at 140 and 160 before
    // they meet at 216. Opening starts from 437 - 287 = 150 and ends at 437 - 377 = 60.
    const struct {
        int Frame, Left, Right;
    } halves[] = {{0, 60, 240},    {130, 60, 240},  {131, 66, 234},  {205, 140, 160},
                  {206, 140, 160}, {216, 150, 150}, {217, 150, 150}, {287, 150, 150},
                  {288, 149, 151}, {377, 60, 240},  {403, 60, 240}};
    for (auto h : halves) AddHalves(probes, h.Frame, h.Left, h.Right);
    AddPin(probes, 0, 0);
    AddPin(probes, 377, 0);
    AddPin(probes, 403, 25);
    for (const Probe& p : probes) {
        Show(p.Frame);
        EXPECT_EQ(At(p.X, p.Y), p.Colour) << "frame " << p.Frame << " at " << p.X << "," << p.Y << ": " << p.What;
    }
}

TEST_F(BlowPage, AirInWordsStandBesideTheArrowWhileAirIsBlown) {
    // The words alone on a white bitmap. They can be compared with a frame pixel by pixel because
    // the mould ends at y 140 and the resting pin at y 149, which leaves white round the words.
    TBitmap words(301, 175);
    words.Canvas()->Brush.Style = bsClear;
    words.Canvas()->TextOut(160, 163, "air in");
    auto wordsShown = [&] {
        for (int y = 155; y < 175; ++y)
            for (int x = 156; x < 301; ++x)
                if (At(x, y) != words.Canvas()->Pixel(x, y)) return false;
        return true;
    };
    // The first, a middle and the last frame of the air stage; below come the frames just before
    // and after it.
    for (int f : {217, 250, 286}) {
        Show(f);
        EXPECT_TRUE(wordsShown()) << "frame " << f;
    }
    for (int f : {216, 287}) {
        Show(f);
        EXPECT_FALSE(wordsShown()) << "frame " << f;
    }
}

TEST_F(BlowPage, FramesOutsideTheRangeAreWhite) {
    for (int f : {-1, 404, -1000, 100000}) {
        // Called directly, since the bar's range is 0 to 403. No stage matches such a number, and
        // the new white bitmap is copied over whatever the picture showed.
        F->DrawBlowMoldFrame(f);
        for (TColor c : AllPixels(Picture())) ASSERT_EQ(c, clWhite) << "frame " << f;
    }
}

TEST_F(BlowPage, EveryFrameRendersAndShowsTheMould) {
    // One frame beyond each end, so both limits are crossed.
    for (int f = -1; f <= 404; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_NO_THROW(F->DrawBlowMoldFrame(f));
        ASSERT_NO_THROW(F->ShowBlowStage(f));
        std::vector<TColor> v = AllPixels(Picture());
        // Of what the frames draw, only the mould is yellow, so a single yellow pixel is proof of
        // it.
        const bool mould = std::count(v.begin(), v.end(), clYellow) > 0;
        EXPECT_EQ(mould, f >= 0 && f <= 403);
        if (f < 0 || f > 403) {
            EXPECT_EQ(Caption(), "");
        }
    }
}

TEST_F(BlowPage, CaptionChangesExactlyAtTheStages) {
    // Read before any frame is shown, so it tests the state the window starts in.
    EXPECT_EQ(Caption(), "") << "the layout's placeholder is cleared when the window is made";
    struct Case {
        int Frame;
        const char* Caption;
    } cases[] = {{0, ""},       {1, kLower},   {130, kLower}, {131, kClosed}, {216, kClosed},
                 {217, kBlown}, {286, kBlown}, {287, kOpen},  {403, kOpen}};
    for (const Case& c : cases) {
        Show(c.Frame);
        EXPECT_EQ(Caption(), c.Caption) << "frame " << c.Frame;
    }
    for (int f : {-1, 404}) {
        // Called directly for the same reason as the drawing above: the bar cannot stand on these
        // frames.
        F->ShowBlowStage(f);
        EXPECT_EQ(Caption(), "") << "frame " << f;
    }
}

TEST_F(BlowPage, StageButtonsPlayTheirRangeWhereverTheBarStands) {
    // From is where the bar is parked before the press, and Shown lists the frames drawn after it.
    // The first button starts from frame 0, but a bar already on 0 does not change, so that run's
    // list begins with 1.
    struct Case {
        TSpeedButton* TMainFrm::*Button;
        int From, Step;
        std::vector<int> Shown;
        const char* Caption;
    } cases[] = {
        {&TMainFrm::BlowExBtn1, 50, 1, Frames(0, 130), kLower},
        {&TMainFrm::BlowExBtn1, 0, 1, Frames(1, 130), kLower},
        {&TMainFrm::BlowExBtn2, 300, 1, Frames(131, 216), kClosed},
        {&TMainFrm::BlowExBtn3, 50, 1, Frames(217, 286), kBlown},  // "air in" jumps to its stage
        {&TMainFrm::BlowExBtn4, 403, 1, Frames(287, 403), kOpen},
        {&TMainFrm::BlowExBtn3, 0, 5, Frames(217, 282, 5), kBlown},
    };
    // With step 5 the run goes 217, 222 and on to 282; the next step would be 287, in the
    // following stage.
    cases[5].Shown.push_back(286);  // a step past the end: the last frame is still shown
    for (const Case& c : cases) {
        SCOPED_TRACE((F->*c.Button)->Caption() + " from " + std::to_string(c.From));
        Park(c.From);
        FrameStep = c.Step;
        // The expectations below read the finished run, so the press has to play it to its end
        // before it returns.
        Press(F->*c.Button);
        EXPECT_EQ(Shown, c.Shown);
        EXPECT_EQ(Bar->Position(), c.Shown.back());
        EXPECT_EQ(Caption(), c.Caption);
        // The resting state. Repaints redraw the picture only when this flag is not False32, so a
        // run that left it cleared would leave the page without them.
        EXPECT_EQ(StopAnimation, True32);
    }
}

TEST_F(BlowPage, StartPlaysOnToTheLastFrame) {
    // The start button goes on from the frame after the parked one, 201 from 200. Parked on the
    // last frame it begins again at 0.
    struct Case {
        int From, Step;
        std::vector<int> Shown;
    } cases[] = {
        {403, 1, Frames(0, 403)},  // on the last frame: again from the first
        {200, 1, Frames(201, 403)},
        {0, 5, Frames(5, 400, 5)},
    };
    // From 400 a step of 5 would reach 405, so the last frame is shown in its place.
    cases[2].Shown.push_back(403);
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.From) + " step " + std::to_string(c.Step));
        Park(c.From);
        FrameStep = c.Step;
        Press(F->BlowExBtnAll);
        EXPECT_EQ(Shown, c.Shown);
        EXPECT_EQ(Bar->Position(), 403);
        EXPECT_EQ(Caption(), kOpen);
        EXPECT_EQ(StopAnimation, True32);
    }
}

TEST_F(BlowPage, StopKeepsTheFrameAndResetShowsTheFirst) {
    struct Case {
        TSpeedButton* TMainFrm::*Button;
        int At;
        TSpeedButton* TMainFrm::*Command;
        int Final;
        const char* Caption;
    } cases[] = {
        {&TMainFrm::BlowExBtn2, 150, &TMainFrm::BlowStopBtn, 150, kClosed},
        {&TMainFrm::BlowExBtnAll, 250, &TMainFrm::BlowStopBtn, 250, kBlown},
        {&TMainFrm::BlowExBtn4, 300, &TMainFrm::BlowResetBtn, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((F->*c.Command)->Caption() + " at " + std::to_string(c.At));
        Park(0);
        // Must come before the press below, which plays the whole run: the command is pressed from
        // inside that run.
        AtFrame(c.At, [&] { Press(F->*c.Command); });
        Press(F->*c.Button);
        EXPECT_EQ(Bar->Position(), c.Final);
        // The bar's position alone would not tell whether the interrupted run still drew a frame
        // after the command; the last recorded frame does.
        EXPECT_EQ(Shown.back(), c.Final) << "the frame on view was drawn last";
        EXPECT_EQ(Caption(), c.Caption);
        EXPECT_EQ(StopAnimation, True32);
    }
    // Reset without a run.
    Park(350);
    Press(F->BlowResetBtn);
    EXPECT_EQ(Bar->Position(), 0);
    // Parking leaves the list empty, so exactly one frame is drawn by a reset from 350.
    EXPECT_EQ(Shown, std::vector<int>{0});
}

TEST_F(BlowPage, DraggingToAFrameShowsWhatPlayingReachesThere) {
    // The first and last frames of the stages and of the drawing's branches, with some from the
    // middle. Frame 403 is added after the run.
    const std::vector<int> frames = {1, 129, 130, 131, 180, 205, 206, 210, 216, 217, 250, 286, 287, 330, 377, 378, 402};
    std::map<int, std::pair<std::vector<TColor>, std::string>> played;
    // From the last frame the start button plays again from 0, so the run passes each frame in the
    // list.
    Park(403);
    Application->ProcessMessagesHook = [&] {
        int f = Bar->Position();
        if (std::find(frames.begin(), frames.end(), f) != frames.end()) played[f] = {AllPixels(Picture()), Caption()};
    };
    Press(F->BlowExBtnAll);
    // Ensures that no wanted frame was missed; otherwise the loop below would compare fewer frames
    // without a word.
    ASSERT_EQ(played.size(), frames.size());
    // Read once the press has returned, when the run is over and the last frame stays on view.
    played[403] = {AllPixels(Picture()), Caption()};
    for (auto& [f, seen] : played) {
        // A Qt slider reports only a changed value, so the bar first moves elsewhere. 200 is not
        // in the list today; the choice of 0 keeps this right if it is added.
        Bar->Bar()->setValue(f == 200 ? 0 : 200);  // as a user drags the thumb
        Bar->Bar()->setValue(f);
        ASSERT_EQ(Bar->Position(), f);
        EXPECT_TRUE(AllPixels(Picture()) == seen.first) << "picture at frame " << f;
        EXPECT_EQ(Caption(), seen.second) << "caption at frame " << f;
    }
}

TEST_F(BlowPage, RepaintsDrawThePictureOnlyWhileNoRunPlays) {
    // Fuchsia is used by no frame. If it is still at (0, 0) after a repaint, the paint handler
    // left the picture alone; if the pixel is white, the handler drew the frame.
    auto mark = [&] {
        F->BlowPic->Buffer().Canvas()->Brush.SetColor(clFuchsia);
        F->BlowPic->Buffer().Canvas()->FillRect(0, 0, 301, 175);
    };
    // Covering and uncovering the page: the page control shows another page and comes back.
    auto uncover = [&] {
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[3]);
        // Grabbing renders the page at once, so the paint has happened when the lambda returns.
        F->Tabs[3]->Widget()->grab();
    };
    Park(100);
    const int paints = F->BlowPic->PaintCount();
    TColor during = clNone;
    AtFrame(105, [&] {
        mark();
        uncover();
        // Read before the stop button is pressed, while the run's flag still holds the paint
        // handler back.
        during = At(0, 0);
        Press(F->BlowStopBtn);
    });
    Press(F->BlowExBtnAll);
    EXPECT_GT(F->BlowPic->PaintCount(), paints) << "the box was repainted during the run";
    EXPECT_EQ(during, clFuchsia) << "the picture waits for the run's next frame";
    // Marked again now that the run has stopped: this time the same uncovering has to bring the
    // frame back.
    mark();
    uncover();
    EXPECT_EQ(At(0, 0), clWhite);
    EXPECT_EQ(At(60, 15), clBlack) << "frame 105 on view again";
    // 105 + 10 gives 115 rows, the last of them y 114.
    EXPECT_EQ(At(140, 114), clBlue) << "its tube 115 long";
    EXPECT_EQ(At(140, 118), clWhite);
}

TEST_F(BlowPage, PageIsLaidOutWithItsControls) {
    TTabSheet* page = F->Tabs[3];
    // Bounds are relative to the parent. The picture box is 301 by 175, exactly the bitmap a frame
    // is drawn on, and the head image ends at 3 + 41 = 44, where the picture begins.
    const std::vector<TPlace> places = {
        {F->BlowPnl, page, Bounds(3, 3, 367, 227), "BlowPnl", ""},
        {F->BlowPic, F->BlowPnl, Bounds(29, 44, 301, 175), "", ""},
        {F->BlowImage, F->BlowPnl, Bounds(154, 3, 52, 41), "", ""},
        {F->BlowStatLabel, page, Bounds(7, 234, 362, 16), "", ""},
        {F->BlowHsb, page, Bounds(8, 258, 387, 15), "",
         "scroll frames|Use the scroll bar to scroll through the animation a frame at a time"},
        {F->BlowResetBtn, page, Bounds(4, 284, 55, 45), "reset", "Reset to start of process"},
        {F->BlowExBtn1, page, Bounds(60, 284, 55, 45), "lower ", "lower parison|Lower the parison"},
        {F->BlowExBtn2, page, Bounds(116, 284, 55, 45), "close ", "close moulds|Close the moulds"},
        {F->BlowExBtn3, page, Bounds(172, 284, 55, 45), "air in", "blow air in|Blow air in to inflate the plastic"},
        {F->BlowExBtn4, page, Bounds(228, 284, 55, 45), "open ", "open moulds|Open the moulds"},
        {F->BlowExBtnAll, page, Bounds(284, 284, 55, 45), "start", "start|Start the animation from the current position."},
        {F->BlowStopBtn, page, Bounds(340, 284, 55, 45), "stop", "stop|Stop the animation"},
    };
    ExpectPlaces(places);
    EXPECT_EQ(page->Caption(), "Blow moulding");
    // The page is disabled, so the tests above press its buttons through the fixture, and the last
    // test below shows that a real click does not get through.
    EXPECT_FALSE(page->TabVisible);
    EXPECT_FALSE(page->Enabled()) << "disabled in this edition";
    EXPECT_EQ(F->Label4->Parent(), F->BlowPnl);
    EXPECT_EQ(F->Label4->Caption(), "extruder");
    EXPECT_EQ(F->Label4->Left(), 215);
    EXPECT_EQ(F->Label4->Top(), 10);
    EXPECT_TRUE(F->Label4->ParentFont) << "in the window's font";
    EXPECT_EQ(F->BlowPnl->Color(), clWhite);
    EXPECT_EQ(F->BlowPnl->BevelInner, bvLowered);
    EXPECT_EQ(F->BlowPnl->BevelOuter, bvNone);
    EXPECT_EQ(F->BlowPnl->BorderStyle, bsSingle);
    EXPECT_EQ(F->BlowStatLabel->Alignment, taCenter);
    EXPECT_FALSE(F->BlowStatLabel->AutoSize);
    EXPECT_EQ(F->BlowStatLabel->Font.Name, "Arial");
    EXPECT_EQ(F->BlowStatLabel->Font.Height, -13);
    EXPECT_EQ(F->BlowStatLabel->Font.Style, fsBold);
    EXPECT_EQ(F->BlowStatLabel->Color(), clBtnFace);
    EXPECT_EQ(Bar->Min(), 0);
    // The last frame of the last stage; a change to the stage table's end has to be made here too.
    EXPECT_EQ(Bar->Max(), 403);
    EXPECT_EQ(Bar->SmallChange(), 1);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    EXPECT_TRUE(F->BlowImage->AutoSize);
    EXPECT_TRUE(F->BlowImage->Transparent());
    EXPECT_EQ(F->BlowImage->Picture()->Graphic()->Width(), 52);
    EXPECT_EQ(F->BlowImage->Picture()->Graphic()->Height(), 41);
    struct Glyph {
        TSpeedButton* Button;
        // The stop button's bitmap is 32 wide because it holds two pictures of 16 side by side,
        // hence its count of 2.
        int Width, Height, Count;
    } glyphs[] = {
        {F->BlowResetBtn, 20, 20, 1}, {F->BlowExBtn1, 16, 16, 1}, {F->BlowExBtn2, 16, 17, 1},
        {F->BlowExBtn3, 16, 17, 1},   {F->BlowExBtn4, 16, 17, 1}, {F->BlowExBtnAll, 16, 16, 1},
        {F->BlowStopBtn, 32, 16, 2},
    };
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(g.Button->Name);
        EXPECT_EQ(g.Button->Glyph().Width(), g.Width);
        EXPECT_EQ(g.Button->Glyph().Height(), g.Height);
        EXPECT_EQ(g.Button->NumGlyphs, g.Count);
        EXPECT_EQ(g.Button->Layout, blGlyphTop);
        EXPECT_EQ(g.Button->Spacing, 0);
        EXPECT_TRUE(g.Button->ShowHint());
    }
}

// The extruder head stands on the picture: its two walls run on into the walls the frames draw.
TEST_F(BlowPage, ExtruderHeadsWallsMeetTheTubeBelowIt) {
    const TBitmap* head = F->BlowImage->Picture()->Bitmap();
    ASSERT_NE(head, nullptr);
    // Turns a picture x into a head x. Both boxes lie on the same panel, at 29 and 154, so the
    // offset is -125 and the wall at picture x 140 is column 15 of the head.
    const TPoint offset = Point(F->BlowPic->BoundsRect().Left - F->BlowImage->BoundsRect().Left, 0);
    ASSERT_EQ(F->BlowImage->BoundsRect().Bottom, F->BlowPic->BoundsRect().Top) << "the head stands on the picture";
    Show(0);
    for (int x = 130; x < 170; ++x) {
        const bool wall = At(x, 0) == clBlue;
        // Compares the head's bottom row with the picture's top row both ways: blue has to meet
        // blue, and nothing else may meet it.
        EXPECT_EQ(head->Canvas()->Pixel(x + offset.X, head->Height() - 1) == clBlue, wall) << "picture x " << x;
    }
}

// Topic 2 through the tab strip, then a click on the page's start button, both as real events.
struct BlowPageAsMet : BlowPage {
    // Set in the constructor, which gtest runs before SetUp; the tests here choose the topic
    // themselves.
    BlowPageAsMet() { ChooseTopic = false; }
};

TEST_F(BlowPageAsMet, ChoosingTheTopicShowsFrameZeroWithAnEmptyCaption) {
    ClickTopicTab(2);
    ASSERT_EQ(CurrentProcess, pcBlow);
    ASSERT_EQ(F->MainPC->ActivePage(), F->Tabs[3]);
    const QImage screen = F->Tabs[3]->Widget()->grab().toImage();
    EXPECT_GT(F->BlowPic->PaintCount(), 0) << "the box was painted when the page showed";
    // Frame 0 as its steps draw it.
    TBitmap want(301, 175);
    // The same calls in the same order as the page makes for frame 0, where the tube is 0 + 10
    // long and the pin has not dropped.
    DrawBlowMould(*want.Canvas(), 60, 240);
    DrawParisonTube(*want.Canvas(), 10, 0);
    EXPECT_TRUE(AllPixels(Picture()) == AllPixels(want));
    // The grab covers the whole page, so a picture point has to be moved by the box's place in it.
    const QPoint origin = F->BlowPic->Widget()->mapTo(F->Tabs[3]->Widget(), QPoint(0, 0));
    // One point on each half's edge, one on the tube's wall, one in the pin and one on the white
    // between: the buffer has reached the screen, not just been drawn.
    for (auto [x, y] : {std::pair{60, 15}, {240, 15}, {140, 5}, {145, 137}, {100, 100}}) {
        const TColor c = want.Canvas()->Pixel(x, y);
        EXPECT_EQ(QColor(screen.pixel(origin.x() + x, origin.y() + y)), QColor(GetRValue(c), GetGValue(c), GetBValue(c)))
            << "on the screen at " << x << "," << y;
    }
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(Bar->Position(), 0);
}

TEST_F(BlowPageAsMet, AClickOnTheDisabledPagesStartButtonChangesNothing) {
    SelectPage();
    F->Tabs[3]->Widget()->grab();
    Park(120);
    // Goes through the window as a mouse event, which Qt does not hand to a disabled widget.
    ClickThroughTheWindow(F->BlowExBtnAll);
    EXPECT_EQ(Bar->Position(), 120);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(StopAnimation, True32);
    // The same click reaches the button once its page takes input.
    F->Tabs[3]->SetEnabled(true);
    ClickThroughTheWindow(F->BlowExBtnAll);
    EXPECT_EQ(Bar->Position(), 403);
    // Starts at 121: the earlier click neither moved the bar from 120 nor added a frame to the
    // list.
    EXPECT_EQ(Shown, Frames(121, 403));
}

}  // namespace
