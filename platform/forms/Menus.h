// Menus and actions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"

class QMenu;
class QMenuBar;
class QAction;
class QWidget;

class TAction : public TComponent {
public:
    using TComponent::TComponent;
    // Its menu items and controls forget it.
    ~TAction() override;
    std::string Caption;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Checked = false;
    TNotifyEvent OnExecute;
    // Runs OnExecute with the action as sender; false when disabled or without a handler.
    bool Execute();
    void AddClient(TObject* client);
    void RemoveClient(TObject* client);

private:
    bool FEnabled = true;
    std::vector<TObject*> FClients;
};

class TActionList : public TComponent {
public:
    using TComponent::TComponent;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // "&File": the ampersand marks the access key; "-" is a separator.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& c);
    bool IsSeparator() const { return FCaption == "-"; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool RadioItem = false;
    TShortCut ShortCutKey() const { return FShortCut; }
    void SetShortCut(TShortCut s);
    // A small picture beside the caption (16 x 16, bottom-left pixel transparent).
    void SetBitmap(const TBitmap* b);
    const TBitmap* Bitmap() const { return FBitmap.get(); }
    std::string Hint;
    int HelpContext = 0;

    TAction* Action() const { return FAction; }
    void SetAction(TAction* a);
    void ForgetAction() { FAction = nullptr; }

    // For an item with children, OnClick runs when its menu opens.
    TNotifyEvent OnClick;

    TMenuItem* Parent() const { return FParent; }
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int i) const { return FItems[size_t(i)]; }
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;

    // Runs the item as a user choice does: its action or its OnClick (when enabled).
    void Click();
    // The menu opening: OnClick of an item with children.
    void Opening();

    QAction* QtAction() const { return FQAction; }
    QMenu* QtMenu() const { return FQMenu; }
    // (Re)creates the Qt objects under a menu or menu bar; called by the menus themselves.
    void Attach(QWidget* into);

private:
    void Refresh();
    void DropQt();
    std::string FCaption;
    bool FEnabled = true, FChecked = false, FVisible = true;
    TShortCut FShortCut = 0;
    std::unique_ptr<TBitmap> FBitmap;
    TAction* FAction = nullptr;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    QAction* FQAction = nullptr;
    QMenu* FQMenu = nullptr;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;
    // The invisible root whose children are the menu's items.
    TMenuItem* Items() const { return FRoot; }
    // The item with this shortcut, searching all levels; nullptr when none.
    TMenuItem* FindShortCut(TShortCut s) const;
    // Runs the opening handlers above the item, then the item when it is enabled; true when an item
    // has the shortcut, so the key goes no further even when the item turned out disabled.
    bool IsShortCut(TShortCut s);

private:
    TMenuItem* FRoot;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    // Fills a menu bar with the items.
    void Build(QMenuBar* bar);
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    // False: a right click does not open it by itself.
    bool AutoPopup = true;
    TNotifyEvent OnPopup;
    TControl* PopupComponent = nullptr;
    // Runs OnPopup, then shows the menu at a screen point until it is dismissed.
    void Popup(int x, int y);
    // A test hook: instead of showing, the menu reports here that it would open.
    static std::function<void(TPopupMenu*)> PopupHook;

private:
    QMenu* FMenu = nullptr;
};

// "&File" as Qt writes access keys; the same text.
std::string StripAccel(const std::string& caption);
