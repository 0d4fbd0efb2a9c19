// The find, print and open dialogs as components of a window.
#pragma once

#include <string>

#include "Controls.h"
#include "Dialogs.h"

class QDialog;
class QLineEdit;

enum TFindOption { frDown = 1, frFindNext = 2, frHideMatchCase = 4, frHideWholeWord = 8, frHideUpDown = 16,
                   frMatchCase = 32, frDisableMatchCase = 64, frDisableUpDown = 128, frDisableWholeWord = 256,
                   frWholeWord = 512 };
using TFindOptions = int;

// Modeless: Execute shows it and returns; each press of "Find Next" runs OnFind.
class TFindDialog : public TComponent, public TCommonDialog {
public:
    explicit TFindDialog(TComponent* owner);
    ~TFindDialog() override;
    std::string FindText;
    TFindOptions Options = frDown;
    // Where the dialog opens, in screen coordinates.
    TPoint Position{};
    TNotifyEvent OnFind;
    // The find-next button (the Qt dialog and tests call this).
    void FindNext();
    void CloseDialog();
    bool Showing() const;
    // The dialog on the screen once it has been opened (tests look at it).
    QDialog* Dialog() const { return FDialog; }
    bool ExecuteOnScreen() override;

private:
    QDialog* FDialog = nullptr;
    QLineEdit* FEdit = nullptr;
};

enum TPrintDialogOption { poPrintToFile = 1, poPageNums = 2, poSelection = 4, poWarning = 8, poHelp = 16,
                          poDisablePrintToFile = 32 };
enum TPrintRange { prAllPages, prSelection, prPageNums };

class TPrintDialog : public TComponent, public TCommonDialog {
public:
    using TComponent::TComponent;
    int Options = 0;
    int MinPage = 0, MaxPage = 0, FromPage = 0, ToPage = 0;
    int Copies = 1;
    TPrintRange PrintRange = prAllPages;
    bool ExecuteOnScreen() override;
};

enum TOpenOption { ofReadOnly = 1, ofHideReadOnly = 2, ofPathMustExist = 4, ofFileMustExist = 8,
                   ofEnableSizing = 16 };

class TOpenDialog : public TComponent, public TCommonDialog {
public:
    using TComponent::TComponent;
    std::string FileName;
    // "description|pattern|description|pattern"
    std::string Filter;
    std::string InitialDir;
    int Options = 0;
    bool ExecuteOnScreen() override;
};

// The printer the print dialogs choose and the printing code uses (Qt's, owned here).
class QPrinter;
QPrinter& SystemPrinter();
