// The frame loop that every process page plays its frames with.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "GlobDecs.h"

class TScrollBar;

// Plays First..Last on Bar, whose OnChange draws each frame: after every frame a wait of
// ProcessDelay[Slot] and one pass of the message queue, so any command (another run, a stop) runs
// in between. No frame goes to the screen sooner than one refresh after the one before it. A run
// that was not stopped ends on Final. StopAnimation is False while it plays.
// With NoFinalPosition a run stays on the last frame it set.
void PlayFrames(TScrollBar* Bar, int First, int Last, std::optional<int> Final, TProcess Slot);
inline constexpr std::nullopt_t NoFinalPosition = std::nullopt;
// A page's start button: from the frame on view to the bar's last, from 0 when already there.
void StartFrames(TScrollBar* Bar, TProcess Slot);
// A page's reset button: ends any run and shows frame 0.
void ResetFrames(TScrollBar* Bar);
// The wait after a frame: Delay + 1 rounds of 10 ns; none when Delay is negative.
std::chrono::nanoseconds FrameWait(int32_t Delay);
