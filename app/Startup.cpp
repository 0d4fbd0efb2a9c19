#include "Startup.h"

#include "CompMold.h"
#include "Extrude.h"
#include "GlobDecs.h"
#include "Main.h"
#include "Stripbend.h"
#include "TopicTest.h"
#include "puzzle.h"

void InitModules() {
    InitGlobDecs();
    InitPuzzle();
    // ThreeD

    // RotMould

    InitExtrude();
    // Injection

    // BlowMold

    // VacForm

    // CompMold
    InitCompMold();

    // Stripbend
    InitStripbend();

    // Calender

    InitTopicTest();
    // The main window's module comes last.
    InitMain();
}

void DoneModules() {
    DoneMain();
    DoneTopicTest();
    // The drawing modules end in reverse order.
    // Calender

    // Stripbend
    DoneStripbend();

    // CompMold
    DoneCompMold();

    // BlowMold

    // RotMould

}
