// The compression-moulding page of the main window: a hydraulic press moulding a dish, frames 0..667.
// The page is disabled in this edition; its handlers are what it does whenever it is enabled.
#include "CompMold.h"
#include "Main.h"
#include "Player.h"

void TMainFrm::BindCompPage() {
    CompPnl = ComponentOf<TPanel>(this, "CompPnl");
    CompPic = ComponentOf<TPaintBox>(this, "CompPic");
    Shape1 = ComponentOf<TShape>(this, "Shape1");
    Label12 = ComponentOf<TLabel>(this, "Label12");
    Label13 = ComponentOf<TLabel>(this, "Label13");
    Label14 = ComponentOf<TLabel>(this, "Label14");
    Label15 = ComponentOf<TLabel>(this, "Label15");
    Label16 = ComponentOf<TLabel>(this, "Label16");
    StatLabel = ComponentOf<TLabel>(this, "StatLabel");
    CompMoldHsb = ComponentOf<TScrollBar>(this, "CompMoldHsb");
    CompResetBtn = ComponentOf<TSpeedButton>(this, "CompResetBtn");
    CompBtn1 = ComponentOf<TSpeedButton>(this, "CompBtn1");
    CompBtn2 = ComponentOf<TSpeedButton>(this, "CompBtn2");
    CompBtn3 = ComponentOf<TSpeedButton>(this, "CompBtn3");
    CompBtn4 = ComponentOf<TSpeedButton>(this, "CompBtn4");
    CompStopBtn = ComponentOf<TSpeedButton>(this, "CompStopBtn");
}

void TMainFrm::ShowCompStage(int Frame) {
    // Outside the frames the caption keeps what it shows.
    const char* caption = nullptr;
    if (Frame == 0) caption = "";
    else if (Frame >= 1 && Frame <= 152) caption = "Plastic powder preform is placed in the mould";
    else if (Frame >= 153 && Frame <= 208) caption = "Press is lowered closing the mould";
    else if (Frame >= 209 && Frame <= 222) caption = "Plastic powder is compressed into shape and melted";
    else if (Frame >= 223 && Frame <= 446) caption = "Polymer cross linking occurs";
    else if (Frame >= 447 && Frame <= 667) caption = "The mould is opened and the product removed";
    if (caption) StatLabel->SetCaption(caption);
}

// Each stage button plays its own range, wherever the bar stands.
void TMainFrm::Compbtn1Click(TObject*) { PlayFrames(CompMoldHsb, 0, 152, 152, pcComp); }

void TMainFrm::Compbtn2Click(TObject*) { PlayFrames(CompMoldHsb, 153, 446, 446, pcComp); }

void TMainFrm::CompBtn3Click(TObject*) { PlayFrames(CompMoldHsb, 447, 667, 667, pcComp); }

void TMainFrm::CompBtn4Click(TObject*) { StartFrames(CompMoldHsb, pcComp); }

void TMainFrm::CompStopBtnClick(TObject*) { StopAnimation = True32; }

void TMainFrm::CompResetBtnClick(TObject*) { ResetFrames(CompMoldHsb); }

void TMainFrm::CompMoldHsbChange(TObject*) {
    DrawCompMoldFrame(*CompPic->Canvas(), CompMoldHsb->Position());
    ShowCompStage(CompMoldHsb->Position());
}

void TMainFrm::CompPicPaint(TObject*) {
    // While a run plays its next frame repaints the picture.
    if (StopAnimation != False32) DrawCompMoldFrame(*CompPic->Canvas(), CompMoldHsb->Position());
}
