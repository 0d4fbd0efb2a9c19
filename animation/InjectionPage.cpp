// The injection moulding page of the main window: the machine beside a close-up of the mould at
// its nozzle, frames 0..545, with a stage caption and a button for each stage.
#include "Injection.h"
#include "Main.h"
#include "Player.h"

namespace {

constexpr int kLastFrame = 545;
// The stages: feeding (screw turning in place, then drawn back by the melt), injecting, cooling,
// opening, ejecting.
constexpr int kMeltFront = 136;
constexpr int kFeedEnd = 406;
constexpr int kInjectStart = 407, kInjectEnd = 426;
constexpr int kOpenStart = 481;
constexpr int kEjectStart = 523;
constexpr int kRestX = 12;

}  // namespace

void TMainFrm::BindInjectionPage() {
    InjectPnl = ComponentOf<TPanel>(this, "InjectPnl");
    InjectPic = ComponentOf<TPaintBox>(this, "InjectPic");
    Nozzlepic = ComponentOf<TPaintBox>(this, "Nozzlepic");
    Label3 = ComponentOf<TLabel>(this, "Label3");
    InjStatLabel = ComponentOf<TLabel>(this, "InjStatLabel");
    InjectProgHsb = ComponentOf<TScrollBar>(this, "InjectProgHsb");
    ResetBtn = ComponentOf<TSpeedButton>(this, "ResetBtn");
    FeedBtn = ComponentOf<TSpeedButton>(this, "FeedBtn");
    SpeedButton1 = ComponentOf<TSpeedButton>(this, "SpeedButton1");
    InjOpenMoldBtn = ComponentOf<TSpeedButton>(this, "InjOpenMoldBtn");
    AllBtn = ComponentOf<TSpeedButton>(this, "AllBtn");
    InjectStopBtn = ComponentOf<TSpeedButton>(this, "InjectStopBtn");
}

void TMainFrm::ResetBtnClick(TObject*) { ResetFrames(InjectProgHsb); }

void TMainFrm::FeedBtnClick(TObject*) { PlayFrames(InjectProgHsb, 0, kFeedEnd, kFeedEnd, pcInject); }

void TMainFrm::InjectBtnClick(TObject*) {
    PlayFrames(InjectProgHsb, kInjectStart, kInjectEnd, kInjectEnd, pcInject);
}

void TMainFrm::InjOpenMoldBtnClick(TObject*) {
    PlayFrames(InjectProgHsb, kOpenStart, kLastFrame, kLastFrame, pcInject);
}

void TMainFrm::AllBtnClick(TObject*) { StartFrames(InjectProgHsb, pcInject); }

void TMainFrm::InjectStopBtnClick(TObject*) { StopAnimation = True32; }

void TMainFrm::InjectProgHsbChange(TObject*) {
    const int f = InjectProgHsb->Position();
    DrawInjectionFrame(f);
    ShowInjectionStage(f);
}

void TMainFrm::InjectPicPaint(TObject*) {
    // While a run plays its next frame repaints both pictures.
    if (StopAnimation != False32) DrawInjectionFrame(InjectProgHsb->Position());
}

void TMainFrm::ShowInjectionStage(int Frame) {
    const char* caption;
    if (Frame == 0)
        caption = "";
    else if (Frame >= 1 && Frame < kMeltFront)
        caption = "Plastic granules are fed into the machine through a hopper";
    else if (Frame >= kMeltFront && Frame <= kFeedEnd)
        caption = "The piston is drawn back";
    else if (Frame >= kInjectStart && Frame <= kInjectEnd)
        caption = "The piston moves forward forcing molten plastic into the mould";
    else if (Frame > kInjectEnd && Frame < kOpenStart)
        caption = "The plastic cools and hardens in the mould";
    else if (Frame >= kOpenStart && Frame < kEjectStart)
        caption = "The mould is opened";
    else if (Frame >= kEjectStart && Frame <= kLastFrame)
        caption = "The moulding is ejected from the mould";
    else
        return;
    InjStatLabel->SetCaption(caption);
}

void TMainFrm::DrawInjectionFrame(int Frame) {
    if (Frame < 0 || Frame > kLastFrame) return;
    TBitmap frame(InjectPic->Width(), InjectPic->Height());
    TCanvas& c = *frame.Canvas();
    c.Font.Name = "arial";
    c.Font.SetSize(8);
    if (Frame < kMeltFront) {
        // The screw turns in place while the hopper feeds; its flights creep left a pixel a frame.
        const int r = -Frame % 15;
        DrawInjectionMachine(c, Frame);
        DrawInjectionRam(c, kRestX);
        DrawInjectionScrew(c, kRestX, r, Frame == 0 ? -kRestX : Frame);
        DrawInjectionCylinder(c, kRestX);
        DrawInjectionMotor(c, -r / 2);
    } else if (Frame <= kFeedEnd) {
        // The melt in front of the screw pushes it back a pixel every 15 frames while it turns.
        const int t = Frame - kMeltFront, s = t / 15 + kRestX, r = -t % 15;
        DrawInjectionMachine(c, kMeltFront);
        DrawInjectionRam(c, s);
        DrawInjectionScrew(c, s, r, kMeltFront);
        DrawInjectionCylinder(c, s);
        DrawInjectionMotor(c, -r / 2);
    } else {
        // The ram drives the screw forward a pixel a frame, then rests while the mould cools and opens.
        const int s = Frame <= kInjectEnd ? 437 - Frame : kRestX;
        DrawInjectionMachine(c, kMeltFront);
        DrawInjectionRam(c, s);
        DrawInjectionScrew(c, s, 0, kMeltFront);
        DrawInjectionCylinder(c, s);
        DrawInjectionMotor(c, 0);
        DrawNozzleSpurt(c);
    }
    InjectPic->Canvas()->Draw(0, 0, frame);
    // The close-up routines compose their picture off screen themselves.
    TCanvas& closeUp = *Nozzlepic->Canvas();
    if (Frame < kInjectStart)
        DrawNozzleView(closeUp, 41, 52, 0);
    else if (Frame <= kInjectEnd)
        DrawNozzleFill(closeUp, 2 * (Frame - kInjectStart));
    else if (Frame < kOpenStart)
        DrawNozzleFill(closeUp, 38);
    else if (Frame < kEjectStart)
        DrawNozzleView(closeUp, 522 - Frame, 52, -1);
    else
        DrawNozzleView(closeUp, 0, 575 - Frame, -1);
}
