// For tests of the program's windows: what the program's start does before any window exists.
#pragma once

#include "Forms.h"
#include "HTMLViewer.h"
#include "Resources.h"

extern const TResourceTable ProgramResources;

inline void StartProgramForTests() {
    static bool started = false;
    if (started) return;
    started = true;
    RegisterResources(ProgramResources);
    RegisterViewerClasses();
    Application->SetTitle("Tarnwick");
}
