// The animation player: the frame loop every page plays with, the speed slider, the frame-step
// menu and the events that stop a run.
#include "Player.h"

#include <algorithm>

#include "FrameClock.h"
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

// The frame loop -------------------------------------------------------------------------------

std::chrono::nanoseconds FrameWait(int32_t Delay) {
    // A fixed time per round, so a speed is the same on every processor.
    if (Delay < 0) return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds((int64_t(Delay) + 1) * 10);
}

void PlayFrames(TScrollBar* Bar, int First, int Last, std::optional<int> Final, TProcess Slot) {
    StopAnimation = False32;
    TFrameClock& clock = FrameClock();
    // The step and the delay may change while the run plays: both are read for every frame.
    for (int f = First; f <= Last && StopAnimation == False32; f += FrameStep) {
        Bar->SetPosition(f);
        // The frame goes to the screen with the pass of the queue after its wait, and not before
        // the screen has shown the one before it for a refresh: otherwise no one would see that.
        TFrameClock::Duration due = std::max(clock.Now() + FrameWait(ProcessDelay[Slot]),
                                             clock.LastShown + clock.RefreshInterval(Bar));
        clock.SleepUntil(due);
        clock.LastShown = clock.Now();
        Application->ProcessMessages();
    }
    // A nested run or a stop has already ended this one; otherwise the last frame is shown even
    // when the step jumped past it, and it too waits for the frame before it to be seen.
    if (Final && StopAnimation == False32 && Bar->Position() != *Final) {
        clock.SleepUntil(clock.LastShown + clock.RefreshInterval(Bar));
        Bar->SetPosition(*Final);
        clock.LastShown = clock.Now();
    }
    StopAnimation = True32;
}

void StartFrames(TScrollBar* Bar, TProcess Slot) {
    int first = Bar->Position(), last = Bar->Max();
    if (first == last) first = 0;
    PlayFrames(Bar, first, last, last, Slot);
}

void ResetFrames(TScrollBar* Bar) {
    StopAnimation = True32;
    Bar->SetPosition(0);
}
