#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <set>

#include "PageFixture.h"
#include "VacForm.h"

namespace {

constexpr TColor kAir = 0xFFFFBF;
// From this frame on the lowered mould lies wholly below the formed sheet.
constexpr int kClear = 360;

const char* const kCaptions[] = {
    "",
    "Thermoplastic sheet is heated",
    "Heater removed and air blown in",
    "The platen is raised",
    "A vacuum pump removes air from the chamber",
    "The platen is lowered and the moulding removed",
};

// The rise D of the mould's top over point i, as the steps of the mould are laid out.
int MouldRise(int i) {
    struct Step {
        int First, Last, D;
    } steps[] = {{0, 15, 0}, {16, 25, -20}, {26, 49, -10}, {50, 70, -25}, {71, 100, -5}, {101, 109, -10}, {110, 130, 0}};
    for (const Step& s : steps)
        if (i >= s.First && i <= s.Last) return s.D;
    ADD_FAILURE() << "no point " << i;
    return 0;
}

struct VacPage : ProcessPage {
    VacPage() : ProcessPage(3, &TMainFrm::VacHsb) {}
    TColor At(int x, int y) const { return PixelOf(F->VacPic, x, y); }
    const std::string& Caption() const { return F->VacStatLabel->Caption(); }
    // Shows frame f the way the bar does.
    void Show(int f) {
        Bar->SetPosition(f == 0 ? 1 : 0);
        Bar->SetPosition(f);
    }
    std::vector<TColor> Pixels() const {
        std::vector<TColor> v;
        const TBitmap& b = F->VacPic->Buffer();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) v.push_back(b.Canvas()->Pixel(x, y));
        return v;
    }
    // Where the picture shows colour c, as y * 301 + x.
    std::set<int> WhereColour(TColor c) const {
        std::set<int> s;
        std::vector<TColor> p = Pixels();
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i] == c) s.insert(int(i));
        return s;
    }
    // The up arrows have their heads at the top, the down arrows at the bottom.
    void ExpectArrows(int dir) {
        for (int i = 0; i <= 5; ++i) {
            const int x = 38 + 45 * i;
            EXPECT_EQ(At(x, 180), dir ? clLime : clWhite) << "arrow " << i << " shaft";
            EXPECT_EQ(At(x - 3, 174), dir == 1 ? clLime : clWhite) << "arrow " << i << " head at the top";
            EXPECT_EQ(At(x - 3, 186), dir == 2 ? clLime : clWhite) << "arrow " << i << " head at the bottom";
        }
    }
    void ExpectHeater(TColor fill) {
        EXPECT_EQ(At(100, 5), fill);
        EXPECT_EQ(At(51, 1), fill);
        EXPECT_EQ(At(248, 8), fill);
        // The outline is the pen the mould left: silver, one pixel.
        for (TPoint p : {Point(50, 0), Point(249, 9), Point(150, 0), Point(150, 9), Point(50, 5), Point(249, 5)})
            EXPECT_EQ(At(p.X, p.Y), clSilver) << p.X << "," << p.Y;
        EXPECT_EQ(At(250, 5), clWhite);
        EXPECT_EQ(At(100, 10), clWhite);
    }
    // The sheet's three rows at x, centred on row y, with what lies just above and below.
    void ExpectSheet(int x, int y, TColor above, TColor below) {
        EXPECT_EQ(At(x, y - 2), above) << "above the sheet at " << x << "," << y;
        for (int r = y - 1; r <= y + 1; ++r) EXPECT_EQ(At(x, r), clBlue) << x << "," << r;
        EXPECT_EQ(At(x, y + 2), below) << "below the sheet at " << x << "," << y;
    }
};

// The tiled platen: purple where the 8-pixel pattern, laid from the bitmap's origin, has it.
TColor Stripe(int x) {
    int c = x % 8;
    return c <= 1 || c >= 6 ? clPurple : clWhite;
}

TEST_F(VacPage, PlatenBrushIsPurpleColumnsZeroOneSixSeven) {
    TBitmap b;
    b.LoadFromResourceName("VBRUSH");
    ASSERT_EQ(b.Width(), 8);
    ASSERT_EQ(b.Height(), 8);
    EXPECT_EQ(b.PixelFormat, pf4bit);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(b.Canvas()->Pixel(x, y), Stripe(x)) << x << "," << y;
}

TEST_F(VacPage, PointTables) {
    TPointArray right, left, mould;
    RightClampOutline(right);
    LeftClampOutline(left);
    const TPointArray wantRight = {{270, 170}, {280, 170}, {280, 50}, {300, 50},
                                   {300, 60},  {290, 60},  {290, 180}, {270, 180}};
    const TPointArray wantLeft = {{30, 170}, {20, 170}, {20, 50}, {0, 50}, {0, 60}, {10, 60}, {10, 180}, {30, 180}};
    EXPECT_EQ(right, wantRight);
    EXPECT_EQ(left, wantLeft);
    // A table that already holds points is replaced, not extended.
    mould.assign(5, TPoint{1, 1});
    VacMouldProfile(100, mould);
    ASSERT_EQ(mould.size(), 131u);
    struct Case {
        int I, X, Y;
    } cases[] = {{0, 20, 100},  {15, 50, 100}, {16, 52, 80},  {25, 70, 80},   {26, 72, 90},   {49, 118, 90},
                 {50, 120, 75}, {70, 160, 75}, {71, 162, 95}, {100, 220, 95}, {101, 222, 90}, {109, 238, 90},
                 {110, 240, 100}, {130, 280, 100}};
    for (const Case& c : cases) EXPECT_EQ(mould[size_t(c.I)], Point(c.X, c.Y)) << "point " << c.I;
    for (int i = 0; i < 131; ++i) EXPECT_EQ(mould[size_t(i)], Point(20 + 2 * i, 100 + MouldRise(i))) << i;
}

TEST_F(VacPage, FrameZeroIsTheColdFlatSheetWithTheHeaterOff) {
    Show(0);
    EXPECT_EQ(Caption(), "");
    // The sheet: three rows centred on 49 from the left jaw to the right one.
    for (int x = 21; x <= 279; ++x) ExpectSheet(x, 49, clWhite, clWhite);
    for (int x : {0, 10, 19, 281, 299}) {
        EXPECT_EQ(At(x, 48), clBlue) << "into the jaws at " << x;
        EXPECT_EQ(At(x, 49), clBlue) << "into the jaws at " << x;
        EXPECT_EQ(At(x, 47), clBlack) << "the jaw's lower edge at " << x;
        EXPECT_EQ(At(x, 50), clBlack) << "the clamp's top edge at " << x;
    }
    ExpectHeater(clGray);
    for (int y = 10; y < 38; ++y)
        for (int x = 0; x < 301; ++x) ASSERT_EQ(At(x, y), clWhite) << "no heat arrows: " << x << "," << y;
    // The mould at Top 150: its base on row 152, the platen's stripes on rows 153..157.
    for (int x = 50; x <= 240; ++x) EXPECT_EQ(At(x, 152), clBlack) << "base at " << x;
    for (int y = 153; y <= 157; ++y)
        for (int x = 21; x <= 279; ++x) ASSERT_EQ(At(x, y), Stripe(x)) << "platen " << x << "," << y;
    for (int x = 21; x <= 279; ++x) EXPECT_EQ(At(x, 158), clWhite) << "under the platen at " << x;
    EXPECT_EQ(At(140, 125), clBlack) << "the mould's highest step";
    EXPECT_EQ(At(140, 126), clYellow);
    EXPECT_EQ(At(140, 124), clWhite);
    EXPECT_EQ(At(74, 145), clSilver) << "a vent";
    ExpectArrows(0);
}

TEST_F(VacPage, HeatingFramesDifferFromFrameZeroOnlyByTheRedHeater) {
    Show(0);
    const std::vector<TColor> cold = Pixels();
    Show(1);
    const std::vector<TColor> hot = Pixels();
    EXPECT_EQ(Caption(), kCaptions[1]);
    ExpectHeater(clRed);
    for (int i = 0; i <= 10; ++i) {
        const int x = 50 + 20 * i;
        for (int y = 12; y <= 24; ++y) EXPECT_EQ(At(x, y), clRed) << "arrow " << i << " at " << y;
        EXPECT_EQ(At(x, 11), clWhite);
        EXPECT_EQ(At(x, 25), clWhite) << "the line leaves out its end";
        EXPECT_EQ(At(x - 3, 18), clRed) << "arrow " << i << " head";
        EXPECT_EQ(At(x + 2, 18), clRed) << "arrow " << i << " head";
        EXPECT_EQ(At(x + 3, 17), clWhite) << "arrow " << i << " head ends short";
    }
    int changed = 0;
    for (size_t p = 0; p < cold.size(); ++p) {
        if (cold[p] == hot[p]) continue;
        ++changed;
        const int x = int(p % 301), y = int(p / 301);
        EXPECT_EQ(hot[p], clRed) << x << "," << y;
        EXPECT_TRUE(x >= 47 && x <= 253 && y <= 24) << "a change outside the heater at " << x << "," << y;
    }
    EXPECT_GT(changed, 198 * 8);
    for (int f = 2; f <= 19; ++f) {
        Show(f);
        ASSERT_TRUE(Pixels() == hot) << "frame " << f;
        EXPECT_EQ(Caption(), kCaptions[1]);
    }
}

TEST_F(VacPage, SheetSagsThenIsBlownIntoABubble) {
    // Frame 45: sagged 25, middle at 74, no air yet.
    Show(45);
    ExpectHeater(clRed);
    ExpectSheet(150, 74, clWhite, clWhite);
    EXPECT_EQ(At(150, 100), clWhite);
    EXPECT_EQ(At(20, 49), clBlue) << "the sheet's end stays in the jaws";
    ExpectArrows(0);
    // Frame 46: heater off, arrows up, air under a sheet 24 down.
    Show(46);
    ExpectHeater(clGray);
    ExpectArrows(1);
    ExpectSheet(150, 73, clWhite, kAir);
    EXPECT_EQ(At(150, 100), kAir);
    EXPECT_EQ(At(25, 169), kAir) << "down to the chamber's floor";
    EXPECT_EQ(At(275, 169), kAir);
    EXPECT_EQ(At(21, 100), kAir);
    // Frame 70: flat with air under it.
    Show(70);
    EXPECT_EQ(Caption(), kCaptions[2]);
    for (int x : {21, 100, 150, 200, 279}) ExpectSheet(x, 49, clWhite, kAir);
    // Frame 95: a bubble 25 high.
    Show(95);
    ExpectSheet(150, 24, clWhite, kAir);
    ExpectSheet(22, 48, clWhite, kAir);
    ExpectArrows(1);
    EXPECT_EQ(Caption(), kCaptions[2]);
}

TEST_F(VacPage, MouldRisesUnderTheBubbleWithoutTouchingIt) {
    Show(95);
    const std::set<int> bubble = WhereColour(clBlue);
    ASSERT_GT(bubble.size(), 3u * 260);
    for (int f = 96; f <= 184; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Show(f);
        ASSERT_TRUE(WhereColour(clBlue) == bubble) << "the sheet is neither moved nor covered";
        // The highest step, 25 above Top = 246 - f.
        EXPECT_EQ(At(140, 221 - f), clBlack);
        EXPECT_EQ(At(140, 222 - f), clYellow);
        EXPECT_EQ(At(140, 220 - f), kAir);
        EXPECT_EQ(Caption(), kCaptions[3]);
    }
    EXPECT_EQ(At(140, 37), clBlack) << "frame 184: the highest step at 37";
    ExpectArrows(1);
}

TEST_F(VacPage, AtFrame310TheSheetFollowsTheMouldButForItsEnds) {
    Show(310);
    EXPECT_EQ(Caption(), kCaptions[4]);
    ExpectArrows(2);
    ExpectHeater(clGray);
    // The first and last five points run from the jaws at 49 down towards the mould's top at 60.
    const int ends[] = {49, 51, 54, 56, 59};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(At(20 + 2 * i, ends[i]), clBlue) << "point " << i;
        EXPECT_EQ(At(280 - 2 * i, ends[i]), clBlue) << "point " << 130 - i;
    }
    const std::set<int> vents = {74, 76, 116, 118, 164, 166, 216, 218};
    for (int i = 5; i <= 125; ++i) {
        // Only where the mould's top runs level on both sides of the point.
        if (MouldRise(i - 1) != MouldRise(i) || MouldRise(i + 1) != MouldRise(i)) continue;
        if (i == 15 || i == 110) continue;  // the mould's ends come down to its base
        const int x = 20 + 2 * i, y = 60 + MouldRise(i);
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(At(x, y - 2), clWhite);
        EXPECT_EQ(At(x, y - 1), clBlue);
        if (x > 50 && x < 240) {
            // The mould is drawn over the sheet: its outline, or a vent, on the sheet's middle row.
            EXPECT_EQ(At(x, y), vents.count(x) ? clSilver : clBlack);
            EXPECT_EQ(At(x, y + 1), vents.count(x) ? clSilver : clYellow);
        } else {
            EXPECT_EQ(At(x, y), clBlue);
            EXPECT_EQ(At(x, y + 1), clBlue);
            EXPECT_EQ(At(x, y + 2), clWhite);
            EXPECT_EQ(At(x, 63), Stripe(x)) << "the platen under it";
        }
    }
}

TEST_F(VacPage, MouldIsLoweredWhileTheFormedSheetStays) {
    Show(311);
    const std::vector<TColor> resting = Pixels();
    for (int f = 312; f <= 330; ++f) {
        Show(f);
        ASSERT_TRUE(Pixels() == resting) << "frame " << f << ": the mould still at 60";
    }
    Show(420);
    const std::set<int> formed = WhereColour(clBlue);
    for (int f = 330; f <= 420; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Show(f);
        EXPECT_EQ(Caption(), kCaptions[5]);
        // The highest step, one pixel lower each frame.
        EXPECT_EQ(At(140, f - 295), clBlack);
        EXPECT_EQ(At(140, f - 294), clYellow);
        // The sheet does not move: the mould only covers some of it, until it has gone down
        // further than its tallest step (22 pixels from its base) and the sheet's width.
        const std::set<int> sheet = WhereColour(clBlue);
        ASSERT_TRUE(std::includes(formed.begin(), formed.end(), sheet.begin(), sheet.end()));
        if (f >= kClear) {
            ASSERT_TRUE(sheet == formed);
        }
        if (f >= 333) ExpectSheet(140, 35, clWhite, clWhite);
    }
    ExpectHeater(clGray);
    ExpectArrows(0);
}

TEST_F(VacPage, FramesOutsideTheRangeBlankThePictureAndKeepTheCaption) {
    for (int f : {421, -1}) {
        Show(200);
        ASSERT_EQ(Caption(), kCaptions[4]);
        F->DrawVacFormFrame(f);
        EXPECT_TRUE(WhereColour(clWhite).size() == 301u * 190) << "frame " << f << " is blank";
        EXPECT_EQ(Caption(), kCaptions[4]) << "frame " << f;
    }
}

TEST_F(VacPage, EachStageHasItsCaption) {
    struct Case {
        int Frame, Stage;
    } cases[] = {{0, 0},   {1, 1},   {19, 1},  {20, 1},  {45, 1},  {46, 2},  {95, 2},  {96, 3},
                 {184, 3}, {185, 4}, {310, 4}, {311, 5}, {329, 5}, {330, 5}, {420, 5}, {0, 0}};
    for (const Case& c : cases) {
        Show(c.Frame);
        EXPECT_EQ(Caption(), kCaptions[c.Stage]) << "frame " << c.Frame;
    }
}

// Every frame the bar can show, and one either side of them; the sanitizer build runs this too.
TEST_F(VacPage, EveryFrameRenders) {
    for (int f = -1; f <= 421; ++f) {
        F->DrawVacFormFrame(f);
        const size_t sheet = WhereColour(clBlue).size();
        if (f < 0 || f > 420) {
            EXPECT_EQ(sheet, 0u) << f;
            continue;
        }
        // A sheet from jaw to jaw, more than one row of it where the mould covers the rest.
        EXPECT_GT(sheet, 300u) << "frame " << f;
        EXPECT_EQ(At(0, 49), clBlue) << "frame " << f << ": in the left jaw";
        EXPECT_EQ(At(300, 49), clBlue) << "frame " << f << ": in the right jaw";
    }
}

TEST_F(VacPage, ButtonsPlayTheirStages) {
    struct Case {
        const char* Name;
        TSpeedButton* TMainFrm::*Button;
        int From, Step;
        std::vector<int> Shown;
        int Final;
        int Stage;
        int Pumps;  // one pass of the queue per frame of the loop, drawn or not
    } cases[] = {
        {"heat", &TMainFrm::VacBlowInBtn, 0, 1, Frames(1, 95), 95, 2, 96},
        {"heat from later", &TMainFrm::VacBlowInBtn, 300, 1, Frames(0, 95), 95, 2, 96},
        {"air in", &TMainFrm::VacLiftBtn, 0, 1, Frames(96, 184), 184, 3, 89},
        {"mould", &TMainFrm::VacSuckBtn, 0, 1, Frames(185, 310), 310, 4, 126},
        {"lower", &TMainFrm::VacLowerBtn, 0, 1, Frames(311, 420), 420, 5, 110},
        {"start on the last frame", &TMainFrm::VacAllBtn, 420, 1, Frames(0, 420), 420, 5, 421},
        {"start in the middle", &TMainFrm::VacAllBtn, 200, 1, Frames(201, 420), 420, 5, 221},
        {"mould by 4", &TMainFrm::VacSuckBtn, 0, 4, Frames(185, 309, 4), 310, 4, 32},
        {"lower by 4", &TMainFrm::VacLowerBtn, 0, 4, Frames(311, 419, 4), 420, 5, 28},
        {"start by 5", &TMainFrm::VacAllBtn, 420, 5, Frames(0, 420, 5), 420, 5, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Park(c.From);
        FrameStep = c.Step;
        Press(F->*c.Button);
        std::vector<int> shown = c.Shown;
        if (shown.back() != c.Final) shown.push_back(c.Final);  // the step jumped past the end
        EXPECT_EQ(Shown, shown);
        EXPECT_EQ(Pumps, c.Pumps);
        EXPECT_EQ(Bar->Position(), c.Final);
        EXPECT_EQ(StopAnimation, True32);
        EXPECT_EQ(Caption(), kCaptions[c.Stage]);
    }
}

TEST_F(VacPage, StopResetAndAnotherStepInsideARun) {
    // Stop during "mould": the frame where the loop was stays.
    Park(0);
    Script = {{10, [&] { Press(F->VacStopBtn); }}};
    Press(F->VacSuckBtn);
    EXPECT_EQ(Bar->Position(), 194);
    EXPECT_EQ(Shown, Frames(185, 194));
    EXPECT_EQ(Caption(), kCaptions[4]);
    EXPECT_EQ(StopAnimation, True32);
    // Reset during "lower": frame 0 and an empty caption.
    Park(0);
    Script = {{20, [&] { Press(F->VacResetBtn); }}};
    Press(F->VacLowerBtn);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(Shown.back(), 0);
    EXPECT_EQ(Pumps, 20);
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(At(100, 5), clGray) << "the heater off";
    EXPECT_EQ(At(150, 49), clBlue) << "the flat sheet";
    EXPECT_EQ(At(150, 60), clWhite) << "no air";
    // "heat" inside "start": the inner run decides and the outer one ends with it.
    Park(200);
    Script = {{5, [&] { Press(F->VacBlowInBtn); }}};
    Press(F->VacAllBtn);
    EXPECT_EQ(Bar->Position(), 95);
    EXPECT_EQ(Pumps, 5 + 96);
    EXPECT_EQ(Caption(), kCaptions[2]);
    // Reset while stopped.
    Park(250);
    Press(F->VacResetBtn);
    EXPECT_EQ(Shown, std::vector<int>{0});
    EXPECT_EQ(Caption(), "");
}

TEST_F(VacPage, RepaintsDrawOnlyWhileNoRunPlays) {
    auto mark = [&] {
        TCanvas& c = *F->VacPic->Buffer().Canvas();
        c.Brush.SetColor(clFuchsia);
        c.FillRect(0, 0, 301, 190);
        F->VacStatLabel->SetCaption("covered");
    };
    // Covering and uncovering the page: the page control shows another page and comes back.
    auto uncover = [&] {
        F->MainPC->SetActivePage(F->Tabs[0]);
        F->MainPC->SetActivePage(F->Tabs[4]);
        F->Tabs[4]->Widget()->grab();
    };
    Park(250);
    const std::vector<TColor> frame250 = Pixels();
    mark();
    uncover();
    EXPECT_TRUE(Pixels() == frame250) << "redrawn while stopped";
    EXPECT_EQ(Caption(), kCaptions[4]) << "and its caption set again";
    Park(0);
    TColor during = clNone;
    std::string caption;
    Script[5] = [&] {
        mark();
        uncover();
        during = At(150, 100);
        caption = Caption();
        Press(F->VacStopBtn);
    };
    Press(F->VacSuckBtn);
    EXPECT_EQ(during, clFuchsia) << "the picture waits for the run's next frame";
    EXPECT_EQ(caption, "covered");
    EXPECT_EQ(Bar->Position(), 189);
}

TEST_F(VacPage, PositionAndCaptionSurviveAChangeOfTopic) {
    Park(250);
    const std::vector<TColor> frame250 = Pixels();
    F->SelectTopic(0);
    QApplication::processEvents();
    EXPECT_EQ(F->MainPC->ActivePage(), F->Tabs[1]);
    F->SelectTopic(3);
    QApplication::processEvents();
    F->Tabs[4]->Widget()->grab();
    EXPECT_EQ(F->MainPC->ActivePage(), F->Tabs[4]);
    EXPECT_EQ(Bar->Position(), 250);
    EXPECT_EQ(Caption(), kCaptions[4]);
    EXPECT_TRUE(Pixels() == frame250);
}

TEST_F(VacPage, DraggingToAFrameShowsWhatPlayingReachesThere) {
    const std::vector<int> frames = {1, 19, 20, 45, 46, 95, 96, 150, 184, 185, 250, 310, 311, 329, 330, 331, 419};
    std::map<int, std::pair<std::vector<TColor>, std::string>> played;
    Park(420);
    Application->ProcessMessagesHook = [&] {
        int f = Bar->Position();
        if (std::find(frames.begin(), frames.end(), f) != frames.end()) played[f] = {Pixels(), Caption()};
    };
    Press(F->VacAllBtn);
    ASSERT_EQ(played.size(), frames.size());
    played[420] = {Pixels(), Caption()};
    for (auto& [f, seen] : played) {
        Bar->Bar()->setValue(f == 200 ? 0 : 200);  // as a user drags the thumb
        Bar->Bar()->setValue(f);
        ASSERT_EQ(Bar->Position(), f);
        EXPECT_TRUE(Pixels() == seen.first) << "frame " << f;
        EXPECT_EQ(Caption(), seen.second) << "frame " << f;
    }
}

TEST_F(VacPage, PageIsLaidOutWithItsControls) {
    TTabSheet* page = F->Tabs[4];
    const std::vector<TPlace> places = {
        {F->VacPnl, page, Bounds(9, 2, 335, 203), "VacPnl", ""},
        {F->VacPic, F->VacPnl, Bounds(16, 5, 301, 190), "", ""},
        {F->VacStatLabel, page, Bounds(9, 210, 333, 16), nullptr, ""},
        {F->VacHsb, page, Bounds(9, 234, 395, 15), "", ""},
        {F->VacResetBtn, page, Bounds(7, 265, 55, 50), "reset", "reset to the start"},
        {F->VacBlowInBtn, page, Bounds(64, 265, 55, 50), "heat", "heater on|Turn on the heater"},
        {F->VacLiftBtn, page, Bounds(121, 265, 55, 50), "air in", "air inr|Blow in air to raise the softened plastic"},
        {F->VacSuckBtn, page, Bounds(178, 265, 55, 50), "mould", "air out|Suck out air to mould the plastic"},
        {F->VacLowerBtn, page, Bounds(234, 265, 55, 50), "lower", "lower platen|Lower the platen"},
        {F->VacAllBtn, page, Bounds(291, 265, 55, 50), "start", "start|Start the animation from the current position."},
        {F->VacStopBtn, page, Bounds(348, 265, 55, 50), "stop", "stop|Stop the animation"},
    };
    ExpectPlaces(places);
    for (const TPlace& p : places)
        if (auto* b = dynamic_cast<TSpeedButton*>(p.Control)) {
            SCOPED_TRACE(b->Name);
            EXPECT_TRUE(b->ShowHint());
            EXPECT_EQ(b->Layout, blGlyphTop);
            EXPECT_EQ(b->NumGlyphs, b == F->VacStopBtn ? 2 : 1);
            EXPECT_EQ(b->Glyph().Width(), 16 * b->NumGlyphs);
            EXPECT_TRUE(bool(b->OnClick));
        }
    EXPECT_EQ(page->Caption(), "Vacuum forming");
    EXPECT_FALSE(page->Enabled()) << "disabled in this edition";
    EXPECT_FALSE(page->TabVisible);
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), 420);
    EXPECT_EQ(Bar->SmallChange(), 1);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Bar->HelpContext, 1010);
    EXPECT_EQ(F->VacPnl->Color(), clWhite);
    EXPECT_EQ(F->VacPnl->BevelInner, bvLowered);
    EXPECT_EQ(F->VacPnl->BorderStyle, bsSingle);
    TLabel* label = F->VacStatLabel;
    EXPECT_FALSE(label->AutoSize);
    EXPECT_EQ(label->Alignment, taCenter);
    EXPECT_EQ(label->Font.Name, "Arial");
    EXPECT_EQ(label->Font.Height, -13);
    EXPECT_EQ(label->Font.Style, fsBold);
    for (const TUnboundHandler& h : F->UnboundHandlers())
        EXPECT_NE(h.Handler.rfind("Vac", 0), 0u) << h.Handler << " is not bound";
}

// The page as a user meets it: the window just started, no topic chosen yet.
struct VacPageAtStart : VacPage {
    VacPageAtStart() { ChooseTopic = false; }
};

TEST_F(VacPageAtStart, ChoosingTheTopicShowsFrameZeroAndTheDisabledPageTakesNoClick) {
    EXPECT_EQ(Caption(), "VacStatLabel") << "the layout's placeholder";
    SelectPage();
    ASSERT_EQ(F->MainPC->ActivePage(), F->Tabs[4]);
    ASSERT_EQ(CurrentProcess, pcVac);
    EXPECT_EQ(Caption(), "") << "frame 0's empty caption";
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(At(100, 5), clGray);
    EXPECT_EQ(At(150, 49), clBlue);
    EXPECT_EQ(At(22, 155), clPurple);
    EXPECT_EQ(At(26, 155), clWhite);

    ClickThroughTheWindow(F->VacAllBtn);
    EXPECT_TRUE(Shown.empty()) << "no frame played";
    EXPECT_EQ(Pumps, 0);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(StopAnimation, True32);

    // The same click reaches the button once its page takes input.
    F->Tabs[4]->SetEnabled(true);
    ClickThroughTheWindow(F->VacAllBtn);
    EXPECT_EQ(Shown, Frames(1, 420));
    EXPECT_EQ(Bar->Position(), 420);
}

}  // namespace
