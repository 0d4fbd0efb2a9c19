/*
 * Each menu item keeps its state in its own fields and copies it to a Qt action in Refresh, so the
 * setters also work before there is a Qt object. Filling a menu bar or opening a popup calls
 * Attach down the item tree, which builds the Qt side afresh. A user's choice comes back through
 * Qt's triggered signal to Click, which runs the item's handler or its action. An action pushes
 * its enabled state to the clients registered with it. Qt only displays the shortcuts: IsShortCut
 * finds the item for a key by walking the tree.
 */
#include "Menus.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <algorithm>

#include "QtBridge.h"

// The list is swapped into a local first, so the loop runs over a vector that no call to
// RemoveClient can change.
TAction::~TAction() {
    std::vector<TObject*> clients;
    clients.swap(FClients);
    for (TObject* c : clients) {
        if (auto* item = dynamic_cast<TMenuItem*>(c)) item->ForgetAction();
        if (auto* ctl = dynamic_cast<TControl*>(c)) ctl->ForgetAction();
    }
}

bool TAction::Execute() {
    if (!FEnabled || !OnExecute) return false;
    // The handler is copied, so the function being run stays alive even if it assigns a new
    // OnExecute.
    TNotifyEvent h = OnExecute;
    Dispatch([&] { h(this); });
    return true;
}

// The value is pushed even when it has not changed, so it overrides whatever a client was set to
// on its own since the last call.
void TAction::SetEnabled(bool v) {
    FEnabled = v;
    for (TObject* c : FClients) {
        if (auto* ctl = dynamic_cast<TControl*>(c)) ctl->SetEnabled(v);
        if (auto* item = dynamic_cast<TMenuItem*>(c)) item->SetEnabled(v);
    }
}

void TAction::AddClient(TObject* client) {
    // A client is listed once however often it is added, so SetEnabled reaches it once.
    if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) FClients.push_back(client);
}

void TAction::RemoveClient(TObject* client) {
    FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

// Drops single ampersands and turns a double one into one: "&File" gives "File", and "A&&B" gives
// "A&B" because the second ampersand is skipped along with the first. A lone ampersand at the end
// is dropped too.
std::string StripAccel(const std::string& caption) {
    std::string s;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') s += '&', ++i;
            continue;
        }
        s += caption[i];
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Unlinks the item on all sides, so that neither parent, children nor action keeps a pointer to
// it. The children are not deleted, only left without a parent.
TMenuItem::~TMenuItem() {
    if (FParent) FParent->Remove(this);
    for (TMenuItem* c : FItems) c->FParent = nullptr;
    if (FAction) FAction->RemoveClient(this);
    DropQt();
}

void TMenuItem::SetCaption(const std::string& c) {
    FCaption = c;
    Refresh();
}

void TMenuItem::SetEnabled(bool v) {
    FEnabled = v;
    Refresh();
}

void TMenuItem::SetChecked(bool v) {
    FChecked = v;
    Refresh();
}

void TMenuItem::SetVisible(bool v) {
    FVisible = v;
    Refresh();
}

void TMenuItem::SetShortCut(TShortCut s) {
    FShortCut = s;
    Refresh();
}

void TMenuItem::SetBitmap(const TBitmap* b) {
    if (!b) {
        FBitmap.reset();
    } else {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(*b);
        // The flag is set on the item's own bitmap, so the caller's stays as it was.
        FBitmap->Transparent = true;
    }
    Refresh();
}

// Only the enabled state is taken from the action; the caption and check mark remain the item's
// own. A null action leaves the enabled state as it stands.
void TMenuItem::SetAction(TAction* a) {
    if (FAction) FAction->RemoveClient(this);
    FAction = a;
    if (a) {
        a->AddClient(this);
        FEnabled = a->Enabled();
    }
    Refresh();
}

// An item has one parent at a time. Adding it again to the same parent moves it to the end. The Qt
// menu does not change until the next Attach.
void TMenuItem::Add(TMenuItem* item) {
    if (item->FParent) item->FParent->Remove(item);
    item->FParent = this;
    FItems.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
    item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // The item's own OnClick takes precedence: when both are set, the action is not executed from
    // here.
    if (FAction && !OnClick) {
        FAction->Execute();
        return;
    }
    Fire(OnClick, this);
}

// Unlike Click, this does not test FEnabled; IsShortCut checks that itself before calling it.
void TMenuItem::Opening() {
    Fire(OnClick, this);
}

void TMenuItem::Refresh() {
    // Before Attach there is nothing to update. The fields hold the values, and Attach ends with a
    // call to this method.
    if (!FQAction) return;
    QString text = QString::fromStdString(FCaption);
    if (FShortCut) text += "\t" + QString::fromStdString(ShortCutToText(FShortCut));
    // A separator with a text is a titled section to Qt's styles, which draw the "-".
    FQAction->setText(IsSeparator() ? QString() : text);
    FQAction->setEnabled(FEnabled);
    // This comes before setChecked because only a checkable action can be checked. A radio item
    // stays checkable while it is off; a plain item is checkable only while it is on.
    FQAction->setCheckable(FChecked || RadioItem);
    FQAction->setChecked(FChecked);
    FQAction->setVisible(FVisible);
    FQAction->setSeparator(IsSeparator());
    FQAction->setIcon(FBitmap ? QIcon(QPixmap::fromImage(TransparentImage(*FBitmap))) : QIcon());
    FQAction->setIconVisibleInMenu(bool(FBitmap));
}

// Both pointers are cleared because Refresh tests FQAction, and because Attach and the destructor
// may call this again.
void TMenuItem::DropQt() {
    if (FQMenu)
        delete FQMenu;  // takes its menu action with it
    else
        delete FQAction;
    FQMenu = nullptr;
    FQAction = nullptr;
}

// Whether the item becomes a submenu or a plain action is settled here by whether it has children,
// so a leaf that gains its first child needs another Attach.
void TMenuItem::Attach(QWidget* into) {
    DropQt();
    if (!FItems.empty()) {
        FQMenu = new QMenu(QString::fromStdString(FCaption));
        // The lambda holds a bare this. The connection ends with its sender, which the item's
        // destructor deletes through DropQt.
        QObject::connect(FQMenu, &QMenu::aboutToShow, [this] { Opening(); });
        for (TMenuItem* c : FItems) c->Attach(FQMenu);
        FQAction = FQMenu->menuAction();
    } else {
        FQAction = new QAction(QString::fromStdString(FCaption));
        QObject::connect(FQAction, &QAction::triggered, [this] {
            // Qt flips the check state itself; ours follows the program.
            FQAction->setChecked(FChecked);
            Click();
        });
    }
    // Adding an action to a widget does not transfer ownership, so the item still has to delete
    // it.
    into->addAction(FQAction);
    Refresh();
}

// ---------------------------------------------------------------------------------------------
TMenu::TMenu(TComponent* owner) : TComponent(owner), FRoot(new TMenuItem(this)) {}

TMenu::~TMenu() = default;

// Depth first, each item before its children: when two items share a key, the first one met wins.
static TMenuItem* FindIn(TMenuItem* m, TShortCut s) {
    for (int i = 0; i < m->Count(); ++i) {
        TMenuItem* c = m->Items(i);
        if (c->ShortCutKey() == s) return c;
        if (TMenuItem* f = FindIn(c, s)) return f;
    }
    return nullptr;
}

// Items without a shortcut hold 0, so a search for 0 would match the first of them.
TMenuItem* TMenu::FindShortCut(TShortCut s) const { return s ? FindIn(FRoot, s) : nullptr; }

bool TMenu::IsShortCut(TShortCut s) {
    TMenuItem* item = FindShortCut(s);
    if (!item) return false;
    // The menus above the item open first, so their handlers set its state.
    std::vector<TMenuItem*> chain;
    // The chain is collected from the inside out and run in reverse. For File > Export > PDF it
    // holds Export, File, and File opens first. The invisible root is left out.
    for (TMenuItem* p = item->Parent(); p && p != FRoot; p = p->Parent()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!(*it)->Enabled()) return true;
        (*it)->Opening();
    }
    // A disabled item's key is still the menu's: it does nothing, and no control sees it.
    if (item->Enabled() && item->Visible()) item->Click();
    return true;
}

void TMainMenu::Build(QMenuBar* bar) {
    bar->clear();
    for (int i = 0; i < Items()->Count(); ++i) Items()->Items(i)->Attach(bar);
}

std::function<void(TPopupMenu*)> TPopupMenu::PopupHook;

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() { delete FMenu; }

void TPopupMenu::Popup(int x, int y) {
    // OnPopup runs before the Qt menu is built, so changes it makes to the items show in this very
    // popup.
    Fire(OnPopup, this);
    if (PopupHook) {
        PopupHook(this);
        return;
    }
    // The menu of the previous popup is kept until here or until the destructor, not deleted when
    // exec returns.
    delete FMenu;
    FMenu = new QMenu();
    for (int i = 0; i < Items()->Count(); ++i) Items()->Items(i)->Attach(FMenu);
    FMenu->exec(QPoint(x, y));
}
