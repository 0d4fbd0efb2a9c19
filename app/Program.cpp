/*
 * Registers the resources and viewer classes, starts the modules, shows a splash form, then
 * creates the main form, runs the message loop and ends the modules once that loop returns.
 */
#include "Program.h"

#include "Forms.h"
#include "HTMLViewer.h"
#include "HelpViewer.h"
#include "Main.h"
#include "Resources.h"
#include "Startup.h"
#include "splash.h"

extern const TResourceTable ProgramResources;

namespace {

int RunOnPlatform(const std::function<void(TForm*)>& created) {
    RegisterResources(ProgramResources);
    RegisterViewerClasses();
    Application->HelpHandler = HelpCommand;
    InitModules();

    Screen->SetCursor(crAppStart);
    SplashFrm = new TSplashFrm(Application);
    SplashFrm->Show();
    // Paints the splash at once; the message loop that would otherwise paint it starts only at
    // Run.
    SplashFrm->Update();
    Application->SetTitle("Tarnwick");
    TMainFrm* main = Application->CreateForm<TMainFrm>();
    if (created) created(main);
    int status = Application->Run();

    DoneModules();
    DoneHelp();
    return status;
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void(TForm*)>& created) {
    return RunPlatform(argc, argv, [&] { return RunOnPlatform(created); });
}
