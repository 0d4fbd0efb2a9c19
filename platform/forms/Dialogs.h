// Message boxes and the common dialogs, all through one replaceable responder.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = int;  // a set of TMsgDlgBtn bits
constexpr TMsgDlgButtons Buttons(std::initializer_list<TMsgDlgBtn> b) {
    int s = 0;
    for (TMsgDlgBtn x : b) s |= 1 << x;
    return s;
}

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// What the program asked: a test reads these back.
struct TMessageRequest {
    std::string Caption;
    std::string Text;
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons = 0;
    int HelpContext = 0;
};

class TDialogResponder;

// Find, print and open dialogs derive from this; Execute goes through the responder.
class TCommonDialog {
public:
    virtual ~TCommonDialog() = default;
    bool Execute();
    // Shows the real dialog on the screen; true when confirmed.
    virtual bool ExecuteOnScreen() = 0;
    std::string Title;
    int HelpContext = 0;
};

class TDialogResponder {
public:
    virtual ~TDialogResponder() = default;
    // Returns the modal result of the pressed button.
    virtual TModalResult Message(const TMessageRequest& request) = 0;
    // Runs a find, print or open dialog; true when the user confirmed it.
    virtual bool Execute(TCommonDialog& dialog) = 0;
};

// nullptr restores the real dialogs on the screen.
void SetDialogResponder(TDialogResponder* responder);
TDialogResponder* DialogResponder();

// The title of message boxes that are not of a dialog type (the application's title).
void SetMessageTitle(const std::string& title);
const std::string& MessageTitle();

class QWidget;
// Whether a window of the program that stays on top (the splash, the test window, the find dialog)
// is on the screen, other than this one: a modal window must then stay on top too, or it opens
// behind that window.
bool StayOnTopWindowShown(const QWidget* except);
// Gives a dialog about to run modally that hint when StayOnTopWindowShown says so.
void KeepAboveTheProgram(QWidget* modal);

// A plain box with one OK button, titled with the application's title.
void ShowErrorBox(const std::string& text);

// The caption is the dialog type's ("Error", "Information", "Confirm", "Warning") or the application title.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
void ShowMessage(const std::string& text);

// A responder for tests: records every request and answers from a queue (mrOk, or false, when it runs out).
class TScriptedResponder : public TDialogResponder {
public:
    TScriptedResponder() { Previous = DialogResponder(); SetDialogResponder(this); }
    ~TScriptedResponder() override { SetDialogResponder(Previous); }
    TModalResult Message(const TMessageRequest& request) override;
    bool Execute(TCommonDialog& dialog) override;

    std::vector<TMessageRequest> Messages;
    std::deque<TModalResult> Answers;
    // Fills in the dialog as a user would; returns whether they confirmed it.
    std::deque<std::function<bool(TCommonDialog&)>> DialogAnswers;
    std::vector<TCommonDialog*> Dialogs;

private:
    TDialogResponder* Previous = nullptr;
};
