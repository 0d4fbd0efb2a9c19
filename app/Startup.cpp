#include "Startup.h"

#include "Extrude.h"
#include "GlobDecs.h"
#include "Injection.h"
#include "Main.h"
#include "TopicTest.h"
#include "puzzle.h"

void InitModules() {
    InitGlobDecs();
    InitPuzzle();
    // ThreeD

    // RotMould

    InitExtrude();
    // Injection
    InitInjection();

    // BlowMold

    // VacForm

    // CompMold

    // Stripbend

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

    // CompMold

    // BlowMold

    // RotMould

}
