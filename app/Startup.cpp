#include "Startup.h"

#include "GlobDecs.h"
#include "Main.h"
#include "TopicTest.h"
#include "puzzle.h"

void InitModules() {
    InitGlobDecs();
    InitPuzzle();
    InitTopicTest();
    // The main window's module comes last.
    InitMain();
}

void DoneModules() {
    DoneMain();
    DoneTopicTest();
}
