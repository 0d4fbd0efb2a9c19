/*
 * Defines the shared globals and marks the test window closed at start-up.
 */
#include "GlobDecs.h"

TProcess CurrentProcess = pcNone;
TProcess PuzzleNo = pcNone;
int32_t TestOpen = False32;

void InitGlobDecs() { TestOpen = False32; }
