// Choosing topics, loading their pages, links and the page history.
#include <cstdlib>

#include "BigPic.h"
#include "HTMLViewer.h"
#include "Main.h"

void TMainFrm::SelectTopic(int Index) {
    // Runs for the first topic only: CurrentProcess is set further down, so this test and the one
    // below must come before that assignment.
    if (CurrentProcess == pcNone) {
        FrameSpeed1->SetEnabled(true);
        View1->SetEnabled(true);
        Puzzles1->SetEnabled(true);
        PrintBtn->SetEnabled(true);
        CollagePic->Picture()->Assign(nullptr);
        CollagePic->PictureChanged();
    }
    StopAnimation = True32;
    if (CurrentProcess == pcNone) {
        PuzzleBtn->SetEnabled(true);
        PrintBtn->SetEnabled(true);
        FontBtn->SetEnabled(true);
    }
    // Page 0 belongs to no topic, so both the tab page and the process are one above the topic's
    // index: Index 2 gives Tabs[3] and pcBlow.
    MainPC->SetActivePage(Tabs[size_t(Index + 1)]);
    CurrentProcess = TProcess(Index + 1);
    LoadTopicPage(Index);
    ShowProcessSpeed(CurrentProcess);
    FwdBtn->SetEnabled(false);
    // Off until ApplicationIdle works it out again from the history and the scroll position.
    BackBtn->SetEnabled(false);
    CopyBtn->SetEnabled(false);
    TestBtn->SetEnabled(CurrentProcess == pcExtrude);
}

void TMainFrm::LoadTopicPage(int Index) {
    // This edition has its own page for extrusion only.
    std::string path = DataDir + (Index == 0 ? "extrude.htm" : "Demo.htm");
    if (!FileExists(path)) {
        Viewer->Clear();
        return;
    }
    try {
        Viewer->LoadFromFile(path);
        // Cleared only after the load has succeeded. A missing file returns earlier and a failed
        // load jumps to the handler, so both keep the old history.
        PageHistory->Clear();
        Viewer->SetPosition(0);
    } catch (const EInOutError& e) {
        MessageDlg(e.Message, mtError, Buttons({mbOK}), 0);
    }
}

void TMainFrm::TabCtrlChange(TObject*) { SelectTopic(TabCtrl->TabIndex()); }

// The first tab is already selected at start, so clicking it raises no change: select it here.
void TMainFrm::TabCtrlMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (CurrentProcess == pcNone && TabCtrl->TabIndex() == 0) SelectTopic(0);
}

// Covers reaching the strip without the mouse. Whichever handler runs first sets CurrentProcess,
// so the other does not load the page again.
void TMainFrm::TabCtrlEnter(TObject*) {
    if (CurrentProcess == pcNone && TabCtrl->TabIndex() == 0) SelectTopic(0);
}

void TMainFrm::ExtrudeExecute(TObject* Sender) {
    // Menu items and actions carry the topic's index in Tag; a sender of another type selects
    // nothing.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender))
        SelectTopic(item->Tag);
    else if (auto* action = dynamic_cast<TAction*>(Sender))
        SelectTopic(action->Tag);
}

void TMainFrm::Topics1Click(TObject*) {
    for (int i = 0; i < Topics1->Count(); ++i) Topics1->Items(i)->SetChecked(i + 1 == CurrentProcess);
}

void TMainFrm::TopicTabs1Click(TObject*) {
    TopicTabs1->SetChecked(!TopicTabs1->Checked());
    TabCtrl->SetVisible(TopicTabs1->Checked());
}

// Makes the "file|position" entry that FwdBtnClick splits again at the bar, such as
// "second.htm|240" after its folder.
std::string TMainFrm::PlaceEntry() const { return Viewer->CurrentFile() + "|" + std::to_string(Viewer->ScrollPosition()); }

void TMainFrm::viewerHotSpotClick(TObject*, const std::string& SRC, bool& Handled) {
    if (SRC.empty()) return;  // nothing to tell the link kinds apart by: the viewer decides
    if (SRC[0] == '$') {
        TOwned<TBigPicFrm> big(new TBigPicFrm(nullptr));
        // Set before the picture is loaded, so the link counts as handled even when LoadFromFile
        // throws.
        Handled = true;
        big->MagPic->Picture()->LoadFromFile(ImageDir + SRC.substr(1));
        big->MagPic->PictureChanged();
        big->SetBounds(big->Left(), big->Top(),
                       2 * GetSystemMetrics(SM_CXFRAME) + big->MagPic->Picture()->Width() + 1,
                       GetSystemMetrics(SM_CYCAPTION) + big->MagPic->Picture()->Height() + GetSystemMetrics(SM_CXFRAME) + 1);
        big->ShowModal();
        return;
    }
    if (SRC[0] == '#') {
        // A lone '#' entry stands for "still on this page": FwdBtnClick and ApplicationIdle treat
        // it like an empty history.
        PageHistory->Clear();
        PageHistory->Add(SRC);
        FwdBtn->SetEnabled(false);
        return;
    }
    // Recorded while the viewer still shows the page being left. Handled stays as it was, so the
    // viewer follows the link itself.
    PageHistory->Add(PlaceEntry());
    FwdBtn->SetEnabled(false);
}

// Serves both buttons, told apart by Sender: any sender but BackBtn means forward, which just
// returns to SavedScrollPos on the page on view.
void TMainFrm::FwdBtnClick(TObject* Sender) {
    try {
        if (Sender != BackBtn) {
            Viewer->SetScrollPosition(SavedScrollPos);
            FwdBtn->SetEnabled(false);
            return;
        }
        SavedScrollPos = Viewer->ScrollPosition();
        int n = PageHistory->Count();
        // With no page to return to, back means the top of this page, and forward then leads to
        // the position saved above. After "#far" and a page link there are two entries, so back
        // first reloads the page and the next back goes to its top.
        if (n == 0 || (n == 1 && PageHistory->Strings(0).rfind('#', 0) == 0)) {
            Viewer->SetPosition(0);
            FwdBtn->SetEnabled(true);
            return;
        }
        const std::string entry = PageHistory->Strings(n - 1);
        size_t bar = entry.find('|');
        std::string file = entry.substr(0, bar);
        int position = bar == std::string::npos ? 0 : std::atoi(entry.c_str() + bar + 1);
        // A failed load leaves the entry and the forward button as they were.
        Viewer->LoadFromFile(file);
        SavedScrollPos = position;
        Viewer->SetScrollPosition(SavedScrollPos);
        FwdBtn->SetEnabled(false);
        if (n == 1)
            PageHistory->Clear();
        else
            PageHistory->Delete(n - 1);
    } catch (const EInOutError& e) {
        MessageDlg(e.Message, mtError, Buttons({mbOK}), 0);
    }
}

void TMainFrm::PlasBtnClick(TObject*) {
    PageHistory->Add(PlaceEntry());
    Viewer->LoadFromFile(DataDir + "plasprops.htm");
}

void TMainFrm::ApplicationIdle(TObject*, bool& Done) {
    PlasBtn->SetEnabled(Viewer->CurrentFile() != DataDir + "plasprops.htm" && CurrentProcess != pcNone);
    // The same test as in FwdBtnClick, and the two must agree: where back would only go to the
    // top, the button is on only if the page is scrolled.
    int n = PageHistory->Count();
    if (n == 0 || (n == 1 && PageHistory->Strings(0).rfind('#', 0) == 0))
        BackBtn->SetEnabled(Viewer->ScrollPosition() != 0);
    else
        BackBtn->SetEnabled(true);
    Done = true;
}
