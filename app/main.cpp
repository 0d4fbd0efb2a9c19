// Program entry: the platform, the modules, the splash window, then the main window and its loop.
#include <QApplication>

#include "Forms.h"
#include "HTMLViewer.h"
#include "HelpViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"
#include "splash.h"

extern const TResourceTable ProgramResources;

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    InitForms();
    RegisterResources(ProgramResources);
    RegisterViewerClasses();
    Application->HelpHandler = HelpCommand;
    InitModules();

    Screen->SetCursor(crAppStart);
    SplashFrm = new TSplashFrm(Application);
    SplashFrm->Show();
    SplashFrm->Update();
    Application->SetTitle("Tarnwick");
    Application->CreateForm<TMainFrm>();
    int status = Application->Run();

    DoneModules();
    DoneHelp();
    DoneForms();
    return status;
}
