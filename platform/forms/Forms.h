// Windows, the application object and the screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Dialogs.h"

class QWidget;
class QMenuBar;
class QEventLoop;
class TMainMenu;
class TFormWidget;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIconBit { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

// Window creation parameters a form may adjust before its window exists.
constexpr uint32_t WS_EX_CLIENTEDGE = 0x200;
struct TCreateParams {
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
};

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    // OnDestroy, once, while the derived window is still whole.
    void BeforeDestruction() override;

    QWidget* ClientWidget() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    void SetBounds(int left, int top, int width, int height) override;

    void SetCaption(const std::string& s) override;
    void SetColor(TColor c) override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle b);
    int BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = poDesigned;
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle s);
    bool KeyPreview = false;
    bool Scaled = true;

    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* m);
    // Rebuilds the menu bar after the items changed shape (the loader does it once).
    void RebuildMenu();

    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* c);

    // The creation hook of the window; a form overrides it to change styles.
    virtual void CreateParams(TCreateParams& params) {}
    // Applies the creation parameters and runs OnCreate: the loader calls it once the layout is in.
    void CreateWindowAndRunOnCreate();

    void Show();
    // Paints the window now; a window just shown is first waited for until it is on the screen.
    void Update() override;
    void Hide();
    // Asks OnCloseQuery, then OnClose; hides or frees the window as the action says.
    void Close();
    bool CloseQuery();
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult r);
    // Frees the form once the current event is done.
    void Release();
    bool IsModal() const { return FModalLoop != nullptr; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

    // Entry points for the Qt glue.
    void WidgetShown();
    void Activated(bool active);
    // A key pressed in this window: menu shortcuts, key preview, F1. True when it was used.
    bool KeyFromWindow(uint16_t key, TShiftState shift, char ch);
    bool CloseFromWindow();
    TCreateParams Params;

protected:
    void BoundsChanged() override;
    void PlaceOnScreen();
    // The window is on the screen and its frame known.
    void Framed();
    // Whether the outer size is the program's, the client what the frame leaves (sizeable and
    // borderless windows), or the client is the program's (fixed frames).
    bool OuterSizeRules() const;

private:
    friend class TFormWidget;
    TFormWidget* FFrame = nullptr;
    QWidget* FClient = nullptr;
    QMenuBar* FMenuBar = nullptr;
    TMainMenu* FMenu = nullptr;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    bool FCreated = false;
    bool FShownOnce = false;
    bool FClosing = false;
    bool FDestroyFired = false;
    bool FFramed = false;
    bool FOnTopWhileModal = false;  // above the program's stay-on-top windows while modal
    int FAlignedWidth = -1, FAlignedHeight = -1;  // the client the children were aligned in
    void ApplyWindowFlags();
    void LayoutClient();
};

// Runs once when a top-level window is first on the screen: the window manager's frame is known then.
void WhenFramed(QWidget* window, std::function<void()> then);
// Puts a top-level window's frame, its outer top-left, at a screen point, the same on every showing.
void MoveFrameTo(QWidget* window, TPoint p);

class TScreen {
public:
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor c);
    int PixelsPerInch() const;
    // Tests change the screen resolution the program sees.
    void SetPixelsPerInch(int ppi);
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    // What the screen shows in r (screen coordinates), the windows over it included, into out,
    // which takes r's size and keeps its palette; what lies off the screen comes out black.
    void GrabRect(const TRect& r, TBitmap& out) const;
    TForm* ActiveForm() const;
    std::vector<TForm*> Forms;

private:
    TCursor FCursor = crDefault;
};

// The metrics the program asks the system for.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYMENU = 15,
              SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXEDGE = 45, SM_CYEDGE = 46;
int GetSystemMetrics(int index);

// Device capabilities of a canvas.
constexpr int LOGPIXELSX = 88, LOGPIXELSY = 90, RASTERCAPS = 38, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113,
              HORZRES = 8, VERTRES = 10;
constexpr int RC_BITBLT = 0x0001, RC_STRETCHBLT = 0x0800, RC_STRETCHDIB = 0x2000;
int GetDeviceCaps(const TCanvas* canvas, int index);

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The program file's full path; the folder it lies in holds everything the program reads.
    std::string ExeName() const;
    // Tests run the program's code as if the program lay elsewhere.
    void SetExeName(const std::string& path) { FExeName = path; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& t);
    std::string HelpFile;
    // The status-bar text of the hint under the mouse; OnHint runs when it changes.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& h);
    TNotifyEvent OnHint;
    // When the main loop's queue runs empty; never from ProcessMessages.
    std::function<void(TObject* Sender, bool& Done)> OnIdle;
    std::function<void(TObject* Sender, const Exception& E)> OnException;
    bool ShowHint = true;

    // Creates a form of type F, makes the first one the main form.
    template <class F>
    F* CreateForm() {
        F* f = new F(this);
        if (!FMainForm) FMainForm = f;
        return f;
    }
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* f) { FMainForm = f; }

    // Shows the main form and runs the message loop until it closes; returns the exit status.
    int Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the events that are waiting, then returns.
    void ProcessMessages();
    // A test hook: runs inside every ProcessMessages, before the events are handled.
    std::function<void()> ProcessMessagesHook;
    int ProcessMessagesCount() const { return FProcessMessagesCount; }
    // Runs the idle handler now, as the main loop would when the queue runs empty.
    void DoIdle();

    // The default error handler: the message (with a full stop after a final letter or digit), OK.
    void HandleException(const Exception& e);
    static std::string MessageWithStop(const std::string& m);

    bool HelpCommand(int command, int data);
    bool HelpContext(int context);
    // Where help requests go (the help viewer); a test may replace it.
    std::function<bool(const std::string& file, int command, int data)> HelpHandler;

private:
    std::string FTitle;
    std::string FExeName;
    std::string FHint;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FInProcessMessages = false;
    int FProcessMessagesCount = 0;
    QObject* FFilter = nullptr;
    friend class TAppFilter;
};

constexpr int HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_FINDER = 11, HELP_PARTIALKEY = 261;

extern TApplication* Application;
extern TScreen* Screen;

// Creates the application object and the screen, once, after the Qt application exists.
void InitForms();
void DoneForms();

// A program's whole life on the platform: the window system and the forms layer around body, whose
// result is the program's exit status.
int RunPlatform(int argc, char** argv, const std::function<int()>& body);
