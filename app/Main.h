// The main window: toolbar, topic tabs, the process pages on the left, the topic page viewer on the right.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonDialogs.h"
#include "Forms.h"
#include "GlobDecs.h"
#include "Layout.h"
#include "Menus.h"
#include "StdCtrls.h"

// The forward declarations suffice because these types appear below only as pointers and
// references. Code that uses the viewer's members has to include HTMLViewer.h itself, as the tests
// do.
class THTMLViewer;
class THtmlImage;
struct THtmlRightClickParams;

// Globals of the main window's module.
extern int32_t StopAnimation;
// PlaceEntry builds the history's strings from file, bar and scroll position, so a change to that
// format must also reach the code that takes entries apart.
extern TStringList* PageHistory;
extern int SavedScrollPos;
// The tests move ExeName to another folder after the modules have started, and the window then
// looks for data/splash.htm beside it. The data folder therefore has to be worked out no earlier
// than the window's creation.
extern std::string DataDir;
extern std::string ImageDir;
// Nine slots for eight processes let the process number serve directly as the index, leaving slot
// 0 over. std::array does no range check in operator[], so a number outside 0..8 must be kept out
// by the caller.
extern std::array<int32_t, 9> ProcessDelay;  // indexed by TProcess 1..8
extern int FrameStep;
extern int LastStripStageFrame;
extern int LastRotStageFrame;

class TMainFrm;
// The test fixture sets this back to null after it frees the window, so code that can run around
// start-up or shutdown has to allow for null.
extern TMainFrm* MainFrm;

// One class holds the handlers and components of the whole window, while the method bodies are
// spread over Main, Printing and one source file per process page. Each of those parts has its own
// block below, with its handlers, its Bind method and its fields together. Handlers are found by
// the text names used in the layout, so renaming one means changing the layout and the handler
// table with it.
class TMainFrm : public TForm {
public:
    // Creation alone does the start-up loading, before Show: the collage, the start page and the
    // choice of Tabs[0]. A lost start page raises a message, but the later steps still run, so the
    // help file is set and the window stays usable.
    explicit TMainFrm(TComponent* owner);
    ~TMainFrm() override;

    void CreateParams(TCreateParams& params) override;

    // The layout's handlers that are not bound yet (their features come later).
    const std::vector<TUnboundHandler>& UnboundHandlers() const { return FUnbound; }

    void FormCreate(TObject* Sender);
    // A missing collage.bmp leaves CollagePic empty without a message, unlike a missing start
    // page, which is reported. When the picture does load, it carries a palette of 256 entries.
    void LoadPaletteAndCollage();
    void FormShow(TObject* Sender);
    // After a resize, MainPC fills ScrollBox1 only while the box's client height is at least 350.
    // At 349 it drops to alNone with a height of 350 and the box shows a scroll bar; at 350 it is
    // alClient again with no bar, and at 500 it is 500 high.
    void FormResize(TObject* Sender);
    // A control without a hint of its own shows that of its nearest parent in the status bar.
    // Where there is no text to show, the bar must be emptied, or the last control's hint would
    // stay behind.
    void ApplicationHint(TObject* Sender);
    // The user is asked with Yes and Cancel. Cancel must leave StopAnimation as it was so that a
    // running frame loop goes on; Yes must set it to True32 so that the loop ends along with the
    // window.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Exit1Click(TObject* Sender);
    void Contents1Click(TObject* Sender);
    void Search1Click(TObject* Sender);
    void About1Click(TObject* Sender);

    // Topics, pages and the page history.
    void SelectTopic(int Index);
    void LoadTopicPage(int Index);
    // Tab indexes start at 0 and process numbers at 1, so tab 0 puts CurrentProcess at 1 and tab 2
    // puts it at 3. At start tab 0 looks selected while CurrentProcess is still pcNone, so the tab
    // index alone cannot tell whether a topic is on view.
    void TabCtrlChange(TObject* Sender);
    // Tab 0 is already the selected one at start, so clicking it changes no index, yet that click
    // has to open the first topic. Keep this case in mind when changing either tab handler.
    void TabCtrlMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TabCtrlEnter(TObject* Sender);
    void ExtrudeExecute(TObject* Sender);
    void Topics1Click(TObject* Sender);
    void TopicTabs1Click(TObject* Sender);
    // SRC is the link's target as written in the page. One that begins with a dollar sign, such as
    // $extruder_big.bmp, opens that picture in the modal full size view.
    void viewerHotSpotClick(TObject* Sender, const std::string& SRC, bool& Handled);
    // This class declares no separate click handler for BackBtn, so look at how both buttons are
    // bound before changing this one with only FwdBtn in mind.
    void FwdBtnClick(TObject* Sender);
    void PlasBtnClick(TObject* Sender);
    void ApplicationIdle(TObject* Sender, bool& Done);

    // Viewer commands.
    void N8point1Click(TObject* Sender);
    void FontMenuPopup(TObject* Sender);
    void SetViewerBackground(TObject* Sender);
    void Textbackground1Click(TObject* Sender);
    void Edit1Click(TObject* Sender);
    void Copytext1Click(TObject* Sender);
    void Selectall1Click(TObject* Sender);
    void Find1Click(TObject* Sender);
    void FindDialogFind(TObject* Sender);
    void ViewerMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The image under the click is kept in FClickedImage so that the later menu command,
    // Copyimage1Click, still knows which one was meant.
    void ViewerRightClick(TObject* Sender, const THtmlRightClickParams& Parameters);
    void Copyimage1Click(TObject* Sender);

    // Test and puzzle launchers.
    void TestBtnClick(TObject* Sender);
    void Extrusion2Click(TObject* Sender);
    void GeneraltestClick(TObject* Sender);
    void Opentest1Click(TObject* Sender);
    // Opens the picture puzzle as a modal window, so the call returns only after the user has
    // closed it.
    void puzzleExecute(TObject* Sender);
    void PicPuzzle1Click(TObject* Sender);

    // The animation player.
    void ShowProcessSpeed(TProcess Process);
    void SpeedHsbChange(TObject* Sender);
    void Framespeed1Click(TObject* Sender);
    void FS1Click(TObject* Sender);
    void MainPCChange(TObject* Sender);
    void FormDeactivate(TObject* Sender);

    // Printing and copying (app/Printing.cpp) -----------------------------------------------------
    void PrintBtnClick(TObject* Sender);
    void File1Click(TObject* Sender);
    void PrintPopupPopup(TObject* Sender);
    void Printanimation1Click(TObject* Sender);
    void Copyanimation1Click(TObject* Sender);
    void PrintScreenArea(const TRect& R, int Copies);
    TRect CalcPrintRect(const TRect& Source);
    void PrintBitmap(const TBitmap& Bitmap, const TRect& R, int Copies);
    std::string GetProcessTitle();
    // The picture panel of the process on view repainted; its bounds on the screen less its border.
    TRect AnimationScreenRect();
    // The screen's R with the PAL256 palette and a black frame, whose right and bottom lines lie one
    // pixel inside.
    void CaptureScreenArea(const TRect& R, TBitmap& Capture);
    // The fields of this part and of the process pages start as null and get their components in
    // the part's own Bind method. A handler that could run before that has to check for null.
    void BindPrinting();
    TMenuItem* printtopic2 = nullptr;
    TMenuItem* printanimation2 = nullptr;
    // End of printing and copying -----------------------------------------------------------------

    // Layout components.
    TPanel* TopToolBar;
    // Unlike the page fields further down, the plain pointers from TopToolBar to OpenDlg have no
    // initial value. Each must be assigned before anything reads it, since even a test for null
    // would read an indeterminate value.
    TPanel* SpeedPanel;
    TTrackBar* SpeedHsb;
    TSpeedButton* TestBtn;
    TSpeedButton* PuzzleBtn;
    TSpeedButton* PrintBtn;
    TSpeedButton* FwdBtn;
    TSpeedButton* BackBtn;
    TSpeedButton* FontBtn;
    TSpeedButton* CopyBtn;
    TSpeedButton* PlasBtn;
    TTabControl* TabCtrl;
    TStatusBar* StatusBar;
    TScrollBox* ScrollBox1;
    TPageControl* MainPC;
    // Tabs[0] is the sheet with the collage, on view while CurrentProcess is pcNone. Tabs[2] to
    // Tabs[8] start disabled.
    std::array<TTabSheet*, 9> Tabs{};  // Tab0 .. Tab8
    TShape* Shape2;
    // Centred in ScrollBox1 with integer halves: a box 801 wide and a picture 500 wide give a left
    // edge of 301 / 2 = 150.
    TImage* CollagePic;
    TSplitter* Splitter1;
    THTMLViewer* Viewer;
    TMainMenu* MainMenu1;
    // Opentest1 starts disabled although its menu File1 is enabled.
    TMenuItem *File1, *Opentest1, *Printtopic1, *Printanimation1, *Exit1;
    TMenuItem *Edit1, *Find1, *Copytext1, *Selectall1, *Copyanimation1;
    TMenuItem* Topics1;
    TMenuItem *WhiteBgn1, *YellowBgn1, *BlueBgn1, *BrownBgn1;
    // View1 and FrameSpeed1 are disabled as long as no topic has been chosen after start.
    TMenuItem *View1, *TopicTabs1, *Textbackground1;
    TMenuItem* FrameSpeed1;
    TMenuItem* Puzzles1;
    TMenuItem* Tests1;
    TMenuItem *Help1, *Contents1, *Search1, *About1;
    TPopupMenu* FontMenu;
    TPopupMenu* PrintPopup;
    TPopupMenu* PopupMenu;
    TMenuItem* Copyimage1;
    TActionList* ActionList1;
    TAction* puzzle;
    TPrintDialog* PrintDlg;
    TFindDialog* FindDialog;
    TOpenDialog* OpenDlg;

    // Extrusion page (animation/ExtrudePage.cpp) ----------------------------------------------
    void ExStartBtnClick(TObject* Sender);
    void ExStopBtnClick(TObject* Sender);
    void ExResetBtnClick(TObject* Sender);
    void ExtrudeHsbChange(TObject* Sender);
    // A TPaintBox keeps no picture of its own, so the paint handler must be able to redraw the
    // current frame at any moment. Anything drawn outside it is lost at the next repaint.
    void ExPicPaint(TObject* Sender);
    void PipePicPaint(TObject* Sender);
    // No frame number is passed, unlike in the injection, blow and vacuum drawing methods, so the
    // frame to draw has to come from state set beforehand.
    void DrawExtrudeFrame();
    void DrawExtrudedPipe(int Length);
    void BindExtrudePage();
    TSpeedButton* ExResetBtn = nullptr;
    TSpeedButton* ExStartBtn = nullptr;
    TSpeedButton* ExStopBtn = nullptr;
    TPanel* ExtrudePnl = nullptr;
    TPaintBox* ExPic = nullptr;
    TPaintBox* PipePic = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image4 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label18 = nullptr;
    TScrollBar* ExtrudeHsb = nullptr;
    // End of the extrusion page ---------------------------------------------------------------

    // Injection moulding page (animation/InjectionPage.cpp) ---------------------------------------------
    void ResetBtnClick(TObject* Sender);
    void FeedBtnClick(TObject* Sender);
    void InjectBtnClick(TObject* Sender);
    void InjOpenMoldBtnClick(TObject* Sender);
    void AllBtnClick(TObject* Sender);
    void InjectStopBtnClick(TObject* Sender);
    void InjectProgHsbChange(TObject* Sender);
    void InjectPicPaint(TObject* Sender);
    // Frames run from 0 to 545, which makes 546 of them; DrawInjectionFrame draws nothing for a
    // number outside that range.
    void ShowInjectionStage(int Frame);
    // Draws the machine on InjectPic and the mould close-up on Nozzlepic; nothing outside 0..545.
    void DrawInjectionFrame(int Frame);
    void BindInjectionPage();
    TPanel* InjectPnl = nullptr;
    TPaintBox* InjectPic = nullptr;
    TPaintBox* Nozzlepic = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* InjStatLabel = nullptr;
    TScrollBar* InjectProgHsb = nullptr;
    TSpeedButton* ResetBtn = nullptr;
    TSpeedButton* FeedBtn = nullptr;
    // The About window has a SpeedButton1 as well. Components are looked up within their own form,
    // so the two names do not clash.
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* InjOpenMoldBtn = nullptr;
    TSpeedButton* AllBtn = nullptr;
    TSpeedButton* InjectStopBtn = nullptr;
    // End of the injection moulding page

    // Blow moulding page (animation/BlowPage.cpp) ---------------------------------------------
    void BlowExBtn1Click(TObject* Sender);
    void BlowExBtn2Click(TObject* Sender);
    void BlowExBtn3Click(TObject* Sender);
    void BlowExBtn4Click(TObject* Sender);
    void BlowExBtnAllClick(TObject* Sender);
    void BlowStopBtnClick(TObject* Sender);
    void BlowResetBtnClick(TObject* Sender);
    void BlowHsbChange(TObject* Sender);
    void BlowPicPaint(TObject* Sender);
    void ShowBlowStage(int Frame);
    void DrawBlowMoldFrame(int Frame);
    void BindBlowPage();
    TPanel* BlowPnl = nullptr;
    TPaintBox* BlowPic = nullptr;
    TImage* BlowImage = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* BlowStatLabel = nullptr;
    TScrollBar* BlowHsb = nullptr;
    TSpeedButton* BlowResetBtn = nullptr;
    TSpeedButton* BlowExBtn1 = nullptr;
    TSpeedButton* BlowExBtn2 = nullptr;
    TSpeedButton* BlowExBtn3 = nullptr;
    TSpeedButton* BlowExBtn4 = nullptr;
    TSpeedButton* BlowExBtnAll = nullptr;
    TSpeedButton* BlowStopBtn = nullptr;
    // End of the blow moulding page

    // Vacuum forming page (animation/VacPage.cpp) ---------------------------------------------
    void VacResetBtnClick(TObject* Sender);
    void VacBlowInBtnClick(TObject* Sender);
    void VacLiftBtnClick(TObject* Sender);
    void VacSuckBtnClick(TObject* Sender);
    void VacLowerBtnClick(TObject* Sender);
    void VacAllBtnClick(TObject* Sender);
    void VacStopBtnClick(TObject* Sender);
    void VacHsbChange(TObject* Sender);
    void VacpicPaint(TObject* Sender);
    // The argument is named Stage here and Frame in the matching methods of the other pages, so
    // check which number is meant before copying a call from one of them.
    void ShowVacStage(int Stage);
    void DrawVacFormFrame(int Frame);
    void BindVacPage();
    TPanel* VacPnl = nullptr;
    TPaintBox* VacPic = nullptr;
    TLabel* VacStatLabel = nullptr;
    TScrollBar* VacHsb = nullptr;
    TSpeedButton* VacResetBtn = nullptr;
    TSpeedButton* VacBlowInBtn = nullptr;
    TSpeedButton* VacLiftBtn = nullptr;
    TSpeedButton* VacSuckBtn = nullptr;
    TSpeedButton* VacLowerBtn = nullptr;
    TSpeedButton* VacAllBtn = nullptr;
    TSpeedButton* VacStopBtn = nullptr;
    // End of the vacuum forming page

    // Compression moulding page (animation/CompPage.cpp) ---------------------------------------------
    void ShowCompStage(int Frame);
    void Compbtn1Click(TObject* Sender);
    void Compbtn2Click(TObject* Sender);
    void CompBtn3Click(TObject* Sender);
    void CompBtn4Click(TObject* Sender);
    void CompStopBtnClick(TObject* Sender);
    void CompResetBtnClick(TObject* Sender);
    void CompMoldHsbChange(TObject* Sender);
    void CompPicPaint(TObject* Sender);
    void BindCompPage();
    TPanel* CompPnl = nullptr;  // captured by print and copy animation
    TPaintBox* CompPic = nullptr;
    TShape* Shape1 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label14 = nullptr;
    TLabel* Label15 = nullptr;
    TLabel* Label16 = nullptr;
    TLabel* StatLabel = nullptr;
    TScrollBar* CompMoldHsb = nullptr;
    TSpeedButton* CompResetBtn = nullptr;
    TSpeedButton* CompBtn1 = nullptr;
    TSpeedButton* CompBtn2 = nullptr;
    TSpeedButton* CompBtn3 = nullptr;
    TSpeedButton* CompBtn4 = nullptr;
    TSpeedButton* CompStopBtn = nullptr;
    // End of the compression moulding page

    // Calendering page (animation/CalenderPage.cpp) ---------------------------------------------
    void CalStartBtnClick(TObject* Sender);
    void CalStopBtnClick(TObject* Sender);
    void CalRestBtnClick(TObject* Sender);
    void CalenderHsbChange(TObject* Sender);
    void CalPicPaint(TObject* Sender);
    void KeyPicPaint(TObject* Sender);
    void BindCalenderPage();
    TSpeedButton* CalRestBtn = nullptr;
    TSpeedButton* CalStartBtn = nullptr;
    TSpeedButton* CalStopBtn = nullptr;
    TPanel* CalenderPnl = nullptr;
    TPaintBox* CalPic = nullptr;
    TPaintBox* KeyPic = nullptr;
    TScrollBar* CalenderHsb = nullptr;
    // End of the calendering page

    // Line bending page (animation/StripPage.cpp) ---------------------------------------------
    void ShowStripStage(int Frame);
    void StripResetBtnClick(TObject* Sender);
    void StripMarkBtnClick(TObject* Sender);
    // Method and button share this spelling. Because handlers are matched by name as text,
    // correcting it in one place alone would break the match.
    void SrtipHeatBtnClick(TObject* Sender);
    void StripbendBtnClick(TObject* Sender);
    void StripStartBtnClick(TObject* Sender);
    void StripStopBtnClick(TObject* Sender);
    void StripBendHsbChange(TObject* Sender);
    void StripPicPaint(TObject* Sender);
    void BindStripPage();
    TPanel* StripPnl = nullptr;  // captured by print and copy animation
    TPaintBox* StripPic = nullptr;
    TLabel* StripStatLabel = nullptr;
    TScrollBar* StripBendHsb = nullptr;
    TSpeedButton* StripResetBtn = nullptr;
    TSpeedButton* StripMarkBtn = nullptr;
    TSpeedButton* SrtipHeatBtn = nullptr;
    TSpeedButton* StripbendBtn = nullptr;
    TSpeedButton* StripStartBtn = nullptr;
    TSpeedButton* StripStopBtn = nullptr;
    // End of the line bending page

    // Rotational moulding page (animation/RotPage.cpp) ---------------------------------------------
    void RotHsbChange(TObject* Sender);
    void RotPicPaint(TObject* Sender);
    // The page has two paint boxes and one scroll bar. Each box is painted by its own handler, so
    // a change of frame has to refresh both or the two views show different moments.
    void RotSectPicPaint(TObject* Sender);
    void RotAllBtnClick(TObject* Sender);
    void RotResetBtnClick(TObject* Sender);
    void RotStopBtnClick(TObject* Sender);
    void RotStep1BtnClick(TObject* Sender);
    void RotStep2BtnClick(TObject* Sender);
    void RotStep3BtnClick(TObject* Sender);
    void RotStep4BtnClick(TObject* Sender);
    void ShowRotStage(int Frame);
    void BindRotPage();
    TPanel* RotPnl = nullptr;
    TPanel* Panel13 = nullptr;
    TPaintBox* RotPic = nullptr;
    TPanel* Panel14 = nullptr;
    TPaintBox* RotSectPic = nullptr;
    TLabel* Label19 = nullptr;
    TLabel* RotStatLabel = nullptr;
    TScrollBar* RotHsb = nullptr;
    TSpeedButton* RotResetBtn = nullptr;
    TSpeedButton* RotStep1Btn = nullptr;
    TSpeedButton* RotStep2Btn = nullptr;
    TSpeedButton* RotStep3Btn = nullptr;
    TSpeedButton* RotStep4Btn = nullptr;
    TSpeedButton* RotAllBtn = nullptr;
    TSpeedButton* RotStopBtn = nullptr;
    // End of the rotational moulding page

private:
    // The viewer's image under the last right click.
    THtmlImage* FClickedImage = nullptr;
    // A history entry for the place on view: the page's file, a bar, the scroll position.
    std::string PlaceEntry() const;
    void BindComponents();
    // Pairs the handler names used in the layout with methods of this window. A layout name
    // without an entry does not stop the start but is listed in FUnbound, so a forgotten entry
    // shows up as a control that does nothing.
    THandlerTable Handlers();
    std::vector<TUnboundHandler> FUnbound;
};

// The lower-case name of a process; unchanged for pcNone.
void ProcessName(TProcess Process, std::string& Name);

// The module's start-up and end, in the program's module order.
void InitMain();
// Free the main window before the modules are ended, as the test fixture does, because the window
// works with this module's globals.
void DoneMain();
