// The blow-moulding page of the main window: a bottle blown from a parison, frames 0..403, with a
// button for each of the four stages and a caption naming the stage on view.
#include "BlowMold.h"
#include "Main.h"
#include "Player.h"

namespace {

// The stages' first and last frames; the caption and the stage buttons share them.
struct TBlowStage {
    int First, Last;
    const char* Caption;
};
constexpr TBlowStage kStages[] = {
    {1, 130, "A tube of plastic (parison) is extruded"},
    {131, 216, "The mould is closed"},
    {217, 286, "Air is blown in to inflate the parison"},
    {287, 403, "Mould opens and the moulding is removed"},
};

// The first step button plays from frame 0, which has no caption of its own.
void PlayStage(TScrollBar* Bar, int Stage) {
    const TBlowStage& s = kStages[Stage];
    PlayFrames(Bar, Stage == 0 ? 0 : s.First, s.Last, s.Last, pcBlow);
}

}  // namespace

void TMainFrm::BindBlowPage() {
    BlowPnl = ComponentOf<TPanel>(this, "BlowPnl");
    BlowPic = ComponentOf<TPaintBox>(this, "BlowPic");
    BlowImage = ComponentOf<TImage>(this, "BlowImage");
    Label4 = ComponentOf<TLabel>(this, "Label4");
    BlowStatLabel = ComponentOf<TLabel>(this, "BlowStatLabel");
    BlowHsb = ComponentOf<TScrollBar>(this, "BlowHsb");
    BlowResetBtn = ComponentOf<TSpeedButton>(this, "BlowResetBtn");
    BlowExBtn1 = ComponentOf<TSpeedButton>(this, "BlowExBtn1");
    BlowExBtn2 = ComponentOf<TSpeedButton>(this, "BlowExBtn2");
    BlowExBtn3 = ComponentOf<TSpeedButton>(this, "BlowExBtn3");
    BlowExBtn4 = ComponentOf<TSpeedButton>(this, "BlowExBtn4");
    BlowExBtnAll = ComponentOf<TSpeedButton>(this, "BlowExBtnAll");
    BlowStopBtn = ComponentOf<TSpeedButton>(this, "BlowStopBtn");
}

void TMainFrm::ShowBlowStage(int Frame) {
    std::string caption;
    for (const TBlowStage& s : kStages)
        if (Frame >= s.First && Frame <= s.Last) caption = s.Caption;
    BlowStatLabel->SetCaption(caption);
}

void TMainFrm::DrawBlowMoldFrame(int f) {
    TBitmap frame(301, 175);
    TCanvas& c = *frame.Canvas();
    if (f >= 0 && f <= 130) {
        // The parison grows between the open halves.
        DrawBlowMould(c, 60, 240);
        DrawParisonTube(c, f + 10, 0);
    } else if (f >= 131 && f <= 205) {
        DrawParisonTube(c, 140, 0);
        DrawBlowMould(c, f - 65, 365 - f);
    } else if (f >= 206 && f <= 216) {
        // The halves meet and pinch the tube's top shut.
        DrawPinchedParison(c, f - 206);
        DrawBlowMould(c, f - 66, 366 - f);
    } else if (f >= 217 && f <= 286) {
        // Drawn before the mould, so the halves cover what of the outline lies outside the cavity.
        DrawParison(c, -1, double(f - 187) / 100);
        DrawParisonTube(c, 10, 0);
        DrawBlowMould(c, 150, 150);
        DrawAirInArrow(c);
    } else if (f >= 287 && f <= 377) {
        DrawParison(c, 0, 1.0);
        DrawParisonTube(c, 10, 0);
        DrawBlowMould(c, 437 - f, f - 137);
    } else if (f >= 378 && f <= 403) {
        // The blow pin drops away from the bottle.
        DrawParison(c, 0, 1.0);
        DrawParisonTube(c, 10, f - 378);
        DrawBlowMould(c, 60, 240);
    }
    BlowPic->Canvas()->Draw(0, 0, frame);
}

void TMainFrm::BlowExBtn1Click(TObject*) { PlayStage(BlowHsb, 0); }

void TMainFrm::BlowExBtn2Click(TObject*) { PlayStage(BlowHsb, 1); }

void TMainFrm::BlowExBtn3Click(TObject*) { PlayStage(BlowHsb, 2); }

void TMainFrm::BlowExBtn4Click(TObject*) { PlayStage(BlowHsb, 3); }

void TMainFrm::BlowExBtnAllClick(TObject*) { StartFrames(BlowHsb, pcBlow); }

void TMainFrm::BlowStopBtnClick(TObject*) { StopAnimation = True32; }

void TMainFrm::BlowResetBtnClick(TObject*) { ResetFrames(BlowHsb); }

void TMainFrm::BlowHsbChange(TObject*) {
    DrawBlowMoldFrame(BlowHsb->Position());
    ShowBlowStage(BlowHsb->Position());
}

void TMainFrm::BlowPicPaint(TObject*) {
    // While a run plays its next frame repaints the picture.
    if (StopAnimation != False32) DrawBlowMoldFrame(BlowHsb->Position());
}
