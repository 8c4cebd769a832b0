// The window's menu bar: a tree of items with captions, shortcuts (shown in
// the item's label), enabled / checked / radio states and click handlers.
// Plain objects like the controls: a backend shows them (FLTK: a menu bar)
// and forwards a choice to Click; tests click items by path or by shortcut.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace tandor {

class IDispatcher;

// A key with its shift state (ssCtrl, ssShift, ssAlt); Key 0: none.
struct TShortCut {
  uint16_t Key = 0;
  TShiftState Shift = 0;
  bool Empty() const { return Key == 0; }
  bool operator==(const TShortCut& Other) const { return Key == Other.Key && Shift == Other.Shift; }
};

// "Ctrl+Shift+S", "Page Down", "+": the shortcut as a menu shows it.
std::string ShortCutText(const TShortCut& ShortCut);

class TMenuItem : public TObject {
public:
  explicit TMenuItem(std::string Caption, TShortCut ShortCut = {});

  std::string Caption;
  TShortCut ShortCut;
  // Further keys doing the same (Ctrl+Shift+Z beside Ctrl+Y); not shown.
  std::vector<TShortCut> MoreShortCuts;
  bool Enabled = true;
  bool Checked = false;
  // A radio item is checked alone among the radio items of its group
  // (GroupIndex) under the same parent when it is clicked.
  bool RadioItem = false;
  int GroupIndex = 0;
  // A check item (not radio) toggles Checked before OnClick runs.
  bool AutoCheck = false;
  // A line drawn after this item.
  bool SeparatorAfter = false;
  TNotifyEvent OnClick;

  // "Caption\tShortcut": the text of the item's line.
  std::string Label() const;

  // Adds a sub-item (a submenu when this item has any); returns it.
  TMenuItem* Add(std::string Caption, TShortCut ShortCut = {}, TNotifyEvent OnClick = nullptr);
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return FItems; }
  TMenuItem* Parent() const { return FParent; }
  // The sub-item of this caption (without its shortcut), or null.
  TMenuItem* Find(const std::string& Caption) const;

  // What the user's choice of the item does: nothing when disabled (or
  // when it has sub-items); else the check state, then OnClick.
  void Click(IDispatcher& Dispatcher);

private:
  std::vector<std::unique_ptr<TMenuItem>> FItems;
  TMenuItem* FParent = nullptr;
};

// The bar: its top-level items are the menus (File, Edit, ...).
class TMainMenu {
public:
  explicit TMainMenu(IDispatcher& Dispatcher) : FDispatcher(Dispatcher), FRoot("") {}

  TMenuItem* Add(std::string Caption) { return FRoot.Add(std::move(Caption)); }
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return FRoot.Items(); }
  // The item at Path, captions joined by '/' ("File/Open…"), or null.
  TMenuItem* Find(const std::string& Path) const;
  // Clicks the item at Path through the application's Dispatch; false when
  // there is no such item, or it is disabled.
  bool Click(const std::string& Path);
  // The enabled item with this shortcut (shown or further), or null.
  TMenuItem* ItemOf(TShortCut ShortCut) const;
  // A key press: the item with that shortcut is clicked; true when one was.
  bool ShortCut(uint16_t Key, TShiftState Shift);
  // Bumped whenever a backend should show the items anew (an item added,
  // renamed, enabled or checked): call Changed() after such changes.
  unsigned Version() const { return FVersion; }
  void Changed() { ++FVersion; }

private:
  IDispatcher& FDispatcher;
  TMenuItem FRoot;
  unsigned FVersion = 0;
};

// The bar's height in the client area: the form lays its controls out
// below it.
constexpr int MenuBarHeight = 25;

}  // namespace tandor
