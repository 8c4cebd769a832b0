// The tool buttons, the Tools menu, and what each tool does with a press,
// a drag and a release on the magnified view.
#include "editor/tools.h"

#include <algorithm>

#include "document/operations/colors.h"
#include "document/operations/fill.h"
#include "editor/form1.h"
#include "render/display_colors.h"

namespace tandor {

namespace {

// The tool buttons: a row of squares at the top of the strip.
constexpr int ToolButtonSide = 22;
constexpr int ToolButtonGap = 2;
constexpr int StripMargin = 6;
constexpr int StripTop = 0;
constexpr int StripGap = 6;
constexpr int ColorSwatchWidth = 2 * ToolButtonSide + ToolButtonGap;
constexpr int ColorSwatchHeight = 30;
constexpr TColor SelectedToolColor{255, 255, 255};
constexpr TColor ToolFaceColor{200, 200, 200};
constexpr TColor GlyphColor{0, 0, 0};
// More than this share (1 / n) of an entry's pixels changed: both pictures
// are drawn anew whole.
constexpr size_t WholeRedrawShare = 8;

// Each tool's small picture, drawn with the canvas's lines and shapes.
void DrawGlyph(TCanvas& Canvas, TTool Tool) {
  Canvas.Pen.Color = GlyphColor;
  Canvas.Brush = TBrush{GlyphColor, TBrushStyle::bsClear};
  switch (Tool) {
    case TTool::Pencil:
      Canvas.MoveTo(5, 16);
      Canvas.LineTo(16, 5);
      Canvas.MoveTo(6, 16);
      Canvas.LineTo(17, 5);
      break;
    case TTool::Eraser:
      Canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
      Canvas.Rectangle(5, 8, 17, 15);
      break;
    case TTool::Eyedropper:
      Canvas.MoveTo(5, 16);
      Canvas.LineTo(13, 8);
      Canvas.Brush = TBrush{GlyphColor, TBrushStyle::bsSolid};
      Canvas.Ellipse(12, 4, 18, 10);
      break;
    case TTool::Fill:
      Canvas.Brush = TBrush{GlyphColor, TBrushStyle::bsSolid};
      Canvas.Rectangle(5, 10, 17, 17);
      Canvas.Brush.Style = TBrushStyle::bsClear;
      Canvas.Rectangle(5, 5, 17, 17);
      break;
    case TTool::Line:
      Canvas.MoveTo(5, 16);
      Canvas.LineTo(17, 4);
      break;
    case TTool::Rectangle:
      Canvas.Rectangle(5, 6, 17, 16);
      break;
    case TTool::Ellipse:
      Canvas.Ellipse(4, 6, 18, 16);
      break;
    case TTool::Select:
      for (int i = 4; i < 18; i += 3) {
        Canvas.SetPixel(i, 5, GlyphColor);
        Canvas.SetPixel(i, 16, GlyphColor);
        Canvas.SetPixel(4, i, GlyphColor);
        Canvas.SetPixel(17, i, GlyphColor);
      }
      break;
  }
}

bool IsShape(TTool Tool) { return Tool == TTool::Line || Tool == TTool::Rectangle || Tool == TTool::Ellipse; }

}  // namespace

const std::vector<TToolInfo>& ToolInfos() {
  static const std::vector<TToolInfo> infos = {
      {TTool::Pencil, 'B', "Pencil"},   {TTool::Eraser, 'E', "Eraser"}, {TTool::Eyedropper, 'I', "Eyedropper"},
      {TTool::Fill, 'F', "Fill"},       {TTool::Line, 'L', "Line"},     {TTool::Rectangle, 'R', "Rectangle"},
      {TTool::Ellipse, 'O', "Ellipse"}, {TTool::Select, 'M', "Select"},
  };
  return infos;
}

TToolBox::TToolBox(TForm1& Form) : F(Form) {}

TToolBox::~TToolBox() = default;

void TToolBox::CreateControls() {
  for (const TToolInfo& info : ToolInfos()) {
    TImage* button = F.Add<TImage>(std::string("Tool") + info.Caption);
    std::string hint = std::string(info.Caption) + " (" + info.Key + ")";
    if (info.Tool == TTool::Rectangle || info.Tool == TTool::Ellipse) hint += "; with Shift, filled";
    button->Hint = hint;
    button->Tag = static_cast<int>(info.Tool);
    button->OnMouseDown = [this, tool = info.Tool](TObject*, TMouseButton, TShiftState, int, int) { SelectTool(tool); };
    button->Bitmap.SetSize(ToolButtonSide, ToolButtonSide);
    FToolButtons.push_back(button);
  }
  FCurrentColor = F.Add<TImage>("CurrentColor");
  FCurrentColor->Hint = "Current colour: click to choose (C)";
  FCurrentColor->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColor(); };
  FPaletteGrid = F.Add<TImage>("PaletteGrid");
  FPaletteGrid->Hint = "Palette: click picks a colour, a double click edits it";
  FPaletteGrid->OnMouseDown = [this](TObject*, TMouseButton, TShiftState Shift, int X, int Y) {
    constexpr int cell = PaletteGridCell, columns = PaletteGridColumns;
    const int32_t index = (Y / cell) * columns + X / cell;
    if (!F.FDocument.HasEntries() || X / cell >= columns || index >= F.CurrentEntry().Colors()) return;
    PickPaletteIndex(index);
    if (Shift & ssDouble) EditPaletteColor(index);
  };
  ShowTools();
}

void TToolBox::PlaceStrip(int Left) {
  // Two columns of tool buttons, the current colour below them, then the
  // palette grid, from the top of the classic layout.
  const int left = Left + StripMargin, top = TForm1::LayoutTop + StripTop;
  for (size_t i = 0; i < FToolButtons.size(); ++i)
    FToolButtons[i]->SetBounds(left + static_cast<int>(i % 2) * (ToolButtonSide + ToolButtonGap),
                               top + static_cast<int>(i / 2) * (ToolButtonSide + ToolButtonGap), ToolButtonSide,
                               ToolButtonSide);
  const int rows = static_cast<int>((FToolButtons.size() + 1) / 2);
  const int colorTop = top + rows * (ToolButtonSide + ToolButtonGap) + StripGap;
  FCurrentColor->SetBounds(left, colorTop, ColorSwatchWidth, ColorSwatchHeight);
  FPaletteGrid->SetBounds(left, colorTop + ColorSwatchHeight + StripGap, PaletteGridColumns * PaletteGridCell + 1,
                          MaxPaletteColors / PaletteGridColumns * PaletteGridCell + 1);
}

void TToolBox::SelectTool(TTool Tool) {
  // Another tool puts a floating selection down; the selection itself stays
  // for the Edit menu.
  Finish();
  FTool = Tool;
  ShowTools();
}

void TToolBox::ShowTools() {
  for (TImage* button : FToolButtons) {
    TCanvas& canvas = button->Bitmap.Canvas();
    const bool selected = button->Tag == static_cast<int>(FTool);
    canvas.Pen.Color = selected ? clBlack : clGray;
    canvas.Brush = TBrush{selected ? SelectedToolColor : ToolFaceColor, TBrushStyle::bsSolid};
    canvas.Rectangle(0, 0, ToolButtonSide, ToolButtonSide);
    DrawGlyph(canvas, static_cast<TTool>(button->Tag));
    button->Invalidate();
  }
  if (TMainMenu* menu = F.Menu()) {
    for (const TToolInfo& info : ToolInfos())
      if (TMenuItem* item = menu->Find(std::string("Tools/") + info.Caption)) item->Checked = info.Tool == FTool;
    menu->Changed();
  }
}

void TToolBox::Record(std::unique_ptr<TPixelChange> Change) {
  if (!Change) return;
  F.FDocument.Record(std::move(Change));
}

void TToolBox::ShowChanges(const TPixelGrid& Before) {
  const TCursorEntry& entry = F.CurrentEntry();
  if (Before.Width != entry.Width() || Before.Height != entry.Height()) return;
  const std::vector<TPixelValue> now = entry.Values();
  size_t changed = 0;
  for (size_t i = 0; i < now.size(); ++i) changed += now[i] != Before.Values[i] ? 1 : 0;
  if (changed > now.size() / WholeRedrawShare) {
    // Most of the entry changed (a fill, a flip): both pictures drawn anew
    // in one go cost less than a cell at a time.
    F.DrawActualSize();
    F.ActualSize->Invalidate();
    F.ShowGridClick(nullptr);
    return;
  }
  for (int32_t y = 0; y < Before.Height; ++y)
    for (int32_t x = 0; x < Before.Width; ++x)
      if (now[Before.IndexOf(x, y)] != Before.At(x, y)) F.ShowPixel(x, y);
  DrawSelectionFrame();
}

TPixelValue TToolBox::CurrentValue() const {
  const TCursorEntry& entry = F.CurrentEntry();
  if (FTool == TTool::Eraser) return entry.ValueFor(TRgba{0, 0, 0, 0}, TPaintMode::Opaque);
  // A palette colour is its index on palette entries, as Paint stores it.
  if (FFromPalette && entry.Kind() == TImageKind::Indexed)
    return TPixelValue{static_cast<uint32_t>(F.FColor), F.FMaskMode == TPaintMode::Masked};
  return entry.ValueFor(Color(), F.FMaskMode);
}

void TToolBox::Press(TCell Cell, TShiftState Shift) {
  TCursorEntry& entry = F.CurrentEntry();
  switch (FTool) {
    case TTool::Pencil:
    case TTool::Eraser:
      return;
    case TTool::Eyedropper: {
      if (!GridOf(entry).Contains(Cell.X, Cell.Y)) return;
      const TPickedColor picked = PickColor(entry, Cell.X, Cell.Y);
      if (picked.PaletteIndex >= 0) {
        F.SetMaskMode(picked.Xor || picked.Color.A == 0 ? TPaintMode::Masked : TPaintMode::Opaque);
        PickPaletteIndex(picked.PaletteIndex);
      } else {
        F.SetMaskMode(picked.Xor ? TPaintMode::Masked : TPaintMode::Opaque);
        SetColor(picked.Color);
      }
      return;
    }
    case TTool::Fill: {
      const TPixelGrid before = GridOf(entry);
      TPixelGrid grid = before;
      FloodFill(grid, Cell, CurrentValue());
      Record(StorePixels(*F.FDocument.Cursors(), entry.Id(), grid));
      ShowChanges(before);
      return;
    }
    case TTool::Select:
      FPressCell = Cell;
      FPressed = true;
      if (FFloating && Contains(FSelection, Cell)) {
        FMoving = true;
        FMoveAt = Cell;
        return;
      }
      Finish();
      FPressed = true;
      if (!FSelection.Empty() && Contains(FSelection, Cell)) {
        // The selection is lifted: its pixels move as the pointer drags.
        FStroke = std::make_unique<TToolStroke>(*F.FDocument.Cursors(), entry.Id());
        FMoving = true;
        FMoveAt = Cell;
        FMoveArea = FSelection;
        return;
      }
      SetSelection(AreaBetween(Cell, Cell, entry.Width(), entry.Height()));
      return;
    default:
      break;
  }
  // A shape: drawn anew on the pixels of the press at every move.
  FStroke = std::make_unique<TToolStroke>(*F.FDocument.Cursors(), entry.Id());
  FPressCell = Cell;
  FPressed = true;
  ShowShape(Cell, Shift);
}

void TToolBox::ShowShape(TCell Cell, TShiftState Shift) {
  TPixelGrid grid = FStroke->AtPress();
  PaintToolShape(grid, FTool, (Shift & ssShift) != 0, FPressCell, Cell, CurrentValue());
  const TPixelGrid before = GridOf(FStroke->Entry());
  FStroke->Show(grid);
  ShowChanges(before);
}

void TToolBox::Drag(TCell Cell, TShiftState Shift) {
  if (!FPressed) return;
  TCursorEntry& entry = F.CurrentEntry();
  if (IsShape(FTool) && FStroke) {
    ShowShape(Cell, Shift);
    return;
  }
  if (FTool != TTool::Select) return;
  if (!FMoving) {
    SetSelection(AreaBetween(FPressCell, Cell, entry.Width(), entry.Height()));
    return;
  }
  if (FFloating) {
    FFloating->At = TCell{FFloating->At.X + Cell.X - FMoveAt.X, FFloating->At.Y + Cell.Y - FMoveAt.Y};
    FMoveAt = Cell;
    ShowFloat();
    return;
  }
  if (!FStroke) return;
  const TCell to{FMoveArea.X + Cell.X - FPressCell.X, FMoveArea.Y + Cell.Y - FPressCell.Y};
  const TPixelGrid before = GridOf(entry);
  FStroke->Cancel();
  FStroke->Show(WithAreaMoved(entry, FMoveArea, to));
  SetSelection(ClipArea(TArea{to.X, to.Y, FMoveArea.Width, FMoveArea.Height}, entry.Width(), entry.Height()));
  ShowChanges(before);
}

void TToolBox::Release(TCell Cell, TShiftState Shift) {
  if (!FPressed) return;
  Drag(Cell, Shift);
  FPressed = false;
  FMoving = false;
  // The floating picture stays up until it is put down.
  if (FStroke) {
    Record(FStroke->Finish());
    FStroke.reset();
  }
  UpdateMenus();
}

void TToolBox::Finish() {
  FPressed = false;
  FMoving = false;
  if (FStroke) {
    Record(FStroke->Finish());
    FStroke.reset();
  }
  if (FFloating) {
    Record(FFloating->Stroke->Finish());
    FFloating.reset();
    UpdateMenus();
  }
}

void TToolBox::EntryShown() {
  const TEntryId shown = F.CurrentEntry().Id();
  if (shown != FSelectionEntry) {
    Finish();
    FSelection = {};
    FSelectionEntry = shown;
  }
  ShowColor();
  UpdateMenus();
}

}  // namespace tandor
