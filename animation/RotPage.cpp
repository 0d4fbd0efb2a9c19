// The rotational-moulding page of the main window: the machine and a section through the mould,
// frames 0..3125, with four stage buttons and a stage caption.
#include "Main.h"
#include "Player.h"
#include "RotMould.h"

namespace {

// Where both views put the centre of the mould.
constexpr int kMouldX = 80, kMouldY = 90;

// The arm angle of a frame; negative below frame 175, where no view uses it.
int ArmAngleOf(int frame) { return (frame - 175) % 360; }

}  // namespace

void TMainFrm::BindRotPage() {
    RotPnl = ComponentOf<TPanel>(this, "RotPnl");
    Panel13 = ComponentOf<TPanel>(this, "Panel13");
    RotPic = ComponentOf<TPaintBox>(this, "RotPic");
    Panel14 = ComponentOf<TPanel>(this, "Panel14");
    RotSectPic = ComponentOf<TPaintBox>(this, "RotSectPic");
    Label19 = ComponentOf<TLabel>(this, "Label19");
    RotStatLabel = ComponentOf<TLabel>(this, "RotStatLabel");
    RotHsb = ComponentOf<TScrollBar>(this, "RotHsb");
    RotResetBtn = ComponentOf<TSpeedButton>(this, "RotResetBtn");
    RotStep1Btn = ComponentOf<TSpeedButton>(this, "RotStep1Btn");
    RotStep2Btn = ComponentOf<TSpeedButton>(this, "RotStep2Btn");
    RotStep3Btn = ComponentOf<TSpeedButton>(this, "RotStep3Btn");
    RotStep4Btn = ComponentOf<TSpeedButton>(this, "RotStep4Btn");
    RotAllBtn = ComponentOf<TSpeedButton>(this, "RotAllBtn");
    RotStopBtn = ComponentOf<TSpeedButton>(this, "RotStopBtn");
}

void TMainFrm::RotHsbChange(TObject*) {
    const int f = RotHsb->Position(), a = ArmAngleOf(f);
    DrawRotMachineFrame(*RotPic->Canvas(), f, a, a, 0, kMouldX, kMouldY);
    DrawRotSectionFrame(*RotSectPic->Canvas(), f, kMouldX, kMouldY);
    ShowRotStage(f);
}

void TMainFrm::RotPicPaint(TObject*) {
    // While a run plays its next frame repaints both views.
    if (StopAnimation == False32) return;
    const int f = RotHsb->Position(), a = ArmAngleOf(f);
    DrawRotMachineFrame(*RotPic->Canvas(), f, a, a, 0, kMouldX, kMouldY);
}

void TMainFrm::RotSectPicPaint(TObject*) {
    if (StopAnimation == False32) return;
    DrawRotSectionFrame(*RotSectPic->Canvas(), RotHsb->Position(), kMouldX, kMouldY);
}

void TMainFrm::RotAllBtnClick(TObject*) { StartFrames(RotHsb, pcRotMold); }

void TMainFrm::RotResetBtnClick(TObject*) { ResetFrames(RotHsb); }

void TMainFrm::RotStopBtnClick(TObject*) { StopAnimation = True32; }

// The stage buttons leave the bar on the last frame they set, which a frame step above 1 can leave
// short of the stage's end. No button plays 265..548, where the mould closes and starts to turn.
void TMainFrm::RotStep1BtnClick(TObject*) { PlayFrames(RotHsb, 0, 264, NoFinalPosition, pcRotMold); }

void TMainFrm::RotStep2BtnClick(TObject*) { PlayFrames(RotHsb, 549, 2155, NoFinalPosition, pcRotMold); }

void TMainFrm::RotStep3BtnClick(TObject*) { PlayFrames(RotHsb, 2156, 3055, NoFinalPosition, pcRotMold); }

void TMainFrm::RotStep4BtnClick(TObject*) { PlayFrames(RotHsb, 3056, 3125, NoFinalPosition, pcRotMold); }

void TMainFrm::ShowRotStage(int Frame) {
    if (Frame == LastRotStageFrame) return;
    const char* caption = "";
    if (Frame >= 1 && Frame <= 264)
        caption = "Open mould is filled with plastic powder";
    else if (Frame >= 265 && Frame <= 548)
        caption = "Mould is closed and begins to rotate";
    else if (Frame >= 549 && Frame <= 2155)
        caption = "Mould is heated and the plastic melts, coating the inside";
    else if (Frame >= 2156 && Frame <= 2892)
        caption = "Mould is cooled to set the plastic";
    else if (Frame >= 3056 && Frame <= 3125)
        caption = "Mould is opened and the product removed";
    RotStatLabel->SetCaption(caption);
    LastRotStageFrame = Frame;
}
