// The extrusion page of the main window: a screw extruder making a pipe, frames 0..1413.
#include "Extrude.h"
#include "Main.h"
#include "Player.h"

namespace {

// Frames 180..214 push the melt through the die; from 215 the pipe grows, restarting every 150.
constexpr int kDieFilling = 180;
constexpr int kDieFull = 215;
constexpr int kPipeStart = 214;
constexpr int kPipeCycle = 150;

}  // namespace

void TMainFrm::BindExtrudePage() {
    ExResetBtn = ComponentOf<TSpeedButton>(this, "ExResetBtn");
    ExStartBtn = ComponentOf<TSpeedButton>(this, "ExStartBtn");
    ExStopBtn = ComponentOf<TSpeedButton>(this, "ExStopBtn");
    ExtrudePnl = ComponentOf<TPanel>(this, "ExtrudePnl");
    ExPic = ComponentOf<TPaintBox>(this, "ExPic");
    PipePic = ComponentOf<TPaintBox>(this, "PipePic");
    Image1 = ComponentOf<TImage>(this, "Image1");
    Image2 = ComponentOf<TImage>(this, "Image2");
    Image4 = ComponentOf<TImage>(this, "Image4");
    Label11 = ComponentOf<TLabel>(this, "Label11");
    Label18 = ComponentOf<TLabel>(this, "Label18");
    ExtrudeHsb = ComponentOf<TScrollBar>(this, "ExtrudeHsb");
}

void TMainFrm::ExStartBtnClick(TObject*) { StartFrames(ExtrudeHsb, pcExtrude); }

void TMainFrm::ExStopBtnClick(TObject*) { StopAnimation = True32; }

void TMainFrm::ExResetBtnClick(TObject*) { ResetFrames(ExtrudeHsb); }

void TMainFrm::ExtrudeHsbChange(TObject*) { DrawExtrudeFrame(); }

void TMainFrm::ExPicPaint(TObject*) {
    // While a run plays its next frame repaints the machine.
    if (StopAnimation != False32) DrawExtrudeFrame();
}

void TMainFrm::PipePicPaint(TObject*) {
    int f = ExtrudeHsb->Position();
    DrawExtrudedPipe(f >= kPipeStart ? (f - kPipeStart) % kPipeCycle : 0);
}

void TMainFrm::DrawExtrudeFrame() {
    TBitmap frame(260, 140);
    TCanvas& c = *frame.Canvas();
    const int f = ExtrudeHsb->Position(), q = f / 20;
    DrawHopper(c, q % 76, q % 6);
    DrawExtruderBody(c);
    if (f < kDieFull) {
        DrawDie(c, clWhite);
        if (f >= kDieFilling) DrawExtrudate(c, f - 179);
    } else {
        DrawDie(c, clBlue);
    }
    DrawExtruderBarrel(c, 36, 78, f % 21, f);
    DrawExtruderDrive(c, f % 3);
    DrawExtrudedPipe(f < kDieFull ? 0 : (f - kPipeStart) % kPipeCycle);
    ExPic->Canvas()->Draw(0, 0, frame);
}

void TMainFrm::DrawExtrudedPipe(int Length) {
    TBitmap pipe(120, 30);
    TCanvas& c = *pipe.Canvas();
    c.Brush.SetColor(clBlue);
    c.Pen.Color = clBlack;
    // The pipe's two walls in section; the box is two columns narrower than the strip.
    c.Rectangle(120 - Length, 0, 120, 4);
    c.Rectangle(120 - Length, 25, 120, 29);
    PipePic->Canvas()->Draw(0, 0, pipe);
}
