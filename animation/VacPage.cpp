// The vacuum forming page of the main window: a sheet heated, blown into a bubble, drawn down onto
// the rising mould and left formed in the clamps, frames 0..420. The renderer sets the caption.
#include <iterator>

#include "Main.h"
#include "Player.h"
#include "VacForm.h"

namespace {

// The four stages the step buttons play, without gap or overlap.
constexpr int kHeatEnd = 95, kAirInEnd = 184, kMouldEnd = 310, kLowerEnd = 420;

}  // namespace

void TMainFrm::BindVacPage() {
    VacPnl = ComponentOf<TPanel>(this, "VacPnl");
    VacPic = ComponentOf<TPaintBox>(this, "VacPic");
    VacStatLabel = ComponentOf<TLabel>(this, "VacStatLabel");
    VacHsb = ComponentOf<TScrollBar>(this, "VacHsb");
    VacResetBtn = ComponentOf<TSpeedButton>(this, "VacResetBtn");
    VacBlowInBtn = ComponentOf<TSpeedButton>(this, "VacBlowInBtn");
    VacLiftBtn = ComponentOf<TSpeedButton>(this, "VacLiftBtn");
    VacSuckBtn = ComponentOf<TSpeedButton>(this, "VacSuckBtn");
    VacLowerBtn = ComponentOf<TSpeedButton>(this, "VacLowerBtn");
    VacAllBtn = ComponentOf<TSpeedButton>(this, "VacAllBtn");
    VacStopBtn = ComponentOf<TSpeedButton>(this, "VacStopBtn");
}

void TMainFrm::VacResetBtnClick(TObject*) { ResetFrames(VacHsb); }

void TMainFrm::VacBlowInBtnClick(TObject*) { PlayFrames(VacHsb, 0, kHeatEnd, kHeatEnd, pcVac); }

void TMainFrm::VacLiftBtnClick(TObject*) { PlayFrames(VacHsb, kHeatEnd + 1, kAirInEnd, kAirInEnd, pcVac); }

void TMainFrm::VacSuckBtnClick(TObject*) { PlayFrames(VacHsb, kAirInEnd + 1, kMouldEnd, kMouldEnd, pcVac); }

void TMainFrm::VacLowerBtnClick(TObject*) { PlayFrames(VacHsb, kMouldEnd + 1, kLowerEnd, kLowerEnd, pcVac); }

void TMainFrm::VacAllBtnClick(TObject*) { StartFrames(VacHsb, pcVac); }

void TMainFrm::VacStopBtnClick(TObject*) { StopAnimation = True32; }

void TMainFrm::VacHsbChange(TObject*) { DrawVacFormFrame(VacHsb->Position()); }

void TMainFrm::VacpicPaint(TObject*) {
    // While a run plays its next frame repaints the picture.
    if (StopAnimation != False32) DrawVacFormFrame(VacHsb->Position());
}

void TMainFrm::ShowVacStage(int Stage) {
    static const char* const captions[] = {
        "",
        "Thermoplastic sheet is heated",
        "Heater removed and air blown in",
        "The platen is raised",
        "A vacuum pump removes air from the chamber",
        "The platen is lowered and the moulding removed",
    };
    if (Stage >= 0 && Stage < int(std::size(captions))) VacStatLabel->SetCaption(captions[Stage]);
}

void TMainFrm::DrawVacFormFrame(int Frame) {
    TBitmap frame(301, 190);
    TCanvas& c = *frame.Canvas();
    const int F = Frame;
    // The stage of the caption; none outside the frames, which leaves the picture blank.
    int stage = -1;
    if (F >= 0 && F <= 45) {
        DrawVacSheet(c, F < 20 ? 0 : 20 - F, 200, 0);
        DrawVacMachine(c);
        DrawVacMould(c, 150);
        DrawVacHeater(c, F == 0 ? 0 : -1);
        stage = F == 0 ? 0 : 1;
    } else if (F >= 46 && F <= kHeatEnd) {
        DrawVacAirArrows(c, 1);
        DrawVacSheet(c, F - 70, 200, -1);
        DrawVacMachine(c);
        DrawVacMould(c, 150);
        DrawVacHeater(c, 0);
        stage = 2;
    } else if (F > kHeatEnd && F <= kAirInEnd) {
        DrawVacAirArrows(c, 1);
        DrawVacSheet(c, 25, 246 - F, -1);
        DrawVacMachine(c);
        DrawVacMould(c, 246 - F);
        DrawVacHeater(c, 0);
        stage = 3;
    } else if (F > kAirInEnd && F <= kMouldEnd) {
        DrawVacAirArrows(c, 2);
        DrawVacSheet(c, 210 - F, 60, 0);
        DrawVacMachine(c);
        DrawVacMould(c, 60);
        DrawVacHeater(c, 0);
        stage = 4;
    } else if (F > kMouldEnd && F <= kLowerEnd) {
        // The formed sheet stays clipped by the mould's top at 60 while the mould goes down.
        DrawVacSheet(c, -100, 60, 0);
        DrawVacMachine(c);
        DrawVacMould(c, F < 330 ? 60 : F - 270);
        DrawVacHeater(c, 0);
        stage = 5;
    }
    ShowVacStage(stage);
    VacPic->Canvas()->Draw(0, 0, frame);
}
