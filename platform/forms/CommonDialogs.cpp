/*
 * Shows the find, print and open dialogs with Qt's widgets, copying each object's fields into the
 * dialog first and the user's choices back afterwards. The find dialog is modeless: it is built
 * once, stays alive between showings and reports each search through OnFind. The print and open
 * dialogs are built anew for each call and block until closed; their result fields change only
 * when the user accepts.
 */
#include "CommonDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "Forms.h"

// One printer for the whole program, made on the first call. Settings the user picks in the print
// dialog therefore stay in force for whoever asks for it next.
QPrinter& SystemPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

TFindDialog::TFindDialog(TComponent* owner) : TComponent(owner) {}

// The dialog has no Qt parent, so it is deleted here, and its child widgets go with it. The
// pointer is null if it was never shown.
TFindDialog::~TFindDialog() { delete FDialog; }

void TFindDialog::FindNext() { Fire(OnFind, this); }

void TFindDialog::CloseDialog() {
    if (FDialog) FDialog->hide();
}

bool TFindDialog::Showing() const { return FDialog && FDialog->isVisible(); }

// Returns at once with the dialog still open, so true does not mean that a search was made. The
// widgets are built on the first call only; the text and position are set on every call, while the
// check boxes keep their state between showings.
bool TFindDialog::ExecuteOnScreen() {
    if (!FDialog) {
        FDialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        FDialog->setWindowTitle(QStringLiteral("Find"));
        auto* rows = new QVBoxLayout(FDialog);
        auto* line = new QHBoxLayout();
        auto* label = new QLabel(QStringLiteral("Fi&nd what:"));
        FEdit = new QLineEdit();
        // The label's access key leads to the edit; without a buddy Qt shows the "&".
        label->setBuddy(FEdit);
        line->addWidget(label);
        line->addWidget(FEdit);
        auto* next = new QPushButton(QStringLiteral("&Find Next"));
        next->setDefault(true);
        line->addWidget(next);
        rows->addLayout(line);
        auto* boxes = new QHBoxLayout();
        auto* whole = new QCheckBox(QStringLiteral("Match &whole word only"));
        auto* match = new QCheckBox(QStringLiteral("Match &case"));
        whole->setChecked(Options & frWholeWord);
        whole->setVisible(!(Options & frHideWholeWord));
        whole->setEnabled(!(Options & frDisableWholeWord));
        match->setChecked(Options & frMatchCase);
        match->setVisible(!(Options & frHideMatchCase));
        match->setEnabled(!(Options & frDisableMatchCase));
        boxes->addWidget(whole);
        boxes->addWidget(match);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        boxes->addStretch();
        boxes->addWidget(cancel);
        rows->addLayout(boxes);
        // The fields are updated before FindNext fires, so an OnFind handler reads the current
        // text and options. The two match bits are cleared and set again from the boxes, and the
        // other bits stay. With only "Match case" ticked, frWholeWord goes out and frMatchCase and
        // frFindNext are in.
        QObject::connect(next, &QPushButton::clicked, [this, whole, match] {
            FindText = FEdit->text().toStdString();
            Options = (Options & ~(frWholeWord | frMatchCase)) | (whole->isChecked() ? frWholeWord : 0) |
                      (match->isChecked() ? frMatchCase : 0) | frFindNext;
            FindNext();
        });
        // Cancel only hides the dialog, so the next call finds the same widgets.
        QObject::connect(cancel, &QPushButton::clicked, FDialog, &QDialog::hide);
    }
    FEdit->setText(QString::fromStdString(FindText));
    MoveFrameTo(FDialog, Position);
    FDialog->show();
    // Opened again while it is open behind the main window: it comes forward and takes the keys.
    FDialog->raise();
    FDialog->activateWindow();
    FEdit->setFocus(Qt::OtherFocusReason);
    FEdit->selectAll();
    return true;
}

bool TPrintDialog::ExecuteOnScreen() {
    QPrinter& printer = SystemPrinter();
    QPrintDialog dialog(&printer);
    KeepAboveTheProgram(&dialog);
    QAbstractPrintDialog::PrintDialogOptions o = QAbstractPrintDialog::PrintShowPageSize;
    if (Options & poPageNums) o |= QAbstractPrintDialog::PrintPageRange;
    if (Options & poSelection) o |= QAbstractPrintDialog::PrintSelection;
    if (Options & poPrintToFile) o |= QAbstractPrintDialog::PrintToFile;
    o |= QAbstractPrintDialog::PrintCollateCopies;
    dialog.setOptions(o);
    dialog.setMinMax(MinPage, MaxPage);
    dialog.setFromTo(FromPage, ToPage);
    // The number of copies travels through the shared printer, not the dialog: it is set here and
    // read back after the dialog is accepted.
    printer.setCopyCount(Copies);
    if (dialog.exec() != QDialog::Accepted) return false;
    Copies = printer.copyCount();
    // FromPage and ToPage are taken over only for a page range; for the other choices they keep
    // their earlier values.
    switch (dialog.printRange()) {
        case QAbstractPrintDialog::PageRange:
            PrintRange = prPageNums;
            FromPage = dialog.fromPage();
            ToPage = dialog.toPage();
            break;
        case QAbstractPrintDialog::Selection: PrintRange = prSelection; break;
        default: PrintRange = prAllPages; break;
    }
    return true;
}

bool TOpenDialog::ExecuteOnScreen() {
    QString filter;
    size_t start = 0;
    // "text|*.qst|..." becomes Qt's "text (*.qst);;..."
    std::vector<std::string> parts;
    // The test is <= so that a filter ending in "|" still yields its last, empty part. An empty
    // filter gives one empty part, which the loop below skips for want of a partner.
    while (start <= Filter.size()) {
        size_t bar = Filter.find('|', start);
        parts.push_back(Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // Takes the parts in pairs of text and patterns, and drops an odd one at the end. Qt separates
    // patterns with spaces, so "Tests|*.qst;*.txt|All|*.*" becomes "Tests (*.qst *.txt);;All
    // (*.*)".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!filter.isEmpty()) filter += ";;";
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';') c = ' ';
        filter += QString::fromStdString(parts[i]) + " (" + QString::fromStdString(patterns) + ")";
    }
    QFileDialog dialog(nullptr, QString::fromStdString(Title), QString::fromStdString(InitialDir), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    KeepAboveTheProgram(&dialog);
    // On cancel FileName keeps its old value. ExistingFile mode lets the user pick a single file,
    // so the front of the list is the whole choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = dialog.selectedFiles().front().toStdString();
    return true;
}
