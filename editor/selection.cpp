// The selection tool's rectangle and floating picture, the clipboard
// (image/png through the platform's clipboard), the whole-entry transforms
// and the menu items of the tools.
#include <algorithm>
#include <functional>

#include "document/errors.h"
#include "editor/tools.h"
#include "platform/application.h"
#include "platform/keys.h"

namespace tandor {

namespace {

// The frame's dashes: this many pixels of each colour in turn.
constexpr int DashLength = 2;
constexpr TColor FrameDark{0, 0, 0};
constexpr TColor FrameLight{255, 255, 255};

struct TTransformItem {
  const char* Caption;
  TShortCut Key;
  TTransform Transform;
};
// Shifts take Ctrl with the arrows: the plain arrows move the keyboard focus
// among the window's buttons.
const TTransformItem TransformItems[] = {
    {"Flip horizontally", {}, TTransform::FlipHorizontal},
    {"Flip vertically", {}, TTransform::FlipVertical},
    {"Rotate 90° left", {}, TTransform::RotateLeft},
    {"Rotate 90° right", {}, TTransform::RotateRight},
    {"Shift left", {VK_LEFT, ssCtrl}, TTransform::ShiftLeft},
    {"Shift right", {VK_RIGHT, ssCtrl}, TTransform::ShiftRight},
    {"Shift up", {VK_UP, ssCtrl}, TTransform::ShiftUp},
    {"Shift down", {VK_DOWN, ssCtrl}, TTransform::ShiftDown},
};

// The tool a paste selects, so that the floating picture can be dragged.
constexpr const char* SelectToolCaption = "Select";

}  // namespace

void TToolBox::SetSelection(TArea Area) {
  if (Area == FSelection) return;
  EraseSelectionFrame();
  FSelection = Area;
  FSelectionEntry = Entry().Id();
  DrawSelectionFrame();
  UpdateMenus();
}

void TToolBox::DrawSelectionFrame() { DrawFrame(false); }

void TToolBox::EraseSelectionFrame() { DrawFrame(true); }

// The frame lies inside the selection's border cells, so that showing
// those cells anew (ShowPixel) erases it and the grid lines stay.
void TToolBox::DrawFrame(bool Erase) {
  if (FSelection.Empty() || !FDocument.HasEntries()) return;
  if (Entry().Id() != FSelectionEntry) return;
  const TArea a = FSelection;
  if (Erase) {
    for (int32_t x = a.X; x < a.X + a.Width; ++x) {
      FWindow.ShowCell(x, a.Y);
      FWindow.ShowCell(x, a.Y + a.Height - 1);
    }
    for (int32_t y = a.Y; y < a.Y + a.Height; ++y) {
      FWindow.ShowCell(a.X, y);
      FWindow.ShowCell(a.X + a.Width - 1, y);
    }
    return;
  }
  const int zoom = FWindow.ViewZoom(), line = FWindow.ViewGridShown() ? 1 : 0;
  const int left = a.X * zoom + line, top = a.Y * zoom + line;
  const int right = (a.X + a.Width) * zoom - 1, bottom = (a.Y + a.Height) * zoom - 1;
  TCanvas& canvas = FWindow.ViewCanvas();
  const auto dash = [](int I) { return (I / DashLength) % 2 ? FrameLight : FrameDark; };
  // Between two cells the frame leaves the grid line, which showing the
  // cells anew would not restore.
  const auto onGridLine = [&](int I) { return line != 0 && I % zoom == 0; };
  for (int x = left; x <= right; ++x) {
    if (onGridLine(x)) continue;
    canvas.SetPixel(x, top, dash(x));
    canvas.SetPixel(x, bottom, dash(x));
  }
  for (int y = top; y <= bottom; ++y) {
    if (onGridLine(y)) continue;
    canvas.SetPixel(left, y, dash(y));
    canvas.SetPixel(right, y, dash(y));
  }
}

void TToolBox::SelectAll() {
  Finish();
  const TCursorEntry& entry = Entry();
  SetSelection(TArea{0, 0, entry.Width(), entry.Height()});
}

void TToolBox::DropSelection() {
  Finish();
  SetSelection(TArea{});
}

void TToolBox::DeleteSelection() {
  if (FFloating) {
    // A floating picture not yet put down goes away: the entry is as before.
    const TPixelGrid before = GridOf(Entry());
    FFloating->Stroke->Cancel();
    FFloating.reset();
    SetSelection(TArea{});
    ShowChanges(before);
    return;
  }
  Finish();
  if (FSelection.Empty()) return;
  TCursorEntry& entry = Entry();
  const TPixelGrid before = GridOf(entry);
  Record(StorePixels(Document(), entry.Id(), WithAreaCleared(entry, FSelection)));
  ShowChanges(before);
}

void TToolBox::Copy() {
  if (FSelection.Empty() && !FFloating) return;
  FCopied = FFloating ? FFloating->Picture : CopyArea(Entry(), FSelection);
  FCopiedPng = ClipboardPng(FCopied);
  FWindow.ToolForm().Application().Backend().Clipboard().SetPng(FCopiedPng);
}

void TToolBox::Cut() {
  Copy();
  DeleteSelection();
}

// The clipboard's picture floats at the selection's corner (the entry's
// top-left without one), whole, until it is put down: a picture larger than
// the entry is cut only then, where it lies.
void TToolBox::Paste() {
  const std::vector<uint8_t> png = FWindow.ToolForm().Application().Backend().Clipboard().GetPng();
  if (png.empty()) throw EClipboardError("the clipboard holds no image/png picture");
  // Our own copy keeps its XOR pixels.
  TPicture picture = png == FCopiedPng ? FCopied : PictureFromClipboardPng(png.data(), png.size());
  const TCell at = FSelection.Empty() ? TCell{0, 0} : TCell{FSelection.X, FSelection.Y};
  Finish();
  SelectTool(SelectToolCaption);
  FFloating =
      TFloat{std::move(picture), at, std::make_unique<TToolStroke>(Document(), Entry().Id(), TGridAtPress::NotKept)};
  ShowFloat();
  UpdateMenus();
}

void TToolBox::MoveFloat(int32_t DeltaX, int32_t DeltaY) {
  FFloating->At = TCell{FFloating->At.X + DeltaX, FFloating->At.Y + DeltaY};
  ShowFloat();
}

void TToolBox::ShowFloat() {
  TCursorEntry& entry = Entry();
  TFloat& floating = *FFloating;
  // At least one pixel of it stays on the entry, so that it can be dragged.
  floating.At.X = std::clamp(floating.At.X, 1 - floating.Picture.Width, entry.Width() - 1);
  floating.At.Y = std::clamp(floating.At.Y, 1 - floating.Picture.Height, entry.Height() - 1);
  const TPixelGrid before = GridOf(entry);
  floating.Stroke->Cancel();
  floating.Stroke->Show(WithPicturePasted(entry, floating.Picture, floating.At));
  SetSelection(ClipArea(TArea{floating.At.X, floating.At.Y, floating.Picture.Width, floating.Picture.Height},
                        entry.Width(), entry.Height()));
  ShowChanges(before);
}

void TToolBox::Transform(TTransform Transform) {
  Finish();
  TCursorEntry& entry = Entry();
  const TPixelGrid before = GridOf(entry);
  Record(StorePixels(Document(), entry.Id(), Transformed(before, Transform)));
  ShowChanges(before);
}

void TToolBox::CreateMenus() {
  TMainMenu& menu = *FWindow.ToolForm().Menu();
  const auto act = [this](auto Action) {
    return [this, Action](TObject*) {
      if (FDocument.HasEntries()) Action();
    };
  };
  TMenuItem* tools = menu.Add("Tools");
  for (size_t i = 0; i < ToolInfos().size(); ++i) {
    const TToolInfo& info = ToolInfos()[i];
    TMenuItem* item = tools->Add(info.Caption, {static_cast<uint16_t>(info.Key), 0},
                                 act([this, caption = std::string(info.Caption)] { SelectTool(caption); }));
    item->RadioItem = true;
    item->Checked = i == FTool;
  }
  tools->Items().back()->SeparatorAfter = true;
  tools->Add("Colour…", {'C', 0}, act([this] { ChooseColor(); }));
  tools->Add("Edit palette colour…", {}, act([this] { EditPaletteColor(FColor.PaletteIndex); }));

  TMenuItem* edit = menu.Find("Edit");
  const std::pair<const char*, std::function<void()>> editItems[] = {
      {"Cut", [this] { Cut(); }},
      {"Copy", [this] { Copy(); }},
      {"Paste", [this] { Paste(); }},
      {"Delete", [this] { DeleteSelection(); }},
      {"Select All", [this] { SelectAll(); }},
  };
  for (const auto& [caption, action] : editItems)
    if (TMenuItem* item = edit->Find(caption)) item->OnClick = act(action);
  edit->Add("Select None", {VK_ESCAPE, 0}, act([this] { DropSelection(); }));

  TMenuItem* image = menu.Find("Image");
  image->Items().back()->SeparatorAfter = true;
  for (const TTransformItem& item : TransformItems)
    image->Add(item.Caption, item.Key, act([this, t = item.Transform] { Transform(t); }));
  UpdateMenus();
}

void TToolBox::UpdateMenus() {
  TMainMenu* menu = FWindow.ToolForm().Menu();
  if (!menu || !menu->Find("Edit/Select None")) return;
  const bool shown = FDocument.HasEntries();
  const bool selected = shown && (!FSelection.Empty() || FFloating);
  for (const char* item : {"Edit/Cut", "Edit/Copy", "Edit/Delete", "Edit/Select None"})
    menu->Find(item)->Enabled = selected;
  menu->Find("Edit/Paste")->Enabled = shown;
  menu->Find("Edit/Select All")->Enabled = shown;
  const bool square = shown && Entry().Width() == Entry().Height();
  menu->Find("Image/Rotate 90° left")->Enabled = square;
  menu->Find("Image/Rotate 90° right")->Enabled = square;
  menu->Changed();
  FWindow.ShowSteps();
}

}  // namespace tandor
