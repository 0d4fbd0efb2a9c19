/*
 * Sends message boxes and common dialogs either to an installed responder or to the real Qt
 * screen. The message functions pack their arguments into a TMessageRequest and hand it to Ask,
 * which makes that choice; TCommonDialog::Execute makes the same one for dialogs. The responder
 * pointer and the message title are shared by the whole program. The scripted responder stands in
 * for the user by recording what it is asked and answering from queues.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Not owned: whoever installs a responder must keep it alive until another one, or nullptr, takes
// its place.
TDialogResponder* gResponder = nullptr;
std::string& Title() {
    static std::string title;
    return title;
}

// The real boxes on the screen.
TModalResult ShowOnScreen(const TMessageRequest& r) {
    QMessageBox box(QApplication::activeWindow());
    KeepAboveTheProgram(&box);
    box.setWindowTitle(QString::fromStdString(r.Caption));
    box.setText(QString::fromStdString(r.Text));
    switch (r.Type) {
        case mtWarning: box.setIcon(QMessageBox::Warning); break;
        case mtError: box.setIcon(QMessageBox::Critical); break;
        case mtInformation: box.setIcon(QMessageBox::Information); break;
        case mtConfirmation: box.setIcon(QMessageBox::Question); break;
        case mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B {
        TMsgDlgBtn Btn;
        const char* Text;
        TModalResult Result;
        QMessageBox::ButtonRole Role;
    };
    // The order here is the order of adding, and the first button added becomes the default: a
    // request for Yes, No and Cancel defaults to Yes.
    static const B kButtons[] = {
        {mbYes, "&Yes", mrYes, QMessageBox::YesRole},           {mbNo, "&No", mrNo, QMessageBox::NoRole},
        {mbOK, "OK", mrOk, QMessageBox::AcceptRole},            {mbCancel, "Cancel", mrCancel, QMessageBox::RejectRole},
        {mbAbort, "&Abort", mrAbort, QMessageBox::RejectRole},  {mbRetry, "&Retry", mrRetry, QMessageBox::AcceptRole},
        {mbIgnore, "&Ignore", mrIgnore, QMessageBox::AcceptRole}, {mbAll, "&All", mrAll, QMessageBox::AcceptRole},
        {mbNoToAll, "N&o to All", mrNoToAll, QMessageBox::NoRole}, {mbYesToAll, "Yes to &All", mrYesToAll, QMessageBox::YesRole},
        {mbHelp, "&Help", mrNone, QMessageBox::HelpRole},
    };
    std::vector<std::pair<QAbstractButton*, TModalResult>> made;
    QAbstractButton* escape = nullptr;
    for (const B& b : kButtons) {
        // Each button is one bit of the set: mbYes is 0 and mbNo is 1, so Yes and No together are
        // 1 + 2 = 3.
        if (!(r.Buttons & (1 << b.Btn))) continue;
        QPushButton* p = box.addButton(QString::fromUtf8(b.Text), b.Role);
        made.emplace_back(p, b.Result);
        // Esc means Cancel where there is one, and OK only where there is no Cancel.
        if (b.Btn == mbCancel || (b.Btn == mbOK && !(r.Buttons & (1 << mbCancel)))) escape = p;
        if (made.size() == 1) box.setDefaultButton(p);
    }
    // An empty set of buttons still gives a box that can be answered, with one OK that returns
    // mrOk.
    if (made.empty()) {
        made.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
        escape = made.back().first;
    }
    if (escape) box.setEscapeButton(escape);
    box.exec();
    // Matched by button and not by role, because several buttons share a role, as Cancel and Abort
    // do.
    for (auto& [button, result] : made)
        if (box.clickedButton() == button) return result;
    // Closed with the close box or Esc and no escape button.
    return (r.Buttons & (1 << mbCancel)) ? mrCancel : mrNone;
}

const char* TypeCaption(TMsgDlgType t) {
    switch (t) {
        case mtWarning: return "Warning";
        case mtError: return "Error";
        case mtInformation: return "Information";
        case mtConfirmation: return "Confirm";
        case mtCustom: break;
    }
    return nullptr;
}

TModalResult Ask(const TMessageRequest& r) {
    if (gResponder) return gResponder->Message(r);
    return ShowOnScreen(r);
}
}  // namespace

bool StayOnTopWindowShown(const QWidget* except) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && w->windowType() != Qt::ToolTip &&
            (w->windowFlags() & Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

void KeepAboveTheProgram(QWidget* modal) {
    // Call this before the dialog is shown: Qt hides a visible widget when its window flags
    // change.
    if (StayOnTopWindowShown(modal)) modal->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

bool TCommonDialog::Execute() {
    if (gResponder) return gResponder->Execute(*this);
    return ExecuteOnScreen();
}

void SetDialogResponder(TDialogResponder* responder) { gResponder = responder; }
TDialogResponder* DialogResponder() { return gResponder; }

void SetMessageTitle(const std::string& title) { Title() = title; }
const std::string& MessageTitle() { return Title(); }

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    const char* caption = TypeCaption(type);
    return Ask(TMessageRequest{caption ? caption : Title(), text, type, buttons, helpContext});
}

void ShowMessage(const std::string& text) { Ask(TMessageRequest{Title(), text, mtCustom, Buttons({mbOK}), 0}); }

void ShowErrorBox(const std::string& text) { Ask(TMessageRequest{Title(), text, mtError, Buttons({mbOK}), 0}); }

TModalResult TScriptedResponder::Message(const TMessageRequest& request) {
    Messages.push_back(request);
    if (Answers.empty()) return mrOk;
    TModalResult r = Answers.front();
    Answers.pop_front();
    return r;
}

bool TScriptedResponder::Execute(TCommonDialog& dialog) {
    // Only the address is kept, so an entry can be followed only while that dialog lives.
    Dialogs.push_back(&dialog);
    if (DialogAnswers.empty()) return false;
    // Taken off the queue before it runs, so an answer that opens another dialog gets the next
    // entry and not itself.
    auto answer = std::move(DialogAnswers.front());
    DialogAnswers.pop_front();
    return answer(dialog);
}
