/*
 * Builds the main window from its layout resource and ties it to the application: start page,
 * collage, hints, idle work, resizing and the question before closing. InitMain has to run before
 * a window is made, and DoneMain after it is gone, because the window works on the globals they
 * set up and clear. The constructor hands the loader a table of handlers and a step that fills the
 * component pointers. FormCreate relies on those pointers to set captions, paths and pictures, and
 * FormShow then removes the splash window.
 */
#include "Main.h"

#include "About.h"
#include "BlowMold.h"
#include "HTMLViewer.h"
#include "splash.h"

// True from the start and set again when closing is confirmed, which tells a running animation to
// end.
int32_t StopAnimation = True32;
// Owned by this module: created in InitMain, deleted in DoneMain and null outside that span.
TStringList* PageHistory = nullptr;
int SavedScrollPos = 0;
// Both paths are empty until FormCreate derives them from the program's folder. They end in a
// slash, so file names are appended directly.
std::string DataDir;
std::string ImageDir;
std::array<int32_t, 9> ProcessDelay{};
int FrameStep = 1;
// In both stage variables -1 is no real frame and means that no caption has been set yet;
// FormCreate then asks for frame 0.
int LastStripStageFrame = -1;
int LastRotStageFrame = -1;
// Set by the constructor and cleared by the destructor of the same window.
TMainFrm* MainFrm = nullptr;

// Needs a DoneMain between two calls, since it creates a new PageHistory without deleting an
// earlier one. CurrentProcess is reset here because InitGlobDecs resets only TestOpen.
void InitMain() {
    CurrentProcess = pcNone;
    StopAnimation = True32;
    PageHistory = new TStringList();
    ProcessDelay.fill(0);
    // A second main window in the same run starts with its stage captions unset.
    LastRotStageFrame = -1;
    LastStripStageFrame = -1;
}

void DoneMain() {
    delete PageHistory;
    // With the pointer nulled, a second call deletes nothing.
    PageHistory = nullptr;
    DataDir.clear();
    ImageDir.clear();
}

TMainFrm::TMainFrm(TComponent* owner) : TForm(owner) {
    // Set before the layout is loaded, so code that runs during the load can already reach the
    // window through the global.
    MainFrm = this;
    // The last argument fills the component pointers by name; the handlers in the table use those
    // pointers and cannot work before it has run.
    FUnbound = LoadLayoutResource(this, "LAYOUT_MainFrm", Handlers(), [this] { BindComponents(); });
}

TMainFrm::~TMainFrm() {
    // The application outlives the window: take back the handlers it was given.
    if (Application) {
        // Both handlers are lambdas that captured this window, so a later hint or idle call would
        // otherwise run on a destroyed object.
        Application->OnHint = nullptr;
        Application->OnIdle = nullptr;
    }
    // A newer main window may have taken over the global; in that case it is left alone.
    if (MainFrm == this) MainFrm = nullptr;
}

// Pairs the handler names used by the layout with methods bound to this window. The text is what
// links the two, so an odd spelling such as SrtipHeatBtnClick has to stay in step with the layout,
// and a new handler named there needs an entry here.
THandlerTable TMainFrm::Handlers() {
    return {
        {"FormCreate", Bind(this, &TMainFrm::FormCreate)},
        {"FormShow", Bind(this, &TMainFrm::FormShow)},
        {"FormResize", Bind(this, &TMainFrm::FormResize)},
        {"FormCloseQuery", Bind(this, &TMainFrm::FormCloseQuery)},
        {"Exit1Click", Bind(this, &TMainFrm::Exit1Click)},
        {"Contents1Click", Bind(this, &TMainFrm::Contents1Click)},
        {"Search1Click", Bind(this, &TMainFrm::Search1Click)},
        {"About1Click", Bind(this, &TMainFrm::About1Click)},
        {"TabCtrlChange", Bind(this, &TMainFrm::TabCtrlChange)},
        {"TabCtrlMouseDown", Bind(this, &TMainFrm::TabCtrlMouseDown)},
        {"TabCtrlEnter", Bind(this, &TMainFrm::TabCtrlEnter)},
        {"ExtrudeExecute", Bind(this, &TMainFrm::ExtrudeExecute)},
        {"Topics1Click", Bind(this, &TMainFrm::Topics1Click)},
        {"TopicTabs1Click", Bind(this, &TMainFrm::TopicTabs1Click)},
        {"viewerHotSpotClick", Bind(this, &TMainFrm::viewerHotSpotClick)},
        {"FwdBtnClick", Bind(this, &TMainFrm::FwdBtnClick)},
        {"PlasBtnClick", Bind(this, &TMainFrm::PlasBtnClick)},
        {"N8point1Click", Bind(this, &TMainFrm::N8point1Click)},
        {"FontMenuPopup", Bind(this, &TMainFrm::FontMenuPopup)},
        {"SetViewerBackground", Bind(this, &TMainFrm::SetViewerBackground)},
        {"Textbackground1Click", Bind(this, &TMainFrm::Textbackground1Click)},
        {"Edit1Click", Bind(this, &TMainFrm::Edit1Click)},
        {"Copytext1Click", Bind(this, &TMainFrm::Copytext1Click)},
        {"Selectall1Click", Bind(this, &TMainFrm::Selectall1Click)},
        {"Find1Click", Bind(this, &TMainFrm::Find1Click)},
        {"FindDialogFind", Bind(this, &TMainFrm::FindDialogFind)},
        {"ViewerMouseUp", Bind(this, &TMainFrm::ViewerMouseUp)},
        {"ViewerRightClick", Bind(this, &TMainFrm::ViewerRightClick)},
        {"Copyimage1Click", Bind(this, &TMainFrm::Copyimage1Click)},
        {"TestBtnClick", Bind(this, &TMainFrm::TestBtnClick)},
        {"Extrusion2Click", Bind(this, &TMainFrm::Extrusion2Click)},
        {"GeneraltestClick", Bind(this, &TMainFrm::GeneraltestClick)},
        {"Opentest1Click", Bind(this, &TMainFrm::Opentest1Click)},
        {"puzzleExecute", Bind(this, &TMainFrm::puzzleExecute)},
        {"PicPuzzle1Click", Bind(this, &TMainFrm::PicPuzzle1Click)},
        {"SpeedHsbChange", Bind(this, &TMainFrm::SpeedHsbChange)},
        {"Framespeed1Click", Bind(this, &TMainFrm::Framespeed1Click)},
        {"FS1Click", Bind(this, &TMainFrm::FS1Click)},
        {"MainPCChange", Bind(this, &TMainFrm::MainPCChange)},
        {"FormDeactivate", Bind(this, &TMainFrm::FormDeactivate)},
        // Printing and copying
        {"PrintBtnClick", Bind(this, &TMainFrm::PrintBtnClick)},
        {"File1Click", Bind(this, &TMainFrm::File1Click)},
        {"PrintPopupPopup", Bind(this, &TMainFrm::PrintPopupPopup)},
        {"Printanimation1Click", Bind(this, &TMainFrm::Printanimation1Click)},
        {"Copyanimation1Click", Bind(this, &TMainFrm::Copyanimation1Click)},
        // Extrusion page
        {"ExStartBtnClick", Bind(this, &TMainFrm::ExStartBtnClick)},
        {"ExStopBtnClick", Bind(this, &TMainFrm::ExStopBtnClick)},
        {"ExResetBtnClick", Bind(this, &TMainFrm::ExResetBtnClick)},
        {"ExtrudeHsbChange", Bind(this, &TMainFrm::ExtrudeHsbChange)},
        {"ExPicPaint", Bind(this, &TMainFrm::ExPicPaint)},
        {"PipePicPaint", Bind(this, &TMainFrm::PipePicPaint)},
        // Injection moulding page
        {"ResetBtnClick", Bind(this, &TMainFrm::ResetBtnClick)},
        {"FeedBtnClick", Bind(this, &TMainFrm::FeedBtnClick)},
        {"InjectBtnClick", Bind(this, &TMainFrm::InjectBtnClick)},
        {"InjOpenMoldBtnClick", Bind(this, &TMainFrm::InjOpenMoldBtnClick)},
        {"AllBtnClick", Bind(this, &TMainFrm::AllBtnClick)},
        {"InjectStopBtnClick", Bind(this, &TMainFrm::InjectStopBtnClick)},
        {"InjectProgHsbChange", Bind(this, &TMainFrm::InjectProgHsbChange)},
        {"InjectPicPaint", Bind(this, &TMainFrm::InjectPicPaint)},

        // Blow moulding page
        {"BlowExBtn1Click", Bind(this, &TMainFrm::BlowExBtn1Click)},
        {"BlowExBtn2Click", Bind(this, &TMainFrm::BlowExBtn2Click)},
        {"BlowExBtn3Click", Bind(this, &TMainFrm::BlowExBtn3Click)},
        {"BlowExBtn4Click", Bind(this, &TMainFrm::BlowExBtn4Click)},
        {"BlowExBtnAllClick", Bind(this, &TMainFrm::BlowExBtnAllClick)},
        {"BlowStopBtnClick", Bind(this, &TMainFrm::BlowStopBtnClick)},
        {"BlowResetBtnClick", Bind(this, &TMainFrm::BlowResetBtnClick)},
        {"BlowHsbChange", Bind(this, &TMainFrm::BlowHsbChange)},
        {"BlowPicPaint", Bind(this, &TMainFrm::BlowPicPaint)},

        // Vacuum forming page
        {"VacResetBtnClick", Bind(this, &TMainFrm::VacResetBtnClick)},
        {"VacBlowInBtnClick", Bind(this, &TMainFrm::VacBlowInBtnClick)},
        {"VacLiftBtnClick", Bind(this, &TMainFrm::VacLiftBtnClick)},
        {"VacSuckBtnClick", Bind(this, &TMainFrm::VacSuckBtnClick)},
        {"VacLowerBtnClick", Bind(this, &TMainFrm::VacLowerBtnClick)},
        {"VacAllBtnClick", Bind(this, &TMainFrm::VacAllBtnClick)},
        {"VacStopBtnClick", Bind(this, &TMainFrm::VacStopBtnClick)},
        {"VacHsbChange", Bind(this, &TMainFrm::VacHsbChange)},
        {"VacpicPaint", Bind(this, &TMainFrm::VacpicPaint)},

        // Compression moulding page
        {"Compbtn1Click", Bind(this, &TMainFrm::Compbtn1Click)},
        {"Compbtn2Click", Bind(this, &TMainFrm::Compbtn2Click)},
        {"CompBtn3Click", Bind(this, &TMainFrm::CompBtn3Click)},
        {"CompBtn4Click", Bind(this, &TMainFrm::CompBtn4Click)},
        {"CompStopBtnClick", Bind(this, &TMainFrm::CompStopBtnClick)},
        {"CompResetBtnClick", Bind(this, &TMainFrm::CompResetBtnClick)},
        {"CompMoldHsbChange", Bind(this, &TMainFrm::CompMoldHsbChange)},
        {"CompPicPaint", Bind(this, &TMainFrm::CompPicPaint)},

        // Calendering page
        {"CalStartBtnClick", Bind(this, &TMainFrm::CalStartBtnClick)},
        {"CalStopBtnClick", Bind(this, &TMainFrm::CalStopBtnClick)},
        {"CalRestBtnClick", Bind(this, &TMainFrm::CalRestBtnClick)},
        {"CalenderHsbChange", Bind(this, &TMainFrm::CalenderHsbChange)},
        {"CalPicPaint", Bind(this, &TMainFrm::CalPicPaint)},
        {"KeyPicPaint", Bind(this, &TMainFrm::KeyPicPaint)},

        // Line bending page
        {"StripResetBtnClick", Bind(this, &TMainFrm::StripResetBtnClick)},
        {"StripMarkBtnClick", Bind(this, &TMainFrm::StripMarkBtnClick)},
        {"SrtipHeatBtnClick", Bind(this, &TMainFrm::SrtipHeatBtnClick)},
        {"StripbendBtnClick", Bind(this, &TMainFrm::StripbendBtnClick)},
        {"StripStartBtnClick", Bind(this, &TMainFrm::StripStartBtnClick)},
        {"StripStopBtnClick", Bind(this, &TMainFrm::StripStopBtnClick)},
        {"StripBendHsbChange", Bind(this, &TMainFrm::StripBendHsbChange)},
        {"StripPicPaint", Bind(this, &TMainFrm::StripPicPaint)},

        // Rotational moulding page
        {"RotHsbChange", Bind(this, &TMainFrm::RotHsbChange)},
        {"RotPicPaint", Bind(this, &TMainFrm::RotPicPaint)},
        {"RotSectPicPaint", Bind(this, &TMainFrm::RotSectPicPaint)},
        {"RotAllBtnClick", Bind(this, &TMainFrm::RotAllBtnClick)},
        {"RotResetBtnClick", Bind(this, &TMainFrm::RotResetBtnClick)},
        {"RotStopBtnClick", Bind(this, &TMainFrm::RotStopBtnClick)},
        {"RotStep1BtnClick", Bind(this, &TMainFrm::RotStep1BtnClick)},
        {"RotStep2BtnClick", Bind(this, &TMainFrm::RotStep2BtnClick)},
        {"RotStep3BtnClick", Bind(this, &TMainFrm::RotStep3BtnClick)},
        {"RotStep4BtnClick", Bind(this, &TMainFrm::RotStep4BtnClick)},

    };
}

// Looks up each component by its layout name and keeps a typed pointer to it, so the components
// must exist by now. Renaming one in the layout means changing its name here as well.
void TMainFrm::BindComponents() {
    TopToolBar = ComponentOf<TPanel>(this, "TopToolBar");
    SpeedPanel = ComponentOf<TPanel>(this, "SpeedPanel");
    SpeedHsb = ComponentOf<TTrackBar>(this, "SpeedHsb");
    TestBtn = ComponentOf<TSpeedButton>(this, "TestBtn");
    PuzzleBtn = ComponentOf<TSpeedButton>(this, "PuzzleBtn");
    PrintBtn = ComponentOf<TSpeedButton>(this, "PrintBtn");
    FwdBtn = ComponentOf<TSpeedButton>(this, "FwdBtn");
    BackBtn = ComponentOf<TSpeedButton>(this, "BackBtn");
    FontBtn = ComponentOf<TSpeedButton>(this, "FontBtn");
    CopyBtn = ComponentOf<TSpeedButton>(this, "CopyBtn");
    PlasBtn = ComponentOf<TSpeedButton>(this, "PlasBtn");
    TabCtrl = ComponentOf<TTabControl>(this, "TabCtrl");
    StatusBar = ComponentOf<TStatusBar>(this, "StatusBar");
    ScrollBox1 = ComponentOf<TScrollBox>(this, "ScrollBox1");
    MainPC = ComponentOf<TPageControl>(this, "MainPC");
    // The mixed case follows the component names. The position in this list becomes the index in
    // Tabs, so the order matters: Tabs[0] is the page FormCreate opens. The list must hold at
    // least as many names as Tabs has places.
    const char* tabs[] = {"Tab0", "Tab1", "Tab2", "tab3", "tab4", "tab5", "Tab6", "Tab7", "Tab8"};
    for (size_t i = 0; i < Tabs.size(); ++i) Tabs[i] = ComponentOf<TTabSheet>(this, tabs[i]);
    Shape2 = ComponentOf<TShape>(this, "Shape2");
    CollagePic = ComponentOf<TImage>(this, "CollagePic");
    Splitter1 = ComponentOf<TSplitter>(this, "Splitter1");
    Viewer = ComponentOf<THTMLViewer>(this, "Viewer");
    MainMenu1 = ComponentOf<TMainMenu>(this, "MainMenu1");
    File1 = ComponentOf<TMenuItem>(this, "File1");
    Opentest1 = ComponentOf<TMenuItem>(this, "Opentest1");
    Printtopic1 = ComponentOf<TMenuItem>(this, "Printtopic1");
    Printanimation1 = ComponentOf<TMenuItem>(this, "Printanimation1");
    Exit1 = ComponentOf<TMenuItem>(this, "Exit1");
    Edit1 = ComponentOf<TMenuItem>(this, "Edit1");
    Find1 = ComponentOf<TMenuItem>(this, "Find1");
    Copytext1 = ComponentOf<TMenuItem>(this, "Copytext1");
    Selectall1 = ComponentOf<TMenuItem>(this, "Selectall1");
    Copyanimation1 = ComponentOf<TMenuItem>(this, "Copyanimation1");
    Topics1 = ComponentOf<TMenuItem>(this, "Topics1");
    WhiteBgn1 = ComponentOf<TMenuItem>(this, "WhiteBgn1");
    YellowBgn1 = ComponentOf<TMenuItem>(this, "YellowBgn1");
    BlueBgn1 = ComponentOf<TMenuItem>(this, "BlueBgn1");
    BrownBgn1 = ComponentOf<TMenuItem>(this, "BrownBgn1");
    View1 = ComponentOf<TMenuItem>(this, "View1");
    TopicTabs1 = ComponentOf<TMenuItem>(this, "TopicTabs1");
    Textbackground1 = ComponentOf<TMenuItem>(this, "Textbackground1");
    FrameSpeed1 = ComponentOf<TMenuItem>(this, "FrameSpeed1");
    Puzzles1 = ComponentOf<TMenuItem>(this, "Puzzles1");
    Tests1 = ComponentOf<TMenuItem>(this, "Tests1");
    Help1 = ComponentOf<TMenuItem>(this, "Help1");
    Contents1 = ComponentOf<TMenuItem>(this, "Contents1");
    Search1 = ComponentOf<TMenuItem>(this, "Search1");
    About1 = ComponentOf<TMenuItem>(this, "About1");
    FontMenu = ComponentOf<TPopupMenu>(this, "FontMenu");
    PrintPopup = ComponentOf<TPopupMenu>(this, "PrintPopup");
    PopupMenu = ComponentOf<TPopupMenu>(this, "PopupMenu");
    Copyimage1 = ComponentOf<TMenuItem>(this, "Copyimage1");
    ActionList1 = ComponentOf<TActionList>(this, "ActionList1");
    puzzle = ComponentOf<TAction>(this, "puzzle");
    PrintDlg = ComponentOf<TPrintDialog>(this, "PrintDlg");
    FindDialog = ComponentOf<TFindDialog>(this, "FindDialog");
    OpenDlg = ComponentOf<TOpenDialog>(this, "OpenDlg");
    // Printing and the process pages bind their own components in the same step, so they are ready
    // when FormCreate sets the stage captions.
    BindPrinting();
    BindExtrudePage();
    // The other process pages, in page order.
    BindCompPage();
    BindCalenderPage();
    BindVacPage();
    BindBlowPage();
    BindRotPage();
    BindInjectionPage();
    BindStripPage();

}

void TMainFrm::CreateParams(TCreateParams& params) {
    // The inherited call fills the structure first; adding the sunken edge with an OR afterwards
    // keeps the styles it chose.
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Order matters here: the stage captions need the bound components, the pictures need the paths,
// and the error of a missing start page is held back to the very end.
void TMainFrm::FormCreate(TObject*) {
    // An 8-point window font at any screen resolution.
    Font.Height = -MulDiv(8, Screen->PixelsPerInch(), 72);
    // Font.Height was written directly, so the change has to be announced. At 96 pixels per inch
    // MulDiv gives 8 * 96 / 72 = 10.67, rounded to 11, and the height becomes -11; the minus sign
    // asks for the character height without the leading above it.
    FontChanged();
    // The work area leaves out the taskbar, so the window fills the screen without covering it.
    TRect work = Screen->WorkAreaRect();
    SetBounds(work.Left, work.Top, work.Width(), work.Height());
    // The blow-moulding shapes, then every stage caption cleared (frame 0), in this order:
    // blow-moulding shapes
    InitBlowMouldShapes();

    // rotational moulding caption
    ShowRotStage(0);

    // line bending caption
    ShowStripStage(0);

    // compression moulding caption
    ShowCompStage(0);

    // injection moulding caption
    ShowInjectionStage(0);

    // blow moulding caption
    ShowBlowStage(0);

    // ExtractFilePath keeps the final separator, so a program in /opt/demo/ gets /opt/demo/data/
    // and /opt/demo/data/images/. Both must be set before LoadPaletteAndCollage, which reads
    // ImageDir.
    std::string folder = ExtractFilePath(Application->ExeName());
    DataDir = folder + "data/";
    ImageDir = DataDir + "images/";
    LoadPaletteAndCollage();
    // A missing start page is reported once the window is complete, so help, hints and the
    // collage page still work without it.
    std::exception_ptr startPage;
    try {
        Viewer->LoadFromFile(DataDir + "splash.htm");
    } catch (...) {
        // Keeps the exception with its type and message, whatever it was, so it can be thrown
        // again unchanged below.
        startPage = std::current_exception();
    }
    Application->HelpFile = folder + "vosk2.hlp";
    MainPC->SetActivePage(Tabs[0]);
    // The application calls these two for as long as they are set, and they hold a plain pointer
    // to this window; the destructor takes them back.
    Application->OnHint = [this](TObject* s) { ApplicationHint(s); };
    Application->OnIdle = [this](TObject* s, bool& done) { ApplicationIdle(s, done); };
    // Leaves FormCreate with the stored error, so nothing that has to happen may be placed after
    // this line.
    if (startPage) std::rethrow_exception(startPage);
}

// Gives the viewer and the collage the same palette, so that both are drawn with one set of
// colours on a 256-colour display.
void TMainFrm::LoadPaletteAndCollage() {
    TBitmap palette;
    // Stands outside the try block: a missing palette resource is passed on to the caller, unlike
    // a missing collage.
    palette.LoadFromResourceName("PAL256");
    Viewer->SetPagePalette(palette.Palette);
    Viewer->SetDithering(false);
    // Without its picture the collage page shows its white background: no message.
    try {
        CollagePic->Picture()->LoadFromFile(ImageDir + "collage.bmp");
        // Bitmap() is checked for null before the palette is set on it.
        if (TBitmap* b = CollagePic->Picture()->Bitmap()) b->Palette = palette.Palette;
    } catch (const std::exception&) {
    }
    // Runs after success and failure alike. The picture and its palette were changed behind the
    // control's back, so it has to be told.
    CollagePic->PictureChanged();
}

void TMainFrm::FormShow(TObject*) {
    // Centres the collage by halving the space left over: a box 800 wide and a picture 600 wide
    // give a left edge of 100. A picture larger than the box gets a negative edge and is cut off
    // equally on both sides.
    CollagePic->SetBounds((ScrollBox1->Width() - CollagePic->Width()) / 2,
                          (ScrollBox1->Height() - CollagePic->Height()) / 2, CollagePic->Width(),
                          CollagePic->Height());
    SetActiveControl(Viewer);
    // The splash window stays until the main window is being shown; the pointer is nulled so that
    // nothing uses the freed form.
    Free(SplashFrm);
    SplashFrm = nullptr;
    Screen->SetCursor(crDefault);
}

void TMainFrm::FormResize(TObject*) {
    // Below 350 pixels the box scrolls over a page control of 350.
    if (ScrollBox1->ClientHeight() >= 350) {
        // From 350 pixels upwards, 350 included, the page control simply follows the size of the
        // box.
        MainPC->SetAlign(alClient);
    } else {
        // The alignment has to go first, since under alClient the box would dictate the height and
        // undo the 350. With a client height of 300, the remaining 50 pixels are reached by
        // scrolling.
        MainPC->SetAlign(alNone);
        MainPC->SetHeight(350);
    }
}

// Called through Application->OnHint, so hints from other windows, such as the test window, appear
// in this status bar too.
void TMainFrm::ApplicationHint(TObject*) { StatusBar->SetSimpleText(Application->Hint()); }

// Only Yes lets the window close; any other result of the dialog keeps it open.
void TMainFrm::FormCloseQuery(TObject*, bool& CanClose) {
    if (MessageDlg("Exit program", mtConfirmation, Buttons({mbYes, mbCancel}), 0) == mrYes) {
        // Set only after Yes, so a cancelled exit does not interrupt an animation.
        StopAnimation = True32;
        CanClose = true;
    } else {
        CanClose = false;
    }
}

// Close asks FormCloseQuery first, so leaving by the menu brings up the same question as closing
// the window.
void TMainFrm::Exit1Click(TObject*) { Close(); }

// Opens the help file that FormCreate named, at its contents.
void TMainFrm::Contents1Click(TObject*) { Application->HelpCommand(HELP_FINDER, 0); }

void TMainFrm::Search1Click(TObject*) { Application->HelpCommand(HELP_PARTIALKEY, 0); }

void TMainFrm::About1Click(TObject*) {
    // Created without an owner, so TOwned alone frees the box, also when ShowModal ends with an
    // exception.
    TOwned<TAboutFrm> about(new TAboutFrm(nullptr));
    about->ShowModal();
}
