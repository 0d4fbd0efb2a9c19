// The animation player's speed slider, frame-step menu and stop events on the main window.
#include "Main.h"

void TMainFrm::ShowProcessSpeed(TProcess Process) {
    // The bar clamps and reports a change, which stores the value back for the process on view.
    SpeedHsb->SetPosition(100 - ProcessDelay[Process] / 50000);
}

void TMainFrm::SpeedHsbChange(TObject*) {
    if (CurrentProcess >= pcExtrude && CurrentProcess <= pcRotMold)
        ProcessDelay[CurrentProcess] = (100 - SpeedHsb->Position()) * 50000;
}

void TMainFrm::Framespeed1Click(TObject*) {
    for (int i = 0; i < FrameSpeed1->Count(); ++i) FrameSpeed1->Items(i)->SetChecked(i == FrameStep - 1);
}

void TMainFrm::FS1Click(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) FrameStep = item->Tag;
}

void TMainFrm::MainPCChange(TObject*) { StopAnimation = True32; }

void TMainFrm::FormDeactivate(TObject*) { StopAnimation = True32; }
