// The line-bending page of the main window: a sheet marked, heated on a strip heater and bent over
// a former, frames 0..1461. The page is disabled in this edition; its handlers are what it does
// whenever it is enabled.
#include "Main.h"
#include "Player.h"
#include "Stripbend.h"

void TMainFrm::BindStripPage() {
    StripPnl = ComponentOf<TPanel>(this, "StripPnl");
    StripPic = ComponentOf<TPaintBox>(this, "StripPic");
    StripStatLabel = ComponentOf<TLabel>(this, "StripStatLabel");
    StripBendHsb = ComponentOf<TScrollBar>(this, "StripBendHsb");
    StripResetBtn = ComponentOf<TSpeedButton>(this, "StripResetBtn");
    StripMarkBtn = ComponentOf<TSpeedButton>(this, "StripMarkBtn");
    SrtipHeatBtn = ComponentOf<TSpeedButton>(this, "SrtipHeatBtn");
    StripbendBtn = ComponentOf<TSpeedButton>(this, "StripbendBtn");
    StripStartBtn = ComponentOf<TSpeedButton>(this, "StripStartBtn");
    StripStopBtn = ComponentOf<TSpeedButton>(this, "StripStopBtn");
}

void TMainFrm::ShowStripStage(int Frame) {
    // The frame whose caption is up already: nothing to write.
    if (Frame == LastStripStageFrame) return;
    const char* caption = "";
    if (Frame >= 1 && Frame <= 80) caption = "Bend line is drawn on the plastic sheet";
    else if (Frame >= 81 && Frame <= 171) caption = "Sheet is turned over";
    else if (Frame >= 172 && Frame <= 250) caption = "Second line is drawn";
    else if (Frame >= 251 && Frame <= 448) caption = "First side is heated";
    else if (Frame >= 449 && Frame <= 635) caption = "Sheet is turned over";
    else if (Frame >= 636 && Frame <= 832) caption = "Second side is heated";
    else if (Frame >= 929 && Frame <= 1187) caption = "When soft enough the sheet around a former";
    else if (Frame >= 1188 && Frame <= 1288) caption = "Plastic is cooled and allowed to harden";
    else if (Frame >= 1289 && Frame <= 1471) caption = "Former is removed";
    StripStatLabel->SetCaption(caption);
    LastStripStageFrame = Frame;
}

void TMainFrm::StripResetBtnClick(TObject*) { ResetFrames(StripBendHsb); }

// Each stage button plays its own range, wherever the bar stands. The mark step starts on frame 1:
// the unmarked sheet of frame 0 is no stage of its own.
void TMainFrm::StripMarkBtnClick(TObject*) { PlayFrames(StripBendHsb, 1, 250, 250, pcStripBend); }

void TMainFrm::SrtipHeatBtnClick(TObject*) { PlayFrames(StripBendHsb, 251, 928, 928, pcStripBend); }

// The bend plays on until the former is out, then goes back to
// the frame where it is part way out.
void TMainFrm::StripbendBtnClick(TObject*) { PlayFrames(StripBendHsb, 929, 1461, 1360, pcStripBend); }

void TMainFrm::StripStartBtnClick(TObject*) { StartFrames(StripBendHsb, pcStripBend); }

void TMainFrm::StripStopBtnClick(TObject*) { StopAnimation = True32; }

void TMainFrm::StripBendHsbChange(TObject*) {
    DrawStripBendFrame(*StripPic->Canvas(), StripBendHsb->Position());
    ShowStripStage(StripBendHsb->Position());
}

void TMainFrm::StripPicPaint(TObject*) {
    // While a run plays its next frame repaints the picture.
    if (StopAnimation != False32) DrawStripBendFrame(*StripPic->Canvas(), StripBendHsb->Position());
}
