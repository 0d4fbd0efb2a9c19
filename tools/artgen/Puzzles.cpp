// The picture puzzle's pictures: each machine drawn large on white with its name and its parts
// labelled, in sixteen colours. Only the puzzle area (whole tiles) is ever seen; the odd column
// and row some bitmaps have beyond it stay white.
#include <algorithm>
#include <string>

#include "Artwork.h"
#include "Machines.h"

namespace art {

namespace {

// A part's name with a leader line to the point it names (in the machine's design units).
struct TCallout {
    const char* Text;
    P At;
    int X, Y;  // top left of the text, in pixels
};

struct TPuzzleLayout {
    int Machine;     // index into kMachines
    int AreaWidth;   // the puzzle area: whole tiles
    int AreaHeight;
    TRect Box;       // where the machine is drawn
    int TitleX, TitleY;
};

constexpr TColor kTitle = clNavy;
constexpr TColor kLabel = clBlack;
constexpr TColor kLeader = clGray;
constexpr TColor kPaperShade = clSilver;
constexpr int kLabelHeight = 11;

void SetText(TCanvas& c, int height, int style, TColor color) {
    c.Font.Name = "Arial";
    c.Font.SetHeight(-height);
    c.Font.Style = style;
    c.Font.Color = color;
    c.Brush.Style = bsClear;
}

void Callout(TCanvas& c, const TSketch& s, const TCallout& k) {
    SetText(c, kLabelHeight, fsBold, kLabel);
    const int w = c.TextWidth(k.Text), h = c.TextHeight(k.Text);
    const TPoint to = s.Pt(k.At);
    // The leader leaves the side of the text that faces the part.
    TPoint from;
    if (to.X >= k.X + w)
        from = Point(k.X + w + 1, k.Y + h / 2);
    else if (to.X < k.X)
        from = Point(k.X - 2, k.Y + h / 2);
    else
        from = Point(to.X, to.Y < k.Y ? k.Y - 1 : k.Y + h);
    c.Pen = TPen();
    c.Pen.Color = kLeader;
    c.MoveTo(from.X, from.Y);
    c.LineTo(to.X, to.Y);
    c.Pen.Color = clBlack;
    c.Brush.SetColor(clBlack);
    c.Ellipse(to.X - 1, to.Y - 1, to.X + 2, to.Y + 2);
    SetText(c, kLabelHeight, fsBold, kLabel);
    c.TextOut(k.X, k.Y, k.Text);
}

// Colours of the diagrams that the nearest of the sixteen would lose: wood would turn grey and
// the pale sheet white.
void SixteenColourInks(TBitmap& b) {
    static const std::pair<TColor, TColor> kMap[] = {
        {ink::Wood, clOlive},  {ink::WoodShade, clMaroon}, {Cube(4, 3, 1), clMaroon},
        {c256::SkyPale, clSilver},
    };
    for (int y = 0; y < b.Height(); ++y) {
        uint32_t* row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x)
            for (auto [from, to] : kMap)
                if (row[x] == ColorToPixel(from)) row[x] = ColorToPixel(to);
    }
}

void LabelledMachine(TBitmap& b, const TPuzzleLayout& l, std::initializer_list<TCallout> callouts) {
    TCanvas& c = *b.Canvas();
    c.Pen = TPen();
    c.Brush.SetColor(clWhite);
    c.FillRect(0, 0, b.Width(), b.Height());
    // Paper shaded from one corner to the other, so no two empty tiles look alike: a picture that
    // looks whole is whole.
    for (int y = 0; y < l.AreaHeight; ++y)
        for (int x = 0; x < l.AreaWidth; ++x) {
            int level = 4 + 20 * (x * l.AreaHeight + y * l.AreaWidth) / (2 * l.AreaWidth * l.AreaHeight);
            if (BayerThreshold(x, y) < level) c.SetPixel(x, y, kPaperShade);
        }
    const TMachine& m = kMachines[l.Machine];
    m.Draw(c, l.Box);
    SixteenColourInks(b);
    TSketch s(c, l.Box, m.Area.X, m.Area.Y);
    for (const TCallout& k : callouts) Callout(c, s, k);
    SetText(c, 15, fsBold, kTitle);
    c.TextOut(l.TitleX, l.TitleY, m.Name);
    // A thin frame round the puzzle area, so the edge tiles show where the picture ends.
    c.Pen = TPen();
    c.Pen.Color = clSilver;
    c.Brush.Style = bsClear;
    c.Rectangle(0, 0, l.AreaWidth, l.AreaHeight);
}

}  // namespace

void DrawExtrudePuzzle(TBitmap& b) {
    LabelledMachine(b, {0, 350, 160, Rect(70, 26, 290, 140), 8, 4},
                    {{"hopper", {20, 10}, 44, 36},
                     {"motor", {4, 30}, 22, 72},
                     {"heaters", {52, 27.5}, 170, 30},
                     {"barrel", {70.5, 28.5}, 228, 40},
                     {"screw", {45, 34}, 150, 143},
                     {"die", {86, 34}, 252, 102},
                     {"extrudate", {97, 34}, 272, 58}});
}

void DrawInjectPuzzle(TBitmap& b) {
    LabelledMachine(b, {1, 350, 150, Rect(60, 24, 300, 132), 8, 4},
                    {{"tie bars", {12, 17}, 20, 40},
                     {"clamp", {10, 31}, 20, 70},
                     {"mould", {25, 22}, 84, 28},
                     {"nozzle", {43, 31}, 142, 28},
                     {"hopper", {79, 8}, 252, 28},
                     {"heaters", {52, 37.5}, 136, 134},
                     {"screw", {60, 31}, 216, 134},
                     {"hydraulic ram", {90, 31}, 262, 88}});
}

void DrawBlowPuzzle(TBitmap& b) {
    LabelledMachine(b, {2, 150, 200, Rect(5, 24, 145, 198), 6, 4},
                    {{"extruder", {18, 13}, 8, 58},
                     {"die head", {40, 12}, 92, 40},
                     {"parison", {42, 33}, 92, 72},
                     {"mould", {14, 70}, 8, 182},
                     {"blow pin", {42, 92}, 92, 182}});
}

void DrawVacFormPuzzle(TBitmap& b) {
    LabelledMachine(b, {3, 300, 180, Rect(40, 22, 240, 178), 8, 4},
                    {{"heater", {80, 8}, 240, 30},
                     {"clamp", {94, 37.5}, 238, 78},
                     {"sheet", {83, 52.5}, 238, 104},
                     {"mould", {38, 60}, 10, 116},
                     {"vacuum box", {20, 76}, 8, 146},
                     {"to pump", {54, 88}, 190, 160}});
}

void DrawCompMoldPuzzle(TBitmap& b) {
    LabelledMachine(b, {4, 200, 200, Rect(40, 22, 160, 198), 6, 4},
                    {{"ram", {40, 22}, 6, 30},
                     {"platen", {16, 32}, 4, 70},
                     {"plug", {50, 44}, 164, 80},
                     {"charge", {45, 64}, 160, 110},
                     {"mould", {22, 70}, 4, 120},
                     {"heaters", {60, 81}, 158, 142}});
}

void DrawCalenderPuzzle(TBitmap& b) {
    LabelledMachine(b, {5, 320, 160, Rect(50, 22, 250, 158), 8, 4},
                    {{"melt", {34, 6}, 176, 24},
                     {"heated rolls", {50, 46}, 196, 62},
                     {"sheet", {80, 78.2}, 240, 118},
                     {"haul-off", {72, 83}, 250, 140}});
}

void DrawStripBendPuzzle(TBitmap& b) {
    LabelledMachine(b, {6, 300, 250, Rect(20, 30, 280, 240), 8, 4},
                    {{"sheet", {26, 44}, 20, 100},
                     {"bent up", {48, 25}, 168, 56},
                     {"heated wire", {39, 49}, 70, 214},
                     {"bench", {80, 42}, 232, 96}});
}

void DrawRotMoldPuzzle(TBitmap& b) {
    LabelledMachine(b, {7, 210, 198, Rect(5, 24, 205, 196), 6, 4},
                    {{"frame", {45.6, 24.6}, 30, 44},
                     {"arm", {30, 40}, 48, 72},
                     {"mould", {79, 50}, 170, 150},
                     {"burners", {44, 78}, 60, 140}});
}

}  // namespace art
