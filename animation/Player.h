// The frame loop that every process page plays its frames with.
#pragma once

#include <cstdint>
#include <optional>

#include "GlobDecs.h"

class TScrollBar;

// Plays First..Last on Bar, whose OnChange draws each frame: after every frame a busy wait of
// ProcessDelay[Slot] and one pass of the message queue, so any command (another run, a stop) runs
// in between. A run that was not stopped ends on Final. StopAnimation is False while it plays.
// With NoFinalPosition a run stays on the last frame it set.
void PlayFrames(TScrollBar* Bar, int First, int Last, std::optional<int> Final, TProcess Slot);
inline constexpr std::nullopt_t NoFinalPosition = std::nullopt;
// A page's start button: from the frame on view to the bar's last, from 0 when already there.
void StartFrames(TScrollBar* Bar, TProcess Slot);
// A page's reset button: ends any run and shows frame 0.
void ResetFrames(TScrollBar* Bar);
// Delay + 1 rounds of an empty counting loop; none when Delay is negative.
void FrameDelay(int32_t Delay);
