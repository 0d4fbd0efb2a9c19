#include "Startup.h"

#include "GlobDecs.h"
#include "Main.h"

void InitModules() {
    InitGlobDecs();
    // The main window's module comes last.
    InitMain();
}

void DoneModules() { DoneMain(); }
