#include "Startup.h"

#include "CompMold.h"
#include "Calender.h"
#include "BlowMold.h"
#include "Extrude.h"
#include "GlobDecs.h"
#include "Injection.h"
#include "Main.h"
#include "RotMould.h"
#include "Stripbend.h"
#include "TopicTest.h"
#include "puzzle.h"

void InitModules() {
    InitGlobDecs();
    InitPuzzle();
    // ThreeD

    // RotMould
    InitRotMould();

    InitExtrude();
    // Injection
    InitInjection();

    // BlowMold

    // VacForm

    // CompMold
    InitCompMold();

    // Stripbend
    InitStripbend();

    // Calender
    InitCalender();

    InitTopicTest();
    // The main window's module comes last.
    InitMain();
}

void DoneModules() {
    DoneMain();
    DoneTopicTest();
    // The drawing modules end in reverse order.
    // Calender
    DoneCalender();

    // Stripbend
    DoneStripbend();

    // CompMold
    DoneCompMold();

    // BlowMold
    DoneBlowMold();

    // RotMould
    DoneRotMould();

}
