#include "Startup.h"

#include "Extrude.h"
#include "GlobDecs.h"
#include "Main.h"
#include "TopicTest.h"

void InitModules() {
    InitGlobDecs();
    InitExtrude();
    InitTopicTest();
    // The main window's module comes last.
    InitMain();
}

void DoneModules() {
    DoneMain();
    DoneTopicTest();
}
