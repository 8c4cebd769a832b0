// Menu items, their labels with shortcuts, and what a choice does.
#include "platform/menus.h"

#include "platform/dispatcher.h"
#include "platform/keys.h"

namespace tandor {

namespace {

// Builds menu labels and routes a choice, made by path or by shortcut, to one item of the menu
// tree. TMainMenu::Click and ShortCut first look the item up, then call TMenuItem::Click, which
// updates the radio or check state and hands OnClick to the dispatcher. Both bump the version
// afterwards, so that a backend can tell the items need showing anew. The key names serve labels
// only; matching compares key codes.
std::string KeyName(uint16_t Key) {
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return std::string(1, static_cast<char>(Key));
  switch (Key) {
    case VK_PRIOR:
      return "Page Up";
    case VK_NEXT:
      return "Page Down";
    case VK_ADD:
    case VK_OEM_PLUS:
      return "+";
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      return "-";
    case VK_RETURN:
      return "Enter";
    case VK_ESCAPE:
      return "Escape";
    case VK_DELETE:
      return "Delete";
    case VK_INSERT:
      return "Insert";
    case VK_SPACE:
      return "Space";
    case VK_OEM_COMMA:
      return ",";
    case VK_OEM_PERIOD:
      return ".";
    case VK_LEFT:
      return "Left";
    case VK_RIGHT:
      return "Right";
    case VK_UP:
      return "Up";
    case VK_DOWN:
      return "Down";
    case VK_F1:
      return "F1";
    default:
      return "?";
  }
}

}  // namespace

std::string ShortCutText(const TShortCut& ShortCut) {
  if (ShortCut.Empty()) return std::string();
  std::string text;
  if (ShortCut.Shift & ssCtrl) text += "Ctrl+";
  if (ShortCut.Shift & ssAlt) text += "Alt+";
  if (ShortCut.Shift & ssShift) text += "Shift+";
  return text + KeyName(ShortCut.Key);
}

TMenuItem::TMenuItem(std::string Caption, TShortCut ShortCut) : Caption(std::move(Caption)), ShortCut(ShortCut) {}

std::string TMenuItem::Label() const { return ShortCut.Empty() ? Caption : Caption + "\t" + ShortCutText(ShortCut); }

TMenuItem* TMenuItem::Add(std::string Caption, TShortCut ShortCut, TNotifyEvent OnClick) {
  auto item = std::make_unique<TMenuItem>(std::move(Caption), ShortCut);
  item->OnClick = std::move(OnClick);
  item->FParent = this;
  FItems.push_back(std::move(item));
  // Each item is held by a unique_ptr, so the returned pointer stays valid while FItems grows.
  return FItems.back().get();
}

TMenuItem* TMenuItem::Find(const std::string& Caption) const {
  for (const auto& item : FItems)
    if (item->Caption == Caption) return item.get();
  return nullptr;
}

void TMenuItem::Click(IDispatcher& Dispatcher) {
  if (!Enabled || !FItems.empty()) return;
  if (RadioItem) {
    // The loop unchecks this item too, so Checked is set only after it; an item without a parent
    // just checks itself.
    if (FParent)
      for (const auto& sibling : FParent->FItems)
        if (sibling->RadioItem && sibling->GroupIndex == GroupIndex) sibling->Checked = false;
    Checked = true;
  } else if (AutoCheck) {
    Checked = !Checked;
  }
  if (OnClick) Dispatcher.Dispatch([this] { OnClick(this); });
}

TMenuItem* TMainMenu::Find(const std::string& Path) const {
  const TMenuItem* item = &FRoot;
  size_t start = 0;
  for (;;) {
    const size_t slash = Path.find('/', start);
    // Takes one caption per pass: for "Edit/Undo" slash is 4, so "Edit" is sought under the root,
    // then start becomes 5 and "Undo" is sought under Edit.
    item = item->Find(Path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (!item || slash == std::string::npos) return const_cast<TMenuItem*>(item);
    start = slash + 1;
  }
}

bool TMainMenu::Click(const std::string& Path) {
  TMenuItem* item = Find(Path);
  // Makes the same test as TMenuItem::Click, so true means the click was not ignored.
  if (!item || !item->Enabled || !item->Items().empty()) return false;
  item->Click(FDispatcher);
  ++FVersion;
  return true;
}

namespace {

TMenuItem* FindShortCut(const TMenuItem& Parent, TShortCut ShortCut) {
  // A disabled submenu hides the shortcuts of everything below it.
  if (!Parent.Enabled) return nullptr;
  for (const auto& item : Parent.Items()) {
    if (!item->Items().empty()) {
      if (TMenuItem* found = FindShortCut(*item, ShortCut)) return found;
      continue;
    }
    if (!item->Enabled) continue;
    if (item->ShortCut == ShortCut) return item.get();
    for (const TShortCut& more : item->MoreShortCuts)
      if (more == ShortCut) return item.get();
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMainMenu::ItemOf(TShortCut ShortCut) const {
  // Items without a shortcut hold key 0, so an empty one would otherwise match the first of them.
  if (ShortCut.Empty()) return nullptr;
  return FindShortCut(FRoot, ShortCut);
}

bool TMainMenu::ShortCut(uint16_t Key, TShiftState Shift) {
  // Matching needs equal shift states, so other bits are masked off first.
  TMenuItem* item = ItemOf(TShortCut{Key, Shift & (ssCtrl | ssShift | ssAlt)});
  if (!item) return false;
  item->Click(FDispatcher);
  ++FVersion;
  return true;
}

}  // namespace tandor
