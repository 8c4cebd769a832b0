// The tool buttons made from the tool table, and the presses on the
// magnified view passed to the tool selected.
#include "editor/tools.h"

#include <algorithm>
#include <stdexcept>

#include "render/display_colors.h"

namespace tandor {

namespace {

// The tool buttons: rows of squares at the top of the strip.
constexpr int ToolButtonGap = 2;
constexpr int StripMargin = 6;
constexpr int StripTop = 0;
constexpr int StripGap = 6;
// As wide as both button columns with the gap between them.
constexpr int ColorSwatchWidth = 2 * ToolButtonSide + ToolButtonGap;
constexpr int ColorSwatchHeight = 30;
// 256 / 8 gives 32 rows of 6 pixels, and the extra pixel makes 193. The division is exact only
// while MaxPaletteColors is a multiple of PaletteGridColumns.
constexpr int PaletteGridHeight = MaxPaletteColors / PaletteGridColumns * PaletteGridCell + 1;
constexpr TColor SelectedToolColor{255, 255, 255};
constexpr TColor ToolFaceColor{200, 200, 200};
// More than this share (1 / n) of an entry's pixels changed: both pictures
// are drawn anew whole.
constexpr size_t WholeRedrawShare = 8;

}  // namespace

// Tools are made in table order, so one index serves FTools, ToolInfos() and the buttons' Tag
// alike.
TToolBox::TToolBox(TEditorDocument& Document, TToolWindow& Window) : FDocument(Document), FWindow(Window) {
  for (const TToolInfo& info : ToolInfos()) FTools.push_back(info.Make());
}

TToolBox::~TToolBox() = default;

void TToolBox::CreateControls() {
  TForm& form = FWindow.ToolForm();
  for (size_t i = 0; i < ToolInfos().size(); ++i) {
    const TToolInfo& info = ToolInfos()[i];
    TImage* button = form.Add<TImage>(std::string("Tool") + info.Caption);
    std::string hint = std::string(info.Caption) + " (" + info.Key + ")";
    if (*info.Options != '\0') hint += std::string("; ") + info.Options;
    button->Hint = hint;
    // ShowTools reads this row number back to find the button's tool and to tell whether it is the
    // selected one.
    button->Tag = static_cast<int>(i);
    button->OnMouseDown = [this, caption = std::string(info.Caption)](TObject*, TMouseButton, TShiftState, int, int) {
      SelectTool(caption);
    };
    button->Bitmap.SetSize(ToolButtonSide, ToolButtonSide);
    FToolButtons.push_back(button);
  }
  FColorSwatch = form.Add<TImage>("CurrentColor");
  FColorSwatch->Hint = "Current colour: click to choose (C)";
  FColorSwatch->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColor(); };
  FPaletteGrid = form.Add<TImage>("PaletteGrid");
  FPaletteGrid->Hint = "Palette: click picks a colour, a double click edits it";
  FPaletteGrid->OnMouseDown = [this](TObject*, TMouseButton, TShiftState Shift, int X, int Y) {
    constexpr int cell = PaletteGridCell, columns = PaletteGridColumns;
    // Whole cells to the left and above give the index: X = 13, Y = 7 is column 2 of row 1, so 1 *
    // 8 + 2 = 10.
    const int32_t index = (Y / cell) * columns + X / cell;
    // The grid is 49 pixels wide, so X = 48 falls in column 8. Without the column check it would
    // pick the first colour of the next row.
    if (!FDocument.HasEntries() || X / cell >= columns || index >= Entry().Colors()) return;
    PickPaletteIndex(index);
    if (Shift & ssDouble) EditPaletteColor(index);
  };
  ShowTools();
}

void TToolBox::PlaceStrip(int Left, int Top) {
  // Two columns of tool buttons, the current colour below them, then the
  // palette grid, from the top of the classic layout.
  const int left = Left + StripMargin, top = Top + StripTop;
  // Even indices go left and odd ones right: button 3 lands in column 1 of row 1.
  for (size_t i = 0; i < FToolButtons.size(); ++i)
    FToolButtons[i]->SetBounds(left + static_cast<int>(i % 2) * (ToolButtonSide + ToolButtonGap),
                               top + static_cast<int>(i / 2) * (ToolButtonSide + ToolButtonGap), ToolButtonSide,
                               ToolButtonSide);
  const int colorTop = top + ToolRowsHeight();
  FColorSwatch->SetBounds(left, colorTop, ColorSwatchWidth, ColorSwatchHeight);
  FPaletteGrid->SetBounds(left, colorTop + ColorSwatchHeight + StripGap, PaletteGridColumns * PaletteGridCell + 1,
                          PaletteGridHeight);
}

int TToolBox::ToolRowsHeight() const {
  // Rounded up, so that an odd last button still gets a row: 7 tools take 4 rows.
  const int rows = static_cast<int>((FToolButtons.size() + 1) / 2);
  return rows * (ToolButtonSide + ToolButtonGap) + StripGap;
}

int TToolBox::StripHeight() const {
  // Adds up the same parts that PlaceStrip stacks; a change to the layout there has to be made
  // here too.
  return StripTop + ToolRowsHeight() + ColorSwatchHeight + StripGap + PaletteGridHeight;
}

void TToolBox::SelectTool(const std::string& Caption) {
  const std::vector<TToolInfo>& infos = ToolInfos();
  size_t tool = 0;
  while (tool < infos.size() && Caption != infos[tool].Caption) ++tool;
  // Thrown before anything changes, so an unknown caption leaves the tool, its press and the
  // floating picture as they were.
  if (tool == infos.size()) throw std::logic_error("no tool " + Caption);
  // Another tool puts a floating selection down; the selection itself stays
  // for the Edit menu.
  Finish();
  // Set only after Finish, which goes through FTools[FTool] and so must still reach the tool being
  // left.
  FTool = tool;
  ShowTools();
}

void TToolBox::ShowTools() {
  for (TImage* button : FToolButtons) {
    TCanvas& canvas = button->Bitmap.Canvas();
    const size_t tool = static_cast<size_t>(button->Tag);
    const bool selected = tool == FTool;
    canvas.Pen.Color = selected ? clBlack : clGray;
    canvas.Brush = TBrush{selected ? SelectedToolColor : ToolFaceColor, TBrushStyle::bsSolid};
    canvas.Rectangle(0, 0, ToolButtonSide, ToolButtonSide);
    canvas.Pen.Color = ToolGlyphColor;
    // A clear brush keeps closed shapes in the glyph from covering the face just painted.
    canvas.Brush = TBrush{ToolGlyphColor, TBrushStyle::bsClear};
    FTools[tool]->DrawGlyph(canvas);
    button->Invalidate();
  }
  // Without a menu only the buttons are marked, and a tool that has no menu item is passed over.
  if (TMainMenu* menu = FWindow.ToolForm().Menu()) {
    for (size_t i = 0; i < ToolInfos().size(); ++i)
      if (TMenuItem* item = menu->Find(std::string("Tools/") + ToolInfos()[i].Caption)) item->Checked = i == FTool;
    menu->Changed();
  }
}

// A null change means there is nothing to undo, so no step is made.
void TToolBox::Record(std::unique_ptr<TPixelChange> Change) {
  if (!Change) return;
  FDocument.Record(std::move(Change));
}

void TToolBox::ShowChanges(const TPixelGrid& Before) {
  const TCursorEntry& entry = Entry();
  // The comparison below pairs pixels by index, which holds only while both grids have the same
  // size.
  if (Before.Width != entry.Width() || Before.Height != entry.Height()) return;
  const std::vector<TPixelValue> now = entry.Values();
  size_t changed = 0;
  for (size_t i = 0; i < now.size(); ++i) changed += now[i] != Before.Values[i] ? 1 : 0;
  // For a 32 x 32 entry the limit is 1024 / 8 = 128: 128 changed pixels are drawn cell by cell,
  // 129 redraw everything.
  if (changed > now.size() / WholeRedrawShare) {
    // Most of the entry changed (a fill, a flip): both pictures drawn anew
    // in one go cost less than a cell at a time.
    FWindow.ShowWholeEntry();
    return;
  }
  for (int32_t y = 0; y < Before.Height; ++y)
    for (int32_t x = 0; x < Before.Width; ++x)
      if (now[Before.IndexOf(x, y)] != Before.At(x, y)) FWindow.ShowCell(x, y);
  DrawSelectionFrame();
}

void TToolBox::Press(TCell Cell, TShiftState Shift) { FTools[FTool]->Press(*this, Cell, Shift); }

void TToolBox::Drag(TCell Cell, TShiftState Shift) { FTools[FTool]->Drag(*this, Cell, Shift); }

void TToolBox::Release(TCell Cell, TShiftState Shift) { FTools[FTool]->Release(*this, Cell, Shift); }

// The tool ends its press first, while the floating picture it may be moving still exists; only
// then is that picture put down.
void TToolBox::Finish() {
  FTools[FTool]->Finish(*this);
  PutDownFloat();
}

void TToolBox::PutDownFloat() {
  if (!FFloating) return;
  // The stroke began from the entry before the paste, so the paste and the moves after it become
  // one step.
  Record(FFloating->Stroke->Finish());
  FFloating.reset();
  // Comes after the reset, so the menus already see Floating() as false.
  UpdateMenus();
}

void TToolBox::EntryShown() {
  const TEntryId shown = Entry().Id();
  // Compared by id, so showing the same entry again keeps its selection and floating picture.
  if (shown != FSelectionEntry) {
    Finish();
    FSelection = {};
    FSelectionEntry = shown;
  }
  // Done for the same entry too, since its colours may have changed since it was last shown.
  ShowColor();
  UpdateMenus();
}

}  // namespace tandor
