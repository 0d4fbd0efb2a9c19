// The calendering page of the main window: the line drawn by the Calender module, frames 0..1372,
// with its colour key under the picture.
#include "Calender.h"
#include "Main.h"
#include "Player.h"

void TMainFrm::BindCalenderPage() {
    CalRestBtn = ComponentOf<TSpeedButton>(this, "CalRestBtn");
    CalStartBtn = ComponentOf<TSpeedButton>(this, "CalStartBtn");
    CalStopBtn = ComponentOf<TSpeedButton>(this, "CalStopBtn");
    CalenderPnl = ComponentOf<TPanel>(this, "CalenderPnl");
    CalPic = ComponentOf<TPaintBox>(this, "CalPic");
    KeyPic = ComponentOf<TPaintBox>(this, "KeyPic");
    CalenderHsb = ComponentOf<TScrollBar>(this, "CalenderHsb");
}

void TMainFrm::CalStartBtnClick(TObject*) { StartFrames(CalenderHsb, pcCalender); }

void TMainFrm::CalStopBtnClick(TObject*) { StopAnimation = True32; }

void TMainFrm::CalRestBtnClick(TObject*) { ResetFrames(CalenderHsb); }

void TMainFrm::CalenderHsbChange(TObject*) { DrawCalenderFrame(*CalPic->Canvas(), CalenderHsb->Position()); }

void TMainFrm::CalPicPaint(TObject*) {
    // While a run plays its next frame repaints the line.
    if (StopAnimation != False32) DrawCalenderFrame(*CalPic->Canvas(), CalenderHsb->Position());
}

void TMainFrm::KeyPicPaint(TObject*) { DrawCalenderKey(*KeyPic->Canvas()); }
