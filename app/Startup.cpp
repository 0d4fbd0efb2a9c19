#include "Startup.h"

#include "Extrude.h"
#include "GlobDecs.h"
#include "Main.h"
#include "TopicTest.h"
#include "puzzle.h"

void InitModules() {
    InitGlobDecs();
    InitPuzzle();
    InitExtrude();
    InitTopicTest();
    // The main window's module comes last.
    InitMain();
}

void DoneModules() {
    DoneMain();
    DoneTopicTest();
}
