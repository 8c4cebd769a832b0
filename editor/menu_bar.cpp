// The menu bar: File, Edit, Image, View and Help, every item with its key;
// the View menu's backdrops and status line; resizing the window; Help.
#include <algorithm>
#include <string>

#include "editor/command_line.h"
#include "editor/animation_view.h"
#include "editor/form1.h"
#include "editor/tools.h"
#include "platform/keys.h"

namespace tandor {

namespace {

// The menus in the bar's order; the tools and sizes add their items to
// Edit and Image.
constexpr const char* FileMenu = "File";
constexpr const char* EditMenu = "Edit";
constexpr const char* ImageMenu = "Image";
// Also the first part of the path by which SetBackdrop finds its items, "View/Dark background" for
// example, so both places must use this constant.
constexpr const char* ViewMenu = "View";
constexpr const char* HelpMenu = "Help";

// One radio item of the View menu. The caption is both the text shown and the key by which
// SetBackdrop finds the item again.
struct TBackdropItem {
  const char* Caption;
  TBackdrop Backdrop;
};
constexpr TBackdropItem BackdropItems[] = {{"Olive background", TBackdrop::Olive},
                                           {"Light background", TBackdrop::Light},
                                           {"Dark background", TBackdrop::Dark},
                                           {"Checkerboard background", TBackdrop::Checkerboard}};

// "Caption (Key)" lines of every item with a key, for Help > Keys.
void ListKeys(const TMenuItem& Parent, std::string& Text) {
  // Walks the menus depth first in display order. An item with children adds no line of its own,
  // only those of its children.
  for (const auto& item : Parent.Items()) {
    if (!item->Items().empty()) {
      ListKeys(*item, Text);
      continue;
    }
    if (item->ShortCut.Empty()) continue;
    Text += item->Caption + ": " + ShortCutText(item->ShortCut);
    for (const TShortCut& more : item->MoreShortCuts) Text += ", " + ShortCutText(more);
    Text += "\n";
  }
}

// The window's plain keys work with Shift too ("+" is typed with it).
void AlsoWithShift(TMenuItem& Item) {
  // The keys are copied first, because push_back on MoreShortCuts while looping over it would
  // invalidate the loop's iterators. Zoom in comes with VK_OEM_PLUS and VK_ADD and leaves with
  // four keys, the two new ones carrying ssShift; a key that already has Shift gets no second
  // form.
  std::vector<TShortCut> keys = {Item.ShortCut};
  keys.insert(keys.end(), Item.MoreShortCuts.begin(), Item.MoreShortCuts.end());
  for (const TShortCut& key : keys)
    if (!(key.Shift & ssShift)) Item.MoreShortCuts.push_back({key.Key, key.Shift | ssShift});
}

}  // namespace

void TForm1::CreateMenuBar() {
  TMainMenu& menu = CreateMenu();
  // Each action skips when no document is shown (the window before its
  // first document, or after the program was ended).
  const auto act = [this](void (TForm1::*Action)()) {
    return [this, Action](TObject*) {
      if (FDocument.HasEntries()) (this->*Action)();
    };
  };

  TMenuItem* file = menu.Add(FileMenu);
  file->Add("New…", {'N', ssCtrl}, act(&TForm1::NewFromDialog));
  file->Add("Open…", {'O', ssCtrl}, act(&TForm1::OpenFromDialog));
  file->Add("Save", {'S', ssCtrl}, [this](TObject*) {
    if (FDocument.Cursors()) SaveDocument();
  });
  file->Add("Save As…", {'S', ssCtrl | ssShift},
            [this](TObject*) {
              if (FDocument.Cursors()) SaveAsFromDialog();
            })
      ->SeparatorAfter = true;
  file->Add("Import PNG…", {'I', ssCtrl}, act(&TForm1::ImportPng));
  file->Add("Export PNG…", {'E', ssCtrl}, act(&TForm1::ExportPng))->SeparatorAfter = true;
  file->Add("Close", {'W', ssCtrl}, act(&TForm1::CloseDocument));
  file->Add("Quit", {'Q', ssCtrl}, [this](TObject*) {
    if (FDocument.Cursors()) Close();
  });

  TMenuItem* edit = menu.Add(EditMenu);
  edit->Add("Undo", {'Z', ssCtrl}, act(&TForm1::Undo));
  TMenuItem* redo = edit->Add("Redo", {'Y', ssCtrl}, act(&TForm1::Redo));
  redo->MoreShortCuts.push_back({'Z', ssCtrl | ssShift});
  redo->SeparatorAfter = true;
  // Filled by the drawing tools.
  for (const auto& [caption, key] : {std::pair<const char*, TShortCut>{"Cut", {'X', ssCtrl}},
                                     {"Copy", {'C', ssCtrl}},
                                     {"Paste", {'V', ssCtrl}},
                                     {"Delete", {VK_DELETE, 0}},
                                     {"Select All", {'A', ssCtrl}}})
    edit->Add(caption, key)->Enabled = false;

  TMenuItem* image = menu.Add(ImageMenu);
  AlsoWithShift(*image->Add("Previous entry", {VK_PRIOR, 0}, act(&TForm1::PreviousEntry)));
  AlsoWithShift(*image->Add("Next entry", {VK_NEXT, 0}, act(&TForm1::NextEntry)));
  CreateSizesMenu(*image);
  FAnimationView->AddMenuItems(*image);

  TMenuItem* view = menu.Add(ViewMenu);
  TMenuItem* zoomIn = view->Add("Zoom in", {VK_OEM_PLUS, 0}, [this](TObject*) {
    if (FDocument.Cursors()) ZoomButtonClick(ZoomInButton);
  });
  zoomIn->MoreShortCuts = {{VK_ADD, 0}};
  AlsoWithShift(*zoomIn);
  TMenuItem* zoomOut = view->Add("Zoom out", {VK_OEM_MINUS, 0}, [this](TObject*) {
    if (FDocument.Cursors()) ZoomButtonClick(ZoomOutButton);
  });
  zoomOut->MoreShortCuts = {{VK_SUBTRACT, 0}};
  AlsoWithShift(*zoomOut);
  // The check box holds the state; the item shows it (ShowGridClick).
  TMenuItem* grid = view->Add("Show grid", {'G', 0}, [this](TObject*) {
    if (FDocument.Cursors()) ShowGrid->Click();
  });
  grid->Checked = ShowGrid->Checked();
  AlsoWithShift(*grid);
  grid->SeparatorAfter = true;
  for (const TBackdropItem& item : BackdropItems) {
    TMenuItem* added =
        view->Add(item.Caption, {}, [this, backdrop = item.Backdrop](TObject*) { SetBackdrop(backdrop); });
    added->RadioItem = true;
    added->Checked = item.Backdrop == FBackdrop;
  }

  FTools->CreateMenus();
  ShowSteps();

  TMenuItem* help = menu.Add(HelpMenu);
  help->Add("Keys", {VK_F1, 0}, [this](TObject*) {
    std::string text;
    ListKeys(*Menu()->Find(FileMenu)->Parent(), text);
    Application().MessageBox(text, "Keys", MB_OK);
  });
  help->Add("About", {}, [this](TObject*) {
    Application().MessageBox(EditorVersion() + "\nA cursor and icon editor.", "About", MB_OK);
  });
}

void TForm1::ShowSteps() {
  TMainMenu* menu = Menu();
  TMenuItem* undo = menu ? menu->Find(std::string(EditMenu) + "/Undo") : nullptr;
  TMenuItem* redo = menu ? menu->Find(std::string(EditMenu) + "/Redo") : nullptr;
  if (!undo || !redo) return;
  const bool shown = FDocument.HasEntries();
  // Putting the floating picture down, as Redo does first, drops the steps
  // to redo.
  const bool floating = FTools && FTools->Floating();
  undo->Enabled = shown && (FDocument.CanUndo() || floating);
  redo->Enabled = shown && FDocument.CanRedo() && !floating;
  menu->Changed();
}

void TForm1::PreviousEntry() {
  EndStroke();
  EntryUpDown->ArrowPress(TUDBtnType::btPrev);
}

void TForm1::NextEntry() {
  EndStroke();
  EntryUpDown->ArrowPress(TUDBtnType::btNext);
}

void TForm1::SetBackdrop(TBackdrop Backdrop) {
  FBackdrop = Backdrop;
  for (const TBackdropItem& item : BackdropItems)
    if (TMenuItem* shown = Menu()->Find(std::string(ViewMenu) + "/" + item.Caption))
      shown->Checked = item.Backdrop == Backdrop;
  Menu()->Changed();
  if (!FDocument.HasEntries()) return;
  ShowEditedEntry();
}

void TForm1::FormResize(TObject* /*Sender*/) {
  PlaceStatusLine();
  if (!FDocument.HasEntries()) return;
  // The view takes the room right of and below it (margins as laid out),
  // never less than the classic view, never more than the entry needs.
  constexpr int RightMargin = 11 + ToolStripWidth, BottomMargin = 10;
  const int roomWidth = ClientWidth - MagnifiedView->Left() - ScrollBarSide - RightMargin;
  const int roomHeight = ClientHeight - MagnifiedView->Top() - ScrollBarSide - BottomMargin - StatusLineHeight -
                         FAnimationView->BandHeight();
  FViewWidth = std::max(ClassicViewSide, roomWidth);
  FViewHeight = std::max(ClassicViewSide, roomHeight);
  PlaceView();
  ScrollView(MagnifiedView->ScrollX(), MagnifiedView->ScrollY());
}

}  // namespace tandor
